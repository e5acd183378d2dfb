#include "message_wait.h"

#include "message_loop.h"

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

bool WaitAnswering(HANDLE object, DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now >= end ? 0 : DWORD(end - now);
        const DWORD r = MsgWaitForMultipleObjectsEx(1, &object, left, QS_SENDMESSAGE | QS_PAINT, 0);
        if (r == WAIT_OBJECT_0) return true;
        if (r != WAIT_OBJECT_0 + 1) return false;  // the time is up (or the wait failed)
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        if (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_PAINT)) DispatchMessageA(&msg);
    }
}

namespace {

// Posts a quit message taken during a wait again when the wait ends, so the
// main loop still ends the program.
class HeldQuit {
public:
    ~HeldQuit() {
        if (held_) PostQuitMessage(code_);
    }
    void Hold(int code) {
        held_ = true;
        code_ = code;
    }

private:
    bool held_ = false;
    int code_ = 0;
};

}  // namespace

bool WaitPumping(DWORD ms, DialogWindows* dialogs, const std::function<bool()>& done) {
    HeldQuit quit;
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        if (done && done()) return true;
        MSG msg;
        // A queue that never empties (a busy timer, a window that keeps
        // invalidating itself) must not outlast the wait.
        while (GetTickCount64() < end && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit.Hold(int(msg.wParam));
                continue;
            }
            if (dialogs == nullptr || !OfferToDialogWindows(*dialogs, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (done && done()) return true;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= end) return false;
        MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(end - now), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}
