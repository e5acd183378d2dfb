// A bare wire-protocol client for tests of the feed service: sends frames and
// reads the service's frames with a time limit.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "net.h"
#include "wire.h"

class WireClient {
public:
    bool Connect(int port) {
        sock_ = net::Connect("127.0.0.1", port);
        return sock_.Valid();
    }
    bool Send(const std::vector<uint8_t>& frame) { return sock_.SendAll(frame.data(), frame.size()); }
    bool Login(wire::Channel channel, const std::string& user, const std::string& password,
               const std::string& app = "SKVSB1") {
        wire::LoginMsg m;
        m.channel = channel;
        m.user = user;
        m.password = password;
        m.application = app;
        return Send(wire::Encode(m));
    }
    // The next frame within timeoutMs; false on time-out or when the service closed.
    bool Next(wire::Frame& f, int timeoutMs = 3000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!reader_.Next(f)) {
            int left =
                int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                        .count());
            if (left <= 0 || closed_) return false;
            if (net::WaitReadable(sock_, left) != 1) return false;
            char buf[65536];
            long n = sock_.Recv(buf, sizeof buf);
            if (n <= 0) {
                closed_ = true;
                return false;
            }
            reader_.Feed(reinterpret_cast<uint8_t*>(buf), size_t(n));
        }
        return true;
    }
    // Skips frames of other types until one of `type` arrives.
    bool NextOfType(uint16_t type, wire::Frame& f, int timeoutMs = 3000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (true) {
            int left =
                int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                        .count());
            if (left <= 0 || !Next(f, left)) return false;
            if (f.type == type) return true;
        }
    }
    int NextAdminCode(int timeoutMs = 3000) {
        wire::Frame f;
        wire::AdminMsg m;
        if (!NextOfType(wire::kAdmin, f, timeoutMs) || !wire::Decode(f, m)) return 0;
        return m.code;
    }
    // True when the service closed the connection within timeoutMs.
    bool WaitClosed(int timeoutMs = 3000) {
        wire::Frame f;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!closed_ && std::chrono::steady_clock::now() < until) Next(f, 100);
        return closed_;
    }
    net::Socket& Socket() { return sock_; }

private:
    net::Socket sock_;
    wire::FrameReader reader_;
    bool closed_ = false;
};
