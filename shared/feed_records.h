// Records exchanged with the feed libraries. Fixed little-endian layouts: every
// offset is pinned below so the 32-bit and 64-bit builds agree byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 8)

// Trade-flow counters of one trade filter: five groups (value, a, b, c) and four
// trailing counters. Groups 0-3 carry four bytes of padding, group 4 does not.
struct FlowBlock {
    // The 24-byte layout of groups 0 to 3. The trailing pad keeps each following double on an
    // 8-byte boundary.
    struct PaddedGroup {
        double value;
        int32_t a;
        int32_t b;  // buy side
        int32_t c;  // sell side
        uint8_t pad[4];
    };
    PaddedGroup group[4];
    // Group 4 is spelled out as separate members because it has no pad: its counters end at 116,
    // and the trailing counters start right there.
    double value4;
    int32_t a4;
    int32_t b4;
    int32_t c4;
    int32_t trailing[4];  // 0/1 decide the bar colour, 2/3 are flip-trade counts
    // Brings the block to 136 bytes, a multiple of 8, so consecutive flow blocks in a record stay
    // aligned.
    uint8_t pad[4];
};

constexpr int kFlowGroups = 5;
constexpr int kFlowTrailing = 4;

// g must be from 0 to 4. Any g of 4 or more maps to the unpadded group 4 members, and a negative g
// would index outside group.
inline double& FlowValue(FlowBlock& f, int g) { return g < 4 ? f.group[g].value : f.value4; }
inline int32_t& FlowA(FlowBlock& f, int g) { return g < 4 ? f.group[g].a : f.a4; }
inline int32_t& FlowB(FlowBlock& f, int g) { return g < 4 ? f.group[g].b : f.b4; }
inline int32_t& FlowC(FlowBlock& f, int g) { return g < 4 ? f.group[g].c : f.c4; }
// The const overloads return by value. The encoder uses these, while the decoder writes through
// the reference forms above.
inline double FlowValue(const FlowBlock& f, int g) { return g < 4 ? f.group[g].value : f.value4; }
inline int32_t FlowA(const FlowBlock& f, int g) { return g < 4 ? f.group[g].a : f.a4; }
inline int32_t FlowB(const FlowBlock& f, int g) { return g < 4 ? f.group[g].b : f.b4; }
inline int32_t FlowC(const FlowBlock& f, int g) { return g < 4 ? f.group[g].c : f.c4; }

// kTradeFilters doubles as the length of every flow array. Index 0 (all trades) is the flow block
// at record offset 64, index 1 is at 200 and index 2 is at 336.
enum TradeFilter { kFilterAll = 0, kFilterAlgos = 1, kFilterDarkPool = 2, kTradeFilters = 3 };

// One bar of a delivered history block, stamped at its start.
struct HistoryBar {
    uint8_t day;
    uint8_t month;
    uint16_t year;
    // Bytes 4 to 7, which put hour at 8.
    uint8_t unused4[4];
    uint8_t hour;
    uint8_t minute;
    // Bytes 10 to 15, which align open to 16.
    uint8_t unused10[6];
    double open;
    double high;
    double low;
    double close;
    // Bytes 48 to 55, between close and volume.
    uint8_t unused48[8];
    int64_t volume;  // hundredths of the chart's unit
    FlowBlock flow[kTradeFilters];
    // Bytes 472 to 479, which round the bar up to 480 bytes.
    uint8_t unused472[8];
};

// A live update, filled by the streaming library's trade extraction.
struct UpdateRecord {
    // Bytes 0 and 1. The update carries no date, only a time of day.
    uint8_t unused0[2];
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    // Bytes 5 to 23, which align high to 24.
    uint8_t unused5[19];
    double high;
    double low;
    double close;
    double open;
    // 32-bit here, unlike the bar's 64-bit volume, followed by 4 unused bytes that align the flow
    // blocks to 64.
    int32_t volume;  // hundredths of the chart's unit
    uint8_t unused60[4];
    FlowBlock flow[kTradeFilters];
    uint8_t unused472[8];
};

constexpr int kBarDataSymbolSize = 32;
constexpr int kBarDataIntervalSize = 36;
constexpr int kBarDataDescriptionSize = 128;

// What the bar-data library delivers for a history request. Valid until it is
// released; the bars live in the same allocation as the header.
struct BarDataBlock {
    char symbol[kBarDataSymbolSize];
    char interval[kBarDataIntervalSize];
    // At 68, right after the 32 symbol bytes and 36 interval bytes.
    int32_t barCount;
    // Bytes 72 to 87.
    uint8_t unused72[16];
    char description[kBarDataDescriptionSize];  // "_" stands for blanks
    // At 216, after the 128 description bytes starting at 88.
    uint8_t day;
    uint8_t month;
    uint16_t year;
    uint8_t unused220[2];
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    // Bytes 225 to 239. This closes the 240-byte header that travels on the wire.
    uint8_t unused225[15];
    // The pointer is 4 or 8 bytes wide depending on the build, so it lies outside the fixed header
    // and never travels.
    HistoryBar* bars;  // oldest first
};

// Bytes 0..239 of a BarDataBlock: everything but the bar pointer.
constexpr size_t kBarDataHeaderSize = 240;

// Bar-data code 2: the service's new trading date.
struct DateNotice {
    // The codec reads and writes only the first 4 of the 6 bytes.
    uint8_t day;
    uint8_t month;
    uint16_t year;
    uint8_t unused[2];
};

constexpr int kRequestSymbolSize = 32;
constexpr int kRequestIntervalSize = 8;
constexpr uint32_t kRequestFlagHistory = 1;

// 88 bytes. The 40 bytes from 48 to 87 are written as zero.
struct HistoryRequest {
    char symbol[kRequestSymbolSize];
    char interval[kRequestIntervalSize];
    uint32_t flags;
    int32_t barCount;
    uint8_t zero[40];
};

#pragma pack(pop)

static_assert(sizeof(FlowBlock) == 136, "FlowBlock size");
static_assert(offsetof(FlowBlock, group[1]) == 24, "FlowBlock group 1");
static_assert(offsetof(FlowBlock, group[3].c) == 88, "FlowBlock group 3 c");
static_assert(offsetof(FlowBlock, value4) == 96, "FlowBlock group 4 value");
static_assert(offsetof(FlowBlock, a4) == 104, "FlowBlock group 4 a");
static_assert(offsetof(FlowBlock, c4) == 112, "FlowBlock group 4 c");
static_assert(offsetof(FlowBlock, trailing) == 116, "FlowBlock trailing counters");

static_assert(sizeof(FlowBlock::PaddedGroup) == 24, "FlowBlock group size");
static_assert(offsetof(FlowBlock::PaddedGroup, a) == 8, "FlowBlock group a");
static_assert(offsetof(FlowBlock::PaddedGroup, b) == 12, "FlowBlock group b");
static_assert(offsetof(FlowBlock::PaddedGroup, c) == 16, "FlowBlock group c");
static_assert(offsetof(FlowBlock::PaddedGroup, pad) == 20, "FlowBlock group padding");
static_assert(offsetof(FlowBlock, b4) == 108, "FlowBlock group 4 b");
static_assert(offsetof(FlowBlock, pad) == 132, "FlowBlock padding");

static_assert(sizeof(HistoryBar) == 480, "HistoryBar size");
static_assert(offsetof(HistoryBar, month) == 1, "HistoryBar month");
static_assert(offsetof(HistoryBar, unused4) == 4, "HistoryBar unused 4");
static_assert(offsetof(HistoryBar, unused10) == 10, "HistoryBar unused 10");
static_assert(offsetof(HistoryBar, high) == 24, "HistoryBar high");
static_assert(offsetof(HistoryBar, low) == 32, "HistoryBar low");
static_assert(offsetof(HistoryBar, unused48) == 48, "HistoryBar unused 48");
static_assert(offsetof(HistoryBar, year) == 2, "HistoryBar year");
static_assert(offsetof(HistoryBar, hour) == 8, "HistoryBar hour");
static_assert(offsetof(HistoryBar, minute) == 9, "HistoryBar minute");
static_assert(offsetof(HistoryBar, open) == 16, "HistoryBar open");
static_assert(offsetof(HistoryBar, close) == 40, "HistoryBar close");
static_assert(offsetof(HistoryBar, volume) == 56, "HistoryBar volume");
static_assert(offsetof(HistoryBar, flow[0]) == 64, "HistoryBar flow 0");
static_assert(offsetof(HistoryBar, flow[1]) == 200, "HistoryBar flow 1");
static_assert(offsetof(HistoryBar, flow[2]) == 336, "HistoryBar flow 2");
static_assert(offsetof(HistoryBar, unused472) == 472, "HistoryBar tail");

static_assert(sizeof(UpdateRecord) == 480, "UpdateRecord size");
static_assert(offsetof(UpdateRecord, hour) == 2, "UpdateRecord hour");
static_assert(offsetof(UpdateRecord, minute) == 3, "UpdateRecord minute");
static_assert(offsetof(UpdateRecord, unused5) == 5, "UpdateRecord unused 5");
static_assert(offsetof(UpdateRecord, unused60) == 60, "UpdateRecord unused 60");
static_assert(offsetof(UpdateRecord, unused472) == 472, "UpdateRecord tail");
static_assert(offsetof(UpdateRecord, second) == 4, "UpdateRecord second");
static_assert(offsetof(UpdateRecord, high) == 24, "UpdateRecord high");
static_assert(offsetof(UpdateRecord, low) == 32, "UpdateRecord low");
static_assert(offsetof(UpdateRecord, close) == 40, "UpdateRecord close");
static_assert(offsetof(UpdateRecord, open) == 48, "UpdateRecord open");
static_assert(offsetof(UpdateRecord, volume) == 56, "UpdateRecord volume");
static_assert(offsetof(UpdateRecord, flow[0]) == 64, "UpdateRecord flow 0");
static_assert(offsetof(UpdateRecord, flow[1]) == 200, "UpdateRecord flow 1");
static_assert(offsetof(UpdateRecord, flow[2]) == 336, "UpdateRecord flow 2");

static_assert(offsetof(BarDataBlock, interval) == 32, "BarDataBlock interval");
static_assert(offsetof(BarDataBlock, barCount) == 68, "BarDataBlock bar count");
static_assert(offsetof(BarDataBlock, description) == 88, "BarDataBlock description");
static_assert(offsetof(BarDataBlock, day) == 216, "BarDataBlock day");
static_assert(offsetof(BarDataBlock, year) == 218, "BarDataBlock year");
static_assert(offsetof(BarDataBlock, hour) == 222, "BarDataBlock hour");
static_assert(offsetof(BarDataBlock, second) == 224, "BarDataBlock second");
static_assert(offsetof(BarDataBlock, bars) == kBarDataHeaderSize, "BarDataBlock bars");
// The block is 244 bytes on 32-bit builds and 248 on 64-bit builds. Only the first 240 bytes agree
// between the two.
static_assert(sizeof(BarDataBlock) == kBarDataHeaderSize + sizeof(void*), "BarDataBlock size");

static_assert(sizeof(DateNotice) == 6, "DateNotice size");

static_assert(sizeof(HistoryRequest) == 88, "HistoryRequest size");
static_assert(offsetof(HistoryRequest, interval) == 32, "HistoryRequest interval");
static_assert(offsetof(HistoryRequest, flags) == 40, "HistoryRequest flags");
static_assert(offsetof(HistoryRequest, barCount) == 44, "HistoryRequest bar count");
static_assert(offsetof(HistoryRequest, zero) == 48, "HistoryRequest tail");
