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

// Polls a sent request until it is answered, the time is up or the connection is lost.
void TradeflowSession::PollHistory() {
    const FeedWaitLimits& w = link_.waits();
    HistoryRequestState& h = feed_.history;
    for (int polls = 0; h.waiting == 1 && polls < w.historyPolls && feed_.session.connected == 1; ++polls)
        link_.Wait(DWORD(w.historyPollMs));
}

bool TradeflowSession::ChartHistRequest(const char* symbol, const char* intervalCode, ChartRecord* record) {
    HistoryRequestState& h = feed_.history;
    Trace("IN CHART REQUEST");
    Send(CommandTarget::kStrip, CMD_STRIP_CLOCK_OFF);
    if (std::strcmp(symbol, symbols_.previous) != 0) feed_.session.interest = 0;
    SetStatusText("Setting Record Sets");
    if (!BeginHistoryRequest(&feed_, symbol, intervalCode, record)) {
        // A symbol or code that does not fit the request is refused, not cut.
        Trace("CHART HIST EXIT BAD");
        return false;
    }
    DebugLogFormat(&debugLog_, "REQUEST=%s,%s,%d", h.request.symbol, h.request.interval, h.request.barCount);
    if (QORR_BDClient_GetBarData(&h.request, 0, 0) == 0) PollHistory();
    if (h.waiting == 1 && feed_.session.connected == 1) {
        Trace("CHART HIST THREAD TIMEOUT");
        if (WithdrawHistoryRequest(&feed_)) {
            Trace("IN CHART REQUEST 2");
            ArmHistoryRequest(&feed_);
            if (QORR_BDClient_GetBarData(&h.request, 0, 0) == 0) PollHistory();
            if (h.waiting == 1) Trace("CHART HIST THREAD TIMEOUT 2");
        }
    }
    // Whatever still waits is withdrawn, so a late answer is released, not kept.
    if (h.waiting == 1) WithdrawHistoryRequest(&feed_);

    if (h.success == 1) {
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
        return true;
    }
    if (h.error == 1) {
        Trace("CHART HIST REQUEST ERROR");
        Send(CommandTarget::kNotifyWindow, CMD_NO_DATA);
        Trace("CHART HIST EXIT BAD");
        return false;
    }
    // Refused, timed out twice, or the connection was lost: while connected the
    // request is repeated, later each time it fails again (at most every 30 s).
    Trace("CHART HIST UNKNOWN ERROR - SETTING MIDNIGHT RE-REQUEST");
    if (feed_.session.connected == 1) {
        const int failures = historyFailures_.fetch_add(1);
        int delay = kFeedTimerPeriodMs << (failures < 10 ? failures : 10);
        if (delay > 30000) delay = 30000;
        link_.ArmMainTimer(TIMER_MIDNIGHT_ROLL, delay);
    }
    Trace("CHART HIST EXIT BAD");
    return false;
}
