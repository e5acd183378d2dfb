#include "request_logic.h"

#include <cstring>

#include "interval_code.h"

namespace {

constexpr const char* kDefaultSymbol = "SPY";

bool Connected(RequestEffects* fx) { return fx->LoggedIn() && fx->Online(); }

void CopySymbol(char* to, size_t size, const char* from) {
    if (size == 0) return;
    const size_t length = strnlen(from, size - 1);
    std::memmove(to, from, length);
    to[length] = '\0';
}

// Step 2: the lines on the chart belong to the previous symbol; an empty
// previous symbol means nothing is loaded, so nothing is written.
void SaveTrendlines(RequestState* s, RequestEffects* fx) {
    if (s->previous[0] != '\0') fx->SaveTrendlines(s->previous, s->intervalCode);
}

void ClearRecord(RequestState* s, RequestEffects* fx) {
    fx->ClearRecord();
    if (s->view != nullptr) ResetViewToNewest(s->view, fx->BarsHeld());
}

void ReadSettings(RequestState* s, RequestEffects* fx) {
    fx->ReadSymbolSettings(s->symbol, s->withArguments != 0);
    // The record may hold another number of bars now.
    if (s->view != nullptr) ResetViewToNewest(s->view, fx->BarsHeld());
}

HistoryOutcome RequestHistory(RequestState* s, RequestEffects* fx) {
    s->historyRequest = 1;
    return fx->RequestHistory(s->symbol, s->intervalCode);
}

// Why a request failed; a lost connection shows the lifecycle's own text.
void ShowFailure(RequestEffects* fx, HistoryOutcome outcome) {
    if (const char* text = FailedRequestStatus(outcome)) fx->SetStatus(text);
}

void Succeeded(RequestState* s) {
    if (s->pending != nullptr) SetLoadFlags(s->pending);
    s->historyRequest = 1;
    CopySymbol(s->previous, s->symbolSize, s->symbol);
}

// Whatever the failure (no data, no answer, refused, lost connection), the
// record and lines on the chart are not the previous symbol's any more.
void Failed(RequestState* s) { s->previous[0] = '\0'; }

bool SymbolCommand(RequestState* s, RequestEffects* fx) {
    if (!Connected(fx)) {
        fx->ShowNotConnected(BoxOwner::kMainWindow);
        return false;
    }
    SaveTrendlines(s, fx);
    char chosen[256];
    CopySymbol(chosen, sizeof chosen, s->symbol);
    if (!fx->AskForSymbol(chosen, s->symbolSize < sizeof chosen ? s->symbolSize : sizeof chosen)) return false;
    if (chosen[0] == '\0') return false;
    CopySymbol(s->symbol, s->symbolSize, chosen);
    UpperCaseSymbol(s->symbol);
    fx->SetStatus(" ");
    fx->DropInterest(InterestDrop::kFromNewSymbol);
    fx->StopClockCheck();
    ClearRecord(s, fx);
    fx->ClearTrendlines();
    fx->SetStatus("Sending Request");
    ReadSettings(s, fx);
    fx->ReadLimitsAndAlerts(s->symbol);
    const HistoryOutcome outcome = RequestHistory(s, fx);
    if (outcome == HistoryOutcome::kLoaded) {
        Succeeded(s);
        fx->SetCaption(s->symbol);
        fx->ApplyWindowPosition(s->symbol, s->interval->load());
        return true;
    }
    fx->StopRequestPending();
    ShowFailure(fx, outcome);
    // The caption names what was asked for, not the symbol cleared away.
    fx->SetCaption(s->symbol);
    Failed(s);
    return false;
}

bool ReRequest(RequestState* s, RequestEffects* fx) {
    if (!Connected(fx)) {
        fx->ShowNotConnected(BoxOwner::kMainWindow);
        return false;
    }
    SaveTrendlines(s, fx);
    CopySymbol(s->symbol, s->symbolSize, s->withArguments != 0 ? s->commandLineSymbol : kDefaultSymbol);
    if (s->symbol[0] == '\0') {
        // A command line that named no symbol has nothing to request.
        s->withArguments = 0;
        return false;
    }
    fx->SetCaption(s->symbol);
    fx->SetStatus(" ");
    fx->DropInterest(InterestDrop::kFromNewSymbol);
    fx->StopClockCheck();
    ClearRecord(s, fx);
    fx->ClearTrendlines();
    fx->SetStatus("Sending Request");
    if (s->withArguments == 0 || s->readSymbolSettings != 0) ReadSettings(s, fx);
    s->withArguments = 0;
    fx->ReadLimitsAndAlerts(s->symbol);
    const HistoryOutcome outcome = RequestHistory(s, fx);
    if (outcome == HistoryOutcome::kLoaded) {
        Succeeded(s);
        fx->ApplyWindowPosition(s->symbol, s->interval->load());
        return true;
    }
    fx->StopRequestPending();
    ShowFailure(fx, outcome);
    Failed(s);
    return false;
}

bool StripEnter(RequestState* s, RequestEffects* fx) {
    if (!Connected(fx)) {
        fx->ShowNotConnected(BoxOwner::kStrip);
        return false;
    }
    SaveTrendlines(s, fx);
    char field[kStripSymbolMax + 1] = {};
    fx->ReadStripSymbol(field, sizeof field);
    field[kStripSymbolMax] = '\0';
    if (field[0] == '\0') return false;
    CopySymbol(s->symbol, s->symbolSize, field);
    UpperCaseSymbol(s->symbol);
    fx->SetCaption(s->symbol);
    fx->DropInterest(InterestDrop::kFromNewSymbol);
    fx->StopClockCheck();
    ClearRecord(s, fx);
    fx->ClearTrendlines();
    fx->SetStatus("Sending Request");
    ReadSettings(s, fx);
    fx->ReadLimitsAndAlerts(s->symbol);
    fx->SetStatus("Sending Request");
    const HistoryOutcome outcome = RequestHistory(s, fx);
    if (outcome == HistoryOutcome::kLoaded) {
        Succeeded(s);
        return true;
    }
    fx->StopRequestPending();
    Failed(s);
    return false;
}

bool Reconnect(RequestState* s, RequestEffects* fx) {
    if (!Connected(fx)) {
        fx->ShowNotConnected(BoxOwner::kNone);
        return false;
    }
    SaveTrendlines(s, fx);
    if (s->symbol[0] == '\0') return false;  // nothing was charted
    UpperCaseSymbol(s->symbol);
    fx->SetStatus(" ");
    fx->DropInterest(InterestDrop::kFromReconnect);
    ClearRecord(s, fx);
    fx->ClearTrendlines();
    fx->SetStatus("Sending Request");
    const HistoryOutcome outcome = RequestHistory(s, fx);
    if (outcome == HistoryOutcome::kLoaded) {
        Succeeded(s);
        fx->SetCaption(s->symbol);
        return true;
    }
    fx->StopRequestPending();
    ShowFailure(fx, outcome);
    Failed(s);
    return false;
}

bool MidnightRoll(RequestState* s, RequestEffects* fx) {
    if (!Connected(fx)) {
        fx->ShowNotConnected(BoxOwner::kNone);
        return false;
    }
    if (s->symbol[0] == '\0') return false;  // nothing was charted
    UpperCaseSymbol(s->symbol);
    fx->SetStatus(" ");
    fx->DropInterest(InterestDrop::kCurrent);
    ClearRecord(s, fx);
    fx->SetStatus("Sending Request");
    const HistoryOutcome outcome = RequestHistory(s, fx);
    if (outcome == HistoryOutcome::kLoaded) {
        Succeeded(s);
        fx->SetCaption(s->symbol);
        return true;
    }
    ShowFailure(fx, outcome);
    Failed(s);
    return false;
}

}  // namespace

void UpperCaseSymbol(char* symbol) {
    for (char* p = symbol; *p != '\0'; ++p) {
        if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
    }
}

bool SameSymbol(const char* a, const char* b) {
    if (a == nullptr || b == nullptr || a[0] == '\0') return false;
    for (;; ++a, ++b) {
        char x = *a;
        char y = *b;
        if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
        if (x != y) return false;
        if (x == '\0') return true;
    }
}

void SetIntervalCode(RequestState* state, int interval) {
    state->interval->store(interval);
    SetIntervalCodeText(interval, state->intervalCode, sizeof state->intervalCode);
}

bool RunRequestSequence(RequestCaller caller, RequestState* state, RequestEffects* effects) {
    switch (caller) {
    case RequestCaller::kSymbolCommand:
        return SymbolCommand(state, effects);
    case RequestCaller::kReRequest:
        return ReRequest(state, effects);
    case RequestCaller::kStripEnter:
        return StripEnter(state, effects);
    case RequestCaller::kReconnect:
        return Reconnect(state, effects);
    case RequestCaller::kMidnightRoll:
        return MidnightRoll(state, effects);
    case RequestCaller::kIntervalChange:
        break;
    }
    return false;
}

void ChangeInterval(RequestState* s, RequestEffects* fx, int interval) {
    SaveTrendlines(s, fx);  // under the old IntervalCode
    SetIntervalCode(s, interval);
    if (!Connected(fx) || s->symbol[0] == '\0') {
        // The chart keeps the old interval's bars and lines until the next
        // request: no save may put them under the new IntervalCode.
        Failed(s);
        return;
    }
    fx->StopRequestPending();
    s->historyRequest = 1;
    fx->DropInterest(InterestDrop::kCurrent);
    if (s->pending != nullptr) SetLoadFlags(s->pending);
    ClearRecord(s, fx);
    fx->ClearTrendlines();
    UpperCaseSymbol(s->symbol);
    ReadSettings(s, fx);
    fx->ArmRequestPending();
    // The symbol stays the same; the previous symbol follows what was loaded.
    const HistoryOutcome outcome = RequestHistory(s, fx);
    if (outcome == HistoryOutcome::kLoaded) {
        CopySymbol(s->previous, s->symbolSize, s->symbol);
    } else {
        Failed(s);
    }
}

void ReconnectAfterDisconnect(RequestState* state, RequestEffects* effects) {
    if (state->reconnectBusy != 0) return;
    state->reconnectBusy = 1;
    Reconnect(state, effects);
    state->reconnectBusy = 0;
}
