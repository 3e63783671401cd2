// What a frame needs to make its pane: the view's run-time class and the
// frame that receives it. Documents and templates do not exist here; their
// fields stay null and are kept so that creation contexts read as usual.
#pragma once

#include "platform/window/RuntimeClass.h"

class CDocument;
class CDocTemplate;
class CView;
class CFrameWnd;

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = NULL;
    CDocument* m_pCurrentDoc = NULL;
    CDocTemplate* m_pNewDocTemplate = NULL;
    CView* m_pLastView = NULL;
    CFrameWnd* m_pCurrentFrame = NULL;
};
