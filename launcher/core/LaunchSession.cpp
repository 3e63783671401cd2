/*
 * Works out the picture budget at each call, so later changes count.
 */
#include "launcher/core/LaunchSession.h"

#include "launcher/core/MemoryBudget.h"

uint64_t LaunchSession::PictureBudget() const {
    return nPictureBudget != 0 ? nPictureBudget : DefaultPictureBudget();
}
