#include "net.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace net {

#ifdef _WIN32
const Handle kInvalid = Handle(INVALID_SOCKET);
namespace {
// Counts successful WSAStartup calls, which Cleanup balances with WSACleanup.
std::atomic<int> g_startups{0};
void CloseHandle_(Handle h) { closesocket(SOCKET(h)); }
}  // namespace
bool Startup() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
    ++g_startups;
    return true;
}
void Cleanup() {
    if (g_startups.fetch_sub(1) > 0) WSACleanup();
}
#else
const Handle kInvalid = -1;
namespace {
void CloseHandle_(Handle h) { ::close(h); }
}  // namespace
bool Startup() { return true; }
void Cleanup() {}
#endif

namespace {

// Port and address are both put in network byte order; the rest of the struct is zeroed.
sockaddr_in Loopback(int port) {
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

}  // namespace

Socket& Socket::operator=(Socket&& o) noexcept {
    if (this != &o) {
        // The socket's own handle is closed first so it is not leaked. The self check keeps s =
        // std::move(s) from closing the handle it would keep.
        Close();
        h_ = o.Release();
    }
    return *this;
}

// Gives up ownership: the caller must close the returned handle.
Handle Socket::Release() {
    Handle h = h_;
    h_ = kInvalid;
    return h;
}

void Socket::Close() {
    if (h_ != kInvalid) {
        CloseHandle_(h_);
        h_ = kInvalid;
    }
}

void Socket::ShutdownSend() {
    if (h_ == kInvalid) return;
#ifdef _WIN32
    ::shutdown(SOCKET(h_), SD_SEND);
#else
    ::shutdown(h_, SHUT_WR);
#endif
}

void Socket::EndReceiving() {
    if (h_ == kInvalid) return;
#ifdef _WIN32
    // The shutdown first: a receive that starts after it fails at once, and one
    // already waiting is cancelled. Either order of the two threads ends it.
    ::shutdown(SOCKET(h_), SD_RECEIVE);
    ::CancelIoEx(reinterpret_cast<HANDLE>(h_), nullptr);
#else
    ::shutdown(h_, SHUT_RD);
#endif
}

bool Socket::SendAll(const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // Chunks of at most 1 MiB keep the length inside the int that Winsock send takes.
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE. A partial send advances p, and the loop sends the rest.
        int chunk = size > (1u << 20) ? (1 << 20) : int(size);
#ifdef _WIN32
        int n = ::send(SOCKET(h_), p, chunk, 0);
#else
        long n = ::send(h_, p, size_t(chunk), MSG_NOSIGNAL);
#endif
        // A failed or zero-byte send ends with false, and that includes one stopped by the send
        // timeout; bytes already sent stay sent.
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

long Socket::Recv(void* data, size_t size) {
    // This is one receive: it may return fewer bytes than asked, and never more than 1 MiB.
    int chunk = size > (1u << 20) ? (1 << 20) : int(size);
#ifdef _WIN32
    int n = ::recv(SOCKET(h_), static_cast<char*>(data), chunk, 0);
#else
    long n = ::recv(h_, data, size_t(chunk), 0);
#endif
    return n < 0 ? -1 : long(n);
}

void Socket::SetNoDelay() {
    int one = 1;
    ::setsockopt(h_, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
}

void Socket::SetSendTimeout(int ms) {
#ifdef _WIN32
    DWORD timeout = DWORD(ms);
#else
    // For example, 2500 ms becomes 2 s and 500000 µs.
    timeval timeout;
    timeout.tv_sec = ms / 1000;
    timeout.tv_usec = (ms % 1000) * 1000;
#endif
    ::setsockopt(h_, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
}

Socket Connect(const std::string& host, int port) {
    sockaddr_in a = Loopback(port);
    // Any other host name yields an invalid socket. The address dialled is always 127.0.0.1.
    if (host != "127.0.0.1" && host != "localhost") return Socket();  // loopback only
    Socket s(Handle(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)));
    if (!s.Valid()) return Socket();
    if (::connect(s.Get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return Socket();
    s.SetNoDelay();
    return s;
}

Socket Listen(int port, int* boundPort) {
    Socket s(Handle(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)));
    if (!s.Valid()) return Socket();
#ifndef _WIN32
    // This lets a restarted listener bind the port while old connections still linger in
    // TIME_WAIT.
    int one = 1;
    ::setsockopt(s.Get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
#endif
    sockaddr_in a = Loopback(port);
    if (::bind(s.Get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return Socket();
    if (::listen(s.Get(), 16) != 0) return Socket();
    socklen_t len = sizeof a;
    // With port 0 the system picks the port, and only getsockname tells which one.
    if (::getsockname(s.Get(), reinterpret_cast<sockaddr*>(&a), &len) != 0) return Socket();
    if (boundPort) *boundPort = ntohs(a.sin_port);
    return s;
}

Waker::Waker() {
    // The socket is bound to a free loopback port and then connected to that same address, so a
    // send delivers the datagram to itself. On any failure sock_ stays invalid, but Woken() still
    // reports the flag.
    Socket s(Handle(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)));
    if (!s.Valid()) return;
    sockaddr_in a = Loopback(0);
    socklen_t len = sizeof a;
    if (::bind(s.Get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s.Get(), reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
        ::connect(s.Get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return;
    sock_ = std::move(s);
}

void Waker::Wake() {
    // The exchange lets only the first Wake send; later calls find the flag already set.
    if (woken_.exchange(true) || !sock_.Valid()) return;
    const char one = 1;
    ::send(sock_.Get(), &one, 1, 0);  // stays unread: the socket stays readable
}

namespace {

int SelectTwo(const Socket* s, const Waker* waker, int timeoutMs) {
    fd_set set;
    FD_ZERO(&set);
    // select takes one past the highest descriptor; Winsock ignores that argument.
    Handle highest = 0;
    for (const Socket* one : {s, waker ? &waker->Get() : nullptr}) {
        if (one == nullptr || !one->Valid()) continue;
#ifdef _WIN32
        FD_SET(SOCKET(one->Get()), &set);
#else
        FD_SET(one->Get(), &set);
#endif
        if (one->Get() > highest) highest = one->Get();
    }
    timeval tv;
    tv.tv_sec = timeoutMs / 1000;
    tv.tv_usec = (timeoutMs % 1000) * 1000;
    // A negative timeout passes a null timeval, so select waits without limit.
    int r = ::select(int(highest) + 1, &set, nullptr, nullptr, timeoutMs < 0 ? nullptr : &tv);
    if (r < 0) return -1;
    if (r == 0) return 0;
    // The waker is tested first, so when both sockets are ready the stop wins with 2.
    if (waker && waker->Valid()) {
#ifdef _WIN32
        if (FD_ISSET(SOCKET(waker->Get().Get()), &set)) return 2;
#else
        if (FD_ISSET(waker->Get().Get(), &set)) return 2;
#endif
    }
    return 1;
}

}  // namespace

int WaitReadable(const Socket& s, const Waker& waker, int timeoutMs) {
    // The flag is checked before select, so a waker whose socket failed still stops the wait.
    if (waker.Woken()) return 2;
    if (!s.Valid()) return -1;
    return SelectTwo(&s, &waker, timeoutMs);
}

bool WaitWoken(const Waker& waker, int timeoutMs) {
    if (waker.Woken()) return true;
    if (!waker.Valid()) return false;
    // Only the waker is in the set, so a ready result is always 2.
    return SelectTwo(nullptr, &waker, timeoutMs) == 2;
}

int EffectivePort(int port) {
    const char* name = port == kStandardBarDataPort     ? "PVLK_BAR_DATA_PORT"
                       : port == kStandardStreamingPort ? "PVLK_STREAMING_PORT"
                                                        : nullptr;
    if (name == nullptr) return port;
#ifdef _WIN32
    // The process's environment block: a library has its own C runtime, whose
    // copy of the environment does not see later changes.
    char value[16];
    // This returns 0 when the variable is unset, and the needed size when the value does not fit;
    // both fall back to port.
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    if (n == 0 || n >= sizeof value) return port;
#else
    const char* value = std::getenv(name);
    if (value == nullptr) return port;
#endif
    if (*value == '\0') return port;
    char* end = nullptr;
    long v = std::strtol(value, &end, 10);
    // The whole text must be a number in 1..65535. For example, "26100x", "0" and "70000" each
    // leave the port unchanged.
    if (*end != '\0' || v < 1 || v > 65535) return port;
    return int(v);
}

int WaitReadable(const Socket& s, int timeoutMs) {
    if (!s.Valid()) return -1;
    return SelectTwo(&s, nullptr, timeoutMs);
}

Socket Accept(Socket& listener) {
    // The peer address is not asked for. The call blocks until a connection arrives or the
    // listener is shut down or closed.
    Handle h = Handle(::accept(listener.Get(), nullptr, nullptr));
    if (h == kInvalid) return Socket();
    Socket s(h);
    s.SetNoDelay();
    return s;
}

}  // namespace net
