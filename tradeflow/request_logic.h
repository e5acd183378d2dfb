// The trade-flow client's callers of the shared request path (request_path.h):
// the symbol command, the re-request, the strip's symbol field, the reconnect,
// the interval change, the midnight roll and a List Reader pick. What they do
// to this program's one symbol reaches windows, files and the feed only
// through RequestEffects, which the main window implements on the platform
// and tests implement with fakes.
//
// The previous symbol names the symbol whose bars are loaded and whose
// streaming interest is set. It is set only by a successful request and
// emptied by every failed one, so no later step writes one symbol's trend
// lines over another's file.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "history_outcome.h"
#include "main_logic.h"
#include "request_path.h"
#include "session_lifecycle.h"

constexpr size_t kIntervalCodeChars = 32;
constexpr size_t kStripSymbolMax = 7;  // characters the strip's symbol field gives

enum class RequestCaller {
    kSymbolCommand,   // menu "&Symbol" and F3: GETSYMBOLDIALOG
    kReRequest,       // CMD_REREQUEST: F4 and the first request after a start with arguments
    kStripEnter,      // Enter in the strip's symbol field
    kReconnect,       // both feed libraries reconnected
    kIntervalChange,  // an interval button of the strip
    kMidnightRoll,    // the feed's midnight roll, or a history request that got no answer
    kListPick,        // an entry picked in the List Reader
};

// The callers as rows of the shared request path: how each tells a refusal,
// whether it needs a shown symbol, whether it clears the lines (the load then
// reads the symbol's file), whether a failure is shown and stops the timers.
const RequestRow& TradeflowRequestRow(RequestCaller caller);

// Owner of the "not connected" message box.
enum class BoxOwner { kMainWindow, kStrip, kNone };

// The three ways of dropping the streaming interest.
enum class InterestDrop {
    kFromNewSymbol,  // the previous symbol's (KillSymbolInterestFromNewSym)
    kFromReconnect,  // the previous symbol's (KillSymbolInterestFromReConnect)
    kCurrent,        // the current symbol's (KillSymbolInterest)
};

class RequestEffects {
public:
    virtual ~RequestEffects() = default;
    // "The system is not currently connected to a live source!"
    virtual void ShowNotConnected(BoxOwner owner) = 0;
    // Writes the trend lines to the TrendlineFile of the symbol and IntervalCode.
    virtual void SaveTrendlines(const char* symbol, const char* intervalCode) = 0;
    // The chart's mouse gesture ends (a line still being drawn is dropped):
    // what the load clears is not drawn on.
    virtual void EndMouseGesture() {}
    // GETSYMBOLDIALOG; false when cancelled. `symbol` holds the current one.
    virtual bool AskForSymbol(char* symbol, size_t size) = 0;
    // The strip's symbol field, at most kStripSymbolMax characters.
    virtual void ReadStripSymbol(char* symbol, size_t size) = 0;
    virtual void SetStatus(const char* text) = 0;
    virtual void DropInterest(InterestDrop how) = 0;
    virtual void StopClockCheck() = 0;
    virtual void StopRequestPending() = 0;
    virtual void ArmRequestPending() = 0;
    // Clears the ChartRecord's arrays and series blocks.
    virtual void ClearRecord() = 0;
    virtual void ClearTrendlines() = 0;
    // Reads the symbol's settings (keepModeAndFilter: a command-line start
    // before its first re-request) and reallocates the record when the number
    // of bars held changed.
    virtual void ReadSymbolSettings(const char* symbol, bool keepModeAndFilter) = 0;
    // The symbol's LimitsFile and AlertsFile.
    virtual void ReadLimitsAndAlerts(const char* symbol) = 0;
    // The history request and what became of it.
    virtual HistoryOutcome RequestHistory(const char* symbol, const char* intervalCode) = 0;
    // The streaming interest counts as dropped (the flags only: a failed
    // request set none with the libraries).
    virtual void ForgetInterest() = 0;
    // The record was cleared for a request that failed: no description, no
    // figure of the symbol before; the chart counts as not loaded.
    virtual void ShowNoSymbol() = 0;
    // "<symbol> - <program title>" on the main window.
    virtual void SetCaption(const char* symbol) = 0;
    // The symbol's WindowPositionFile at the interval, applied to the main window.
    virtual void ApplyWindowPosition(const char* symbol, int interval) = 0;
    // Number of bars the record holds now.
    virtual int BarsHeld() = 0;
    // The request took the running mark, or gave it back (SessionHost::LoadRunning).
    virtual void LoadRunning(bool running) { (void)running; }
};

// The request state of the program. The symbol texts and the interval are the
// program's own (shared with the feed session); the state points at them.
struct RequestState {
    char* symbol = nullptr;                // the current symbol
    char* previous = nullptr;              // the symbol whose data is loaded
    size_t symbolSize = 0;                 // size of both buffers
    std::atomic<int>* interval = nullptr;  // minutes; 1000 daily, 10000 weekly
    char intervalCode[kIntervalCodeChars] = "1";
    // Set at the start of each history request and again when a sequence
    // succeeded; CMD_SETS_LOADED reads the TrendlineFile while it is set, and clears it.
    uint8_t historyRequest = 0;
    RequestPendingState* pending = nullptr;  // the two load flags
    uint8_t reconnectBusy = 0;
    // The session's flags and the main window's online flag: the gate of every request.
    FeedSessionState* session = nullptr;
    const uint8_t* online = nullptr;
    // The symbol a List Reader pick asks for.
    const char* pickedSymbol = "";
    // A start with arguments: the command line's symbol, and whether its first
    // request reads the symbol's settings. The flag is cleared by the first
    // re-request.
    uint8_t withArguments = 0;
    uint8_t readSymbolSettings = 0;
    const char* commandLineSymbol = "";
    ChartView* view = nullptr;  // reset to the newest bar by each request
};

// Stores the interval and sets its IntervalCode; an interval without a code
// keeps the old code beside the new interval.
void SetIntervalCode(RequestState* state, int interval);

// Runs the sequence of one caller (not kIntervalChange: see ChangeInterval;
// kReconnect: see ReconnectAfterDisconnect; kListPick: see PickFromList).
// Returns true when the history request loaded the symbol.
bool RunRequestSequence(RequestCaller caller, RequestState* state, RequestEffects* effects);

// Saves the trend lines under the old IntervalCode, switches to the interval
// and requests the current symbol at it. A change that cannot be requested
// now changes nothing: the chart keeps one interval. With nothing shown only
// the interval changes. False when the interval stayed as it was.
bool ChangeInterval(RequestState* state, RequestEffects* effects, int interval);

// Loads a symbol picked in a list as the symbol command loads a typed one;
// refused, the current symbol stays.
bool PickFromList(RequestState* state, RequestEffects* effects, const char* symbol);

// The reconnect sequence; does nothing while one runs already.
void ReconnectAfterDisconnect(RequestState* state, RequestEffects* effects);

// Upper-cases a symbol in place (ASCII letters only).
void UpperCaseSymbol(char* symbol);
// The same symbol, whatever the case of its ASCII letters (a command-line
// symbol is requested as typed, later ones upper-cased); never an empty one.
bool SameSymbol(const char* a, const char* b);
