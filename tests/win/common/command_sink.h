// A message-only window that records the WM_COMMAND codes and the timer
// requests (WM_ARM_FEED_TIMER) a feed session sends it, with the thread each
// arrived on: the notify window of feed-session tests.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

#include "command_codes.h"

namespace win_test {

// Records each WM_COMMAND and WM_ARM_FEED_TIMER message that reaches a message-only window,
// keeping its parameters and the id of the thread that handled it. The constructor passes this
// object to CreateWindowA, and Procedure stores it in the window's user data at WM_NCCREATE so
// later messages can find the sink. The counting and period queries then filter the recorded list,
// matching timer requests by what FeedTimerOfArm returns for their wParam.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD thread;
};

class CommandSink {
public:
    CommandSink() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Procedure;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PvlkCommandSink";
        RegisterClassA(&wc);
        // HWND_MESSAGE gives a window with no display that can still receive posted and sent
        // messages; this is passed as the create parameter.
        window_ = CreateWindowA("PvlkCommandSink", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
    }
    ~CommandSink() {
        // window_ stays null if CreateWindowA failed, so there is then nothing to destroy.
        if (window_ != nullptr) DestroyWindow(window_);
    }
    CommandSink(const CommandSink&) = delete;
    CommandSink& operator=(const CommandSink&) = delete;

    HWND window() const { return window_; }
    std::vector<Received>& received() { return received_; }
    void Clear() { received_.clear(); }

    int CountCommand(WPARAM code) const {
        return int(std::count_if(received_.begin(), received_.end(),
                                 [&](const Received& r) { return r.message == WM_COMMAND && r.wParam == code; }));
    }
    int CountTimer(WPARAM id) const {
        return int(std::count_if(received_.begin(), received_.end(),
                                 [&](const Received& r) { return r.message == WM_ARM_FEED_TIMER && WPARAM(FeedTimerOfArm(r.wParam)) == id; }));
    }
    // The periods of the timer requests of one timer, in order.
    std::vector<LPARAM> TimerPeriods(WPARAM id) const {
        std::vector<LPARAM> periods;
        for (const Received& r : received_)
            if (r.message == WM_ARM_FEED_TIMER && WPARAM(FeedTimerOfArm(r.wParam)) == id) periods.push_back(r.lParam);
        return periods;
    }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        }
        // Messages that arrive before WM_NCCREATE find no stored pointer, so they skip recording
        // and go to DefWindowProcA.
        auto* self = reinterpret_cast<CommandSink*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self != nullptr && (message == WM_COMMAND || message == WM_ARM_FEED_TIMER)) {
            self->received_.push_back({message, wParam, lParam, GetCurrentThreadId()});
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    std::vector<Received> received_;
};

}  // namespace win_test
