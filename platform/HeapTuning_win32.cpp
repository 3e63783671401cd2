// Windows: the process heap keeps freed blocks for reuse by itself.
#include "platform/HeapTuning.h"

void KeepFreedBlocksForReuse() {}
