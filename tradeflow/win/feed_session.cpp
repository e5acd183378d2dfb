#include "feed_session.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "debug_log.h"
#include "command_codes.h"
#include "feed_effects.h"
#include "history_loading.h"
#include "interval_code.h"
#include "live_update.h"
#include "login_file_win.h"
#include "message_wait.h"

namespace {

std::atomic<HWND> g_mainWindow{nullptr};
std::atomic<HWND> g_strip{nullptr};
char g_statusText[256];
std::atomic<int> g_historyFailures{0};
// One TIMER_RECONNECT per reconnection of the pair, whichever library comes back last.
std::atomic<bool> g_reconnectArmed{false};

// The notifier of the program's feed road: synchronous sends to our windows.
class WindowNotifier : public FeedNotifier {
public:
    void Send(CommandTarget target, int command) override {
        HWND to = nullptr;
        switch (target) {
        case CommandTarget::kNotifyWindow:
            to = reinterpret_cast<HWND>(ProgramTradeFlowFeed().session.notifyWindow.load());
            break;
        case CommandTarget::kMainWindow:
            to = g_mainWindow;
            break;
        case CommandTarget::kStrip:
            to = g_strip;
            break;
        }
        if (to != nullptr) SendMessageA(to, WM_COMMAND, WPARAM(command), 0);
    }
    void SetStatusText(const char* text) override { ::SetStatusText(text); }
};

WindowNotifier g_notifier;
DebugLogState g_debugLog;

TradeFlowFeed& Feed() {
    TradeFlowFeed& feed = ProgramTradeFlowFeed();
    // Wired on first use, before any library can call back.
    static bool wired = [&feed] {
        feed.notifier = &g_notifier;
        feed.debugLog = &g_debugLog;
        return true;
    }();
    (void)wired;
    return feed;
}

void Trace(const char* text) { DebugLog(&g_debugLog, text); }

void SendToNotify(int command) { g_notifier.Send(CommandTarget::kNotifyWindow, command); }

void ArmMainTimer(int timer, int periodMs) {
    HWND main = g_mainWindow;
    if (main != nullptr) PostMessageA(main, WM_ARM_FEED_TIMER, WPARAM(timer), LPARAM(periodMs));
}

// One library's pair of flags and the other's ready flag.
struct LibraryFlags {
    std::atomic<uint8_t>& answered;
    std::atomic<uint8_t>& ready;
    std::atomic<uint8_t>& otherReady;
    const char* prefix;  // trace prefix: "BD" or "RT"
    bool streaming;
};

LibraryFlags BarDataFlags() {
    FeedSessionState& s = Feed().session;
    return {s.barDataAnswered, s.barDataReady, s.streamingReady, "BD", false};
}

LibraryFlags StreamingFlags() {
    FeedSessionState& s = Feed().session;
    return {s.streamingAnswered, s.streamingReady, s.barDataReady, "RT", true};
}

void TraceCode(const LibraryFlags& f, const char* what) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %s", f.prefix, what);
    Trace(line);
}

// The connection ended for this library. While the program was connected the
// main window learns it, so the status does not go on saying "Online".
void LoseConnection(const LibraryFlags& f) {
    f.ready = 0;
    f.answered = 1;
    if (Feed().session.connected.exchange(0) == 1) SendToNotify(CMD_DROPPED);
}

void AdministrativeEvent(const LibraryFlags& f, int code) {
    FeedSessionState& s = Feed().session;
    switch (code) {
    case QORR_QZX_READY:
        TraceCode(f, "QORR_QZX_READY");
        f.ready = 1;  // ready before answered: the waiting thread reads ready after answered
        f.answered = 1;
        break;
    case QORR_QZX_DISCONNECT:
    case QORR_QZX_CONNECTIONERROR:
        TraceCode(f, "QORR_QZX_DISCONNECT");
        LoseConnection(f);
        break;
    case QORR_QZX_BADUSER:
    case QORR_QZX_BADPASSWORD:
    case QORR_QZX_BADAPP:
        TraceCode(f, "QORR_* - BAD USER");
        DeleteLoginFile();
        LoseConnection(f);
        break;
    case QORR_QZX_DUPLICATEUSER:
    case QORR_QZX_DUPLICATEAPP:
        TraceCode(f, "QORR_* - DUP USER");
        LoseConnection(f);
        break;
    case QORR_QZX_SLAVERETRYCONNECTION:
        TraceCode(f, "QORR_QZX_SLAVERETRYCONNECTION");
        f.ready = 0;
        if (f.streaming) f.answered = 1;
        g_reconnectArmed = false;
        break;
    case QORR_QZX_SLAVERECONNECT:
        TraceCode(f, "QORR_QZX_SLAVERECONNECT");
        f.ready = 1;
        f.answered = 1;
        if (f.otherReady == 1 && !g_reconnectArmed.exchange(true)) ArmMainTimer(TIMER_RECONNECT, kFeedTimerPeriodMs);
        break;
    case QORR_QZX_MIDNIGHTROLL:
        if (f.streaming) {
            TraceCode(f, "QORR_QZX_MIDNIGHTROLL");
            if (s.connected == 1) ArmMainTimer(TIMER_MIDNIGHT_ROLL, kFeedTimerPeriodMs);
        }
        break;
    case QORR_QZX_CONNECTIONESTABLISH:
        TraceCode(f, "QORR_QZX_CONNECTIONESTABLISH");
        break;
    default:
        break;
    }
    TraceCode(f, "EXIT ADMIN MSG");
}

bool WaitForAnswer(std::atomic<uint8_t>& answered) {
    const FeedWaitLimits& w = FeedWaits();
    for (int polls = 0; answered == 0 && polls < w.connectPolls; ++polls)
        WaitLettingSendsThrough(DWORD(w.connectPollMs));
    return answered != 0;
}

// Polls a sent request until it is answered, the time is up or the connection is lost.
void PollHistory(HistoryRequestState& h) {
    const FeedWaitLimits& w = FeedWaits();
    for (int polls = 0; h.waiting == 1 && polls < w.historyPolls && Feed().session.connected == 1; ++polls)
        WaitLettingSendsThrough(DWORD(w.historyPollMs));
}

void ClearPassword(FeedSessionState& s) { SecureZeroMemory(s.password, sizeof s.password); }

}  // namespace

FeedWaitLimits& FeedWaits() {
    static FeedWaitLimits limits;
    return limits;
}

void SetFeedWindows(HWND mainWindow, HWND strip) {
    Feed();
    g_mainWindow = mainWindow;
    g_strip = strip;
}

ChartSymbols& ProgramChartSymbols() {
    static ChartSymbols symbols = {};
    return symbols;
}

void SetStatusText(const char* text) {
    std::snprintf(g_statusText, sizeof g_statusText, "%s", text ? text : "");
    HWND strip = g_strip;
    if (strip != nullptr) SendMessageA(strip, WM_COMMAND, CMD_STRIP_STATUS, 0);
}

const char* StatusText() { return g_statusText; }

void InitFeedClients(const char* applicationId) {
    FeedSessionState& s = Feed().session;
    QORR_BDClient_SetParms("127.0.0.1", kBarDataPort, s.userName, s.password, applicationId);
    QORR_SClient_SetParms("127.0.0.1", kStreamingPort, s.userName, s.password, applicationId);
    // The libraries keep their own copies: ours leaves memory now.
    ClearPassword(s);
    QORR_BDClient_Init();
    QORR_SClient_Init(5000, 1000);
}

DWORD WINAPI FeedConnectThread(LPVOID) {
    FeedSessionState& s = Feed().session;
    Trace("IN FEED CONNECT THREAD");
    s.connected = 0;
    s.barDataAnswered = 0;
    s.barDataReady = 0;
    QORR_BDClient_Start();
    WaitForAnswer(s.barDataAnswered);
    if (s.barDataReady == 1) {
        s.streamingAnswered = 0;
        s.streamingReady = 0;
        QORR_SClient_Start();
        WaitForAnswer(s.streamingAnswered);
    }
    bool barData = s.barDataReady == 1;
    bool streaming = s.streamingReady == 1;
    if (barData && streaming) {
        s.connected = 1;
    } else if (streaming) {
        QORR_SClient_Stop();
    } else if (barData) {
        QORR_BDClient_Stop();
    }
    Trace("OUT FEED CONNECT THREAD");
    return 1;
}

void ShutDownFeedClients() {
    QORR_BDClient_ShutDown();
    QORR_SClient_ShutDown();
}

void SendFeedHeartbeat() {
    if (Feed().session.connected != 1) return;
    QORR_BDClient_SendHeartbeat();
    QORR_SClient_SendHeartbeat();
}

bool LogInSection(HWND notifyWindow) {
    FeedSessionState& s = Feed().session;
    Trace("IN LOG IN SECTION");
    s.notifyWindow = reinterpret_cast<uintptr_t>(notifyWindow);
    ReadLoginFile(s.userName, sizeof s.userName, s.password, sizeof s.password);
    if (s.userName[0] == '\0' || s.password[0] == '\0') {
        ClearPassword(s);
        MessageBoxA(nullptr, "Username or Password is invalid!", "", MB_OK);
        SendToNotify(CMD_NO_LOGIN);
        Trace("OUT LOG IN SECTION - 0");
        return true;
    }
    InitFeedClients(kTradeFlowApplicationId);
    QORR_BDClient_SetCallback(BDClientCallback);
    QORR_SClient_SetDPakControl(1);
    QORR_SClient_SetCallback(SClientCallback);
    QORR_SClient_SetGlobalListenFlag(1);
    FeedConnectThread(nullptr);
    if (s.connected != 1) {
        SendToNotify(CMD_UNAVAILABLE);
        s.loggedIn = 0;
        Trace("OUT LOG IN SECTION - 0");
        return false;
    }
    s.loggedIn = 1;
    SendToNotify(CMD_CONNECTED_TRADEFLOW);
    SendToNotify(CMD_ONLINE);
    Trace("OUT LOG IN SECTION - 1");
    return true;
}

bool LogOutSection() {
    FeedSessionState& s = Feed().session;
    Trace("IN LOG OUT SECTION");
    if (s.connected != 1) {
        Trace("OUT LOG OUT SECTION - 0");
        return false;
    }
    s.connected = 0;
    QORR_BDClient_Stop();
    QORR_SClient_Stop();
    SendToNotify(CMD_LOGGED_OFF);
    s.loggedIn = 0;
    s.barDataAnswered = 0;
    s.barDataReady = 0;
    s.streamingAnswered = 0;
    s.streamingReady = 0;
    ShutDownFeedClients();
    Trace("OUT LOG OUT SECTION - 1");
    return true;
}

bool LogInForward(HWND notifyWindow) { return LogInSection(notifyWindow); }
bool LogOutForward() { return LogOutSection(); }

int QORR_CALL BDClientCallback(int kind, int code, intptr_t, const char*, intptr_t, void* data) {
    if (kind == QORR_KIND_ADMIN) {
        AdministrativeEvent(BarDataFlags(), code);
    } else if (kind == QORR_KIND_BAR_DATA) {
        if (HandleBarDataEvent(&Feed(), code, data) == BarDataDisposition::kRelease)
            QORR_BDClient_DeleteBarData(static_cast<BarDataBlock*>(data));
    }
    return 1;
}

int QORR_CALL SClientCallback(int kind, int code, intptr_t, const char* symbol, intptr_t, void* data) {
    if (kind == QORR_KIND_ADMIN) {
        AdministrativeEvent(StreamingFlags(), code);
        return 1;
    }
    if (kind != QORR_KIND_STREAM_DATA) return 1;
    TradeFlowFeed& feed = Feed();
    if (feed.session.connected != 1) return 0;
    if (code == QORR_SS_TRADE) {
        UpdateRecord update;
        if (QORR_SClient_ExtractTrade(symbol, data, &update) != 1) return 1;
        int r = ApplyTradeUpdate(&feed, symbol, &update);
        if (r == 1) {
            SendToNotify(CMD_NEW_BAR);
            g_notifier.Send(CommandTarget::kMainWindow, CMD_LAST_JPG);
        } else {
            SendToNotify(CMD_BAR_UPDATED);
        }
    }
    return 1;
}

namespace {

void DropInterestIn(const char* symbol) {
    if (symbol[0] != '\0') QORR_SClient_DelInterest(symbol, 0);
    Feed().session.interest = 0;
    DropSymbolInterest(&Feed());
}

}  // namespace

void KillSymbolInterest() {
    Trace("KillSymbolInterest IN");
    DropInterestIn(ProgramChartSymbols().symbol);
    Trace("KillSymbolInterest OUT");
}

void KillSymbolInterestFlat() {
    Trace("KillSymbolInterestFlat IN");
    Feed().session.interest = 0;
    DropSymbolInterest(&Feed());
    Trace("KillSymbolInterestFlat OUT");
}

void KillSymbolInterestFromNewSym() {
    Trace("KillSymbolInterestFromNewSym IN");
    DropInterestIn(ProgramChartSymbols().previous);
    Trace("KillSymbolInterestFromNewSym OUT");
}

void KillSymbolInterestFromReConnect() {
    Trace("KillSymbolInterestFromReConnect IN");
    DropInterestIn(ProgramChartSymbols().previous);
    Trace("KillSymbolInterestFromReConnect OUT");
}

int HistoryFailuresInARow() { return g_historyFailures; }

bool ChartHistRequest(const char* symbol, const char* intervalCode, int, ChartRecord* record) {
    TradeFlowFeed& feed = Feed();
    HistoryRequestState& h = feed.history;
    Trace("IN CHART REQUEST");
    g_notifier.Send(CommandTarget::kStrip, CMD_STRIP_CLOCK_OFF);
    if (std::strcmp(symbol, ProgramChartSymbols().previous) != 0) feed.session.interest = 0;
    SetStatusText("Setting Record Sets");
    if (!BeginHistoryRequest(&feed, symbol, intervalCode, record)) {
        // A symbol or code that does not fit the request is refused, not cut.
        Trace("CHART HIST EXIT BAD");
        return false;
    }
    DebugLogFormat(&g_debugLog, "REQUEST=%s,%s,%d", h.request.symbol, h.request.interval, h.request.barCount);
    if (QORR_BDClient_GetBarData(&h.request, 0, 0) == 0) PollHistory(h);
    if (h.waiting == 1 && feed.session.connected == 1) {
        Trace("CHART HIST THREAD TIMEOUT");
        if (WithdrawHistoryRequest(&feed)) {
            Trace("IN CHART REQUEST 2");
            ArmHistoryRequest(&feed);
            if (QORR_BDClient_GetBarData(&h.request, 0, 0) == 0) PollHistory(h);
            if (h.waiting == 1) Trace("CHART HIST THREAD TIMEOUT 2");
        }
    }
    // Whatever still waits is withdrawn, so a late answer is released, not kept.
    if (h.waiting == 1) WithdrawHistoryRequest(&feed);

    if (h.success == 1) {
        Trace("CHART HIST REQUEST COMPLETE");
        ReComputeStockRecord(&feed, record);
        if (BarDataBlock* block = TakeDeliveredBlock(&feed)) QORR_BDClient_DeleteBarData(block);
        {
            std::lock_guard<std::mutex> lock(feed.recordLock);
            std::memset(&feed.live.previous, 0, sizeof feed.live.previous);
        }
        QORR_SClient_SetInterest(symbol, InterestTypeForInterval(feed.interval), 0);
        SetSymbolInterest(&feed, symbol);
        feed.session.interest = 1;
        g_notifier.Send(CommandTarget::kStrip, CMD_STRIP_CLOCK_ON);
        g_historyFailures = 0;
        Trace("CHART HIST EXIT GOOD");
        return true;
    }
    if (h.error == 1) {
        Trace("CHART HIST REQUEST ERROR");
        SendToNotify(CMD_NO_DATA);
        Trace("CHART HIST EXIT BAD");
        return false;
    }
    // Refused, timed out twice, or the connection was lost: while connected the
    // request is repeated, later each time it fails again (at most every 30 s).
    Trace("CHART HIST UNKNOWN ERROR - SETTING MIDNIGHT RE-REQUEST");
    if (feed.session.connected == 1) {
        int failures = g_historyFailures.fetch_add(1);
        int delay = kFeedTimerPeriodMs << (failures < 10 ? failures : 10);
        if (delay > 30000) delay = 30000;
        ArmMainTimer(TIMER_MIDNIGHT_ROLL, delay);
    }
    Trace("CHART HIST EXIT BAD");
    return false;
}
