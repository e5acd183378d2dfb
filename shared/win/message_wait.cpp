#include "message_wait.h"

void WaitLettingSendsThrough(DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms) return;
        DWORD r = MsgWaitForMultipleObjectsEx(0, nullptr, ms - elapsed, QS_SENDMESSAGE, 0);
        if (r != WAIT_OBJECT_0) return;
        MSG msg;
        // Peeking with PM_QS_SENDMESSAGE runs the pending sent messages' window procedures.
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}
