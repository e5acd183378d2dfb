#include "feed_link.h"

#include <cstdio>

#include "command_codes.h"
#include "login_file_win.h"
#include "message_wait.h"
#include "session_lifecycle.h"

namespace {

// The libraries hold one callback each for the whole process and call it
// without any context, so the link that logged on last is kept here for the
// two trampolines. It is set before the libraries can call back and cleared
// when that link goes.
std::atomic<FeedLink*> g_callbackLink{nullptr};
// Callbacks running now. A callback counts itself before it reads the link, so
// once the link is cleared and the count is 0, no callback uses the old link;
// one that starts after the link was cleared finds none.
std::atomic<int> g_callbacksRunning{0};

constexpr DWORD kDetachPollMs = 5;

class RunningCallback {
public:
    RunningCallback() { ++g_callbacksRunning; }
    ~RunningCallback() { --g_callbacksRunning; }
    RunningCallback(const RunningCallback&) = delete;
    RunningCallback& operator=(const RunningCallback&) = delete;
};

}  // namespace

// One library's pair of flags and the other's ready flag.
struct FeedLink::LibraryFlags {
    std::atomic<uint8_t>& answered;
    std::atomic<uint8_t>& ready;
    std::atomic<uint8_t>& otherReady;
    const char* prefix;  // trace prefix: "BD" or "RT"
    bool streaming;
};

FeedLink::~FeedLink() { Detach(); }

void FeedLink::Detach() {
    FeedLink* self = this;
    if (!g_callbackLink.compare_exchange_strong(self, nullptr)) return;
    // Handling a message a feed thread sent, that thread's callback cannot end
    // until it has its answer: it gets it now.
    if (InSendMessage()) ReplyMessage(0);
    // A callback that took the link may still run (perhaps blocked in a send
    // to one of our windows, maybe one that is closing): the link stays until
    // it ends, however long that takes, and sends go through meanwhile.
    while (g_callbacksRunning.load() != 0) WaitLettingSendsThrough(kDetachPollMs);
}

int FeedLink::CallbacksRunning() { return g_callbacksRunning.load(); }

FeedLink::LibraryFlags FeedLink::BarDataFlags() {
    return {state_.barDataAnswered, state_.barDataReady, state_.streamingReady, "BD", false};
}

FeedLink::LibraryFlags FeedLink::StreamingFlags() {
    return {state_.streamingAnswered, state_.streamingReady, state_.barDataReady, "RT", true};
}

void FeedLink::SendToNotify(int command) {
    HWND to = reinterpret_cast<HWND>(state_.notifyWindow.load());
    if (to != nullptr) SendMessageA(to, WM_COMMAND, WPARAM(command), 0);
}

void FeedLink::ArmMainTimer(int timer, int periodMs) {
    if (mainWindow_ == nullptr) return;
    PostMessageA(mainWindow_, WM_ARM_FEED_TIMER, FeedTimerArm(timer, state_.sessionsEnded), LPARAM(periodMs));
}

bool FeedLink::Wait(DWORD ms) {
    if (waitsEnded_) return false;
    WaitPumping(ms, dialogWindows_, [this] { return waitsEnded_; });
    return !waitsEnded_;
}

void FeedLink::EndWaitsThen(SessionEnd end, WPARAM logOffCommand) {
    waitsEnded_ = true;
    if (end == SessionEnd::kLogOff) logOffCommand_ = logOffCommand;
    pendingEnd_.Ask(end);
}

bool FeedLink::SequenceEnded() {
    waitsEnded_ = false;
    const SessionEnd end = pendingEnd_.Take();
    if (end == SessionEnd::kNone || mainWindow_ == nullptr) return false;
    if (end == SessionEnd::kClose) {
        PostMessageA(mainWindow_, WM_CLOSE, 0, 0);
    } else {
        PostMessageA(mainWindow_, WM_COMMAND, logOffCommand_, 0);
    }
    return true;
}

HistoryOutcome FeedLink::PollHistory(HistoryHandshake& h, std::mutex& recordLock, int sendings) {
    // The count is read before the flags: a library that stops being ready
    // after this shows in the count, one before in its flag. A request sent
    // before a loss went out on the connection the library lost, so it is
    // never answered, even when the library is back by the next look.
    const unsigned losses = readinessLosses_.load();
    auto up = [&] {
        return state_.connected == 1 && FeedReady(state_) && readinessLosses_.load() == losses && !waitsEnded_;
    };
    auto withdraw = [&] {
        std::lock_guard<std::mutex> hold(recordLock);
        return WithdrawRequest(&h);
    };
    bool refused = false;
    for (int sent = 0; sent < sendings && up(); ++sent) {
        if (sent > 0) {
            client_.Trace("CHART HIST THREAD TIMEOUT");
            // An answer that came just now is kept, not asked for again.
            if (!withdraw()) break;
            client_.Trace("IN CHART REQUEST 2");
            {
                std::lock_guard<std::mutex> hold(recordLock);
                ArmRequest(&h);
            }
        }
        if (QORR_BDClient_GetBarData(&h.request, 0, 0) != 0) {
            refused = true;
            break;
        }
        for (int polls = 0; h.waiting == 1 && polls < waits_.historyPolls && up(); ++polls) {
            if (!Wait(DWORD(waits_.historyPollMs))) break;
        }
        if (h.waiting != 1) break;
    }
    if (h.waiting == 1) {
        client_.Trace("CHART HIST THREAD TIMEOUT, WITHDRAWN");
        withdraw();
    }
    if (h.success == 1) return HistoryOutcome::kLoaded;
    if (h.error == 1) return HistoryOutcome::kNoData;
    // A library that stopped being ready and a window closing count as a
    // lost connection: nothing is retried, the reconnect loads again.
    if (!up()) return HistoryOutcome::kDisconnected;
    return refused ? HistoryOutcome::kRefused : HistoryOutcome::kTimedOut;
}

// The connection ended for this library. While the program was connected the
// main window learns it, so the status does not go on saying "Online".
void FeedLink::LoseConnection(const LibraryFlags& f) {
    f.ready = 0;
    ++readinessLosses_;
    f.answered = 1;
    if (state_.connected.exchange(0) == 1) SendToNotify(CMD_DROPPED);
}

void FeedLink::Administrative(const LibraryFlags& f, int code) {
    char line[96];
    auto trace = [&](const char* what) {
        std::snprintf(line, sizeof line, "%s %s", f.prefix, what);
        client_.Trace(line);
    };
    switch (code) {
    case QORR_QZX_READY:
        trace("QORR_QZX_READY");
        f.ready = 1;  // ready before answered: the waiting thread reads ready after answered
        f.answered = 1;
        break;
    case QORR_QZX_DISCONNECT:
    case QORR_QZX_CONNECTIONERROR:
        trace("QORR_QZX_DISCONNECT");
        LoseConnection(f);
        break;
    case QORR_QZX_BADUSER:
    case QORR_QZX_BADPASSWORD:
    case QORR_QZX_BADAPP:
        trace("QORR_* - BAD USER");
        DeleteLoginFile(baseFolder_.c_str());
        LoseConnection(f);
        break;
    case QORR_QZX_DUPLICATEUSER:
    case QORR_QZX_DUPLICATEAPP:
        trace("QORR_* - DUP USER");
        LoseConnection(f);
        break;
    case QORR_QZX_SLAVERETRYCONNECTION:
        trace("QORR_QZX_SLAVERETRYCONNECTION");
        f.ready = 0;  // before the count: a poll that read the count sees the flag
        ++readinessLosses_;
        if (f.streaming) f.answered = 1;
        reconnectArmed_ = false;
        // Nothing arrives while the library retries: the status says so.
        if (state_.loggedIn == 1) SendToNotify(CMD_FEED_READINESS);
        break;
    case QORR_QZX_SLAVERECONNECT:
        trace("QORR_QZX_SLAVERECONNECT");
        f.ready = 1;
        f.answered = 1;
        if (f.otherReady == 1) {
            // The status first: the timer's request runs after it.
            if (state_.loggedIn == 1) SendToNotify(CMD_FEED_READINESS);
            if (!reconnectArmed_.exchange(true)) ArmMainTimer(TIMER_RECONNECT, kFeedTimerPeriodMs);
        }
        break;
    case QORR_QZX_MIDNIGHTROLL:
        if (f.streaming) {
            trace("QORR_QZX_MIDNIGHTROLL");
            if (state_.connected == 1) client_.MidnightRoll();
        }
        break;
    case QORR_QZX_CONNECTIONESTABLISH:
        trace("QORR_QZX_CONNECTIONESTABLISH");
        break;
    default:
        break;
    }
    trace("EXIT ADMIN MSG");
}

bool FeedLink::WaitForAnswer(std::atomic<uint8_t>& answered) {
    for (int polls = 0; answered == 0 && polls < waits_.connectPolls; ++polls) {
        if (!Wait(DWORD(waits_.connectPollMs))) break;
    }
    return answered != 0;
}

void FeedLink::ClearPassword() { SecureZeroMemory(state_.password, sizeof state_.password); }

void FeedLink::InitClients() {
    const char* application = client_.ApplicationId();
    QORR_BDClient_SetParms("127.0.0.1", kBarDataPort, state_.userName, state_.password, application);
    QORR_SClient_SetParms("127.0.0.1", kStreamingPort, state_.userName, state_.password, application);
    // The libraries keep their own copies: ours leaves memory now.
    ClearPassword();
    QORR_BDClient_Init();
    QORR_SClient_Init(5000, 1000);
}

void FeedLink::Connect() {
    client_.ConnectStarting();
    client_.Trace("IN FEED CONNECT THREAD");
    state_.connected = 0;
    state_.barDataAnswered = 0;
    state_.barDataReady = 0;
    QORR_BDClient_Start();
    ++libraryStarts_;
    WaitForAnswer(state_.barDataAnswered);
    // A log-off or close that ended the waits starts no second library.
    if (state_.barDataReady == 1 && !waitsEnded_) {
        state_.streamingAnswered = 0;
        state_.streamingReady = 0;
        QORR_SClient_Start();
        ++libraryStarts_;
        WaitForAnswer(state_.streamingAnswered);
    }
    if (state_.barDataReady == 1 && state_.streamingReady == 1) {
        state_.connected = 1;
        client_.Connected();
    } else {
        // Both stop, also one still waiting for its answer: it would log on
        // later by itself, and stay logged on at the service unseen.
        StopLibraries();
    }
    client_.Trace("OUT FEED CONNECT THREAD");
}

void FeedLink::StopLibraries() {
    QORR_BDClient_Stop();
    QORR_SClient_Stop();
    state_.barDataAnswered = 0;
    state_.barDataReady = 0;
    state_.streamingAnswered = 0;
    state_.streamingReady = 0;
}

void FeedLink::ShutDown() {
    QORR_BDClient_ShutDown();
    QORR_SClient_ShutDown();
}

void FeedLink::Heartbeat() {
    if (state_.connected != 1) return;
    QORR_BDClient_SendHeartbeat();
    QORR_SClient_SendHeartbeat();
}

bool FeedLink::LogIn(HWND notifyWindow) {
    client_.Trace("IN LOG IN SECTION");
    state_.notifyWindow = reinterpret_cast<uintptr_t>(notifyWindow);
    ReadLoginFile(state_.userName, sizeof state_.userName, state_.password, sizeof state_.password,
                  baseFolder_.c_str());
    if (state_.userName[0] == '\0' || state_.password[0] == '\0') {
        ClearPassword();
        MessageBoxA(nullptr, "Username or Password is invalid!", "", MB_OK);
        SendToNotify(CMD_NO_LOGIN);
        client_.Trace("OUT LOG IN SECTION - 0");
        return true;
    }
    InitClients();
    g_callbackLink = this;
    QORR_BDClient_SetCallback(BarDataCallback);
    QORR_SClient_SetDPakControl(1);
    QORR_SClient_SetCallback(StreamingCallback);
    QORR_SClient_SetGlobalListenFlag(1);
    Connect();
    if (waitsEnded_) {
        // A log-off or a close came during the log-on: it ends as a log-off,
        // with nothing left logged on (the log-off asked for then finds none).
        client_.Trace("LOG IN ENDED BY A LOG OFF");
        if (!LogOut()) EndSession();
        client_.Trace("OUT LOG IN SECTION - 0");
        return false;
    }
    if (state_.connected != 1) {
        SendToNotify(CMD_UNAVAILABLE);
        state_.loggedIn = 0;
        client_.Trace("OUT LOG IN SECTION - 0");
        return false;
    }
    state_.loggedIn = 1;
    SendToNotify(client_.ConnectedCommand());
    SendToNotify(CMD_ONLINE);
    client_.Trace("OUT LOG IN SECTION - 1");
    return true;
}

bool FeedLink::LogOut() {
    client_.Trace("IN LOG OUT SECTION");
    client_.LogOutStarting();
    if (state_.connected != 1) {
        client_.Trace("OUT LOG OUT SECTION - 0");
        return false;
    }
    state_.connected = 0;
    client_.DropInterestOnLogOut();
    EndSession();
    client_.Trace("OUT LOG OUT SECTION - 1");
    return true;
}

void FeedLink::EndSession() {
    StopLibraries();
    SendToNotify(CMD_LOGGED_OFF);
    state_.loggedIn = 0;
    ShutDown();
}

int QORR_CALL FeedLink::BarDataCallback(int kind, int code, intptr_t, const char*, intptr_t, void* data) {
    const RunningCallback running;
    FeedLink* link = g_callbackLink;
    if (link == nullptr) {
        // Nobody waits for it any more: a delivered block goes back at once.
        if (kind == QORR_KIND_BAR_DATA && code == QORR_BD_BARDATAINFO && data != nullptr)
            QORR_BDClient_DeleteBarData(static_cast<BarDataBlock*>(data));
        return 1;
    }
    if (kind == QORR_KIND_ADMIN) {
        link->Administrative(link->BarDataFlags(), code);
    } else if (kind == QORR_KIND_BAR_DATA) {
        if (link->client_.BarData(code, data)) QORR_BDClient_DeleteBarData(static_cast<BarDataBlock*>(data));
    }
    return 1;
}

int QORR_CALL FeedLink::StreamingCallback(int kind, int code, intptr_t, const char* symbol, intptr_t, void* data) {
    const RunningCallback running;
    FeedLink* link = g_callbackLink;
    if (link == nullptr) return 1;
    if (kind == QORR_KIND_ADMIN) {
        link->Administrative(link->StreamingFlags(), code);
        return 1;
    }
    if (kind != QORR_KIND_STREAM_DATA) return 1;
    if (link->state_.connected != 1) return 0;
    return link->client_.Stream(code, symbol, data);
}
