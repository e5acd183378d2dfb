/*
 * Runs the programs' message loop, offering each message to the dialog windows through
 * IsDialogMessageA before translating and dispatching it.
 */
#include "message_loop.h"

bool OfferToDialogWindows(DialogWindows& windows, MSG* msg) {
    HWND list[DialogWindows::kMax] = {};
    const int n = windows.Windows(list);
    // The count is also held to kMax, so an overlong answer cannot read past the list.
    for (int k = 0; k < n && k < DialogWindows::kMax; ++k) {
        if (list[k] != nullptr && IsDialogMessageA(list[k], msg)) return true;
    }
    return false;
}

int RunMessageLoop(DialogWindows& windows) {
    MSG msg;
    for (;;) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) break;
        // -1 is GetMessage's error return; the loop ends with 0 rather than spinning on it.
        if (got == -1) return 0;
        if (OfferToDialogWindows(windows, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return int(msg.wParam);
}
