// The wire format between our feed libraries and our feed service: length-prefixed
// little-endian frames over TCP. Every byte from the other side is untrusted: the
// readers check each length against what arrived and report malformed input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "feed_records.h"

namespace wire {

// Frame header: u32 payload length, u16 type, u16 zero.
constexpr size_t kHeaderBytes = 8;
constexpr size_t kMaxPayload = 16u << 20;
constexpr size_t kMaxText = 255;
constexpr int32_t kMaxBarsPerBlock = 20000;

enum MsgType : uint16_t {
    // library -> service
    kLogin = 1,
    kHeartbeat = 2,
    kHistory = 3,
    kSetInterest = 4,
    kDelInterest = 5,
    kLogout = 6,
    // service -> library
    kAdmin = 101,
    kBarData = 102,
    kDateNotice = 103,
    kStreamEvent = 104,
    kTrade = 105,
};

enum Channel : uint8_t { kBarDataChannel = 0, kStreamingChannel = 1 };

struct Frame {
    uint16_t type = 0;
    std::vector<uint8_t> payload;
};

std::vector<uint8_t> EncodeFrame(uint16_t type, const std::vector<uint8_t>& payload);

// Splits a byte stream into frames. A length over kMaxPayload or a non-zero
// reserved field marks the stream as failed: the connection must be dropped.
class FrameReader {
public:
    void Feed(const uint8_t* data, size_t size);
    bool Next(Frame& frame);
    bool Failed() const { return failed_; }

private:
    std::vector<uint8_t> buffer_;
    size_t start_ = 0;
    bool failed_ = false;
};

class Writer {
public:
    void U8(uint8_t v);
    void U16(uint16_t v);
    void U32(uint32_t v);
    void I32(int32_t v) { U32(uint32_t(v)); }
    void Text(const std::string& s);  // u16 length + bytes, cut to kMaxText
    void Bytes(const uint8_t* p, size_t n);
    std::vector<uint8_t>& Data() { return buf_; }

private:
    std::vector<uint8_t> buf_;
};

class Reader {
public:
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    explicit Reader(const std::vector<uint8_t>& v) : p_(v.data()), n_(v.size()) {}
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return int32_t(U32()); }
    std::string Text();
    const uint8_t* Bytes(size_t n);  // nullptr when fewer remain
    size_t Remaining() const { return ok_ ? n_ - pos_ : 0; }
    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && pos_ == n_; }

private:
    bool Need(size_t n);
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
    bool ok_ = true;
};

struct LoginMsg {
    uint8_t channel = 0;
    std::string user, password, application;
};
struct HistoryMsg {
    uint32_t requestId = 0;
    HistoryRequest request{};
};
struct InterestMsg {
    std::string symbol;
    int32_t type = 0;  // interest type (set only)
    int32_t arg = 0;
};
struct AdminMsg {
    int32_t code = 0;
};
// A bar-data answer: code 1 carries a header and bars, others only the code.
struct BarDataMsg {
    uint32_t requestId = 0;
    int32_t code = 0;
    BarDataBlock header{};
    std::vector<HistoryBar> bars;
};
struct StreamEventMsg {
    int32_t code = 0;
    std::string symbol;
};
struct TradeMsg {
    std::string symbol;
    UpdateRecord update{};
};

std::vector<uint8_t> Encode(const LoginMsg& m);
std::vector<uint8_t> Encode(const HistoryMsg& m);
std::vector<uint8_t> EncodeSetInterest(const InterestMsg& m);
std::vector<uint8_t> EncodeDelInterest(const InterestMsg& m);
std::vector<uint8_t> Encode(const AdminMsg& m);
std::vector<uint8_t> Encode(const BarDataMsg& m);
std::vector<uint8_t> Encode(const DateNotice& m);
std::vector<uint8_t> Encode(const StreamEventMsg& m);
std::vector<uint8_t> Encode(const TradeMsg& m);
std::vector<uint8_t> EncodeEmpty(uint16_t type);

// Each decoder takes a whole frame and returns false when its type or payload is
// malformed (wrong length, counts that do not match the bytes, over-long texts).
bool Decode(const Frame& f, LoginMsg& m);
bool Decode(const Frame& f, HistoryMsg& m);
bool DecodeSetInterest(const Frame& f, InterestMsg& m);
bool DecodeDelInterest(const Frame& f, InterestMsg& m);
bool Decode(const Frame& f, AdminMsg& m);
bool Decode(const Frame& f, BarDataMsg& m);
bool Decode(const Frame& f, DateNotice& m);
bool Decode(const Frame& f, StreamEventMsg& m);
bool Decode(const Frame& f, TradeMsg& m);

}  // namespace wire
