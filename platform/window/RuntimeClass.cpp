// The by-name registry of run-time classes and creation from a record.

#include "platform/window/RuntimeClass.h"

#include <cstring>
#include <vector>

namespace {

// A local static is built on first use, so registrars in other source files can add to it during
// static initialisation, whatever order those files are initialised in.
std::vector<CRuntimeClass*>& Registry() {
    static std::vector<CRuntimeClass*> classes;
    return classes;
}

} // namespace

// The root record: its NULL base ends the walk in IsDerivedFrom, and its NULL creator makes
// CreateObject return NULL.
CRuntimeClass CObject::classCObject = {"CObject", NULL, NULL};
static AFX_CLASSINIT _init_CObject(&CObject::classCObject);

CRuntimeClass* CObject::GetRuntimeClass() const {
    return &CObject::classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject != NULL ? m_pfnCreateObject() : NULL;
}

// Starts at the class itself, so a class counts as derived from itself. Records are compared by
// address, not by name.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* p = this; p != NULL; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (lpszClassName == NULL)
        return NULL;
    for (CRuntimeClass* p : Registry())
        if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    return NULL;
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) {
    Registry().push_back(pNewClass);
}
