// The trade-flow client's feed session: the shared session (FeedSessionBase)
// with this client's application identifier, its bar-data and
// streaming events, the streaming interest in the charted symbol, the
// history request that waits on the user-interface thread, and the status
// text the strip shows.
#pragma once

#include <windows.h>

#include <atomic>

#include "command_codes.h"
#include "feed_effects.h"
#include "feed_session_base.h"
#include "feed_state.h"
#include "history_outcome.h"

constexpr const char* kTradeFlowApplicationId = "SKVSB1";
// The midnight roll and the retry of a failed load: both load the shown
// symbol again.
constexpr int TIMER_MIDNIGHT_ROLL = 26;

// The symbol being charted and the symbol of the last request, as the request
// sequences keep them; the interest calls read them.
struct ChartSymbols {
    char symbol[kRequestSymbolSize] = {};
    char previous[kRequestSymbolSize] = {};
};

class TradeflowSession : public FeedSessionBase<TradeflowFeed> {
public:
    explicit TradeflowSession(TradeflowFeed& feed);
    ~TradeflowSession() override;

    ChartSymbols& symbols() { return symbols_; }

    void KillSymbolInterest();
    void KillSymbolInterestFlat();
    void KillSymbolInterestFromNewSym();
    void KillSymbolInterestFromReConnect();

    // Requests the history of `symbol` at `intervalCode` into `record` and
    // waits for it, the window answering meanwhile.
    HistoryOutcome ChartHistRequest(const char* symbol, const char* intervalCode, ChartRecord* record);
    // Failed requests in a row; the re-request timer backs off with it.
    int HistoryFailuresInARow() const { return historyFailures_; }
    // The pause the last retry was armed with.
    int LastHistoryRetryPauseMs() const { return lastRetryPauseMs_; }
    // Ends a failed load's retry: the session ended. The retry is armed on
    // the main window from the window's own thread, so every later load
    // finds and ends it as well.
    void CancelHistoryRetry();

private:
    // FeedLinkClient.
    const char* ApplicationId() override { return kTradeFlowApplicationId; }
    int ConnectedCommand() override { return CMD_CONNECTED_TRADEFLOW; }
    void MidnightRoll() override;
    bool BarData(int code, void* data) override;
    int Stream(int code, const char* symbol, void* data) override;

    // Takes one trade out of the library, applies it to the chart record and
    // tells the main window whether it began a new bar.
    void ExtractTradeUpdate(const char* symbol, void* data);
    void DropInterestIn(const char* symbol);
    void ArmHistoryRetry();

    ChartSymbols symbols_;
    std::atomic<int> historyFailures_{0};
    int lastRetryPauseMs_ = 0;
};
