// Windows offers no instruction counter to a plain program: none here.
#include "platform/InstructionCounter.h"

CInstructionCounter::CInstructionCounter() {}

CInstructionCounter::~CInstructionCounter() {}

uint64_t CInstructionCounter::Read() const {
    return 0;
}
