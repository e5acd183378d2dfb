/*
 * Maps each request caller to its row of the shared request path and adapts this program's one
 * symbol to RequestHost through TradeflowRequest, a short-lived object that each entry point
 * builds for one run. The overrides supply the steps that RunRequest calls: TakeRequest fills the
 * symbol, PrepareRequest drops the interest and clears the record, RequestHistory asks for bars,
 * and Loaded records the previous symbol. All state sits in RequestState, and every window, file
 * or feed action goes through RequestEffects. Interval changes, list picks and reconnects have
 * their own entry points because each one sets state around its run.
 */
#include "request_logic.h"

#include <cstring>

#include "interval_code.h"
#include "request_path.h"

namespace {

// The re-request's symbol when the program started without arguments.
constexpr const char* kDefaultSymbol = "SPY";

// Copies at most size-1 characters and always terminates, and memmove allows overlap. For example,
// with size 4, "QQQQ" becomes "QQQ". A zero size writes nothing.
void CopySymbol(char* to, size_t size, const char* from) {
    if (size == 0) return;
    const size_t length = strnlen(from, size - 1);
    std::memmove(to, from, length);
    to[length] = '\0';
}

}  // namespace

// The rows are function statics, so the returned reference stays valid for the whole program.
const RequestRow& TradeflowRequestRow(RequestCaller caller) {
    static const RequestRow kSymbolCommand = {"symbol command", RefusalNotice::kBoxOfMain, RefusalNotice::kBoxOfMain,
                                              false, true, true, true};
    static const RequestRow kReRequest = {"re-request", RefusalNotice::kBoxOfMain, RefusalNotice::kBoxOfMain,
                                          false, true, true, true};
    static const RequestRow kStripEnter = {"strip entry", RefusalNotice::kBoxOfStrip, RefusalNotice::kBoxOfStrip,
                                           false, true, false, true};
    static const RequestRow kReconnect = {"reconnect", RefusalNotice::kOwnerlessBox, RefusalNotice::kSilent,
                                          true, true, true, true};
    static const RequestRow kIntervalChange = {"interval change", RefusalNotice::kSilent, RefusalNotice::kSilent,
                                               true, true, false, false};
    // The roll keeps the lines on the chart: they were written first, and the
    // load reads the file back.
    static const RequestRow kMidnightRoll = {"midnight roll", RefusalNotice::kOwnerlessBox, RefusalNotice::kSilent,
                                             true, false, true, false};
    static const RequestRow kListPick = {"list pick", RefusalNotice::kBoxOfMain, RefusalNotice::kBoxOfMain,
                                         false, true, true, true};
    // kListPick, and any value outside the enum, leaves the switch and gets the list pick's row.
    switch (caller) {
    case RequestCaller::kSymbolCommand:
        return kSymbolCommand;
    case RequestCaller::kReRequest:
        return kReRequest;
    case RequestCaller::kStripEnter:
        return kStripEnter;
    case RequestCaller::kReconnect:
        return kReconnect;
    case RequestCaller::kIntervalChange:
        return kIntervalChange;
    case RequestCaller::kMidnightRoll:
        return kMidnightRoll;
    case RequestCaller::kListPick:
        break;
    }
    return kListPick;
}

namespace {

// The trade-flow client's side of the shared request path: one symbol, one
// record, its settings, limits and alerts files.
class TradeflowRequest final : public RequestHost {
public:
    // Borrows the state and effects without owning them; each shown use lives for a single run.
    TradeflowRequest(RequestCaller caller, RequestState* s, RequestEffects* fx) : caller_(caller), s_(s), fx_(fx) {}

    // Only kLoaded counts as success; every other result gives false.
    bool Run() { return RunForResult() == RequestResult::kLoaded; }
    RequestResult RunForResult() {
        // The online gate is open only when the pointer is set and the flag holds exactly 1.
        return ::RunRequest(TradeflowRequestRow(caller_), *s_->session, s_->online != nullptr && *s_->online == 1, *this);
    }

    // Read only by TakeRequest for kIntervalChange; ChangeInterval sets it before the run.
    int interval = 0;  // the interval change's new interval

private:
    // SessionHost.
    void SetStatus(const char* text) override { fx_->SetStatus(text); }
    void StopSymbolTimers() override { fx_->StopRequestPending(); }
    // The lines on the chart belong to the previous symbol; an empty previous
    // symbol means nothing is loaded, so nothing is written.
    void EndMouseGesture() override { fx_->EndMouseGesture(); }
    void SaveLoadedTrendlines() override {
        if (s_->previous[0] != '\0') fx_->SaveTrendlines(s_->previous, s_->intervalCode);
    }
    // The argument is ignored: only the flags are forgotten.
    void DropStreamingInterest(bool) override { fx_->ForgetInterest(); }
    // Whatever the failure, the record and lines on the chart are not the
    // previous symbol's any more.
    void ForgetLoadedSymbol() override { s_->previous[0] = '\0'; }
    void RequestShownSymbolAgain() override {}
    void ShowNoSymbol() override { fx_->ShowNoSymbol(); }
    void LoadRunning(bool running) override { fx_->LoadRunning(running); }

    // RequestHost.
    void ShowNotConnected(RefusalNotice notice) override {
        // Any notice other than the two box owners maps to BoxOwner::kNone.
        fx_->ShowNotConnected(notice == RefusalNotice::kBoxOfMain    ? BoxOwner::kMainWindow
                              : notice == RefusalNotice::kBoxOfStrip ? BoxOwner::kStrip
                                                                     : BoxOwner::kNone);
    }
    bool HasShownSymbol() override { return s_->symbol[0] != '\0'; }

    // Fills s_->symbol according to the caller; a false return refuses the request. The row
    // argument is unused because caller_ already selects the case.
    bool TakeRequest(const RequestRow&) override {
        switch (caller_) {
        case RequestCaller::kSymbolCommand: {
            // The dialog edits a copy, so cancelling leaves the current symbol untouched. The size
            // passed is the smaller buffer: a symbolSize of 32 passes 32, and 1000 passes 256.
            char chosen[256];
            CopySymbol(chosen, sizeof chosen, s_->symbol);
            if (!fx_->AskForSymbol(chosen, s_->symbolSize < sizeof chosen ? s_->symbolSize : sizeof chosen))
                return false;
            return TakeSymbol(chosen);
        }
        case RequestCaller::kListPick:
            return TakeSymbol(s_->pickedSymbol);
        case RequestCaller::kReRequest:
            // The copy is not upper-cased, so a command-line symbol is requested as typed.
            CopySymbol(s_->symbol, s_->symbolSize, s_->withArguments != 0 ? s_->commandLineSymbol : kDefaultSymbol);
            if (s_->symbol[0] == '\0') {
                // A command line that named no symbol has nothing to request.
                s_->withArguments = 0;
                return false;
            }
            return true;
        case RequestCaller::kStripEnter: {
            // The spare byte and the explicit terminator keep the field terminated even when
            // ReadStripSymbol fills every byte.
            char field[kStripSymbolMax + 1] = {};
            fx_->ReadStripSymbol(field, sizeof field);
            field[kStripSymbolMax] = '\0';
            return TakeSymbol(field);
        }
        case RequestCaller::kIntervalChange:
            // Stores the new interval and code, then falls through to upper-case the unchanged
            // symbol.
            SetIntervalCode(s_, interval);
            [[fallthrough]];
        case RequestCaller::kReconnect:
        case RequestCaller::kMidnightRoll:
            UpperCaseSymbol(s_->symbol);
            return true;
        }
        // Reached only for a caller value outside the enum.
        return false;
    }

    void PrepareRequest(const RequestRow& row) override {
        switch (caller_) {
        case RequestCaller::kSymbolCommand:
        case RequestCaller::kListPick:
            fx_->SetStatus(" ");
            DropAndClear(InterestDrop::kFromNewSymbol, true, row);
            fx_->SetStatus("Sending Request");
            ReadSettings();
            fx_->ReadLimitsAndAlerts(s_->symbol);
            return;
        case RequestCaller::kReRequest:
            fx_->SetCaption(s_->symbol);
            fx_->SetStatus(" ");
            DropAndClear(InterestDrop::kFromNewSymbol, true, row);
            fx_->SetStatus("Sending Request");
            // A plain re-request always reads the settings. The first re-request after a start
            // with arguments reads them only when readSymbolSettings is set. Clearing
            // withArguments makes later re-requests read them.
            if (s_->withArguments == 0 || s_->readSymbolSettings != 0) ReadSettings();
            s_->withArguments = 0;
            fx_->ReadLimitsAndAlerts(s_->symbol);
            return;
        case RequestCaller::kStripEnter:
            fx_->SetCaption(s_->symbol);
            DropAndClear(InterestDrop::kFromNewSymbol, true, row);
            fx_->SetStatus("Sending Request");
            ReadSettings();
            fx_->ReadLimitsAndAlerts(s_->symbol);
            fx_->SetStatus("Sending Request");
            return;
        case RequestCaller::kReconnect:
            fx_->SetStatus(" ");
            DropAndClear(InterestDrop::kFromReconnect, false, row);
            fx_->SetStatus("Sending Request");
            return;
        case RequestCaller::kMidnightRoll:
            fx_->SetStatus(" ");
            DropAndClear(InterestDrop::kCurrent, false, row);
            fx_->SetStatus("Sending Request");
            return;
        // The interval change stops the pending timer, sets both load flags itself and re-arms the
        // timer, so the next tick sends two CMD_RECOMPUTE. Unlike the other callers it leaves the
        // clock check running.
        case RequestCaller::kIntervalChange:
            fx_->StopRequestPending();
            s_->historyRequest = 1;
            fx_->DropInterest(InterestDrop::kCurrent);
            if (s_->pending != nullptr) SetLoadFlags(s_->pending);
            ClearRecord();
            if (row.clearsLines) fx_->ClearTrendlines();
            ReadSettings();
            fx_->ArmRequestPending();
            return;
        }
    }

    // historyRequest is set before asking, so a CMD_SETS_LOADED that arrives during the request
    // reads the TrendlineFile.
    HistoryOutcome RequestHistory(const RequestRow&) override {
        s_->historyRequest = 1;
        return fx_->RequestHistory(s_->symbol, s_->intervalCode);
    }

    void Loaded(const RequestRow&) override {
        // The interval change already set the load flags and historyRequest in PrepareRequest, so
        // only the previous symbol needs updating.
        if (caller_ == RequestCaller::kIntervalChange) {
            // The symbol stays the same; the previous symbol follows what was loaded.
            CopySymbol(s_->previous, s_->symbolSize, s_->symbol);
            return;
        }
        if (s_->pending != nullptr) SetLoadFlags(s_->pending);
        s_->historyRequest = 1;
        CopySymbol(s_->previous, s_->symbolSize, s_->symbol);
        switch (caller_) {
        case RequestCaller::kSymbolCommand:
        case RequestCaller::kListPick:
            fx_->SetCaption(s_->symbol);
            // The window position depends on the interval, which is read from the shared atomic.
            fx_->ApplyWindowPosition(s_->symbol, s_->interval->load());
            return;
        case RequestCaller::kReRequest:
            fx_->ApplyWindowPosition(s_->symbol, s_->interval->load());
            return;
        case RequestCaller::kReconnect:
        case RequestCaller::kMidnightRoll:
            fx_->SetCaption(s_->symbol);
            return;
        // The strip entry sets no caption here because PrepareRequest set it before the request.
        default:
            return;
        }
    }

    // Refuses a null or empty choice; a longer choice is cut to symbolSize-1 characters.
    bool TakeSymbol(const char* chosen) {
        if (chosen == nullptr || chosen[0] == '\0') return false;
        CopySymbol(s_->symbol, s_->symbolSize, chosen);
        UpperCaseSymbol(s_->symbol);
        return true;
    }

    // stopClock is true only for the three new-symbol callers; the reconnect and the midnight roll
    // keep the clock check running.
    void DropAndClear(InterestDrop how, bool stopClock, const RequestRow& row) {
        fx_->DropInterest(how);
        if (stopClock) fx_->StopClockCheck();
        ClearRecord();
        if (row.clearsLines) fx_->ClearTrendlines();
    }

    void ClearRecord() {
        fx_->ClearRecord();
        // Resetting after each clear counts the view's position against the bars the record holds
        // now.
        if (s_->view != nullptr) ResetViewToNewest(s_->view, fx_->BarsHeld());
    }

    void ReadSettings() {
        fx_->ReadSymbolSettings(s_->symbol, s_->withArguments != 0);
        // The record may hold another number of bars now.
        if (s_->view != nullptr) ResetViewToNewest(s_->view, fx_->BarsHeld());
    }

    RequestCaller caller_;
    RequestState* s_;
    RequestEffects* fx_;
};

}  // namespace

// Only 'a' to 'z' change; every other byte passes through.
void UpperCaseSymbol(char* symbol) {
    for (char* p = symbol; *p != '\0'; ++p) {
        if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
    }
}

// Folds both sides to upper case and compares until a pair differs or both end. For example, "spy"
// and "SPY" match. A null or empty first symbol never matches, and a null second one doesn't
// either.
bool SameSymbol(const char* a, const char* b) {
    if (a == nullptr || b == nullptr || a[0] == '\0') return false;
    for (;; ++a, ++b) {
        char x = *a;
        char y = *b;
        if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
        if (x != y) return false;
        // x equals y at this point, so both strings ended together.
        if (x == '\0') return true;
    }
}

void SetIntervalCode(RequestState* state, int interval) {
    state->interval->store(interval);
    SetIntervalCodeText(interval, state->intervalCode, sizeof state->intervalCode);
}

bool RunRequestSequence(RequestCaller caller, RequestState* state, RequestEffects* effects) {
    // Interval changes are refused here; ChangeInterval sets the interval that the sequence needs.
    if (caller == RequestCaller::kIntervalChange) return false;
    return TradeflowRequest(caller, state, effects).Run();
}

bool ChangeInterval(RequestState* s, RequestEffects* fx, int interval) {
    // With no shown symbol nothing is requested, and the interval counts as changed.
    if (s->symbol[0] == '\0') {
        // Nothing is shown: the next request loads at the interval.
        SetIntervalCode(s, interval);
        return true;
    }
    TradeflowRequest request(RequestCaller::kIntervalChange, s, fx);
    request.interval = interval;
    // Only a refusal reports the interval as unchanged; a load that fails still returns true.
    return request.RunForResult() != RequestResult::kRefused;
}

bool PickFromList(RequestState* s, RequestEffects* fx, const char* symbol) {
    // A null symbol becomes "", which TakeSymbol refuses. Clearing the pointer after the run keeps
    // later sequences from reading a pick whose string the caller owns.
    s->pickedSymbol = symbol != nullptr ? symbol : "";
    const bool loaded = TradeflowRequest(RequestCaller::kListPick, s, fx).Run();
    s->pickedSymbol = "";
    return loaded;
}

void ReconnectAfterDisconnect(RequestState* state, RequestEffects* effects) {
    // A reconnect that arrives while one is still running returns at once; the flag is cleared
    // when the run ends, whatever its result.
    if (state->reconnectBusy != 0) return;
    state->reconnectBusy = 1;
    TradeflowRequest(RequestCaller::kReconnect, state, effects).Run();
    state->reconnectBusy = 0;
}
