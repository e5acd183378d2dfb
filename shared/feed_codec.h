// Little-endian encoding of the feed records, for the wire between our feed
// libraries and the feed service. Unused bytes are written as zero, and decoding
// leaves them zero.
//
// The history bars and updates are decoded in bulk: where the host is
// little-endian, their in-memory layout is the wire's (every offset is
// static_asserted in feed_records.h), so a record is taken as a block and only
// its unused bytes are cleared. Elsewhere each field is read on its own
// (the ...ByFields forms, which tests compare against the block form).
#pragma once

#include <cstddef>
#include <cstdint>

#include "feed_records.h"

constexpr size_t kFlowBlockBytes = 136;
constexpr size_t kHistoryBarBytes = 480;
constexpr size_t kUpdateRecordBytes = 480;
constexpr size_t kHistoryRequestBytes = 88;
constexpr size_t kDateNoticeBytes = 6;

void EncodeFlowBlock(const FlowBlock& f, uint8_t* out);
void DecodeFlowBlock(const uint8_t* in, FlowBlock& f);

void EncodeHistoryBar(const HistoryBar& b, uint8_t* out);
void DecodeHistoryBar(const uint8_t* in, HistoryBar& b);
void DecodeHistoryBarByFields(const uint8_t* in, HistoryBar& b);

void EncodeUpdateRecord(const UpdateRecord& u, uint8_t* out);
void DecodeUpdateRecord(const uint8_t* in, UpdateRecord& u);
void DecodeUpdateRecordByFields(const uint8_t* in, UpdateRecord& u);

void EncodeHistoryRequest(const HistoryRequest& r, uint8_t* out);
void DecodeHistoryRequest(const uint8_t* in, HistoryRequest& r);

void EncodeDateNotice(const DateNotice& d, uint8_t* out);
void DecodeDateNotice(const uint8_t* in, DateNotice& d);

// The 240 header bytes of a BarDataBlock (the bar pointer does not travel).
void EncodeBarDataHeader(const BarDataBlock& b, uint8_t* out);
// Leaves b.bars alone; text fields are NUL-terminated at their last byte.
void DecodeBarDataHeader(const uint8_t* in, BarDataBlock& b);
