#include "feed_client.h"

#include <windows.h>

#include <chrono>
#include <thread>

namespace {

constexpr int kRetryMs = 500;
// How long a stopped connection is read on for the service to close it.
constexpr int kDrainMs = 1000;

// Service codes after which the service closes the connection and no retry helps.
bool IsTerminal(int code) {
    switch (code) {
    case QORR_QZX_DISCONNECT:
    case QORR_QZX_BADUSER:
    case QORR_QZX_BADPASSWORD:
    case QORR_QZX_DUPLICATEUSER:
    case QORR_QZX_DUPLICATEAPP:
    case QORR_QZX_BADAPP:
    case QORR_QZX_CONNECTIONERROR:
        return true;
    default:
        return false;
    }
}

const int kPacketError = 14;

std::string Text(const char* s) { return s ? std::string(s, strnlen(s, wire::kMaxText)) : std::string(); }

}  // namespace

void LibraryTrace(const char* library, const std::string& text) {
    std::string line = std::string(library) + ": " + text + "\n";
    OutputDebugStringA(line.c_str());
}

int FeedClient::SetParms(const char* host, int port, const char* user, const char* password, const char* application) {
    std::lock_guard<std::mutex> lock(mutex_);
    host_ = Text(host);
    port_ = net::EffectivePort(port);
    user_ = Text(user);
    password_ = Text(password);
    application_ = Text(application);
    return 0;
}

int FeedClient::Init() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!netStarted_) netStarted_ = net::Startup();
    initialised_ = true;
    return netStarted_ ? 0 : -1;
}

int FeedClient::SetCallback(QORR_CALLBACK callback) {
    std::lock_guard<std::mutex> lock(mutex_);
    callback_ = callback;
    return 0;
}

bool FeedClient::SendOn(Run& run, const std::vector<uint8_t>& frame) {
    std::lock_guard<std::mutex> lock(run.sockMutex);
    return run.sock.Valid() && run.sock.SendAll(frame.data(), frame.size());
}

void FeedClient::StopCurrentLocked() {
    if (!current_) return;
    std::shared_ptr<Run> run = std::move(current_);
    current_.reset();
    // The log-off goes out before the library thread is told to end.
    if (run->ready) SendOn(*run, wire::EncodeEmpty(wire::kLogout));
    run->stop = true;
    run->stopSignal.Wake();  // ends a wait between connection attempts
    {
        // Only our direction closes now. Closing with answers still unread
        // resets the connection, and a reset can lose what the service has not
        // read yet: the last interest drops and the log-off. So the library
        // thread reads on until the service closes.
        std::lock_guard<std::mutex> lock(run->sockMutex);
        run->sock.ShutdownSend();
    }
    // A service that neither answers nor closes: the receive ends after the
    // drain time all the same, and the thread closes the connection.
    std::thread([run] {
        std::unique_lock<std::mutex> lock(run->sockMutex);
        if (!run->closedChanged.wait_for(lock, std::chrono::milliseconds(kDrainMs), [&] { return run->closed; }))
            run->sock.EndReceiving();
    }).detach();
}

int FeedClient::Start() {
    std::shared_ptr<Run> run;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialised_ || !netStarted_) return -1;
        run = std::make_shared<Run>();
        if (!run->stopSignal.Valid()) return -1;
        // A second Start replaces the first connection, so no second log-on stays behind.
        StopCurrentLocked();
        run->host = host_;
        run->port = port_;
        run->user = user_;
        run->password = password_;
        run->application = application_;
        current_ = run;
    }
    std::thread(&FeedClient::RunLoop, this, run).detach();
    return 0;
}

int FeedClient::Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    StopCurrentLocked();
    return 0;
}

int FeedClient::ShutDown() {
    std::lock_guard<std::mutex> lock(mutex_);
    StopCurrentLocked();
    callback_ = nullptr;
    initialised_ = false;
    return 0;
}

int FeedClient::SendWhenReady(const std::vector<uint8_t>& frame) {
    std::shared_ptr<Run> run;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        run = current_;
    }
    if (!run || !run->ready || run->stop) return -1;
    return SendOn(*run, frame) ? 0 : -1;
}

bool FeedClient::Deliver(const std::shared_ptr<Run>& run, int kind, int code, const char* symbol, void* data) {
    QORR_CALLBACK callback;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (run->stop || run != current_ || callback_ == nullptr) return false;
        callback = callback_;
    }
    callback(kind, code, 0, symbol, 0, data);
    return true;
}

FeedClient::Outcome FeedClient::ReadLoop(const std::shared_ptr<Run>& run, bool reconnecting, bool* becameReady) {
    wire::FrameReader reader;
    std::vector<uint8_t> buf(64 * 1024);
    while (!run->stop) {
        // A plain blocking receive: a wait for readiness before each one costs a
        // round of the Windows socket machinery per update. Stop ends it.
        long n = run->sock.Recv(buf.data(), buf.size());
        if (n <= 0) return run->stop ? Outcome::kStopped : Outcome::kLost;
        reader.Feed(buf.data(), size_t(n));
        wire::Frame f;
        while (!run->stop && reader.Next(f)) {
            if (f.type == wire::kAdmin) {
                wire::AdminMsg m;
                if (!wire::Decode(f, m)) {
                    Deliver(run, QORR_KIND_ADMIN, kPacketError, nullptr, nullptr);
                    continue;
                }
                if (m.code == QORR_QZX_READY) {
                    run->ready = true;
                    *becameReady = true;
                    Deliver(run, QORR_KIND_ADMIN, reconnecting ? QORR_QZX_SLAVERECONNECT : QORR_QZX_READY, nullptr,
                            nullptr);
                    continue;
                }
                if (IsTerminal(m.code)) {
                    run->ready = false;
                    Deliver(run, QORR_KIND_ADMIN, m.code, nullptr, nullptr);
                    return Outcome::kTerminal;
                }
                Deliver(run, QORR_KIND_ADMIN, m.code, nullptr, nullptr);
                continue;
            }
            if (!run->ready || !OnFrame(run, f)) Deliver(run, QORR_KIND_ADMIN, kPacketError, nullptr, nullptr);
        }
        if (reader.Failed()) {
            LibraryTrace(channel_ == wire::kBarDataChannel ? "QorrCoreAS1" : "QorrCoreASR1",
                         "malformed frame from the service; connection dropped");
            return Outcome::kLost;
        }
    }
    return Outcome::kStopped;
}

void FeedClient::RunLoop(std::shared_ptr<Run> run) {
    bool everReady = false;
    bool reconnecting = false;
    while (!run->stop) {
        net::Socket sock = net::Connect(run->host, run->port);
        if (!sock.Valid()) {
            if (!reconnecting) {
                Deliver(run, QORR_KIND_ADMIN, QORR_QZX_CONNECTIONERROR, nullptr, nullptr);
                break;
            }
            net::WaitWoken(run->stopSignal, kRetryMs);
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(run->sockMutex);
            if (run->stop) break;
            run->sock = std::move(sock);
        }
        if (!reconnecting) Deliver(run, QORR_KIND_ADMIN, QORR_QZX_CONNECTIONESTABLISH, nullptr, nullptr);
        wire::LoginMsg login;
        login.channel = uint8_t(channel_);
        login.user = run->user;
        login.password = run->password;
        login.application = run->application;
        SendOn(*run, wire::Encode(login));

        bool becameReady = false;
        Outcome outcome = ReadLoop(run, reconnecting, &becameReady);
        everReady = everReady || becameReady;
        run->ready = false;
        if (outcome == Outcome::kStopped) DrainUntilClosed(*run);
        {
            std::lock_guard<std::mutex> lock(run->sockMutex);
            run->sock.Close();
        }
        if (outcome != Outcome::kLost || run->stop) break;
        if (!everReady) {
            // Lost before the service accepted us: a failed start, not a reconnect.
            Deliver(run, QORR_KIND_ADMIN, QORR_QZX_CONNECTIONERROR, nullptr, nullptr);
            break;
        }
        if (becameReady || !reconnecting) {
            Deliver(run, QORR_KIND_ADMIN, QORR_QZX_SLAVERETRYCONNECTION, nullptr, nullptr);
        } else {
            // A retry the service took and closed at once: the next one after
            // the pause, as after a refused connection, not in a tight loop.
            net::WaitWoken(run->stopSignal, kRetryMs);
        }
        reconnecting = true;
    }
    std::lock_guard<std::mutex> lock(run->sockMutex);
    run->sock.Close();
    run->closed = true;
    run->closedChanged.notify_all();
}

// After a stop: what the service still sends is read and dropped until it
// closes; the stop's watch ends the receive of a service that never does.
void FeedClient::DrainUntilClosed(Run& run) {
    char buf[4096];
    while (run.sock.Recv(buf, sizeof buf) > 0) {
    }
}
