#include "breadth_session.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "breadth_history.h"
#include "live_trades.h"
#include "session_lifecycle.h"

BreadthSession::BreadthSession(BreadthFeed& feed) : FeedSessionBase(feed) {
    ConfigureBreadthDebugLog(&debugLog_, feed_.workingInterval.load());
}

// No callback may reach the session while it is taken apart.
BreadthSession::~BreadthSession() { DetachFromFeed(); }

void BreadthSession::ConnectStarting() { OpenDebugLog(&debugLog_); }

void BreadthSession::Connected() { link_.ArmMainTimer(TIMER_HEARTBEAT, kHeartbeatPeriodMs); }

// The heartbeat stops at every log-off, connected or not (log-off runs on the
// user-interface thread).
void BreadthSession::LogOutStarting() {
    if (HWND main = windows_.MainWindow()) KillTimer(main, TIMER_HEARTBEAT);
}

void BreadthSession::DropInterestOnLogOut() { KillSymbolInterestFULL(); }

bool BreadthSession::BarData(int code, void* data) {
    const BarDataResult r = HandleBarDataEvent(&feed_, code, data);
    if (r.reloadBursts) {
        if (HWND main = windows_.MainWindow()) PostMessageA(main, WM_RELOAD_BURSTS, 0, 0);
    }
    return r.disposition == BarDataDisposition::kRelease;
}

int BreadthSession::Stream(int code, const char* symbol, void* data) {
    if (code == QORR_SS_TRADE) ExtractTradeUpdate(symbol, data);
    return 1;
}

void BreadthSession::ExtractTradeUpdate(const char* symbol, void* data) {
    UpdateRecord update;
    if (QORR_SClient_ExtractTrade(symbol, data, &update) != 1) return;
    const int r = ApplyTradeUpdate(&feed_, symbol, &update);
    if (r == 1) Send(CommandTarget::kNotifyWindow, CMD_NEW_BAR);
    if (r != 0) return;
    // Here rather than on the window's thread: a send per update would keep
    // that thread and Wine's server busy at 100 updates a second.
    if (feed_.signalStepWanted.load() && liveSignalStep_) liveSignalStep_();
    if (BarNoticeDue(&feed_)) Send(CommandTarget::kNotifyWindow, CMD_BAR_UPDATED);
}

void BreadthSession::KillSymbolInterestFULL() {
    Trace("KillSymbolInterestFULL IN");
    StreamSymbols symbols;
    if (BeginKillInterestFull(&feed_, &symbols)) {
        ShowLoadStatus("Deleting RecordSets -");
        for (const char* symbol : symbols.symbol) {
            if (symbol[0] != '\0') QORR_SClient_DelInterest(symbol, 0);
        }
    }
    EndKillInterestFull(&feed_);
    // After a drop the status keeps saying why, also through a failed load's clean-up.
    ShowLoadStatus("Kill Done");
    Trace("KillSymbolInterestFULL OUT");
}

void BreadthSession::KillSymbolInterestSingle(int index) {
    char symbol[kBarSymbolSize] = {};
    if (RecordSymbol(&feed_, index, symbol, sizeof symbol) && symbol[0] != '\0') QORR_SClient_DelInterest(symbol, 0);
    char text[32];
    std::snprintf(text, sizeof text, "%d Kill Done", index);
    SetStatusText(text);
}

HistoryOutcome BreadthSession::ChartHistRequest(const char* symbol, int interval, int index) {
    Trace("IN CHART REQUEST");
    if (feed_.session.connected != 1) return HistoryOutcome::kDisconnected;
    Send(CommandTarget::kStrip, CMD_STRIP_CLOCK_OFF);
    if (!BeginHistoryRequest(&feed_, symbol, interval, index)) {
        // A symbol that does not fit its record is refused, not cut.
        Send(CommandTarget::kNotifyWindow, CMD_NO_DATA);
        return HistoryOutcome::kRefused;
    }
    HistoryHandshake& h = feed_.history;
    DebugLogFormat(&debugLog_, "REQUEST=%s,%s,%d", h.request.symbol, h.request.interval, h.request.barCount);
    HistoryOutcome outcome = link_.PollHistory(h, feed_.recordLock, 1);
    // The records went (the window closed): nothing was loaded.
    if (outcome == HistoryOutcome::kLoaded && !LoadDeliveredBlock(&feed_, index)) outcome = HistoryOutcome::kRefused;
    if (outcome != HistoryOutcome::kLoaded) {
        if (BarDataBlock* block = TakeDeliveredBlock(&feed_)) QORR_BDClient_DeleteBarData(block);
        Trace("CHART HIST EXIT BAD");
        // A lost connection was told already, with its own status.
        if (outcome != HistoryOutcome::kDisconnected) Send(CommandTarget::kNotifyWindow, CMD_NO_DATA);
        return outcome;
    }
    if (BarDataBlock* block = TakeDeliveredBlock(&feed_)) QORR_BDClient_DeleteBarData(block);
    requestFlag = 1;
    Send(CommandTarget::kStrip, CMD_STRIP_CLOCK_ON);
    Trace("CHART HIST EXIT GOOD");
    return outcome;
}

// Once the connection went or a library stopped being ready during a load,
// the status keeps saying so.
void BreadthSession::ShowLoadStatus(const char* text) {
    if (feed_.session.connected == 1 && FeedReady(feed_.session)) SetStatusText(text);
}

HistoryOutcome BreadthSession::SetNewSymbolInterestFull(const char* symbol, int interval, int preset,
                                                        RecordSetLoad* load) {
    ResetPreviousTrade(&feed_);
    RecordSetStep steps[kMaxRecordSetSteps];
    const bool adWanted = feed_.adLoaded.load() == 0;
    const int n = PlanRecordSetRequests(symbol, interval, preset, !adWanted, steps);
    bool loaded[kMaxRecordSetSteps] = {};
    HistoryOutcome mainOutcome = HistoryOutcome::kLoaded;
    bool lost = false;
    for (int k = 0; k < n && !lost; ++k) {
        char text[32];
        std::snprintf(text, sizeof text, "Requesting Sets %c", steps[k].mark);
        ShowLoadStatus(text);
        if (steps[k].recordIndex < 0) continue;
        const HistoryOutcome outcome = ChartHistRequest(steps[k].symbol, steps[k].interval, steps[k].recordIndex);
        loaded[k] = outcome == HistoryOutcome::kLoaded;
        if (steps[k].recordIndex == 0) mainOutcome = outcome;
        // No later set would be answered: the reconnect loads them all again.
        lost = outcome == HistoryOutcome::kDisconnected;
    }
    ShowLoadStatus("Record Sets In!");
    const RecordSetLoad result = FinishRecordSetLoad(&feed_, steps, loaded, n, adWanted);
    if (load != nullptr) *load = result;
    ShowLoadStatus(" ");
    ShowLoadStatus(" ");
    Send(CommandTarget::kNotifyWindow, CMD_SETS_LOADED);
    // A load cut short by a lost connection fails whole, the sets in or not,
    // so that the reconnect's load is the one that shows the symbol.
    if (lost) return HistoryOutcome::kDisconnected;
    // Without the main symbol nothing is watched: the failure step follows.
    if (!result.mainLoaded) return mainOutcome != HistoryOutcome::kLoaded ? mainOutcome : HistoryOutcome::kNoData;
    // The interest is marked first: updates of the symbols apply from the
    // moment the service starts sending them. A set that did not load has no
    // symbol any more, so no interest goes out for it.
    MarkInterestSet(&feed_);
    const StreamSymbols symbols = InterestSymbols(&feed_);
    for (const char* s : symbols.symbol) {
        if (s[0] != '\0') QORR_SClient_SetInterest(s, 1, 0);
    }
    return HistoryOutcome::kLoaded;
}

HistoryOutcome BreadthSession::ReloadSymbol(RefreshHost& host, RecordSetLoad* load) {
    SetStatusText("Refresh...Cleaning Up");
    KillSymbolInterestFULL();
    host.ReallocateRecords();
    feed_.adLoaded = 0;
    host.ClearSignalsAndTrendlines();
    char symbol[kBarSymbolSize] = {};
    std::snprintf(symbol, sizeof symbol, "%s", host.Symbol());
    for (char* c = symbol; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    char text[64];
    std::snprintf(text, sizeof text, "Requesting %s", symbol);
    SetStatusText(text);
    const HistoryOutcome outcome = SetNewSymbolInterestFull(symbol, feed_.workingInterval.load(), host.Preset(), load);
    ShowLoadStatus("");
    return outcome;
}
