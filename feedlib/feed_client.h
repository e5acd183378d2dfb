// The core of our two feed libraries: one connection to the feed service, run on a
// thread of the library's own that reads the service's frames and calls the
// program's callback. The caller's thread never waits for that thread. The thread
// blocks in a receive on its socket, so an idle connection costs nothing and an
// update costs one receive. After a Stop it reads on until the service closes
// (it does on our log-off), and a service that stays silent gets its receive
// ended from a watch of the stop's own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net.h"
#include "qorr_api.h"
#include "wire.h"

class FeedClient {
public:
    // One connection attempt from Start to Stop; the library thread owns it.
    struct Run {
        std::atomic<bool> stop{false};
        std::atomic<bool> ready{false};
        net::Waker stopSignal;  // woken by Stop: ends the wait between connection attempts
        std::mutex sockMutex;   // guards sock for sends and close, and closed
        net::Socket sock;
        bool closed = false;  // the library thread closed its last connection
        std::condition_variable closedChanged;
        std::string host, user, password, application;
        int port = 0;
    };

    explicit FeedClient(wire::Channel channel) : channel_(channel) {}
    virtual ~FeedClient() = default;

    int SetParms(const char* host, int port, const char* user, const char* password, const char* application);
    int Init();
    int SetCallback(QORR_CALLBACK callback);
    int Start();
    int Stop();
    int ShutDown();

    // Sends a frame on the current connection when the service accepted the log-on;
    // 0 when sent, -1 otherwise.
    int SendWhenReady(const std::vector<uint8_t>& frame);

protected:
    // A frame other than an administrative code, on the library thread. Returns
    // false for a message it cannot use (reported as a packet error).
    virtual bool OnFrame(const std::shared_ptr<Run>& run, const wire::Frame& frame) = 0;

    // Calls the program's callback unless the run was stopped; never holds a lock
    // during the call. Returns false when the call was not made.
    bool Deliver(const std::shared_ptr<Run>& run, int kind, int code, const char* symbol, void* data);

private:
    void RunLoop(std::shared_ptr<Run> run);
    enum class Outcome { kStopped, kTerminal, kLost };
    Outcome ReadLoop(const std::shared_ptr<Run>& run, bool reconnecting, bool* becameReady);
    void StopCurrentLocked();
    static void DrainUntilClosed(Run& run);
    static bool SendOn(Run& run, const std::vector<uint8_t>& frame);

    const wire::Channel channel_;
    std::mutex mutex_;  // guards everything below and the call gate
    std::string host_, user_, password_, application_;
    int port_ = 0;
    bool initialised_ = false;
    bool netStarted_ = false;
    QORR_CALLBACK callback_ = nullptr;
    std::shared_ptr<Run> current_;
};

// Writes a line for the library's own diagnostics (the debugger output); never
// given secrets.
void LibraryTrace(const char* library, const std::string& text);
