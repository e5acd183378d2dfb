// The request sequences of the trade-flow client: every way the program loads
// a symbol (the symbol command, the re-request, the strip's symbol field, the
// reconnect, the interval change and the midnight roll) runs the same steps
// with small differences per caller. The steps reach windows, files and the
// feed only through RequestEffects, which the main window implements on the
// platform and tests implement with fakes.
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

constexpr size_t kIntervalCodeChars = 32;
constexpr size_t kStripSymbolMax = 7;  // characters the strip's symbol field gives

enum class RequestCaller {
    kSymbolCommand,   // menu "&Symbol" and F3: GETSYMBOLDIALOG
    kReRequest,       // CMD_REREQUEST: F4 and the first request after a start with arguments
    kStripEnter,      // Enter in the strip's symbol field
    kReconnect,       // both feed libraries reconnected
    kIntervalChange,  // an interval button of the strip
    kMidnightRoll,    // the feed's midnight roll, or a history request that got no answer
};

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
    virtual bool LoggedIn() = 0;
    virtual bool Online() = 0;
    // "The system is not currently connected to a live source!"
    virtual void ShowNotConnected(BoxOwner owner) = 0;
    // Writes the trend lines to the TrendlineFile of the symbol and IntervalCode.
    virtual void SaveTrendlines(const char* symbol, const char* intervalCode) = 0;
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
    // "<symbol> - <program title>" on the main window.
    virtual void SetCaption(const char* symbol) = 0;
    // The symbol's WindowPositionFile at the interval, applied to the main window.
    virtual void ApplyWindowPosition(const char* symbol, int interval) = 0;
    // Number of bars the record holds now.
    virtual int BarsHeld() = 0;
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
// kReconnect: see ReconnectAfterDisconnect). Returns true when the history
// request loaded the symbol.
bool RunRequestSequence(RequestCaller caller, RequestState* state, RequestEffects* effects);

// Saves the trend lines under the old IntervalCode, switches to the interval
// and, when logged in and online, requests the current symbol at it.
void ChangeInterval(RequestState* state, RequestEffects* effects, int interval);

// The reconnect sequence; does nothing while one runs already.
void ReconnectAfterDisconnect(RequestState* state, RequestEffects* effects);

// Upper-cases a symbol in place (ASCII letters only).
void UpperCaseSymbol(char* symbol);
// The same symbol, whatever the case of its ASCII letters (a command-line
// symbol is requested as typed, later ones upper-cased); never an empty one.
bool SameSymbol(const char* a, const char* b);
