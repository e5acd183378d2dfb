/*
 * Converts the feed records to and from little-endian byte buffers, one fixed offset per field,
 * through the le:: helpers. Callers supply buffers of at least the matching k...Bytes size, and
 * none of the functions checks bounds. Every encoder zeroes its output first, so pad and unused
 * bytes go out as zero. Every decoder clears its target, either first or, for the block path,
 * after the copy. History bars and updates are decoded through DecodeRecord, which chooses the
 * block copy or the field-by-field reader. Flow blocks are coded group by group through the
 * FlowValue/FlowA/FlowB/FlowC accessors, which hide the fact that group 4 has no padding.
 */
#include "feed_codec.h"

#include <cstring>
#include <limits>

#include "byte_order.h"

namespace {

// Groups are 24 bytes apart (8-byte value, three int32, 4 pad bytes). The trailing counters start
// at 96 + 8 + 12 = 116, right after the unpadded group 4.
constexpr size_t kGroupOffset[kFlowGroups] = {0, 24, 48, 72, 96};
constexpr size_t kTrailingOffset = 116;
// One 136-byte flow block per trade filter: 64, 64 + 136 = 200, and 200 + 136 = 336. These match
// the offsets pinned in feed_records.h.
constexpr size_t kFlowOffset[kTradeFilters] = {64, 200, 336};

// The in-memory layout of these records is the wire's on a little-endian host.
static_assert(sizeof(HistoryBar) == kHistoryBarBytes && sizeof(UpdateRecord) == kUpdateRecordBytes &&
                  sizeof(FlowBlock) == kFlowBlockBytes,
              "records are their wire size");
static_assert(std::numeric_limits<double>::is_iec559, "doubles travel as IEEE 754");
// Fixed at compile time, so each build carries only one of the two decode paths in practice.
constexpr bool kTakeAsBlock = kHostIsLittleEndian;

// The bytes of a record that carry nothing: zero after decoding, as after the
// field-by-field path.
void ClearUnused(FlowBlock& f) {
    // The block copy brings in whatever the wire held in these bytes. Zeroing them makes the
    // result equal to the field path, which memsets the whole record before filling it.
    for (FlowBlock::PaddedGroup& g : f.group) std::memset(g.pad, 0, sizeof g.pad);
    std::memset(f.pad, 0, sizeof f.pad);
}

void ClearUnused(HistoryBar& b) {
    std::memset(b.unused4, 0, sizeof b.unused4);
    std::memset(b.unused10, 0, sizeof b.unused10);
    std::memset(b.unused48, 0, sizeof b.unused48);
    std::memset(b.unused472, 0, sizeof b.unused472);
    for (FlowBlock& f : b.flow) ClearUnused(f);
}

void ClearUnused(UpdateRecord& u) {
    std::memset(u.unused0, 0, sizeof u.unused0);
    std::memset(u.unused5, 0, sizeof u.unused5);
    std::memset(u.unused60, 0, sizeof u.unused60);
    std::memset(u.unused472, 0, sizeof u.unused472);
    for (FlowBlock& f : u.flow) ClearUnused(f);
}

// A record taken as a block where the host is little-endian, else field by field.
template <typename Record>
void DecodeRecord(const uint8_t* in, Record& r, void (*byFields)(const uint8_t*, Record&)) {
    if (!kTakeAsBlock) {
        byFields(in, r);
        return;
    }
    // Overwrites the whole record, pad bytes included, which is why ClearUnused must follow.
    std::memcpy(&r, in, sizeof r);
    ClearUnused(r);
}

void CopyText(char* dst, size_t size, const uint8_t* src) {
    std::memcpy(dst, src, size);
    // The last byte is forced to NUL, so a name that fills the whole field is cut to size - 1
    // characters. The size must be at least 1.
    dst[size - 1] = '\0';
}

}  // namespace

void EncodeFlowBlock(const FlowBlock& f, uint8_t* out) {
    // Zeroing the whole block here is what puts zero into the group pads and the final pad, since
    // the loops below skip them.
    std::memset(out, 0, kFlowBlockBytes);
    for (int g = 0; g < kFlowGroups; ++g) {
        uint8_t* p = out + kGroupOffset[g];
        le::PutF64(p, FlowValue(f, g));
        le::PutI32(p + 8, FlowA(f, g));
        le::PutI32(p + 12, FlowB(f, g));
        le::PutI32(p + 16, FlowC(f, g));
    }
    // The four trailing int32s sit at 116, 120, 124 and 128. Bytes 132 to 135 stay zero.
    for (int t = 0; t < kFlowTrailing; ++t) le::PutI32(out + kTrailingOffset + 4 * t, f.trailing[t]);
}

void DecodeFlowBlock(const uint8_t* in, FlowBlock& f) {
    // Clearing the whole struct leaves every pad byte zero, matching ClearUnused on the block
    // path.
    std::memset(&f, 0, sizeof f);
    for (int g = 0; g < kFlowGroups; ++g) {
        const uint8_t* p = in + kGroupOffset[g];
        FlowValue(f, g) = le::GetF64(p);
        FlowA(f, g) = le::GetI32(p + 8);
        FlowB(f, g) = le::GetI32(p + 12);
        FlowC(f, g) = le::GetI32(p + 16);
    }
    for (int t = 0; t < kFlowTrailing; ++t) f.trailing[t] = le::GetI32(in + kTrailingOffset + 4 * t);
}

void EncodeHistoryBar(const HistoryBar& b, uint8_t* out) {
    std::memset(out, 0, kHistoryBarBytes);
    le::PutU8(out + 0, b.day);
    le::PutU8(out + 1, b.month);
    le::PutU16(out + 2, b.year);
    le::PutU8(out + 8, b.hour);
    le::PutU8(out + 9, b.minute);
    le::PutF64(out + 16, b.open);
    le::PutF64(out + 24, b.high);
    le::PutF64(out + 32, b.low);
    le::PutF64(out + 40, b.close);
    // A 64-bit volume at 56. UpdateRecord carries only a 32-bit one at the same offset.
    le::PutI64(out + 56, b.volume);
    for (int i = 0; i < kTradeFilters; ++i) EncodeFlowBlock(b.flow[i], out + kFlowOffset[i]);
}

void DecodeHistoryBar(const uint8_t* in, HistoryBar& b) { DecodeRecord(in, b, DecodeHistoryBarByFields); }

void DecodeHistoryBarByFields(const uint8_t* in, HistoryBar& b) {
    std::memset(&b, 0, sizeof b);
    b.day = le::GetU8(in + 0);
    b.month = le::GetU8(in + 1);
    b.year = le::GetU16(in + 2);
    b.hour = le::GetU8(in + 8);
    b.minute = le::GetU8(in + 9);
    b.open = le::GetF64(in + 16);
    b.high = le::GetF64(in + 24);
    b.low = le::GetF64(in + 32);
    b.close = le::GetF64(in + 40);
    b.volume = le::GetI64(in + 56);
    for (int i = 0; i < kTradeFilters; ++i) DecodeFlowBlock(in + kFlowOffset[i], b.flow[i]);
}

void EncodeUpdateRecord(const UpdateRecord& u, uint8_t* out) {
    std::memset(out, 0, kUpdateRecordBytes);
    le::PutU8(out + 2, u.hour);
    le::PutU8(out + 3, u.minute);
    le::PutU8(out + 4, u.second);
    // The update's prices run high, low, close, open, unlike the bar's open, high, low, close.
    le::PutF64(out + 24, u.high);
    le::PutF64(out + 32, u.low);
    le::PutF64(out + 40, u.close);
    le::PutF64(out + 48, u.open);
    le::PutI32(out + 56, u.volume);
    for (int i = 0; i < kTradeFilters; ++i) EncodeFlowBlock(u.flow[i], out + kFlowOffset[i]);
}

void DecodeUpdateRecord(const uint8_t* in, UpdateRecord& u) { DecodeRecord(in, u, DecodeUpdateRecordByFields); }

void DecodeUpdateRecordByFields(const uint8_t* in, UpdateRecord& u) {
    std::memset(&u, 0, sizeof u);
    u.hour = le::GetU8(in + 2);
    u.minute = le::GetU8(in + 3);
    u.second = le::GetU8(in + 4);
    u.high = le::GetF64(in + 24);
    u.low = le::GetF64(in + 32);
    u.close = le::GetF64(in + 40);
    u.open = le::GetF64(in + 48);
    u.volume = le::GetI32(in + 56);
    for (int i = 0; i < kTradeFilters; ++i) DecodeFlowBlock(in + kFlowOffset[i], u.flow[i]);
}

void EncodeHistoryRequest(const HistoryRequest& r, uint8_t* out) {
    std::memset(out, 0, kHistoryRequestBytes);
    // Copied raw with no terminator added. Only the decoder forces a NUL into the last byte.
    std::memcpy(out, r.symbol, kRequestSymbolSize);
    std::memcpy(out + 32, r.interval, kRequestIntervalSize);
    le::PutU32(out + 40, r.flags);
    le::PutI32(out + 44, r.barCount);
}

void DecodeHistoryRequest(const uint8_t* in, HistoryRequest& r) {
    std::memset(&r, 0, sizeof r);
    CopyText(r.symbol, kRequestSymbolSize, in);
    // The interval field is 8 bytes, so at most 7 characters survive decoding.
    CopyText(r.interval, kRequestIntervalSize, in + 32);
    r.flags = le::GetU32(in + 40);
    r.barCount = le::GetI32(in + 44);
}

void EncodeDateNotice(const DateNotice& d, uint8_t* out) {
    std::memset(out, 0, kDateNoticeBytes);
    le::PutU8(out + 0, d.day);
    le::PutU8(out + 1, d.month);
    le::PutU16(out + 2, d.year);
}

void DecodeDateNotice(const uint8_t* in, DateNotice& d) {
    std::memset(&d, 0, sizeof d);
    d.day = le::GetU8(in + 0);
    d.month = le::GetU8(in + 1);
    d.year = le::GetU16(in + 2);
}

void EncodeBarDataHeader(const BarDataBlock& b, uint8_t* out) {
    std::memset(out, 0, kBarDataHeaderSize);
    std::memcpy(out, b.symbol, kBarDataSymbolSize);
    std::memcpy(out + 32, b.interval, kBarDataIntervalSize);
    le::PutI32(out + 68, b.barCount);
    std::memcpy(out + 88, b.description, kBarDataDescriptionSize);
    le::PutU8(out + 216, b.day);
    le::PutU8(out + 217, b.month);
    le::PutU16(out + 218, b.year);
    le::PutU8(out + 222, b.hour);
    le::PutU8(out + 223, b.minute);
    le::PutU8(out + 224, b.second);
}

void DecodeBarDataHeader(const uint8_t* in, BarDataBlock& b) {
    // Clearing the whole struct would also erase the bar pointer. Saving it and putting it back
    // keeps b.bars pointing wherever the caller set it.
    HistoryBar* bars = b.bars;
    std::memset(&b, 0, sizeof b);
    b.bars = bars;
    CopyText(b.symbol, kBarDataSymbolSize, in);
    CopyText(b.interval, kBarDataIntervalSize, in + 32);
    // Taken as the wire gives it. Nothing here checks it against the bars that follow.
    b.barCount = le::GetI32(in + 68);
    CopyText(b.description, kBarDataDescriptionSize, in + 88);
    b.day = le::GetU8(in + 216);
    b.month = le::GetU8(in + 217);
    b.year = le::GetU16(in + 218);
    b.hour = le::GetU8(in + 222);
    b.minute = le::GetU8(in + 223);
    b.second = le::GetU8(in + 224);
}
