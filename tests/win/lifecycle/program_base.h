// What the lifecycle table reads alike from either program's composition root
// (`App`: TradeflowApp or BreadthApp): the windows, the session's state and
// status, and a trend-line file's lines. The program's driver derives from it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chart_mouse.h"
#include "feed_link.h"
#include "trendline.h"
#include "winharness.h"

template <class App>
class ProgramBase {
public:
    // A menu command that opens a modal dialog, with the dialog's caption.
    struct DialogCommand {
        UINT id;
        const char* caption;
    };

    // An input that is unavailable while a load runs: its menu item, button
    // or key, and the command it would send.
    struct UnavailableInput {
        const char* name;
        UINT command;    // the WM_COMMAND it sends (0: a key's)
        HWND to;         // where that command goes
        bool menuItem;   // an item of the main window's menu
        HWND control;    // its button or box (null: none)
        UINT key = 0;    // its key (0: none)
        // What the row needs shown before the load (null: nothing).
        std::function<void()> prepare;
    };

    ProgramBase() = default;
    ~ProgramBase() {
        if (app_ != nullptr && main_ != nullptr && IsWindow(main_) && app_->main().Inspect().closed == 0)
            SendMessageA(main_, WM_CLOSE, 0, 0);
        app_.reset();
        winharness::ClearQuit();
    }
    ProgramBase(const ProgramBase&) = delete;
    ProgramBase& operator=(const ProgramBase&) = delete;

    HWND main() const { return main_; }
    HWND chart() { return app_->main().Inspect().chart.handle(); }
    std::string Status() { return app_->session().StatusText(); }
    bool Online() { return app_->feed().session.loggedIn == 1 && app_->main().Inspect().online == 1; }
    // Both libraries noticed that the service went.
    bool LibrariesLost() {
        return app_->feed().session.barDataReady == 0 && app_->feed().session.streamingReady == 0;
    }
    bool ChartLoaded() { return app_->main().Inspect().chartLoaded == 1; }
    // The session's flags (a request running, the connection) and its waits.
    FeedSessionState& Session() { return app_->feed().session; }
    FeedWaitLimits& Waits() { return app_->session().waits(); }
    int LibraryStarts() { return app_->session().link().LibraryStarts(); }
    bool Closed() { return app_->main().Inspect().closed == 1; }
    // The chart's crosshair is held, or a line is being drawn.
    bool GestureHeld() { return app_->main().Inspect().chart.window().GestureHeld(); }

    // A line across the left half of the plot, drawn with the mouse.
    void DrawLineAcrossTheChart() {
        RECT client;
        GetClientRect(chart(), &client);
        win_test::DrawTrendlineWithMouse(chart(), client.right / 4, client.bottom / 3, client.right / 2,
                                         client.bottom / 2);
    }

    // Whether `id` is greyed in the main window's menu, once its popup was
    // opened (WM_INITMENUPOPUP, as a click on the menu bar sends it); -1 when
    // the menu holds no such item.
    int MenuItemGreyed(UINT id) {
        HMENU bar = GetMenu(main_);
        const int count = bar != nullptr ? GetMenuItemCount(bar) : 0;
        for (int k = 0; k < count; ++k) {
            HMENU popup = GetSubMenu(bar, k);
            if (popup == nullptr) continue;
            SendMessageA(main_, WM_INITMENUPOPUP, WPARAM(popup), MAKELPARAM(k, FALSE));
            const UINT state = GetMenuState(popup, id, MF_BYCOMMAND);
            if (state != UINT(-1)) return (state & MF_GRAYED) != 0 ? 1 : 0;
        }
        return -1;
    }

protected:
    // Every file under `folder` with its size and a hash of its content, one a
    // line, in name order.
    static std::string FolderContents(const std::string& folder) {
        std::vector<std::string> lines;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_regular_file()) continue;
            std::ifstream in(it->path(), std::ios::binary);
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            lines.push_back(std::filesystem::relative(it->path(), folder).string() + " " +
                            std::to_string(content.size()) + " " + std::to_string(std::hash<std::string>{}(content)));
        }
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& line : lines) out += line + "\n";
        return out;
    }

    // The caption and the place of the main window.
    std::string CaptionAndPlace() {
        RECT r{};
        GetWindowRect(main_, &r);
        std::ostringstream s;
        s << winharness::WindowText(main_) << " at " << r.left << "," << r.top << " " << r.right << "," << r.bottom
          << "\n";
        return s.str();
    }

    // A fresh program with short feed waits, its main window made by `start`.
    template <class Start>
    bool StartApp(Start start) {
        app_ = std::make_unique<App>(GetModuleHandleA(nullptr));
        app_->session().waits().connectPolls = 200;  // 2 s
        app_->session().waits().historyPolls = 60;   // 3 s
        main_ = start(*app_);
        return main_ != nullptr;
    }

    // The lines in a trend-line file; -1 when it cannot be read.
    static int LinesInFileAt(const char* path) {
        TrendlineEntry table[kTrendlineCount] = {};
        if (!ReadTrendlineFile(path, table)) return -1;
        return TrendlineLastIndex(table) + 1;
    }

    std::unique_ptr<App> app_;
    HWND main_ = nullptr;
};
