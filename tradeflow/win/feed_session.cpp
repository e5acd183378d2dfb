#include "feed_session.h"

#include <cstdio>
#include <cstring>

#include "history_loading.h"
#include "interval_code.h"
#include "live_update.h"

TradeflowSession::TradeflowSession(TradeflowFeed& feed) : FeedSessionBase(feed) {}

// No callback may reach the session while it is taken apart.
TradeflowSession::~TradeflowSession() { DetachFromFeed(); }

void TradeflowSession::MidnightRoll() { link_.ArmMainTimer(TIMER_MIDNIGHT_ROLL, kFeedTimerPeriodMs); }

void TradeflowSession::ArmHistoryRetry() {
    const FeedWaitLimits& w = link_.waits();
    lastRetryPauseMs_ = HistoryRetryDelayMs(historyFailures_.fetch_add(1), w.retryFirstMs, w.retryLongestMs);
    if (HWND main = windows_.MainWindow()) SetTimer(main, TIMER_MIDNIGHT_ROLL, UINT(lastRetryPauseMs_), nullptr);
}

// A roll still due goes with it: the load that replaces the retry loads the
// new day as well.
void TradeflowSession::CancelHistoryRetry() {
    if (HWND main = windows_.MainWindow()) KillTimer(main, TIMER_MIDNIGHT_ROLL);
}

bool TradeflowSession::BarData(int code, void* data) {
    return HandleBarDataEvent(&feed_, code, data) == BarDataDisposition::kRelease;
}

int TradeflowSession::Stream(int code, const char* symbol, void* data) {
    if (code == QORR_SS_TRADE) ExtractTradeUpdate(symbol, data);
    return 1;
}

void TradeflowSession::ExtractTradeUpdate(const char* symbol, void* data) {
    UpdateRecord update;
    if (QORR_SClient_ExtractTrade(symbol, data, &update) != 1) return;
    if (ApplyTradeUpdate(&feed_, symbol, &update) == 1) {
        Send(CommandTarget::kNotifyWindow, CMD_NEW_BAR);
        Send(CommandTarget::kMainWindow, CMD_LAST_JPG);
    } else if (feed_.barNoticeWanted) {
        Send(CommandTarget::kNotifyWindow, CMD_BAR_UPDATED);
    }
}

void TradeflowSession::DropInterestIn(const char* symbol) {
    if (symbol[0] != '\0') QORR_SClient_DelInterest(symbol, 0);
    feed_.session.interest = 0;
    DropSymbolInterest(&feed_);
}

void TradeflowSession::KillSymbolInterest() {
    Trace("KillSymbolInterest IN");
    DropInterestIn(symbols_.symbol);
    Trace("KillSymbolInterest OUT");
}

void TradeflowSession::KillSymbolInterestFlat() {
    Trace("KillSymbolInterestFlat IN");
    feed_.session.interest = 0;
    DropSymbolInterest(&feed_);
    Trace("KillSymbolInterestFlat OUT");
}

void TradeflowSession::KillSymbolInterestFromNewSym() {
    Trace("KillSymbolInterestFromNewSym IN");
    DropInterestIn(symbols_.previous);
    Trace("KillSymbolInterestFromNewSym OUT");
}

void TradeflowSession::KillSymbolInterestFromReConnect() {
    Trace("KillSymbolInterestFromReConnect IN");
    DropInterestIn(symbols_.previous);
    Trace("KillSymbolInterestFromReConnect OUT");
}

HistoryOutcome TradeflowSession::ChartHistRequest(const char* symbol, const char* intervalCode, ChartRecord* record) {
    HistoryRequestState& h = feed_.history;
    Trace("IN CHART REQUEST");
    // This load replaces whatever a load before it left to retry.
    CancelHistoryRetry();
    Send(CommandTarget::kStrip, CMD_STRIP_CLOCK_OFF);
    if (std::strcmp(symbol, symbols_.previous) != 0) feed_.session.interest = 0;
    SetStatusText("Setting Record Sets");
    if (!BeginHistoryRequest(&feed_, symbol, intervalCode, record)) {
        // A symbol or code that does not fit the request is refused, not cut.
        Trace("CHART HIST EXIT BAD");
        return HistoryOutcome::kRefused;
    }
    DebugLogFormat(&debugLog_, "REQUEST=%s,%s,%d", h.request.symbol, h.request.interval, h.request.barCount);
    // A request left unanswered is sent once more before it counts as failed.
    const HistoryOutcome outcome = link_.PollHistory(h, feed_.recordLock, 2);

    if (outcome == HistoryOutcome::kLoaded) {
        Trace("CHART HIST REQUEST COMPLETE");
        ReComputeStockRecord(&feed_, record);
        if (BarDataBlock* block = TakeDeliveredBlock(&feed_)) QORR_BDClient_DeleteBarData(block);
        {
            std::lock_guard<std::mutex> lock(feed_.recordLock);
            std::memset(&feed_.live.previous, 0, sizeof feed_.live.previous);
        }
        QORR_SClient_SetInterest(symbol, InterestTypeForInterval(feed_.interval), 0);
        SetSymbolInterest(&feed_, symbol);
        feed_.session.interest = 1;
        Send(CommandTarget::kStrip, CMD_STRIP_CLOCK_ON);
        historyFailures_ = 0;
        Trace("CHART HIST EXIT GOOD");
        return outcome;
    }
    if (outcome == HistoryOutcome::kNoData) {
        Trace("CHART HIST REQUEST ERROR");
        Send(CommandTarget::kNotifyWindow, CMD_NO_DATA);
        Trace("CHART HIST EXIT BAD");
        return outcome;
    }
    // Not sent, or no answer to either sending: while connected the request is
    // repeated, after a longer pause each time it fails again. A lost
    // connection (or a closing window) is left to the reconnect.
    if (outcome != HistoryOutcome::kDisconnected) {
        Trace("CHART HIST UNKNOWN ERROR - SETTING MIDNIGHT RE-REQUEST");
        ArmHistoryRetry();
    }
    Trace("CHART HIST EXIT BAD");
    return outcome;
}
