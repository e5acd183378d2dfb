// The trade-flow client started in the test's own process, as WinMain starts
// it, against the feed service in the same process on the real ports (the
// folder, login file and service of WholeClientFixture): a fresh TradeflowApp
// for every test (and for every restart within one), and waits on what the
// service logs and the client shows. The test pumps the messages itself.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "feed_service.h"
#include "login_file_win.h"
#include "tradeflow_strip.h"
#include "tradeflow_app.h"
#include "winharness.h"
#include "../common/whole_client_fixture.h"

namespace tradeflow_test {

// The strip's controls by name.
struct StripHandles {
    HWND clock, symbol, description, lastPrice, status, barVolume, accVolume, barNetChange, dailyNetChange;
    HWND interval[kIntervalButtons];
    HWND mode[kModeButtons];
    HWND filter[kFilterButtons];
    HWND alwaysOnTop, bursts, priceScaler, volumeScaler;
};

inline StripHandles HandlesOf(TradeflowStrip& strip) {
    StripWindow& w = strip.window();
    StripHandles h{};
    h.clock = w.field(kClockField);
    h.symbol = w.field(kSymbolField);
    h.description = w.field(kDescriptionField);
    h.lastPrice = w.field(kLastPriceField);
    h.status = w.field(kStatusField);
    h.barVolume = w.field(kBarVolumeField);
    h.accVolume = w.field(kAccVolumeField);
    h.barNetChange = w.field(kBarNetChangeField);
    h.dailyNetChange = w.field(kDailyNetChangeField);
    for (int k = 0; k < kIntervalButtons; ++k) h.interval[k] = w.button(kFirstIntervalButton + k);
    for (int k = 0; k < kModeButtons; ++k) h.mode[k] = w.button(kFirstModeButton + k);
    for (int k = 0; k < kFilterButtons; ++k) h.filter[k] = w.button(kFirstFilterButton + k);
    h.alwaysOnTop = w.button(kAlwaysOnTopButton);
    h.bursts = w.button(kBurstsButton);
    h.priceScaler = w.scaler(kPriceScaler);
    h.volumeScaler = w.scaler(kVolumeScaler);
    return h;
}

class ClientFixture : public win_test::WholeClientFixture {
protected:
    void SetUp() override {
        WholeClientFixture::SetUp();
        if (HasFatalFailure()) return;
        NewApp();
    }

    void EndClient() override {
        CloseClient();
        app_.reset();
    }

    // A fresh program state (the old one, if any, closed and gone); tests may
    // change its settings and features before Start.
    void NewApp() {
        CloseClient();
        app_.reset();
        winharness::ClearQuit();
        app_ = std::make_unique<TradeflowApp>(GetModuleHandleA(nullptr));
        app_->session().waits().connectPolls = 200;  // 2 s
        app_->session().waits().historyPolls = 60;   // 3 s
        started_ = false;
    }

    // Starts the client as WinMain does; a client started before is replaced
    // by a fresh one.
    void Start(const char* commandLine) {
        if (started_) NewApp();
        started_ = true;
        main_ = app_->Start(commandLine);
        ASSERT_NE(main_, nullptr);
    }

    // Closes a client that is still open, as its window's close box does.
    void CloseClient() {
        if (app_ != nullptr && main_ != nullptr && IsWindow(main_) && app_->main().Inspect().closed == 0)
            SendMessageA(main_, WM_CLOSE, 0, 0);
        main_ = nullptr;
    }

    TradeflowMainView Main() { return app_->main().Inspect(); }
    TradeflowFeed& Feed() { return app_->feed(); }
    TradeflowSession& Session() { return app_->session(); }
    std::string StatusText() { return Session().StatusText(); }
    StripHandles Strip() { return HandlesOf(Main().strip); }

    // Pumps until the service answered n requests for symbol at code and the
    // client set its streaming interest after the last one.
    bool WaitForLoad(const std::string& symbol, const std::string& code, int n = 1, int ms = 10000) {
        const std::string request = "request symbol=" + symbol + " interval=" + code + " ";
        return winharness::PumpUntil(
            [&] {
                return service_->CountLog(request) >= n && Main().chartLoaded == 1 && Feed().session.interest == 1 &&
                       std::string(Main().requests.previous) == symbol;
            },
            ms);
    }

    bool Online() { return Feed().session.loggedIn == 1 && Main().online == 1; }

    // Both feed libraries have noticed that their connection went (each
    // reports that it is retrying, or was disconnected).
    bool LibrariesLostTheService() { return Feed().session.barDataReady == 0 && Feed().session.streamingReady == 0; }

    std::unique_ptr<TradeflowApp> app_;
    HWND main_ = nullptr;
    bool started_ = false;
};

}  // namespace tradeflow_test
