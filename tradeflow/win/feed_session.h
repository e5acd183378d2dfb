// The trade-flow client's feed session on Win32: log-on and log-off through the
// two feed libraries, their callbacks, the streaming interest, and the history
// request that waits on the user-interface thread.
#pragma once

#include <windows.h>

#include "command_codes.h"
#include "feed_state.h"
#include "qorr_api.h"

constexpr int TIMER_RECONNECT = 25;
constexpr int TIMER_MIDNIGHT_ROLL = 26;
constexpr int kFeedTimerPeriodMs = 25;

constexpr const char* kTradeFlowApplicationId = "SKVSB1";
constexpr int kBarDataPort = 26011;
constexpr int kStreamingPort = 26007;

// How long the user-interface thread waits for the libraries. Only tests shorten
// these.
struct FeedWaitLimits {
    int connectPolls = 1250;  // x connectPollMs for each library at log-on
    int connectPollMs = 10;
    int historyPolls = 500;  // x historyPollMs for a history answer
    int historyPollMs = 50;
};
FeedWaitLimits& FeedWaits();

// The windows that receive the road's commands besides the notify window given
// at log-on: the main window (timers, CMD_LAST_JPG, CMD_BURSTS_TOGGLED) and the
// statistics strip (clock on and off, status texts).
void SetFeedWindows(HWND mainWindow, HWND strip);

// The symbol being charted and the symbol of the last request, as the request
// sequences keep them; the interest calls read them.
struct ChartSymbols {
    char symbol[kRequestSymbolSize];
    char previous[kRequestSymbolSize];
};
ChartSymbols& ProgramChartSymbols();

// The last status text, also sent to the strip with CMD_STRIP_STATUS.
void SetStatusText(const char* text);
const char* StatusText();

bool LogInSection(HWND notifyWindow);
bool LogOutSection();
bool LogInForward(HWND notifyWindow);
bool LogOutForward();
// Sets both libraries' parameters for the given application and prepares them.
void InitFeedClients(const char* applicationId);
DWORD WINAPI FeedConnectThread(LPVOID);
void ShutDownFeedClients();
void SendFeedHeartbeat();

int QORR_CALL BDClientCallback(int kind, int code, intptr_t a3, const char* symbol, intptr_t a5, void* data);
int QORR_CALL SClientCallback(int kind, int code, intptr_t a3, const char* symbol, intptr_t a5, void* data);

void KillSymbolInterest();
void KillSymbolInterestFlat();
void KillSymbolInterestFromNewSym();
void KillSymbolInterestFromReConnect();

// Requests the history of `symbol` at `intervalCode` into `record` and waits for
// it; true when it was loaded. `capacity` is not used (the record's bar count is).
bool ChartHistRequest(const char* symbol, const char* intervalCode, int capacity, ChartRecord* record);
// Failed requests in a row; the re-request timer backs off with it.
int HistoryFailuresInARow();
