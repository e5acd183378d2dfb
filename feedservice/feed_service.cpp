/*
 * A simulated feed service that the feed libraries connect to. Two listeners accept bar-data and
 * streaming connections, and each session runs on its own thread that reads frames and answers
 * log-ons, history requests and interest changes. A tick thread follows the simulated clock: it
 * sends trade updates for each 10-second slice to interested streaming sessions, sends date
 * notices at midnight and refreshes the burst files. Scripted commands from the control port or
 * from scenario files change behaviours, users, symbols, the clock and streaming, and read the
 * log. mutex_ guards the sessions and the scripted state, logMutex_ guards the log, and tickMutex_
 * with tickChanges_ wakes the tick thread.
 */
#include "feed_service.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "burst_writer.h"
#include "interval_code.h"

namespace {

// Past this many lines the oldest line is dropped.
constexpr size_t kMaxLogLines = 200000;
// After a jump of the clock at most this many slices are sent, which is ten minutes of simulated
// time.
constexpr int kMaxCatchUpSlices = 60;
// The limit applies to config lines, to scenario lines and to a control connection's unfinished
// line.
constexpr size_t kMaxControlLine = 4096;
// A library that stops reading (its program hangs) is dropped rather than
// stalling the updates of every other session.
constexpr int kSendTimeoutMs = 10000;

// Any channel other than bar data is named "st".
const char* ChannelName(wire::Channel c) { return c == wire::kBarDataChannel ? "bd" : "st"; }

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The whole word must be a decimal number, and strtol accepts a leading sign; empty words and
// words longer than 11 characters are rejected.
bool ParseInt(const std::string& s, int* out) {
    if (s.empty() || s.size() > 11) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0') return false;
    *out = int(v);
    return true;
}

// The word is rejected unless strtod consumes all of it.
bool ParseDouble(const std::string& s, double* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0') return false;
    *out = v;
    return true;
}

std::string FormatTime(const SimDateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}

std::string FormatDate(const SimDateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buf;
}

// Symbols and texts from the wire are logged with anything unprintable masked.
std::string Printable(const std::string& s) {
    // Spaces are masked as well, so a masked value stays a single word in a log line.
    std::string out = s;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    }
    return out;
}

}  // namespace

// One accepted connection, shared by its session thread, the tick thread and commands. closing is
// set by Close or by a failed send; done is set last by Serve, and only then may ReapFinished join
// the thread.
struct FeedService::Session {
    int id = 0;
    wire::Channel channel = wire::kBarDataChannel;
    net::Socket sock;
    net::Waker closed;  // woken by Close: ends the session thread's wait
    std::mutex sendMutex;
    std::atomic<bool> closing{false};
    std::atomic<bool> done{false};
    // Guarded by the service mutex:
    bool loggedIn = false;
    std::string user, application;
    std::set<std::string> interests;

    // sendMutex keeps frames sent from different threads from interleaving on the stream; once
    // closing is set, nothing more is sent.
    bool Send(const std::vector<uint8_t>& frame) {
        std::lock_guard<std::mutex> lock(sendMutex);
        if (closing) return false;
        if (sock.SendAll(frame.data(), frame.size())) return true;
        closing = true;  // a frame cut short leaves the stream unusable
        return false;
    }
    // Close leaves the socket open: the wake ends Serve's wait, and Serve closes the socket itself
    // under sendMutex.
    void Close() {
        closing = true;
        closed.Wake();
    }
};

// One keyword and its words per line, with blank lines and lines starting with '#' skipped. An
// unknown keyword or a wrong word count fails with the line number. Fields not named in the file
// keep their values, a repeated keyword overwrites the earlier one, and a second user line for the
// same name replaces the password.
bool ReadServiceConfig(const std::string& path, ServiceConfig* config, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.size() > kMaxControlLine) {
            *error = path + ":" + std::to_string(number) + ": line too long";
            return false;
        }
        std::vector<std::string> w = SplitWords(line);
        if (w.empty() || w[0][0] == '#') continue;
        bool ok = true;
        if (w[0] == "user" && w.size() == 3) {
            config->users[w[1]] = w[2];
        } else if (w[0] == "bar_data_port" && w.size() == 2) {
            ok = ParseInt(w[1], &config->barDataPort);
        } else if (w[0] == "streaming_port" && w.size() == 2) {
            ok = ParseInt(w[1], &config->streamingPort);
        } else if (w[0] == "control_port" && w.size() == 2) {
            ok = ParseInt(w[1], &config->controlPort);
        } else if (w[0] == "start" && w.size() == 3) {
            ok = ParseSimDateTime((w[1] + " " + w[2]).c_str(), &config->start);
        } else if (w[0] == "speed" && w.size() == 2) {
            ok = ParseDouble(w[1], &config->speed);
        } else if (w[0] == "streaming" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
            config->streaming = w[1] == "on";
        } else if (w[0] == "seed" && w.size() == 2) {
            config->seed = std::strtoull(w[1].c_str(), nullptr, 10);
        } else if (w[0] == "update_rate" && w.size() == 2) {
            // The rate is accepted only from 0 to 10000.
            ok = ParseDouble(w[1], &config->updateRate) && config->updateRate >= 0 && config->updateRate <= 10000;
        } else if (w[0] == "update_log" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
            config->logUpdates = w[1] == "on";
        } else if (w[0] == "burst_folder" && w.size() == 2) {
            config->burstFolder = w[1];
        } else if (w[0] == "burst_symbol" && w.size() == 2) {
            config->burstSymbol = w[1];
        } else if (w[0] == "burst_days" && w.size() == 2) {
            ok = ParseInt(w[1], &config->burstDays) && config->burstDays >= 1 && config->burstDays <= 1000;
        } else {
            ok = false;
        }
        if (!ok) {
            *error = path + ":" + std::to_string(number) + ": cannot read \"" + w[0] + "\"";
            return false;
        }
    }
    return true;
}

// A change to the clock wakes the tick thread so that it computes its next deadline again. The
// burst writer exists only when a burst folder is configured.
FeedService::FeedService(ServiceConfig config) : config_(std::move(config)), market_(config_.seed) {
    clock_.Set(config_.start);
    clock_.SetSpeed(config_.speed);
    clock_.SetOnChange([this] { WakeTicker(); });
    streaming_ = config_.streaming;
    updateRate_ = config_.updateRate;
    logUpdates_ = config_.logUpdates;
    if (!config_.burstFolder.empty())
        bursts_ =
            std::make_unique<BurstFileWriter>(market_, config_.burstFolder, config_.burstSymbol, config_.burstDays);
}

FeedService::~FeedService() { Stop(); }

// A second Start while running succeeds without doing anything. netStarted_ is set before anything
// else can fail, so that Stop then cleans up the network even though running_ stays false. The
// ports actually bound are reported into barDataPort_ and streamingPort_, which the start log line
// shows.
bool FeedService::Start(std::string* error) {
    if (running_) return true;
    if (!net::Startup()) {
        *error = "socket start-up failed";
        return false;
    }
    netStarted_ = true;
    stopSignal_ = std::make_unique<net::Waker>();
    if (!stopSignal_->Valid()) {
        *error = "cannot make the stop signal socket";
        return false;
    }
    listeners_[wire::kBarDataChannel] = net::Listen(config_.barDataPort, &barDataPort_);
    listeners_[wire::kStreamingChannel] = net::Listen(config_.streamingPort, &streamingPort_);
    if (!listeners_[0].Valid() || !listeners_[1].Valid()) {
        *error = "cannot listen on 127.0.0.1 ports " + std::to_string(config_.barDataPort) + " and " +
                 std::to_string(config_.streamingPort);
        listeners_[0].Close();
        listeners_[1].Close();
        return false;
    }
    // A negative control port turns the control listener off.
    if (config_.controlPort >= 0) {
        controlListener_ = net::Listen(config_.controlPort, &controlPort_);
        if (!controlListener_.Valid()) {
            *error = "cannot listen on control port " + std::to_string(config_.controlPort);
            listeners_[0].Close();
            listeners_[1].Close();
            return false;
        }
    }
    // running_ must be true before the threads start, because each loop exits as soon as it finds
    // it false.
    running_ = true;
    threads_.emplace_back(&FeedService::AcceptLoop, this, wire::kBarDataChannel);
    threads_.emplace_back(&FeedService::AcceptLoop, this, wire::kStreamingChannel);
    // The clock as it stands now is where streaming starts from, however late
    // the tick thread first runs: a clock set right after the start still
    // sends the slices it passed over.
    threads_.emplace_back(&FeedService::TickLoop, this, clock_.NowSeconds());
    if (controlListener_.Valid()) threads_.emplace_back(&FeedService::ControlLoop, this);
    AddLog("started bd=" + std::to_string(barDataPort_) + " st=" + std::to_string(streamingPort_) +
           " clock=" + FormatDate(clock_.Now()) + " " + FormatTime(clock_.Now()));
    return true;
}

// Only the first call after a successful Start tears down; any other call just releases the
// network. The stop signal ends the waits of the accept and control loops, and WakeTicker makes
// the tick loop see running_ is false. Those threads are joined first, so no new session can
// appear. Sessions are then closed and taken out under the lock but joined outside it, because
// Serve locks mutex_ on its way out.
void FeedService::Stop() {
    if (!running_.exchange(false)) {
        if (netStarted_) {
            net::Cleanup();
            netStarted_ = false;
        }
        return;
    }
    stopSignal_->Wake();
    WakeTicker();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    std::list<std::pair<std::shared_ptr<Session>, std::thread>> sessions;
    std::vector<std::thread> controls;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& entry : sessions_) entry.first->Close();
        sessions.swap(sessions_);
        controls.swap(controlThreads_);
    }
    for (auto& entry : sessions) entry.second.join();
    for (std::thread& t : controls) t.join();
    listeners_[0].Close();
    listeners_[1].Close();
    controlListener_.Close();
    net::Cleanup();
    netStarted_ = false;
}

void FeedService::AddLog(const std::string& line) {
    // The echo happens before logMutex_ is taken, so printing does not hold up readers of the log.
    if (config_.echoLog) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    std::lock_guard<std::mutex> lock(logMutex_);
    log_.push_back(line);
    if (log_.size() > kMaxLogLines) log_.pop_front();
    // This wakes WaitForLog, which checks again.
    logChanged_.notify_all();
}

std::vector<std::string> FeedService::Log() const {
    std::lock_guard<std::mutex> lock(logMutex_);
    return std::vector<std::string>(log_.begin(), log_.end());
}

void FeedService::ClearLog() {
    std::lock_guard<std::mutex> lock(logMutex_);
    log_.clear();
}

// Lines logged before the call count too: this returns true as soon as any stored line contains
// the needle, and false on timeout.
bool FeedService::WaitForLog(const std::string& needle, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(logMutex_);
    return logChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return std::any_of(log_.begin(), log_.end(),
                           [&](const std::string& l) { return l.find(needle) != std::string::npos; });
    });
}

int FeedService::CountLog(const std::string& needle) const {
    std::lock_guard<std::mutex> lock(logMutex_);
    return int(std::count_if(log_.begin(), log_.end(),
                             [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

// Only sessions that are logged in and neither closing nor done are counted.
int FeedService::ActiveLogins(wire::Channel channel) const { return int(Sessions(channel, true).size()); }

// Callers get a snapshot and can send without holding mutex_; a session that closes after the
// snapshot simply fails its Send.
std::vector<std::shared_ptr<FeedService::Session>> FeedService::Sessions(wire::Channel channel,
                                                                         bool loggedInOnly) const {
    std::vector<std::shared_ptr<Session>> out;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : sessions_) {
        const std::shared_ptr<Session>& s = entry.first;
        if (s->channel == channel && !s->closing && !s->done && (!loggedInOnly || s->loggedIn)) out.push_back(s);
    }
    return out;
}

// Finished sessions are moved out under the lock and joined after it, because their threads have
// already set done as their last step.
void FeedService::ReapFinished() {
    std::list<std::pair<std::shared_ptr<Session>, std::thread>> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = sessions_.begin(); it != sessions_.end();) {
            if (it->first->done) {
                finished.splice(finished.end(), sessions_, it++);
            } else {
                ++it;
            }
        }
    }
    for (auto& entry : finished) entry.second.join();
}

// A ready value of 1 means the listener can accept and 2 means the stop signal woke the wait; any
// other value just waits again. Finished sessions are reaped once per accepted connection.
void FeedService::AcceptLoop(wire::Channel channel) {
    net::Socket& listener = listeners_[channel];
    while (running_) {
        const int ready = net::WaitReadable(listener, *stopSignal_, net::kForever);
        if (ready == 2) return;
        if (ready != 1) continue;
        net::Socket sock = net::Accept(listener);
        if (!sock.Valid()) continue;
        ReapFinished();
        // With the send timeout, a library that stops reading makes a send fail and the session
        // close.
        sock.SetSendTimeout(kSendTimeoutMs);
        auto session = std::make_shared<Session>();
        session->channel = channel;
        session->sock = std::move(sock);
        // The lock is held while the thread is added, so Stop, which swaps sessions_ under the
        // same lock, always finds it. AddLog is called while mutex_ is held, so mutex_ is always
        // taken before logMutex_.
        std::lock_guard<std::mutex> lock(mutex_);
        // Without its close signal a session could not be ended: refuse it.
        if (!accepting_ || !session->closed.Valid()) {
            AddLog(std::string("connection-refused channel=") + ChannelName(channel));
            continue;  // the socket closes with the session
        }
        session->id = nextSessionId_++;
        sessions_.emplace_back(session, std::thread(&FeedService::Serve, this, session));
    }
}

// The loop reads until Close wakes it, the peer closes, a receive fails or the framing breaks.
// Afterwards the log-on and interests are cleared so that the tick thread and commands skip this
// session. The socket is closed under sendMutex so that no send in progress writes to it, and done
// is set last so that the thread can be joined.
void FeedService::Serve(std::shared_ptr<Session> s) {
    wire::FrameReader reader;
    std::vector<uint8_t> buf(64 * 1024);
    const char* ch = ChannelName(s->channel);
    while (running_ && !s->closing) {
        if (net::WaitReadable(s->sock, s->closed, net::kForever) != 1) break;
        long n = s->sock.Recv(buf.data(), buf.size());
        if (n <= 0) break;
        reader.Feed(buf.data(), size_t(n));
        wire::Frame f;
        while (!s->closing && reader.Next(f)) HandleFrame(s, f);
        if (reader.Failed()) {
            AddLog(std::string("malformed channel=") + ch + " reason=frame");
            break;
        }
    }
    std::string user;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        user = s->user;
        s->loggedIn = false;
        s->interests.clear();
    }
    AddLog(std::string("disconnect channel=") + ch + " user=" + Printable(user));
    {
        std::lock_guard<std::mutex> lock(s->sendMutex);
        s->closing = true;
        s->sock.Close();
    }
    s->done = true;
}

// The log-on state is read once under the lock. A log-on is accepted only once per session and
// only for the session's own channel. Any other frame before log-on, a heartbeat with a payload,
// history on the streaming channel or interest on the bar-data channel is logged as malformed, and
// the connection stays open.
void FeedService::HandleFrame(const std::shared_ptr<Session>& s, const wire::Frame& f) {
    const char* ch = ChannelName(s->channel);
    auto malformed = [&] { AddLog(std::string("malformed channel=") + ch + " type=" + std::to_string(f.type)); };
    bool loggedIn;
    std::string user;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        loggedIn = s->loggedIn;
        user = s->user;
    }
    if (f.type == wire::kLogin) {
        wire::LoginMsg m;
        if (!wire::Decode(f, m) || m.channel != s->channel || loggedIn) {
            malformed();
            return;
        }
        HandleLogin(s, m);
        return;
    }
    if (!loggedIn) {
        malformed();
        return;
    }
    switch (f.type) {
    case wire::kHeartbeat:
        if (!f.payload.empty()) return malformed();
        AddLog(std::string("heartbeat channel=") + ch + " user=" + Printable(user));
        return;
    case wire::kLogout:
        AddLog(std::string("stop channel=") + ch + " user=" + Printable(user));
        s->Close();
        return;
    case wire::kHistory: {
        wire::HistoryMsg m;
        if (s->channel != wire::kBarDataChannel || !wire::Decode(f, m)) return malformed();
        HandleHistory(s, m);
        return;
    }
    case wire::kSetInterest:
    case wire::kDelInterest: {
        wire::InterestMsg m;
        bool set = f.type == wire::kSetInterest;
        bool ok = set ? wire::DecodeSetInterest(f, m) : wire::DecodeDelInterest(f, m);
        if (s->channel != wire::kStreamingChannel || !ok) return malformed();
        HandleInterest(s, m, set);
        return;
    }
    default:
        malformed();
    }
}

// The behaviour scripted for the channel decides first. silent gives no answer and leaves the
// session logged off, so a later log-on on it is still handled; refuse and duplicate both send the
// scripted code and close; delay waits, ending early on a stop, and then goes on as normal. After
// that the result is 3 for an unknown user, 4 for a wrong password or 1 when accepted.
void FeedService::HandleLogin(const std::shared_ptr<Session>& s, const wire::LoginMsg& m) {
    Behaviour b;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        b = login_[s->channel];
    }
    std::string line = std::string("login channel=") + ChannelName(s->channel) + " user=" + Printable(m.user) +
                       " app=" + Printable(m.application);
    if (b.mode == Mode::kSilent) {
        AddLog(line + " result=silent");
        return;
    }
    if (b.mode == Mode::kRefuse || b.mode == Mode::kDuplicate) {
        AddLog(line + " result=" + std::to_string(b.code));
        s->Send(wire::Encode(wire::AdminMsg{b.code}));
        s->Close();
        return;
    }
    if (b.mode == Mode::kDelay) {
        // Said at once, so a test can act while the answer is held back.
        AddLog("login-delayed channel=" + std::string(ChannelName(s->channel)) + " user=" + Printable(m.user) +
               " ms=" + std::to_string(b.delayMs));
        SleepUnlessStopped(b.delayMs);
    }

    int refuse = 0;
    std::vector<std::shared_ptr<Session>> replaced;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto user = config_.users.find(m.user);
        if (user == config_.users.end()) {
            refuse = 3;
        } else if (user->second != m.password) {
            refuse = 4;
        } else {
            // A new log-on of the same user and application replaces the old one.
            for (auto& entry : sessions_) {
                const std::shared_ptr<Session>& o = entry.first;
                if (o != s && o->channel == s->channel && o->loggedIn && o->user == m.user &&
                    o->application == m.application) {
                    o->loggedIn = false;
                    replaced.push_back(o);
                }
            }
            s->loggedIn = true;
            s->user = m.user;
            s->application = m.application;
        }
    }
    for (auto& o : replaced) o->Close();
    if (refuse != 0) {
        AddLog(line + " result=" + std::to_string(refuse));
        s->Send(wire::Encode(wire::AdminMsg{refuse}));
        s->Close();
        return;
    }
    AddLog(line + " result=1" + (replaced.empty() ? "" : " replaced=" + std::to_string(replaced.size())));
    s->Send(wire::Encode(wire::AdminMsg{1}));
}

// The checks run in order and the first that fails sets the code: -11 for an empty symbol, 115
// without the history flag, -4 for an interval text that cannot be read, -5 for a count outside
// 1..kMaxBarsPerBlock and -1 for an unknown symbol. An empty symbol with a bad interval gives -11.
// The header is filled only for code 1, and it carries the simulated time of the request rather
// than the time of the last bar.
wire::BarDataMsg FeedService::BuildAnswer(const HistoryRequest& r, const SimDateTime& now, int* code) {
    wire::BarDataMsg answer;
    int interval = IntervalFromCodeText(r.interval);
    if (r.symbol[0] == '\0') {
        *code = -11;
    } else if ((r.flags & kRequestFlagHistory) == 0) {
        *code = 115;
    } else if (interval == 0) {
        *code = -4;
    } else if (r.barCount <= 0 || r.barCount > wire::kMaxBarsPerBlock) {
        *code = -5;
    } else if (!market_.IsKnown(r.symbol)) {
        *code = -1;
    } else {
        *code = 1;
    }
    answer.code = *code;
    if (*code != 1) return answer;
    answer.bars = market_.History(r.symbol, interval, r.barCount, now);
    BarDataBlock& h = answer.header;
    // snprintf cuts each text to the size of its header field.
    std::snprintf(h.symbol, sizeof h.symbol, "%s", r.symbol);
    std::snprintf(h.interval, sizeof h.interval, "%s", r.interval);
    std::snprintf(h.description, sizeof h.description, "%s", market_.Description(r.symbol).c_str());
    h.barCount = int32_t(answer.bars.size());
    h.day = uint8_t(now.day);
    h.month = uint8_t(now.month);
    h.year = uint16_t(now.year);
    h.hour = uint8_t(now.hour);
    h.minute = uint8_t(now.minute);
    h.second = uint8_t(now.second);
    return answer;
}

// silent gives no answer; refuse answers the scripted code with no bars; delay waits and then
// answers as normal; twice sends the same frame twice. Every answer carries the request's id.
void FeedService::HandleHistory(const std::shared_ptr<Session>& s, const wire::HistoryMsg& m) {
    Behaviour b;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        b = history_;
    }
    const HistoryRequest& r = m.request;
    std::string line = "request symbol=" + Printable(r.symbol) + " interval=" + Printable(r.interval) +
                       " flags=" + std::to_string(r.flags) + " count=" + std::to_string(r.barCount);
    if (b.mode == Mode::kSilent) {
        AddLog(line + " result=silent");
        return;
    }
    if (b.mode == Mode::kRefuse) {
        AddLog(line + " result=" + std::to_string(b.code));
        wire::BarDataMsg answer;
        answer.requestId = m.requestId;
        answer.code = b.code;
        s->Send(wire::Encode(answer));
        return;
    }
    if (b.mode == Mode::kDelay) SleepUnlessStopped(b.delayMs);
    int code = 0;
    wire::BarDataMsg answer = BuildAnswer(r, clock_.Now(), &code);
    answer.requestId = m.requestId;
    AddLog(line + " result=" + std::to_string(code) + " bars=" + std::to_string(answer.bars.size()));
    std::vector<uint8_t> frame = wire::Encode(answer);
    s->Send(frame);
    if (b.mode == Mode::kTwice) s->Send(frame);
}

// Setting a known symbol answers 50, and setting it again still answers 50. Setting an unknown
// symbol answers 52 and adds nothing. A delete answers 51 when the symbol was set and 53 when it
// was not. Each request is answered.
void FeedService::HandleInterest(const std::shared_ptr<Session>& s, const wire::InterestMsg& m, bool set) {
    int code;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (set) {
            if (market_.IsKnown(m.symbol)) {
                s->interests.insert(m.symbol);
                code = 50;  // interest set
            } else {
                code = 52;  // interest set error
            }
        } else {
            code = s->interests.erase(m.symbol) > 0 ? 51 : 53;  // deleted, or delete error
        }
    }
    if (set) {
        AddLog("interest-set symbol=" + Printable(m.symbol) + " type=" + std::to_string(m.type) +
               " arg=" + std::to_string(m.arg) + " result=" + std::to_string(code));
    } else {
        AddLog("interest-del symbol=" + Printable(m.symbol) + " arg=" + std::to_string(m.arg) +
               " result=" + std::to_string(code));
    }
    s->Send(wire::Encode(wire::StreamEventMsg{code, m.symbol}));
}

// Only logged-in sessions receive the frame.
void FeedService::SendToChannel(wire::Channel channel, const std::vector<uint8_t>& frame) {
    for (auto& s : Sessions(channel, true)) s->Send(frame);
}

// The interests are copied under the lock, so sends happen without holding it. A symbol the market
// cannot snapshot is cached as unknown and skipped for every session. With logging on, one line is
// written for each session and symbol sent.
void FeedService::SendUpdates(const SimDateTime& stamp) {
    // Each symbol's update is made and encoded once for every session.
    struct Update {
        bool known = false;
        double close = 0;
        std::vector<uint8_t> frame;
    };
    std::map<std::string, Update> updates;
    const bool log = logUpdates_;
    for (auto& s : Sessions(wire::kStreamingChannel, true)) {
        std::vector<std::string> symbols;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            symbols.assign(s->interests.begin(), s->interests.end());
        }
        for (const std::string& symbol : symbols) {
            auto found = updates.find(symbol);
            if (found == updates.end()) {
                Update u;
                wire::TradeMsg m;
                m.symbol = symbol;
                if (market_.Snapshot(symbol, stamp, &m.update)) {
                    u.known = true;
                    u.close = m.update.close;
                    u.frame = wire::Encode(m);
                }
                found = updates.emplace(symbol, std::move(u)).first;
            }
            if (!found->second.known) continue;
            s->Send(found->second.frame);
            if (log)
                AddLog("update symbol=" + symbol + " time=" + FormatTime(stamp) +
                       " close=" + std::to_string(found->second.close));
        }
    }
}

void FeedService::SendDateNotice(const SimDateTime& t, bool midnightRoll) {
    // At a midnight roll the streaming sessions get administrative code 28 first; the bar-data
    // sessions always get the date notice.
    if (midnightRoll) SendToChannel(wire::kStreamingChannel, wire::Encode(wire::AdminMsg{28}));
    DateNotice notice{};
    notice.day = uint8_t(t.day);
    notice.month = uint8_t(t.month);
    notice.year = uint16_t(t.year);
    SendToChannel(wire::kBarDataChannel, wire::Encode(notice));
}

// Counting the changes lets TickLoop tell whether a wake came between reading the counter and
// starting its wait, so that no wake is lost.
void FeedService::WakeTicker() {
    {
        std::lock_guard<std::mutex> lock(tickMutex_);
        ++tickChanges_;
    }
    tickWake_.notify_all();
}

// Only a stop ends the wait early; a wake from a clock or streaming change finds the predicate
// false and keeps waiting. The call is also made on session and command threads, and it blocks the
// thread that makes it. Returns false when the service has stopped.
bool FeedService::SleepUnlessStopped(int ms) {
    std::unique_lock<std::mutex> lock(tickMutex_);
    tickWake_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !running_; });
    return running_;
}

// Sleeps until the next thing is due: the next 10-second slice or midnight of the
// simulated clock, or the next update of the load rate; a clock or streaming
// change wakes it to compute that again. A standing clock with no rate sleeps
// until woken.
void FeedService::TickLoop(int64_t startSeconds) {
    using Steady = std::chrono::steady_clock;
    int64_t now = startSeconds;
    // The slice the clock stands in at start counts as sent, so the first update goes out when the
    // next slice begins.
    int64_t lastSlice = now / 10;
    int64_t lastDay = now / 86400;
    Steady::time_point nextRateTick = Steady::now();
    bool burstErrorLogged = false;
    // Only the first failure to write burst files is logged during the run.
    auto writeBursts = [&](int64_t at) {
        if (!bursts_) return;
        std::string error;
        const int files = bursts_->Update(FromSeconds(at), &error);
        if (files > 0) AddLog("bursts files=" + std::to_string(files) + " folder=" + bursts_->DayFolder());
        if (files < 0 && !burstErrorLogged) {
            AddLog("bursts-error " + error);
            burstErrorLogged = true;
        }
    };
    writeBursts(now);
    while (running_) {
        uint64_t changes;
        {
            std::lock_guard<std::mutex> lock(tickMutex_);
            changes = tickChanges_;
        }
        now = clock_.NowSeconds();
        const int64_t day = now / 86400;
        // Only a forward move to a later day sends a notice: a jump over several days sends one,
        // and setting the clock back sends none.
        if (day > lastDay) {
            SimDateTime t = FromSeconds(now);
            SendDateNotice(t, true);
            AddLog("midnight date=" + FormatDate(t));
        }
        lastDay = day;
        const int64_t slice = now / 10;
        // After the clock is set back, no slice is sent for the move, and the next update goes out
        // at the next slice boundary.
        if (slice < lastSlice) lastSlice = slice;  // the clock was set back
        const double rate = updateRate_;
        if (streaming_) {
            // With lastSlice 100 and slice 103, updates stamped 1000, 1010 and 1020 seconds go
            // out; after a jump of 1000 slices only the last 60 go out.
            const int64_t first = std::max(lastSlice + 1, slice - kMaxCatchUpSlices + 1);
            // The update stamped at a slice's start goes out when the slice has ended.
            for (int64_t k = first; k <= slice; ++k) SendUpdates(FromSeconds((k - 1) * 10));
            const auto realNow = Steady::now();
            // At each rate tick the newest snapshot is sent again, unless this pass already sent a
            // slice. At rate 4 the ticks are 250000 microseconds apart. Once the ticks fall more
            // than 100 ms behind, they restart from now instead of sending the missed ones in a
            // burst.
            if (rate > 0 && realNow >= nextRateTick) {
                if (first > slice) SendUpdates(FromSeconds((slice - 1) * 10));  // the newest snapshot again
                nextRateTick += std::chrono::microseconds(int64_t(1e6 / rate));
                if (nextRateTick < realNow - std::chrono::milliseconds(100)) nextRateTick = realNow;
            }
        }
        // The burst files are refreshed only when the slice moved forward, so at most once per 10
        // simulated seconds.
        if (slice != lastSlice) writeBursts(now);
        lastSlice = slice;

        SimClock::RealTime deadline;
        // The deadline is whichever comes first in real time, the next slice boundary or the next
        // midnight; when RealTimeAt gives none, the wait below is untimed unless the rate applies.
        bool timed = clock_.RealTimeAt(std::min((slice + 1) * 10, (day + 1) * 86400), &deadline);
        if (streaming_ && rate > 0 && (!timed || nextRateTick < deadline)) {
            deadline = nextRateTick;
            timed = true;
        }
        std::unique_lock<std::mutex> lock(tickMutex_);
        // Comparing with the count read at the top of this pass also catches a change that came in
        // while the pass ran.
        auto woken = [&] { return !running_ || tickChanges_ != changes; };
        if (timed)
            tickWake_.wait_until(lock, deadline, woken);
        else
            tickWake_.wait(lock, woken);
    }
}

// Every session of the channel is dropped, logged in or not. A code of 0 closes the sessions
// without sending an administrative message.
void FeedService::DropChannel(wire::Channel channel, int code) {
    std::vector<std::shared_ptr<Session>> sessions = Sessions(channel, false);
    for (auto& s : sessions) {
        if (code != 0) s->Send(wire::Encode(wire::AdminMsg{code}));
        s->Close();
    }
    AddLog(std::string("drop channel=") + ChannelName(channel) + " code=" + std::to_string(code) +
           " sessions=" + std::to_string(sessions.size()));
}

// Blank and '#' lines answer OK without being logged, and commands that fail are not logged. The
// command's line is logged after it runs, so any lines the command logs itself come before it.
std::string FeedService::Command(const std::string& line) {
    std::vector<std::string> words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') return "OK";
    std::string result = RunCommand(words);
    if (result.rfind("ERR", 0) != 0) AddLog("command " + line);
    return result;
}

// The scripted commands: one handler per verb, each checking its own words and
// answering "OK ..." or its usage as "ERR ...".
class FeedService::Verbs {
public:
    using Words = std::vector<std::string>;

    // w must not be empty; Command makes sure of that.
    static std::string Run(FeedService& f, const Words& w);

private:
    using Handler = std::string (*)(FeedService&, const Words&);
    struct Entry {
        const char* verb;
        Handler run;
    };
    // Verbs must match exactly. datenotice and midnight share one handler that reads w[0], as do
    // trade and trade!.
    static const Entry kTable[];

    // "both" adds bar data and then streaming; any other name adds nothing and fails.
    static bool Channels(const std::string& name, std::vector<wire::Channel>* out) {
        if (name == "bd" || name == "both") out->push_back(wire::kBarDataChannel);
        if (name == "st" || name == "both") out->push_back(wire::kStreamingChannel);
        return !out->empty();
    }

    // MODE [ARG] at w[at]: normal, silent, twice (history only), refuse CODE,
    // duplicate CODE (log-on only), delay MS.
    static bool ParseBehaviour(const Words& w, size_t at, bool forLogin, Behaviour* b) {
        if (w.size() <= at) return false;
        const std::string& mode = w[at];
        const size_t args = w.size() - at - 1;
        int n = 0;
        if (mode == "normal" && args == 0) {
            *b = Behaviour{};
        } else if (mode == "silent" && args == 0) {
            *b = Behaviour{Mode::kSilent, 0, 0};
        } else if (mode == "twice" && !forLogin && args == 0) {
            *b = Behaviour{Mode::kTwice, 0, 0};
        } else if (mode == "refuse" && args == 1 && ParseInt(w[at + 1], &n)) {
            *b = Behaviour{Mode::kRefuse, n, 0};
        } else if (mode == "duplicate" && forLogin && args == 1 && ParseInt(w[at + 1], &n)) {
            *b = Behaviour{Mode::kDuplicate, n, 0};
        } else if (mode == "delay" && args == 1 && ParseInt(w[at + 1], &n) && n >= 0) {
            *b = Behaviour{Mode::kDelay, 0, n};
        } else {
            return false;
        }
        return true;
    }

    // The new password is checked at the next log-on; sessions already logged in stay logged in.
    static std::string User(FeedService& f, const Words& w) {
        if (w.size() != 3) return "ERR user NAME PASSWORD";
        std::lock_guard<std::mutex> lock(f.mutex_);
        f.config_.users[w[1]] = w[2];
        return "OK";
    }

    static std::string Login(FeedService& f, const Words& w) {
        std::vector<wire::Channel> chs;
        Behaviour b;
        if (w.size() < 3 || !Channels(w[1], &chs) || !ParseBehaviour(w, 2, true, &b))
            return "ERR login bd|st|both MODE";
        std::lock_guard<std::mutex> lock(f.mutex_);
        for (wire::Channel c : chs) f.login_[c] = b;
        return "OK";
    }

    static std::string History(FeedService& f, const Words& w) {
        Behaviour b;
        if (!ParseBehaviour(w, 1, false, &b)) return "ERR history MODE";
        std::lock_guard<std::mutex> lock(f.mutex_);
        f.history_ = b;
        return "OK";
    }

    // After this, setting interest in the symbol answers 52 and history for it answers -1.
    static std::string Unknown(FeedService& f, const Words& w) {
        if (w.size() != 2) return "ERR unknown SYMBOL";
        f.market_.RemoveSymbol(w[1]);
        return "OK";
    }

    // The price defaults to 100. The description is made of the words after the price joined with
    // single spaces, so "known ABC 12.5 Acme Corp" gives "Acme Corp".
    static std::string Known(FeedService& f, const Words& w) {
        double price = 100.0;
        if (w.size() < 2 || (w.size() >= 3 && !ParseDouble(w[2], &price)))
            return "ERR known SYMBOL [PRICE [DESCRIPTION]]";
        std::string description;
        for (size_t i = 3; i < w.size(); ++i) description += (i > 3 ? " " : "") + w[i];
        f.market_.AddSymbol(w[1], description, price);
        return "OK";
    }

    static std::string Admin(FeedService& f, const Words& w) {
        std::vector<wire::Channel> chs;
        int code = 0;
        // The code goes only to logged-in sessions.
        if (w.size() != 3 || !Channels(w[1], &chs) || !ParseInt(w[2], &code)) return "ERR admin bd|st|both CODE";
        for (wire::Channel c : chs) {
            f.SendToChannel(c, wire::Encode(wire::AdminMsg{code}));
            f.AddLog(std::string("admin channel=") + ChannelName(c) + " code=" + std::to_string(code));
        }
        return "OK";
    }

    static std::string Drop(FeedService& f, const Words& w) {
        std::vector<wire::Channel> chs;
        int code = 0;
        // CODE defaults to 0, which closes the sessions without a message.
        if ((w.size() != 2 && w.size() != 3) || !Channels(w[1], &chs) || (w.size() == 3 && !ParseInt(w[2], &code)))
            return "ERR drop bd|st|both [CODE]";
        for (wire::Channel c : chs) f.DropChannel(c, code);
        return "OK";
    }

    static std::string Accept(FeedService& f, const Words& w) {
        // off refuses new connections only; open sessions stay.
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return "ERR accept on|off";
        std::lock_guard<std::mutex> lock(f.mutex_);
        f.accepting_ = w[1] == "on";
        return "OK";
    }

    // The verb must stand alone. "midnight" also sends code 28 to the streaming sessions. The tick
    // thread's own day is left unchanged.
    static std::string DateNotice(FeedService& f, const Words& w) {
        if (w.size() != 1) return "ERR " + w[0];
        const SimDateTime t = f.clock_.Now();
        f.SendDateNotice(t, w[0] == "midnight");
        f.AddLog(w[0] + " date=" + FormatDate(t));
        return "OK";
    }

    // The answer is the clock after the change; "show" only reports it. The change callback set in
    // the constructor passes clock changes on to the tick thread.
    static std::string Clock(FeedService& f, const Words& w) {
        SimDateTime t;
        double speed = 0;
        const std::string sub = w.size() >= 2 ? w[1] : "";
        if (sub == "set" && w.size() == 4 && ParseSimDateTime((w[2] + " " + w[3]).c_str(), &t)) {
            f.clock_.Set(t);
        } else if (sub == "speed" && w.size() == 3 && ParseDouble(w[2], &speed) && speed >= 0) {
            f.clock_.SetSpeed(speed);
        } else if (sub == "pause" && w.size() == 2) {
            f.clock_.Pause();
        } else if (sub == "resume" && w.size() == 2) {
            f.clock_.Resume();
        } else if (!(sub == "show" && w.size() == 2)) {
            return "ERR clock set DATE TIME | speed X | pause | resume | show";
        }
        const SimDateTime now = f.clock_.Now();
        return "OK " + FormatDate(now) + " " + FormatTime(now);
    }

    static std::string Stream(FeedService& f, const Words& w) {
        double rate = 0;
        if (w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
            f.streaming_ = w[1] == "on";
        } else if (w.size() == 3 && w[1] == "rate" && ParseDouble(w[2], &rate) && rate >= 0 && rate <= 10000) {
            f.updateRate_ = rate;
        } else {
            return "ERR stream on|off | rate X";
        }
        // The tick thread's deadline depends on streaming_ and the rate, so it is woken to compute
        // it again; an untimed wait would otherwise miss the change.
        f.WakeTicker();
        return "OK";
    }

    // trade / trade! SYMBOL HH:MM:SS [field=value ...]
    static std::string Trade(FeedService& f, const Words& w) {
        const std::string usage = "ERR " + w[0] + " SYMBOL HH:MM:SS [field=value ...]";
        SimDateTime stamp = f.clock_.Now();
        int h, m, sec;
        if (w.size() < 3 || std::sscanf(w[2].c_str(), "%d:%d:%d", &h, &m, &sec) != 3 || h < 0 || h > 23 || m < 0 ||
            m > 59 || sec < 0 || sec > 59)
            return usage;
        stamp.hour = h;
        stamp.minute = m;
        stamp.second = sec;
        wire::TradeMsg msg;
        msg.symbol = w[1];
        if (!f.market_.Snapshot(w[1], stamp, &msg.update)) std::memset(&msg.update, 0, sizeof msg.update);
        msg.update.hour = uint8_t(h);
        msg.update.minute = uint8_t(m);
        msg.update.second = uint8_t(sec);
        for (size_t i = 3; i < w.size(); ++i) {
            const size_t eq = w[i].find('=');
            double v = 0;
            if (eq == std::string::npos || !ParseDouble(w[i].substr(eq + 1), &v)) return "ERR bad field " + w[i];
            const std::string key = w[i].substr(0, eq);
            if (key == "close")
                msg.update.close = v;
            else if (key == "open")
                msg.update.open = v;
            else if (key == "high")
                msg.update.high = v;
            else if (key == "low")
                msg.update.low = v;
            else if (key == "volume")
                msg.update.volume = int32_t(v);
            else
                return "ERR unknown field " + key;
        }
        const std::vector<uint8_t> frame = wire::Encode(msg);
        const bool everyone = w[0] == "trade!";
        int sent = 0;
        for (auto& session : f.Sessions(wire::kStreamingChannel, true)) {
            bool interested;
            {
                std::lock_guard<std::mutex> lock(f.mutex_);
                interested = session->interests.count(w[1]) > 0;
            }
            if (everyone || interested) sent += session->Send(frame) ? 1 : 0;
        }
        return "OK " + std::to_string(sent);
    }

    // The sleep blocks the control connection or scenario that runs it and ends early on a stop.
    static std::string Sleep(FeedService& f, const Words& w) {
        int ms = 0;
        if (w.size() != 2 || !ParseInt(w[1], &ms) || ms < 0) return "ERR sleep MS";
        f.SleepUnlessStopped(ms);
        return "OK";
    }

    static std::string Logins(FeedService& f, const Words& w) {
        std::vector<wire::Channel> chs;
        // "both" is refused because exactly one channel must be named.
        if (w.size() != 2 || !Channels(w[1], &chs) || chs.size() != 1) return "ERR logins bd|st";
        return "OK " + std::to_string(f.ActiveLogins(chs[0]));
    }
};

const FeedService::Verbs::Entry FeedService::Verbs::kTable[] = {
    {"user", &Verbs::User},           {"login", &Verbs::Login},   {"history", &Verbs::History},
    {"unknown", &Verbs::Unknown},     {"known", &Verbs::Known},   {"admin", &Verbs::Admin},
    {"drop", &Verbs::Drop},           {"accept", &Verbs::Accept}, {"datenotice", &Verbs::DateNotice},
    {"midnight", &Verbs::DateNotice}, {"clock", &Verbs::Clock},   {"stream", &Verbs::Stream},
    {"trade", &Verbs::Trade},         {"trade!", &Verbs::Trade},  {"sleep", &Verbs::Sleep},
    {"logins", &Verbs::Logins},
};

std::string FeedService::Verbs::Run(FeedService& f, const Words& w) {
    for (const Entry& e : kTable) {
        if (w[0] == e.verb) return e.run(f, w);
    }
    return "ERR unknown command " + w[0];
}

std::string FeedService::RunCommand(const std::vector<std::string>& words) { return Verbs::Run(*this, words); }

// The whole file is read and its line lengths checked before any command runs. The commands then
// run in order on a new thread, and the call returns at once. A failed command is logged and does
// not end the script. The script checks for a stop between lines. The thread is added under mutex_
// so that Stop joins it.
bool FeedService::RunScenarioFile(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > kMaxControlLine) {
            *error = path + ": line too long";
            return false;
        }
        lines.push_back(line);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    controlThreads_.emplace_back([this, lines, path] {
        for (const std::string& l : lines) {
            if (!running_) return;
            std::string r = Command(l);
            if (r.rfind("ERR", 0) == 0) AddLog("scenario-error " + Printable(path) + ": " + r);
        }
    });
    return true;
}

// Each control connection gets its own thread. Those threads are joined only by Stop, never
// reaped.
void FeedService::ControlLoop() {
    while (running_) {
        const int ready = net::WaitReadable(controlListener_, *stopSignal_, net::kForever);
        if (ready == 2) return;
        if (ready != 1) continue;
        net::Socket sock = net::Accept(controlListener_);
        if (!sock.Valid()) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        auto shared = std::make_shared<net::Socket>(std::move(sock));
        controlThreads_.emplace_back([this, shared] { ServeControl(std::move(*shared)); });
    }
}

// One command per line; the answer is one line, except "log", which answers
// "OK n" followed by n lines.
void FeedService::ServeControl(net::Socket sock) {
    std::string pending;
    char buf[4096];
    while (running_) {
        if (net::WaitReadable(sock, *stopSignal_, net::kForever) != 1) break;
        long n = sock.Recv(buf, sizeof buf);
        if (n <= 0) break;
        pending.append(buf, size_t(n));
        size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string answer;
            std::vector<std::string> w = SplitWords(line);
            if (!w.empty() && w[0] == "log" && w.size() <= 2) {
                if (w.size() == 2 && w[1] == "clear") {
                    ClearLog();
                    answer = "OK\n";
                } else {
                    std::vector<std::string> lines = Log();
                    answer = "OK " + std::to_string(lines.size()) + "\n";
                    for (const std::string& l : lines) answer += l + "\n";
                }
            } else if (!w.empty() && w[0] == "quit") {
                sock.SendAll("OK\n");
                return;
            } else {
                answer = Command(line) + "\n";
            }
            if (!sock.SendAll(answer)) return;
        }
        if (pending.size() > kMaxControlLine) break;
    }
}
