// The trade-flow client's feed session: the shared log-on and log-off
// (FeedLink) with this client's application identifier, its bar-data and
// streaming events, the streaming interest in the charted symbol, the
// history request that waits on the user-interface thread, and the status
// text the strip shows.
#pragma once

#include <windows.h>

#include <atomic>

#include "command_codes.h"
#include "debug_log.h"
#include "feed_effects.h"
#include "feed_link.h"
#include "feed_windows.h"
#include "feed_state.h"

constexpr const char* kTradeFlowApplicationId = "SKVSB1";
constexpr int TIMER_MIDNIGHT_ROLL = 26;

// The symbol being charted and the symbol of the last request, as the request
// sequences keep them; the interest calls read them.
struct ChartSymbols {
    char symbol[kRequestSymbolSize] = {};
    char previous[kRequestSymbolSize] = {};
};

class TradeflowSession : private FeedLinkClient, private FeedNotifier {
public:
    explicit TradeflowSession(TradeFlowFeed& feed);
    ~TradeflowSession();
    TradeflowSession(const TradeflowSession&) = delete;
    TradeflowSession& operator=(const TradeflowSession&) = delete;

    TradeFlowFeed& feed() { return feed_; }
    FeedLink& link() { return link_; }
    FeedWaitLimits& waits() { return link_.waits(); }
    ChartSymbols& symbols() { return symbols_; }
    DebugLogState& debugLog() { return debugLog_; }

    // The windows that receive the road's commands besides the notify window
    // given at log-on: the main window (timers, CMD_LAST_JPG,
    // CMD_BURSTS_TOGGLED) and the statistics strip (clock, status texts).
    void SetWindows(HWND mainWindow, HWND strip);

    // The last status text, also sent to the strip with CMD_STRIP_STATUS.
    void SetStatusText(const char* text) override;
    const char* StatusText() const { return windows_.StatusText(); }

    bool LogIn(HWND notifyWindow) { return link_.LogIn(notifyWindow); }
    bool LogOut() { return link_.LogOut(); }
    void ShutDown() { link_.ShutDown(); }

    void KillSymbolInterest();
    void KillSymbolInterestFlat();
    void KillSymbolInterestFromNewSym();
    void KillSymbolInterestFromReConnect();

    // Requests the history of `symbol` at `intervalCode` into `record` and
    // waits for it; true when it was loaded.
    bool ChartHistRequest(const char* symbol, const char* intervalCode, ChartRecord* record);
    // Failed requests in a row; the re-request timer backs off with it.
    int HistoryFailuresInARow() const { return historyFailures_; }

private:
    // FeedLinkClient.
    const char* ApplicationId() override { return kTradeFlowApplicationId; }
    int ConnectedCommand() override { return CMD_CONNECTED_TRADEFLOW; }
    void Trace(const char* text) override;
    void MidnightRoll() override;
    bool BarData(int code, void* data) override;
    int Stream(int code, const char* symbol, void* data) override;
    // FeedNotifier: synchronous sends to our windows.
    void Send(CommandTarget target, int command) override;

    // Takes one trade out of the library, applies it to the chart record and
    // tells the main window whether it began a new bar.
    void ExtractTradeUpdate(const char* symbol, void* data);
    void DropInterestIn(const char* symbol);
    void PollHistory();

    TradeFlowFeed& feed_;
    // Declared before the link, so it outlives any callback the link still runs.
    FeedWindows windows_;
    FeedLink link_;
    ChartSymbols symbols_;
    DebugLogState debugLog_;
    std::atomic<int> historyFailures_{0};
};
