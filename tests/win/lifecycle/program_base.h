// What the lifecycle table reads alike from either program's composition root
// (`App`: TradeflowApp or BreadthApp): the windows, the session's state and
// status, and a trend-line file's lines. The program's driver derives from it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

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

    // A line across the left half of the plot, drawn with the mouse.
    void DrawLineAcrossTheChart() {
        RECT client;
        GetClientRect(chart(), &client);
        win_test::DrawTrendlineWithMouse(chart(), client.right / 4, client.bottom / 3, client.right / 2,
                                         client.bottom / 2);
    }

protected:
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
