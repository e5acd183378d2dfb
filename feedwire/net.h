// Minimal TCP sockets over POSIX and Winsock, for the feed libraries and service.
// Loopback only: every address is 127.0.0.1.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace net {

#ifdef _WIN32
using Handle = uintptr_t;
#else
using Handle = int;
#endif
extern const Handle kInvalid;

// Winsock needs a start-up call per process; harmless elsewhere. Reference counted.
bool Startup();
void Cleanup();

class Socket {
public:
    Socket() = default;
    explicit Socket(Handle h) : h_(h) {}
    ~Socket() { Close(); }
    Socket(Socket&& o) noexcept : h_(o.Release()) {}
    Socket& operator=(Socket&& o) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool Valid() const { return h_ != kInvalid; }
    Handle Get() const { return h_; }
    Handle Release();
    void Close();
    // Ends every receive on this socket at once: one another thread is blocked in
    // now, and every later one (they fail or see the end). Sending stays possible
    // and the peer is told nothing. Under Wine a shutdown alone does not wake a
    // blocked receive, so the blocked call is also cancelled.
    void EndReceiving();
    // No more sending; what the peer still sends can be read until it closes.
    void ShutdownSend();

    // Sends all bytes; false when the connection failed.
    bool SendAll(const void* data, size_t size);
    bool SendAll(const std::string& s) { return SendAll(s.data(), s.size()); }
    // Receives up to size bytes; returns the count, 0 at orderly close, -1 on error.
    long Recv(void* data, size_t size);
    void SetNoDelay();
    // A send that cannot go on for this long fails, so a peer that stopped
    // reading cannot hold the sender forever.
    void SetSendTimeout(int ms);

private:
    Handle h_ = kInvalid;
};

// Connects to host:port; an invalid socket on failure.
Socket Connect(const std::string& host, int port);
// Listens on 127.0.0.1:port (0 picks a free port); the bound port in *boundPort.
Socket Listen(int port, int* boundPort);
// Waits until the socket can be read (or accepted) without blocking: 1 ready,
// 0 when the time passed, -1 on error.
int WaitReadable(const Socket& s, int timeoutMs);

// Wakes threads that block in WaitReadable on a socket, without polling: a UDP
// socket on the loopback address sends itself one datagram. Once woken it stays
// woken (every waiter sees it), so it serves as a stop signal. Works the same on
// POSIX and Winsock, where select() takes sockets only.
class Waker {
public:
    Waker();
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;
    bool Valid() const { return sock_.Valid(); }
    void Wake();
    bool Woken() const { return woken_.load(); }
    const Socket& Get() const { return sock_; }

private:
    Socket sock_;
    std::atomic<bool> woken_{false};
};

constexpr int kForever = -1;
// Waits until s can be read, the waker was woken, or timeoutMs passed (kForever:
// no limit): 1 readable, 2 woken (checked first), 0 time passed, -1 error.
int WaitReadable(const Socket& s, const Waker& waker, int timeoutMs);
// Waits until the waker was woken or timeoutMs passed: true when woken.
bool WaitWoken(const Waker& waker, int timeoutMs);

// The feed ports the programs pass (26011 bar data, 26007 streaming). Tests and
// demos that must not collide with another checkout on the same machine move
// them with PVLK_BAR_DATA_PORT and PVLK_STREAMING_PORT; every other port passes
// through unchanged, and so does a variable that is not a port number.
constexpr int kStandardBarDataPort = 26011;
constexpr int kStandardStreamingPort = 26007;
int EffectivePort(int port);
// Accepts one connection; invalid when the listening socket was shut down or closed.
Socket Accept(Socket& listener);

}  // namespace net
