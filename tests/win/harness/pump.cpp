// Message pumping for tests: dispatch this thread's queue while waiting for a
// condition, letting messages sent from other threads through.
#include "winharness.h"

#include <algorithm>

namespace winharness {
namespace {

// Longest single wait, so that conditions changed by other threads without a
// message are seen promptly.
constexpr DWORD kPollSliceMs = 5;

struct PumpState {
    std::vector<HWND> dialogs;
    MessageFilter filter;
    bool quit = false;
    int quitCode = 0;
};

PumpState& State() {
    thread_local PumpState state;
    return state;
}

bool OfferToDialogs(MSG& msg) {
    auto& dialogs = State().dialogs;
    dialogs.erase(std::remove_if(dialogs.begin(), dialogs.end(), [](HWND h) { return !IsWindow(h); }), dialogs.end());
    // Copy: IsDialogMessage may run code that registers or drops dialogs.
    const std::vector<HWND> snapshot = dialogs;
    for (HWND dialog : snapshot) {
        if (IsWindow(dialog) && IsDialogMessageA(dialog, &msg)) return true;
    }
    return false;
}

}  // namespace

int PumpPending() {
    int count = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ++count;
        if (msg.message == WM_QUIT) {
            State().quit = true;
            State().quitCode = static_cast<int>(msg.wParam);
            continue;
        }
        // Copy: the filter may replace itself.
        MessageFilter filter = State().filter;
        if (filter && filter(msg)) continue;
        if (OfferToDialogs(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return count;
}

bool PumpUntil(const std::function<bool()>& cond, int timeoutMs) {
    const ULONGLONG start = GetTickCount64();
    const ULONGLONG limit = timeoutMs > 0 ? static_cast<ULONGLONG>(timeoutMs) : 0;
    for (;;) {
        PumpPending();
        if (cond()) return true;
        const ULONGLONG elapsed = GetTickCount64() - start;
        if (elapsed >= limit) return cond();
        const DWORD wait = static_cast<DWORD>(std::min<ULONGLONG>(limit - elapsed, kPollSliceMs));
        // QS_ALLINPUT includes QS_SENDMESSAGE; MWMO_INPUTAVAILABLE also wakes for
        // input that arrived before the call.
        MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

bool PumpUntilSignaled(HANDLE handle, int timeoutMs) {
    return PumpUntil([handle] { return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0; }, timeoutMs);
}

void AddDialogForPump(HWND dialog) {
    auto& dialogs = State().dialogs;
    if (dialog && std::find(dialogs.begin(), dialogs.end(), dialog) == dialogs.end()) {
        dialogs.push_back(dialog);
    }
}

void RemoveDialogForPump(HWND dialog) {
    auto& dialogs = State().dialogs;
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), dialog), dialogs.end());
}

bool IsDialogForPump(HWND dialog) {
    const auto& dialogs = State().dialogs;
    return dialog && std::find(dialogs.begin(), dialogs.end(), dialog) != dialogs.end();
}

MessageFilter SetMessageFilter(MessageFilter filter) {
    MessageFilter previous = std::move(State().filter);
    State().filter = std::move(filter);
    return previous;
}

bool QuitReceived(int* exitCode) {
    if (exitCode && State().quit) *exitCode = State().quitCode;
    return State().quit;
}

void ClearQuit() {
    State().quit = false;
    State().quitCode = 0;
}

}  // namespace winharness
