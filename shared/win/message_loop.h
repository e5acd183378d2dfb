// The message loop of both programs: every message is offered first to the
// dialog-message handling of the program's child and modeless windows (in the
// order the program lists them, so Enter in the strip's field becomes its
// IDOK), and is translated and dispatched when none of them took it.
#pragma once

#include <windows.h>

// The windows to offer messages to, asked afresh for every message (a window
// that does not exist yet or any more is null and skipped).
class DialogWindows {
public:
    static constexpr int kMax = 8;
    virtual ~DialogWindows() = default;
    // Fills at most kMax windows in order; returns how many.
    virtual int Windows(HWND* out) = 0;
};

// True when one of the windows took the message.
bool OfferToDialogWindows(DialogWindows& windows, MSG* msg);
// Returns the quit message's value.
int RunMessageLoop(DialogWindows& windows);
