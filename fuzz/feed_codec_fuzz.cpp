// The feed records codec: each record decoded from the input's first bytes
// (as the feed libraries and the service decode what the wire carried), then
// written and read again, gives the same bytes the second time; text fields
// end inside their buffers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "feed_codec.h"
#include "fuzz_support.h"

namespace {

template <typename Record>
void RoundTrip(const uint8_t* data, size_t size, size_t bytes, void (*decode)(const uint8_t*, Record&),
               void (*encode)(const Record&, uint8_t*), void (*check)(const Record&) = nullptr) {
    if (size < bytes) return;
    Record r{};
    decode(data, r);
    if (check != nullptr) check(r);
    std::vector<uint8_t> once(bytes), twice(bytes);
    encode(r, once.data());
    Record again{};
    decode(once.data(), again);
    encode(again, twice.data());
    FUZZ_CHECK(once == twice);
}

bool Ends(const char* text, size_t size) { return std::memchr(text, '\0', size) != nullptr; }

void CheckHeader(const BarDataBlock& b) {
    FUZZ_CHECK(Ends(b.symbol, sizeof b.symbol) && Ends(b.interval, sizeof b.interval) &&
               Ends(b.description, sizeof b.description));
}

void CheckRequest(const HistoryRequest& r) {
    FUZZ_CHECK(Ends(r.symbol, sizeof r.symbol) && Ends(r.interval, sizeof r.interval));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RoundTrip<FlowBlock>(data, size, kFlowBlockBytes, DecodeFlowBlock, EncodeFlowBlock);
    RoundTrip<HistoryBar>(data, size, kHistoryBarBytes, DecodeHistoryBar, EncodeHistoryBar);
    RoundTrip<UpdateRecord>(data, size, kUpdateRecordBytes, DecodeUpdateRecord, EncodeUpdateRecord);
    RoundTrip<HistoryRequest>(data, size, kHistoryRequestBytes, DecodeHistoryRequest, EncodeHistoryRequest,
                              CheckRequest);
    RoundTrip<DateNotice>(data, size, kDateNoticeBytes, DecodeDateNotice, EncodeDateNotice);
    RoundTrip<BarDataBlock>(data, size, kBarDataHeaderSize, DecodeBarDataHeader, EncodeBarDataHeader, CheckHeader);
    return 0;
}
