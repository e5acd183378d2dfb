/*
 * Ties the shared request sequences of request_logic.h to this program's windows, feed session,
 * settings files and command hooks. ProgramEffects implements each RequestEffects hook with those
 * parts, and ProgramRequests builds one RequestState whose pointers reach into the chart symbols,
 * the feed's interval and the main window's pending and view state. Each entry point passes both
 * singletons to a sequence with its own caller tag. RequestFromStrip sets the strip field only
 * while its sequence runs, so ReadStripSymbol finds a field only for that caller.
 */
#include "requests.h"

#include <cstdio>
#include <mutex>

#include "child_windows.h"
#include "command_hooks.h"
#include "commands.h"
#include "feed_session.h"
#include "main_window.h"
#include "settings.h"
#include "settings_dialogs.h"
#include "file_names.h"
#include "settings_files.h"
#include "start_up.h"
#include "window_placement.h"

namespace {

// Non-null only while RequestFromStrip's sequence runs; any other caller reads an empty strip
// symbol.
HWND g_stripSymbolField = nullptr;  // the field of the strip request that runs now

class ProgramEffects : public RequestEffects {
public:
    // Only the exact value 1 counts as logged in (and as online below); any other value is false.
    bool LoggedIn() override { return ProgramTradeFlowFeed().session.loggedIn == 1; }
    bool Online() override { return ProgramMainWindow().online == 1; }

    void ShowNotConnected(BoxOwner owner) override {
        HWND window = nullptr;
        // An owner other than these two leaves window null, so the box has no owner window.
        if (owner == BoxOwner::kMainWindow) window = ProgramMainWindow().main;
        if (owner == BoxOwner::kStrip) window = ProgramMainWindow().strip;
        MessageBoxA(window, "The system is not currently connected to a live source!", "Pendrake RQ Message", MB_OK);
    }

    void SaveTrendlines(const char* symbol, const char* intervalCode) override {
        // An unset hook makes this a no-op, as with clearTrendlines below.
        if (auto f = ProgramCommandHooks().writeTrendlineFile) f(symbol, intervalCode);
    }

    bool AskForSymbol(char* symbol, size_t size) override {
        const MainWindowState& m = ProgramMainWindow();
        return ::AskForSymbol(m.instance, m.main, symbol, size);
    }

    void ReadStripSymbol(char* symbol, size_t size) override {
        // A zero size writes nothing; otherwise the buffer is emptied first, so with no field the
        // caller gets an empty symbol.
        if (size == 0) return;
        symbol[0] = '\0';
        if (g_stripSymbolField != nullptr) GetWindowTextA(g_stripSymbolField, symbol, int(size));
    }

    void SetStatus(const char* text) override { SetStatusText(text); }

    void DropInterest(InterestDrop how) override {
        switch (how) {
        case InterestDrop::kFromNewSymbol:
            KillSymbolInterestFromNewSym();
            break;
        case InterestDrop::kFromReconnect:
            KillSymbolInterestFromReConnect();
            break;
        case InterestDrop::kCurrent:
            KillSymbolInterest();
            break;
        }
    }

    void StopClockCheck() override { KillTimer(ProgramMainWindow().main, TIMER_CLOCK_CHECK); }
    void StopRequestPending() override { KillTimer(ProgramMainWindow().main, TIMER_REQUEST_PENDING); }
    void ArmRequestPending() override {
        SetTimer(ProgramMainWindow().main, TIMER_REQUEST_PENDING, kRequestPendingPeriodMs, nullptr);
    }

    void ClearRecord() override {
        // Both clears run under the feed's record lock, so no other holder of the lock sees a
        // half-cleared record.
        std::lock_guard<std::mutex> lock(ProgramTradeFlowFeed().recordLock);
        ChartRecord* r = &ProgramMainWindow().record;
        ClearChartRecord(r);
        ClearSeriesBlocks(r);
    }

    void ClearTrendlines() override {
        if (auto f = ProgramCommandHooks().clearTrendlines) f();
    }

    void ReadSymbolSettings(const char* symbol, bool keepModeAndFilter) override {
        ::ReadSymbolSettings(symbol, keepModeAndFilter);
        ChartRecord* r = &ProgramMainWindow().record;
        const int wanted = g_settings.barsHeld;
        // An unchanged bar count returns before taking the lock; only a change in barsHeld
        // reallocates.
        if (wanted == r->barCount) return;
        std::lock_guard<std::mutex> lock(ProgramTradeFlowFeed().recordLock);
        const int had = r->barCount;
        // The old bars are freed before the new allocation is tried; had keeps the old count for
        // the fallback, e.g. 2000 bars kept when 5000 cannot be allocated. A record that had none
        // stays empty.
        FreeChartRecord(r);
        // Without memory for the new number the record keeps the old one.
        if (!AllocChartRecord(wanted, r) && had > 0) AllocChartRecord(had, r);
    }

    void ReadLimitsAndAlerts(const char* symbol) override {
        const CommandHooks& h = ProgramCommandHooks();
        if (h.readLimitsFile != nullptr) h.readLimitsFile(symbol);
        if (h.readAlerts != nullptr) h.readAlerts(symbol);
    }

    bool RequestHistory(const char* symbol, const char* intervalCode) override {
        ChartRecord* r = &ProgramMainWindow().record;
        // An unusable record fails the request without asking the feed.
        if (!IsChartUsable(r)) return false;
        return ChartHistRequest(symbol, intervalCode, g_settings.barsHeld, r);
    }

    void SetCaption(const char* symbol) override {
        char caption[320];
        // snprintf truncates a long symbol or title to fit the 320-byte caption.
        std::snprintf(caption, sizeof caption, "%s - %s", symbol, ProgramTitle());
        SetWindowTextA(ProgramMainWindow().main, caption);
    }

    void ApplyWindowPosition(const char* symbol, int interval) override {
        char path[kMaxPathChars];
        // When no path can be built for this symbol and interval, the window keeps its position.
        if (BuildWindowPositionPath(symbol, interval, path, sizeof path))
            ApplyWindowPositionFile(ProgramMainWindow().main, path);
    }

    // The record's allocated count, which after a failed reallocation above can differ from the
    // barsHeld setting.
    int BarsHeld() override { return ProgramMainWindow().record.barCount; }
};

}  // namespace

RequestState& ProgramRequests() {
    // Built once on first call; symbolSize is the size of the symbols' symbol member, the bound
    // the sequences write the symbol within.
    static RequestState state = [] {
        RequestState s;
        ChartSymbols& symbols = ProgramChartSymbols();
        s.symbol = symbols.symbol;
        s.previous = symbols.previous;
        s.symbolSize = sizeof symbols.symbol;
        s.interval = &ProgramTradeFlowFeed().interval;
        s.pending = &ProgramMainWindow().pending;
        s.view = &ProgramMainWindow().view;
        return s;
    }();
    return state;
}

RequestEffects& ProgramRequestEffects() {
    static ProgramEffects effects;
    return effects;
}

void RunSymbolCommand() {
    RunRequestSequence(RequestCaller::kSymbolCommand, &ProgramRequests(), &ProgramRequestEffects());
}

void RunReRequest() { RunRequestSequence(RequestCaller::kReRequest, &ProgramRequests(), &ProgramRequestEffects()); }

void RequestFromStrip(HWND symbolField) {
    g_stripSymbolField = symbolField;
    RunRequestSequence(RequestCaller::kStripEnter, &ProgramRequests(), &ProgramRequestEffects());
    // Cleared again so later sequences from other callers see no strip field.
    g_stripSymbolField = nullptr;
}

// Calls the request_logic overload that takes state and effects, not itself; the same holds for
// the two below.
void ReconnectAfterDisconnect() { ReconnectAfterDisconnect(&ProgramRequests(), &ProgramRequestEffects()); }

void ChangeInterval(int interval) { ChangeInterval(&ProgramRequests(), &ProgramRequestEffects(), interval); }

void RequestOnMidnightRoll() {
    RunRequestSequence(RequestCaller::kMidnightRoll, &ProgramRequests(), &ProgramRequestEffects());
}

void SetIntervalCode(int interval) { SetIntervalCode(&ProgramRequests(), interval); }

const char* CurrentIntervalCode() { return ProgramRequests().intervalCode; }

// Reads the feed's atomic interval, not the request state's interval code.
int CurrentInterval() { return ProgramTradeFlowFeed().interval.load(); }

void CheckIntervalButton(int interval) {
    // Every existing button is unchecked first, so at most one is checked afterwards.
    for (int k = 0; k < kStripIntervalButtons; ++k) {
        if (HWND button = StripIntervalButton(k)) SendMessageA(button, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    int index = -1;
    // Example: interval 5 checks button 4 and makes 4 the current index; interval 30 matches none
    // and returns with all unchecked.
    if (interval == 1) index = 0;
    if (interval == 5) index = 4;
    if (interval == 15) index = 6;
    if (index < 0) return;
    if (HWND button = StripIntervalButton(index)) SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
    StripIntervalIndex() = index;
}
