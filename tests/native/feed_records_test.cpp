// The feed records against hand-made bytes: every field holds a distinct value,
// written at its offset independently of the codec.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "byte_order.h"
#include "feed_codec.h"
#include "feed_records.h"
#include "interval_code.h"

namespace {

// Writes a FlowBlock whose fields are seed + field number into a 136-byte fixture.
void FillFlowFixture(uint8_t* p, int seed) {
    // Five 24-byte groups, each with an f64 at +0 and three i32 at +8, +12 and +16. The last group
    // ends at 116, where the four trailing i32 begin. Bytes 20..23 of groups 0..3 and 132..135 are
    // not written here.
    const int groupOffset[5] = {0, 24, 48, 72, 96};
    for (int g = 0; g < 5; ++g) {
        // Every value is distinct: with seed 1000, group 2 holds 1020.25, 1021, -1022 and 1023.
        // The negative one also checks the sign.
        le::PutF64(p + groupOffset[g], seed + g * 10 + 0.25);
        le::PutI32(p + groupOffset[g] + 8, seed + g * 10 + 1);
        le::PutI32(p + groupOffset[g] + 12, -(seed + g * 10 + 2));
        le::PutI32(p + groupOffset[g] + 16, seed + g * 10 + 3);
    }
    // Trailing ints are seed+100 to seed+103, apart from every group value.
    for (int t = 0; t < 4; ++t) le::PutI32(p + 116 + 4 * t, seed + 100 + t);
}

void ExpectFlow(const FlowBlock& f, int seed) {
    for (int g = 0; g < 5; ++g) {
        // Exact comparison of doubles holds because each value ends in .25, which a double holds
        // exactly.
        EXPECT_EQ(FlowValue(f, g), seed + g * 10 + 0.25) << "group " << g;
        EXPECT_EQ(FlowA(f, g), seed + g * 10 + 1) << "group " << g;
        EXPECT_EQ(FlowB(f, g), -(seed + g * 10 + 2)) << "group " << g;
        EXPECT_EQ(FlowC(f, g), seed + g * 10 + 3) << "group " << g;
    }
    for (int t = 0; t < 4; ++t) EXPECT_EQ(f.trailing[t], seed + 100 + t) << "trailing " << t;
}

// A 480-byte history bar. Day and month are at bytes 0 and 1, the u16 year at 2, hour and minute
// at 8 and 9, and open, high, low and close as f64 from 16. The volume is an i64 at 56. Three flow
// blocks start at 64, 200 and 336, 136 bytes apart, leaving 472..479 unused. All bytes not set
// stay zero.
std::vector<uint8_t> HistoryBarFixture() {
    std::vector<uint8_t> b(480, 0);
    b[0] = 17;  // day
    b[1] = 11;  // month
    le::PutU16(&b[2], 2026);
    b[8] = 15;  // hour
    b[9] = 45;  // minute
    le::PutF64(&b[16], 101.5);
    le::PutF64(&b[24], 102.75);
    le::PutF64(&b[32], 100.125);
    le::PutF64(&b[40], 101.0625);
    le::PutI64(&b[56], 12345);
    FillFlowFixture(&b[64], 1000);
    FillFlowFixture(&b[200], 2000);
    FillFlowFixture(&b[336], 3000);
    return b;
}

TEST(FeedRecords, HistoryBarDecodesEveryFieldAndEncodesTheSameBytes) {
    std::vector<uint8_t> fixture = HistoryBarFixture();
    HistoryBar bar;
    DecodeHistoryBar(fixture.data(), bar);
    EXPECT_EQ(bar.day, 17);
    EXPECT_EQ(bar.month, 11);
    EXPECT_EQ(bar.year, 2026);
    EXPECT_EQ(bar.hour, 15);
    EXPECT_EQ(bar.minute, 45);
    EXPECT_EQ(bar.open, 101.5);
    EXPECT_EQ(bar.high, 102.75);
    EXPECT_EQ(bar.low, 100.125);
    EXPECT_EQ(bar.close, 101.0625);
    EXPECT_EQ(bar.volume, 12345);
    EXPECT_EQ(bar.volume / 100.0, 123.45);
    // The filter indices map to the blocks in wire order: all, algos, dark pool.
    ExpectFlow(bar.flow[kFilterAll], 1000);
    ExpectFlow(bar.flow[kFilterAlgos], 2000);
    ExpectFlow(bar.flow[kFilterDarkPool], 3000);

    // The in-memory layout is the wire layout on this (little-endian) build.
    EXPECT_EQ(0, std::memcmp(&bar.flow[0], &fixture[64], 116 + 16));
    // Bytes 116..131 of the first block are read as little-endian i32 and equal the decoded
    // trailing field.
    EXPECT_EQ(bar.flow[0].trailing[0], le::GetI32(&fixture[64 + 116]));

    // The 0xEE fill makes equality with the fixture prove the encoder writes zero into every gap
    // and padding byte.
    std::vector<uint8_t> encoded(480, 0xEE);
    EncodeHistoryBar(bar, encoded.data());
    EXPECT_EQ(encoded, fixture);
}

// An update record uses other offsets than a history bar. Hour, minute and second are at bytes
// 2..4. From 24 the f64 values run high, low, close, open. The volume is an i32 at 56. The flow
// blocks sit at the same three offsets.
TEST(FeedRecords, UpdateRecordRoundTripsThroughFixtureAndZeroesUnusedBytes) {
    std::vector<uint8_t> fixture(480, 0);
    fixture[2] = 10;
    fixture[3] = 34;
    fixture[4] = 50;
    le::PutF64(&fixture[24], 55.5);
    le::PutF64(&fixture[32], 54.25);
    le::PutF64(&fixture[40], 55.125);
    le::PutF64(&fixture[48], 54.75);
    le::PutI32(&fixture[56], -7);
    FillFlowFixture(&fixture[64], 4000);
    FillFlowFixture(&fixture[200], 5000);
    FillFlowFixture(&fixture[336], 6000);

    UpdateRecord u;
    // The 0xAB fill shows up in the full-record memcmp below if the decoder leaves any byte
    // unwritten.
    std::memset(&u, 0xAB, sizeof u);
    DecodeUpdateRecord(fixture.data(), u);
    EXPECT_EQ(u.hour, 10);
    EXPECT_EQ(u.minute, 34);
    EXPECT_EQ(u.second, 50);
    EXPECT_EQ(u.high, 55.5);
    EXPECT_EQ(u.low, 54.25);
    EXPECT_EQ(u.close, 55.125);
    EXPECT_EQ(u.open, 54.75);
    EXPECT_EQ(u.volume, -7);
    ExpectFlow(u.flow[0], 4000);
    ExpectFlow(u.flow[1], 5000);
    ExpectFlow(u.flow[2], 6000);
    // Decoding leaves no stale byte: the whole record equals the fixture.
    EXPECT_EQ(0, std::memcmp(&u, fixture.data(), 480));

    std::vector<uint8_t> encoded(480, 0xEE);
    EncodeUpdateRecord(u, encoded.data());
    EXPECT_EQ(encoded, fixture);
}

// Random bytes fill even the padding. The block decoder and the field-by-field decoder start from
// different fills (0xAB and 0xCD). Equal results therefore mean both write every byte. The zero
// checks show unused and padding bytes are cleared, not copied from the input.
TEST(FeedRecords, BlockDecodingEqualsFieldByFieldDecodingAndClearsUnusedBytes) {
    // A fixed seed makes every run see the same 50 inputs.
    std::mt19937 random(12345);
    for (int round = 0; round < 50; ++round) {
        std::vector<uint8_t> bytes(480);
        for (uint8_t& b : bytes) b = uint8_t(random());  // unused bytes too
        HistoryBar block, fields;
        std::memset(&block, 0xAB, sizeof block);
        std::memset(&fields, 0xCD, sizeof fields);
        DecodeHistoryBar(bytes.data(), block);
        DecodeHistoryBarByFields(bytes.data(), fields);
        ASSERT_EQ(0, std::memcmp(&block, &fields, sizeof block)) << "round " << round;
        EXPECT_EQ(block.unused472[7], 0);
        EXPECT_EQ(block.flow[2].pad[3], 0);

        UpdateRecord u1, u2;
        std::memset(&u1, 0xAB, sizeof u1);
        std::memset(&u2, 0xCD, sizeof u2);
        DecodeUpdateRecord(bytes.data(), u1);
        DecodeUpdateRecordByFields(bytes.data(), u2);
        ASSERT_EQ(0, std::memcmp(&u1, &u2, sizeof u1)) << "round " << round;
        EXPECT_EQ(u1.unused5[18], 0);
    }
}

// An 88-byte history request. It holds a 32-byte symbol at 0, an 8-byte interval at 32, u32 flags
// at 40 and an i32 bar count at 44. The remaining bytes are zero.
TEST(FeedRecords, HistoryRequestAndDateNoticeFixtures) {
    std::vector<uint8_t> fixture(88, 0);
    std::memcpy(&fixture[0], "BRK.B", 5);
    std::memcpy(&fixture[32], "240", 3);
    le::PutU32(&fixture[40], 1);
    le::PutI32(&fixture[44], 2500);

    HistoryRequest r;
    DecodeHistoryRequest(fixture.data(), r);
    EXPECT_STREQ(r.symbol, "BRK.B");
    EXPECT_STREQ(r.interval, "240");
    EXPECT_EQ(r.flags, 1u);
    EXPECT_EQ(r.barCount, 2500);
    // The struct's in-memory bytes equal the wire bytes, padding included.
    EXPECT_EQ(0, std::memcmp(&r, fixture.data(), 88));
    std::vector<uint8_t> encoded(88, 0xEE);
    EncodeHistoryRequest(r, encoded.data());
    EXPECT_EQ(encoded, fixture);

    // Day, month, a little-endian u16 year, then two spare bytes.
    const uint8_t notice[6] = {31, 12, 0xEA, 0x07, 0, 0};  // 31 Dec 2026
    DateNotice d;
    DecodeDateNotice(notice, d);
    EXPECT_EQ(d.day, 31);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.year, 2026);
}

// Texts with no terminator are cut so they end at the field's last byte. A 32-byte symbol gives 31
// characters and an 8-byte interval gives 7. In the header, the 36-byte interval gives 35 and the
// 128-byte description gives 127.
TEST(FeedRecords, UnterminatedTextsFromTheWireAreCutAtTheirLastByte) {
    std::vector<uint8_t> fixture(88, 'X');
    HistoryRequest r;
    DecodeHistoryRequest(fixture.data(), r);
    EXPECT_EQ(std::strlen(r.symbol), 31u);
    EXPECT_EQ(std::strlen(r.interval), 7u);

    std::vector<uint8_t> header(240, 'Y');
    BarDataBlock b;
    // Header decoding must not touch the bars pointer; the check below shows it stays null.
    b.bars = nullptr;
    DecodeBarDataHeader(header.data(), b);
    EXPECT_EQ(std::strlen(b.symbol), 31u);
    EXPECT_EQ(std::strlen(b.interval), 35u);
    EXPECT_EQ(std::strlen(b.description), 127u);
    EXPECT_EQ(b.bars, nullptr);
}

// A 240-byte bar-data header. The symbol is at 0, the interval at 32 and the i32 bar count at 68.
// The description starts at 88. Day, month and the u16 year sit at 216..219, and hour, minute and
// second at 222..224.
TEST(FeedRecords, BarDataHeaderFixture) {
    std::vector<uint8_t> fixture(240, 0);
    std::memcpy(&fixture[0], "$@IINA", 6);
    std::memcpy(&fixture[32], "D", 1);
    le::PutI32(&fixture[68], 777);
    std::memcpy(&fixture[88], "SPDR_S&P_500", 12);
    fixture[216] = 14;
    fixture[217] = 12;
    le::PutU16(&fixture[218], 2026);
    fixture[222] = 10;
    fixture[223] = 31;
    fixture[224] = 47;

    BarDataBlock b;
    DecodeBarDataHeader(fixture.data(), b);
    EXPECT_STREQ(b.symbol, "$@IINA");
    EXPECT_STREQ(b.interval, "D");
    EXPECT_EQ(b.barCount, 777);
    EXPECT_STREQ(b.description, "SPDR_S&P_500");
    EXPECT_EQ(b.day, 14);
    EXPECT_EQ(b.month, 12);
    EXPECT_EQ(b.year, 2026);
    EXPECT_EQ(b.hour, 10);
    EXPECT_EQ(b.minute, 31);
    EXPECT_EQ(b.second, 47);
    std::vector<uint8_t> encoded(240, 0xEE);
    EncodeBarDataHeader(b, encoded.data());
    EXPECT_EQ(encoded, fixture);
}

// Only the listed intervals have a text, with 1000 written as "D" and 10000 as "W". Any other
// value returns false and leaves the buffer as it was. Each text maps back to its interval, and
// unknown, empty or null text maps to 0.
TEST(IntervalCode, TradeFlowTableKeepsThePreviousTextForOtherValues) {
    struct Case {
        int interval;
        const char* text;  // nullptr: the previous text stays
    };
    const Case cases[] = {
        {1, "1"},     {2, "2"},     {3, "3"},       {4, "4"},      {5, "5"},      {10, "10"},
        {15, "15"},   {30, "30"},   {60, "60"},     {240, "240"},  {1000, "D"},   {10000, "W"},
        {0, nullptr}, {7, nullptr}, {390, nullptr}, {-1, nullptr}, {20, nullptr},
    };
    for (const Case& c : cases) {
        // The "15" preset is what an untouched buffer still shows.
        char code[8] = "15";
        bool set = SetIntervalCodeText(c.interval, code, sizeof code);
        EXPECT_EQ(set, c.text != nullptr) << c.interval;
        EXPECT_STREQ(code, c.text ? c.text : "15") << c.interval;
        if (c.text) {
            EXPECT_EQ(IntervalFromCodeText(c.text), c.interval);
        }
    }
    EXPECT_EQ(IntervalFromCodeText("7"), 0);
    EXPECT_EQ(IntervalFromCodeText(""), 0);
    EXPECT_EQ(IntervalFromCodeText(nullptr), 0);
}

// The breadth form writes any interval below 390 as its number and 390 or more as "D". The
// interest type is 8 from 390 up, and 1 for 240.
TEST(IntervalCode, BreadthFormAndInterestType) {
    char code[8];
    BreadthIntervalCodeText(5, code, sizeof code);
    EXPECT_STREQ(code, "5");
    BreadthIntervalCodeText(389, code, sizeof code);
    EXPECT_STREQ(code, "389");
    BreadthIntervalCodeText(390, code, sizeof code);
    EXPECT_STREQ(code, "D");
    BreadthIntervalCodeText(1000, code, sizeof code);
    EXPECT_STREQ(code, "D");
    EXPECT_EQ(InterestTypeForInterval(240), 1);
    EXPECT_EQ(InterestTypeForInterval(390), 8);
    EXPECT_EQ(InterestTypeForInterval(1000), 8);
    EXPECT_EQ(InterestTypeForInterval(10000), 8);
}

}  // namespace
