#include "deferred_commands.h"

void DeferredCommands::Add(uint32_t message, uintptr_t wParam, bool closes) {
    if (closing_) return;
    if (closes) {
        closing_ = true;
        count_ = 0;
    }
    for (size_t k = 0; k < count_; ++k) {
        if (entries_[k].message == message && entries_[k].wParam == wParam) return;
    }
    if (count_ == kCapacity) return;
    entries_[count_].message = message;
    entries_[count_].wParam = wParam;
    ++count_;
}

bool DeferredCommands::Take(uint32_t* message, uintptr_t* wParam) {
    if (count_ == 0) return false;
    *message = entries_[0].message;
    *wParam = entries_[0].wParam;
    for (size_t k = 1; k < count_; ++k) entries_[k - 1] = entries_[k];
    --count_;
    // Once the close has been taken, the queue serves again (a window that
    // was not closed after all, as in a test).
    if (count_ == 0) closing_ = false;
    return true;
}
