// The breadth-model client's feed session on Win32: the shared session
// (FeedSessionBase) with this client's application identifier, the
// heartbeat, the streaming interest in the three symbols of a load (the main
// symbol and the preset's advance and decline instruments), the six record
// sets a symbol loads, the history request that waits on the user-interface
// thread, the streaming and bar-data events, and the status text.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "breadth_feed.h"
#include "breadth_history.h"
#include "command_codes.h"
#include "feed_session_base.h"
#include "history_outcome.h"

constexpr const char* kBreadthApplicationId = "SKVVL1";
constexpr int TIMER_HEARTBEAT = 50;
constexpr int kHeartbeatPeriodMs = 60000;
// The bar-data thread asks the main window to reload the burst files (a date
// notice while the bursts are on): the loading may show a box, so it runs on
// the user-interface thread. WM_APP + 27.
constexpr UINT WM_RELOAD_BURSTS = WM_APP + 27;
// The feed thread's live signal step hands what the engine said (alarm lines,
// sounds, the alert-stop timer, a changed position) to the main window, whose
// thread passes it on: lParam is the DeferredOutputs::Said, sent. WM_APP + 28.
constexpr UINT WM_ENGINE_OUTPUTS = WM_APP + 28;
// The pause after each single interest drop before a new symbol's request.
constexpr DWORD kInterestDropPauseMs = 350;

// What ReloadSymbol needs of the main window.
class RefreshHost {
public:
    virtual ~RefreshHost() = default;
    // The symbol shown.
    virtual const char* Symbol() = 0;
    virtual int Preset() = 0;
    // Bars held = the reload count, request flag set, last bar shown = bars
    // held - 1, the records allocated anew (under the record lock).
    virtual void ReallocateRecords() = 0;
    // The SignalRecord and the 25 trend lines cleared.
    virtual void ClearSignalsAndTrendlines() = 0;
};

class BreadthSession : public FeedSessionBase<BreadthFeed> {
public:
    explicit BreadthSession(BreadthFeed& feed);
    ~BreadthSession() override;

    void Heartbeat() { link_.Heartbeat(); }

    // Drops the interest in all three symbols (only while it is set); the
    // advance and decline sets count as not loaded afterwards.
    void KillSymbolInterestFULL();
    // Drops the interest in BarRecord i's symbol; the interest flag stays.
    void KillSymbolInterestSingle(int index);

    // Loads the symbol's record sets (all six when the advance and decline
    // sets are not loaded, else records 0 and 1), fills both models when
    // every input came in, sends CMD_SETS_LOADED and, with the main symbol
    // in, sets the interest in the symbols whose sets loaded. Returns what
    // became of the main symbol's request at the working interval, or
    // kDisconnected for the whole load once any set lost its connection (no
    // later set is sent then); `load` (when given) tells what came in.
    HistoryOutcome SetNewSymbolInterestFull(const char* symbol, int interval, int preset, RecordSetLoad* load = nullptr);
    // One history request into BarRecord `index`, waited for with the window
    // answering.
    HistoryOutcome ChartHistRequest(const char* symbol, int interval, int index);
    // Loads everything of the symbol shown again at the working interval (a
    // reconnect, an interval switch): all interest dropped, the records
    // allocated anew, all six sets requested; what became of the main
    // symbol's request. The request path has passed its gate and written the lines.
    HistoryOutcome ReloadSymbol(RefreshHost& host, RecordSetLoad* load = nullptr);

    // Set by every successful history load; the main window reads and
    // clears it (CMD_SETS_LOADED reads the trend lines while it is set).
    uint8_t requestFlag = 0;

    // The live signal step, which the feed thread takes on every bar update
    // once the back signals ran (signalStepWanted). Set before the feed starts.
    void SetLiveSignalStep(std::function<void()> step) { liveSignalStep_ = std::move(step); }

private:
    std::function<void()> liveSignalStep_;

    // FeedLinkClient.
    const char* ApplicationId() override { return kBreadthApplicationId; }
    int ConnectedCommand() override { return CMD_CONNECTED_BREADTH; }
    void ConnectStarting() override;
    void Connected() override;
    void LogOutStarting() override;
    void DropInterestOnLogOut() override;
    bool BarData(int code, void* data) override;
    int Stream(int code, const char* symbol, void* data) override;

    // Takes one trade out of the library, applies it to the records and
    // tells the main window whether the main symbol began a new bar.
    void ExtractTradeUpdate(const char* symbol, void* data);
    void ShowLoadStatus(const char* text);

};
