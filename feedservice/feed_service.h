// Our market-data service: answers history requests on the bar-data port, streams
// live updates on the streaming port, and checks users against its configuration.
// Tests script it with commands (see README.md in this folder), given directly,
// through a scenario file, or through the line-based control port.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net.h"
#include "sim_clock.h"
#include "sim_market.h"
#include "wire.h"

struct ServiceConfig {
    // 0 picks a free port. The defaults are the programs' ports, moved by
    // PVLK_BAR_DATA_PORT and PVLK_STREAMING_PORT as our feed libraries move them.
    int barDataPort = net::EffectivePort(net::kStandardBarDataPort);
    int streamingPort = net::EffectivePort(net::kStandardStreamingPort);
    int controlPort = -1;                      // -1: no control port
    std::map<std::string, std::string> users;  // user name -> password
    SimDateTime start;                         // simulated start time
    double speed = 1.0;
    bool streaming = true;  // automatic live updates every 10 simulated seconds
    uint64_t seed = 20261214;
    bool echoLog = false;  // also print every log line to stdout
    // Load generation: this many updates a second per symbol of interest, each
    // the newest snapshot (0: only the simulated cadence).
    double updateRate = 0;
    bool logUpdates = true;  // an "update" log line per update sent
    // Burst files: when set, the day files of burstSymbol are kept in
    // burstFolder/Data_Burst for the last burstDays trading days up to the clock.
    std::string burstFolder;
    std::string burstSymbol = "SPY";
    int burstDays = 100;
};

// Reads "key value" lines: user NAME PASSWORD, bar_data_port N, streaming_port N,
// control_port N, start YYYY-MM-DD HH:MM:SS, speed X, streaming on|off, seed N,
// update_rate X, update_log on|off, burst_folder PATH, burst_symbol SYMBOL,
// burst_days N. Blank lines and lines starting with '#' are skipped. False with a
// message on error.
bool ReadServiceConfig(const std::string& path, ServiceConfig* config, std::string* error);

class BurstFileWriter;

class FeedService {
public:
    explicit FeedService(ServiceConfig config);
    ~FeedService();
    FeedService(const FeedService&) = delete;
    FeedService& operator=(const FeedService&) = delete;

    bool Start(std::string* error);
    void Stop();

    int BarDataPort() const { return barDataPort_; }
    int StreamingPort() const { return streamingPort_; }
    int ControlPort() const { return controlPort_; }

    // Runs one scripted command; returns "OK ..." or "ERR ...".
    std::string Command(const std::string& line);
    // Runs a scenario file's commands in order on a thread of its own.
    bool RunScenarioFile(const std::string& path, std::string* error);

    // The event log (see README.md for the line forms).
    std::vector<std::string> Log() const;
    void ClearLog();
    // Waits until a log line containing `needle` exists; true when found.
    bool WaitForLog(const std::string& needle, int timeoutMs) const;
    int CountLog(const std::string& needle) const;
    // Sessions logged in on a channel right now.
    int ActiveLogins(wire::Channel channel) const;

    SimMarket& Market() { return market_; }
    SimClock& Clock() { return clock_; }

private:
    struct Session;
    class Verbs;  // the scripted commands, one handler per verb
    enum class Mode { kNormal, kSilent, kRefuse, kDuplicate, kDelay, kTwice };
    struct Behaviour {
        Mode mode = Mode::kNormal;
        int code = 0;
        int delayMs = 0;
    };

    void AcceptLoop(wire::Channel channel);
    void ControlLoop();
    void ServeControl(net::Socket sock);
    void Serve(std::shared_ptr<Session> s);
    void HandleFrame(const std::shared_ptr<Session>& s, const wire::Frame& f);
    void HandleLogin(const std::shared_ptr<Session>& s, const wire::LoginMsg& m);
    void HandleHistory(const std::shared_ptr<Session>& s, const wire::HistoryMsg& m);
    void HandleInterest(const std::shared_ptr<Session>& s, const wire::InterestMsg& m, bool set);
    wire::BarDataMsg BuildAnswer(const HistoryRequest& r, const SimDateTime& now, int* code);
    void TickLoop(int64_t startSeconds);
    void SendUpdates(const SimDateTime& stamp);
    void SendDateNotice(const SimDateTime& t, bool midnightRoll);
    void SendToChannel(wire::Channel channel, const std::vector<uint8_t>& frame);
    void DropChannel(wire::Channel channel, int code);
    void ReapFinished();
    std::vector<std::shared_ptr<Session>> Sessions(wire::Channel channel, bool loggedInOnly) const;
    void AddLog(const std::string& line);
    std::string RunCommand(const std::vector<std::string>& words);
    // The tick thread sleeps until its next deadline; a change of the clock, the
    // streaming settings or Stop wakes it early.
    void WakeTicker();
    // Waits up to ms, or less when the service stops; false when it stopped.
    bool SleepUnlessStopped(int ms);

    ServiceConfig config_;
    SimMarket market_;
    SimClock clock_;

    int barDataPort_ = 0, streamingPort_ = 0, controlPort_ = -1;
    net::Socket listeners_[2];
    net::Socket controlListener_;
    std::unique_ptr<net::Waker> stopSignal_;  // woken by Stop: ends every wait on a socket
    std::vector<std::thread> threads_;
    std::atomic<bool> running_{false};
    bool netStarted_ = false;

    std::mutex tickMutex_;  // guards tickChanges_; the tick thread and sleepers wait on tickWake_
    std::condition_variable tickWake_;
    uint64_t tickChanges_ = 0;
    std::atomic<double> updateRate_{0};
    std::atomic<bool> logUpdates_{true};
    std::unique_ptr<BurstFileWriter> bursts_;  // day files of the bursts, when configured

    mutable std::mutex mutex_;  // sessions, behaviour, users
    std::list<std::pair<std::shared_ptr<Session>, std::thread>> sessions_;
    std::vector<std::shared_ptr<net::Socket>> controlSockets_;
    std::vector<std::thread> controlThreads_;
    Behaviour login_[2];
    Behaviour history_;
    bool accepting_ = true;
    std::atomic<bool> streaming_{true};
    int nextSessionId_ = 1;

    mutable std::mutex logMutex_;
    mutable std::condition_variable logChanged_;
    std::deque<std::string> log_;
};
