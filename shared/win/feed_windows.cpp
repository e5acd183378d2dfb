/*
 * Sends a session's commands as synchronous WM_COMMAND messages to the notify window recorded in
 * the session state, the main window or the strip, and keeps the status text the strip reads back.
 */
#include "feed_windows.h"

#include <cstdio>

#include "command_codes.h"

void FeedWindows::Send(CommandTarget target, int command) const {
    HWND to = nullptr;
    switch (target) {
    case CommandTarget::kNotifyWindow:
        to = reinterpret_cast<HWND>(session_.notifyWindow.load());
        break;
    case CommandTarget::kMainWindow:
        to = mainWindow_;
        break;
    case CommandTarget::kStrip:
        to = strip_;
        break;
    }
    if (to != nullptr) SendMessageA(to, WM_COMMAND, WPARAM(command), 0);
}

void FeedWindows::SetStatusText(const char* text) {
    std::snprintf(statusText_, sizeof statusText_, "%s", text ? text : "");
    // The strip handle is read once, so the test and the send use the same value.
    if (HWND strip = strip_) SendMessageA(strip, WM_COMMAND, CMD_STRIP_STATUS, 0);
}
