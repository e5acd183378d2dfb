/*
 * EncodeFrame builds frames from payloads a Writer assembles. FrameReader splits them back out of
 * the TCP stream: Feed appends bytes and Next consumes them. Each message type has an encoder that
 * writes its fields in a fixed order and a decoder that reads them back with a Reader in that same
 * order. Reader failure is sticky, so a decoder reads every field and checks once at the end,
 * mostly with AtEnd, which also rejects trailing bytes. The feed_codec helpers pack the fixed-size
 * records.
 */
#include "wire.h"

#include <cstring>

#include "byte_order.h"
#include "feed_codec.h"

namespace wire {

// For example, type 6 with an empty payload gives the 8 bytes 00 00 00 00 06 00 00 00.
std::vector<uint8_t> EncodeFrame(uint16_t type, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out(kHeaderBytes + payload.size());
    le::PutU32(out.data(), uint32_t(payload.size()));
    le::PutU16(out.data() + 4, type);
    le::PutU16(out.data() + 6, 0);
    if (!payload.empty()) std::memcpy(out.data() + kHeaderBytes, payload.data(), payload.size());
    return out;
}

void FrameReader::Feed(const uint8_t* data, size_t size) {
    // After a failure all input is dropped; the stream does not recover.
    if (failed_) return;
    // When every buffered byte has been consumed, the buffer is emptied before appending, which
    // avoids a compaction.
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

bool FrameReader::Next(Frame& frame) {
    if (failed_) return false;
    size_t avail = buffer_.size() - start_;
    // false means either "wait for more bytes" or failure; callers tell the two apart with
    // Failed().
    if (avail < kHeaderBytes) return false;
    const uint8_t* h = buffer_.data() + start_;
    uint32_t length = le::GetU32(h);
    // This is checked on the header alone, so a bogus length fails as soon as eight bytes arrive
    // instead of waiting for up to 16 MiB.
    if (length > kMaxPayload || le::GetU16(h + 6) != 0) {
        failed_ = true;
        buffer_.clear();
        start_ = 0;
        return false;
    }
    if (avail < kHeaderBytes + length) return false;
    frame.type = le::GetU16(h + 4);
    frame.payload.assign(h + kHeaderBytes, h + kHeaderBytes + length);
    // start_ marks the first unconsumed byte. Frames already returned hold copied payloads, so the
    // erase below does not touch them.
    start_ += kHeaderBytes + length;
    // Compact once the consumed part dominates, so a long session does not grow the buffer.
    if (start_ > 65536 && start_ * 2 > buffer_.size()) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + long(start_));
        start_ = 0;
    }
    return true;
}

void Writer::U8(uint8_t v) { buf_.push_back(v); }
void Writer::U16(uint16_t v) {
    uint8_t b[2];
    le::PutU16(b, v);
    Bytes(b, 2);
}
void Writer::U32(uint32_t v) {
    uint8_t b[4];
    le::PutU32(b, v);
    Bytes(b, 4);
}
void Writer::Text(const std::string& s) {
    // Longer strings are cut to 255 bytes, so the u16 prefix never exceeds kMaxText.
    size_t n = s.size() < kMaxText ? s.size() : kMaxText;
    U16(uint16_t(n));
    Bytes(reinterpret_cast<const uint8_t*>(s.data()), n);
}
void Writer::Bytes(const uint8_t* p, size_t n) { buf_.insert(buf_.end(), p, p + n); }

bool Reader::Need(size_t n) {
    // Once ok_ is false it stays false. n_ - pos_ cannot underflow, because pos_ never passes n_.
    if (!ok_ || n_ - pos_ < n) ok_ = false;
    return ok_;
}
// A failed read returns 0, so a decoder can keep reading and check Ok or AtEnd at the end.
uint8_t Reader::U8() { return Need(1) ? p_[pos_++] : 0; }
uint16_t Reader::U16() {
    if (!Need(2)) return 0;
    uint16_t v = le::GetU16(p_ + pos_);
    pos_ += 2;
    return v;
}
uint32_t Reader::U32() {
    if (!Need(4)) return 0;
    uint32_t v = le::GetU32(p_ + pos_);
    pos_ += 4;
    return v;
}
std::string Reader::Text() {
    uint16_t n = U16();
    // An over-long length fails here; Bytes then fails too, and an empty string is returned.
    if (n > kMaxText) ok_ = false;
    const uint8_t* p = Bytes(n);
    if (p == nullptr) return std::string();
    std::string s(reinterpret_cast<const char*>(p), n);
    // An embedded NUL fails the whole decode.
    if (s.find('\0') != std::string::npos) ok_ = false;
    return s;
}
const uint8_t* Reader::Bytes(size_t n) {
    if (!Need(n)) return nullptr;
    const uint8_t* p = p_ + pos_;
    pos_ += n;
    return p;
}

std::vector<uint8_t> Encode(const LoginMsg& m) {
    Writer w;
    w.U8(m.channel);
    w.Text(m.user);
    w.Text(m.password);
    w.Text(m.application);
    return EncodeFrame(kLogin, w.Data());
}

std::vector<uint8_t> Encode(const HistoryMsg& m) {
    Writer w;
    w.U32(m.requestId);
    uint8_t r[kHistoryRequestBytes];
    // The request is packed into a fixed-size block and appended as raw bytes.
    EncodeHistoryRequest(m.request, r);
    w.Bytes(r, sizeof r);
    return EncodeFrame(kHistory, w.Data());
}

std::vector<uint8_t> EncodeSetInterest(const InterestMsg& m) {
    Writer w;
    w.I32(m.type);
    w.I32(m.arg);
    w.Text(m.symbol);
    return EncodeFrame(kSetInterest, w.Data());
}

std::vector<uint8_t> EncodeDelInterest(const InterestMsg& m) {
    Writer w;
    // The delete message has no type field; DecodeDelInterest sets type to 0.
    w.I32(m.arg);
    w.Text(m.symbol);
    return EncodeFrame(kDelInterest, w.Data());
}

std::vector<uint8_t> Encode(const AdminMsg& m) {
    Writer w;
    w.I32(m.code);
    return EncodeFrame(kAdmin, w.Data());
}

std::vector<uint8_t> Encode(const BarDataMsg& m) {
    Writer w;
    w.U32(m.requestId);
    w.I32(m.code);
    if (m.code == 1) {
        BarDataBlock header = m.header;
        // The count written is always the number of bars sent, whatever the caller's header says.
        header.barCount = int32_t(m.bars.size());
        uint8_t h[kBarDataHeaderSize];
        EncodeBarDataHeader(header, h);
        w.Bytes(h, sizeof h);
        std::vector<uint8_t>& d = w.Data();
        size_t at = d.size();
        // Bars are packed straight into the payload after a single resize.
        d.resize(at + m.bars.size() * kHistoryBarBytes);
        for (size_t i = 0; i < m.bars.size(); ++i) EncodeHistoryBar(m.bars[i], d.data() + at + i * kHistoryBarBytes);
    }
    return EncodeFrame(kBarData, w.Data());
}

std::vector<uint8_t> Encode(const DateNotice& m) {
    // This payload has a fixed size and uses no Writer; the matching decoder requires exactly
    // kDateNoticeBytes.
    std::vector<uint8_t> d(kDateNoticeBytes);
    EncodeDateNotice(m, d.data());
    return EncodeFrame(kDateNotice, d);
}

std::vector<uint8_t> Encode(const StreamEventMsg& m) {
    Writer w;
    w.I32(m.code);
    w.Text(m.symbol);
    return EncodeFrame(kStreamEvent, w.Data());
}

std::vector<uint8_t> Encode(const TradeMsg& m) {
    Writer w;
    w.Text(m.symbol);
    uint8_t u[kUpdateRecordBytes];
    EncodeUpdateRecord(m.update, u);
    w.Bytes(u, sizeof u);
    return EncodeFrame(kTrade, w.Data());
}

std::vector<uint8_t> EncodeEmpty(uint16_t type) { return EncodeFrame(type, {}); }

bool Decode(const Frame& f, LoginMsg& m) {
    if (f.type != kLogin) return false;
    Reader r(f.payload);
    m.channel = r.U8();
    m.user = r.Text();
    m.password = r.Text();
    m.application = r.Text();
    // The channel must be 0 or 1.
    return r.AtEnd() && m.channel <= kStreamingChannel;
}

bool Decode(const Frame& f, HistoryMsg& m) {
    if (f.type != kHistory) return false;
    Reader r(f.payload);
    m.requestId = r.U32();
    const uint8_t* p = r.Bytes(kHistoryRequestBytes);
    // The payload must be exactly the id plus one request block.
    if (p == nullptr || !r.AtEnd()) return false;
    DecodeHistoryRequest(p, m.request);
    return true;
}

bool DecodeSetInterest(const Frame& f, InterestMsg& m) {
    if (f.type != kSetInterest) return false;
    Reader r(f.payload);
    m.type = r.I32();
    m.arg = r.I32();
    m.symbol = r.Text();
    return r.AtEnd();
}

bool DecodeDelInterest(const Frame& f, InterestMsg& m) {
    if (f.type != kDelInterest) return false;
    Reader r(f.payload);
    m.type = 0;
    m.arg = r.I32();
    m.symbol = r.Text();
    return r.AtEnd();
}

bool Decode(const Frame& f, AdminMsg& m) {
    if (f.type != kAdmin) return false;
    Reader r(f.payload);
    m.code = r.I32();
    return r.AtEnd();
}

bool Decode(const Frame& f, BarDataMsg& m) {
    if (f.type != kBarData) return false;
    Reader r(f.payload);
    m.requestId = r.U32();
    m.code = r.I32();
    // Cleared first, so a failed decode leaves no stale bars.
    m.bars.clear();
    if (!r.Ok()) return false;
    // Codes other than 1 carry only the id and code, so nothing may follow.
    if (m.code != 1) return r.AtEnd();
    const uint8_t* h = r.Bytes(kBarDataHeaderSize);
    if (h == nullptr) return false;
    // The header's bar pointer is cleared; the decoded bars live in m.bars.
    m.header.bars = nullptr;
    DecodeBarDataHeader(h, m.header);
    int32_t count = m.header.barCount;
    // The count is checked against the cap and against the exact remaining bytes before the
    // resize, so a forged count cannot allocate more than arrived.
    if (count < 0 || count > kMaxBarsPerBlock) return false;
    if (r.Remaining() != size_t(count) * kHistoryBarBytes) return false;
    m.bars.resize(size_t(count));
    const uint8_t* p = r.Bytes(size_t(count) * kHistoryBarBytes);
    // p is not null here: the remaining bytes were just checked to equal the size asked for.
    for (int32_t i = 0; i < count; ++i) DecodeHistoryBar(p + size_t(i) * kHistoryBarBytes, m.bars[size_t(i)]);
    return true;
}

bool Decode(const Frame& f, DateNotice& m) {
    if (f.type != kDateNotice || f.payload.size() != kDateNoticeBytes) return false;
    DecodeDateNotice(f.payload.data(), m);
    return true;
}

bool Decode(const Frame& f, StreamEventMsg& m) {
    if (f.type != kStreamEvent) return false;
    Reader r(f.payload);
    m.code = r.I32();
    m.symbol = r.Text();
    return r.AtEnd();
}

bool Decode(const Frame& f, TradeMsg& m) {
    if (f.type != kTrade) return false;
    Reader r(f.payload);
    m.symbol = r.Text();
    const uint8_t* p = r.Bytes(kUpdateRecordBytes);
    if (p == nullptr || !r.AtEnd()) return false;
    DecodeUpdateRecord(p, m.update);
    return true;
}

}  // namespace wire
