// The feed wire between our libraries and the service: a byte stream, cut into
// pieces as TCP may deliver it, through FrameReader and every message
// decoder. The pieces never change the frames; a message that decodes is
// encoded and decoded again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "wire.h"

namespace {

wire::Frame FrameOf(const std::vector<uint8_t>& bytes) {
    wire::FrameReader reader;
    reader.Feed(bytes.data(), bytes.size());
    wire::Frame f;
    FUZZ_CHECK(reader.Next(f));
    FUZZ_CHECK(!reader.Next(f) && !reader.Failed());
    return f;
}

// Decodes the frame as Message; when it decodes, its encoding decodes again
// to a message with the same encoding.
template <typename Message>
void Settles(const wire::Frame& f, bool (*decode)(const wire::Frame&, Message&),
             std::vector<uint8_t> (*encode)(const Message&)) {
    Message m;
    if (!decode(f, m)) return;
    const std::vector<uint8_t> once = encode(m);
    Message again;
    FUZZ_CHECK(decode(FrameOf(once), again));
    FUZZ_CHECK(encode(again) == once);
}

template <typename Message>
bool DecodeAny(const wire::Frame& f, Message& m) {
    return wire::Decode(f, m);
}

template <typename Message>
std::vector<uint8_t> EncodeAny(const Message& m) {
    return wire::Encode(m);
}

void DecodeEvery(const wire::Frame& f) {
    Settles<wire::LoginMsg>(f, DecodeAny, EncodeAny);
    Settles<wire::HistoryMsg>(f, DecodeAny, EncodeAny);
    Settles<wire::InterestMsg>(f, wire::DecodeSetInterest, wire::EncodeSetInterest);
    Settles<wire::InterestMsg>(f, wire::DecodeDelInterest, wire::EncodeDelInterest);
    Settles<wire::AdminMsg>(f, DecodeAny, EncodeAny);
    Settles<wire::BarDataMsg>(f, DecodeAny, EncodeAny);
    Settles<DateNotice>(f, DecodeAny, EncodeAny);
    Settles<wire::StreamEventMsg>(f, DecodeAny, EncodeAny);
    Settles<wire::TradeMsg>(f, DecodeAny, EncodeAny);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte sets the size of the pieces the rest arrives in.
    const size_t piece = size_t(data[0] % 64) + 1;
    ++data;
    --size;

    wire::FrameReader whole;
    whole.Feed(data, size);
    wire::FrameReader pieces;
    size_t fed = 0;
    wire::Frame a, b;
    for (;;) {
        const bool got = whole.Next(a);
        bool gotPiece = pieces.Next(b);
        while (!gotPiece && fed < size && !pieces.Failed()) {
            const size_t n = size - fed < piece ? size - fed : piece;
            pieces.Feed(data + fed, n);
            fed += n;
            gotPiece = pieces.Next(b);
        }
        FUZZ_CHECK(got == gotPiece);
        if (!got) break;
        FUZZ_CHECK(a.type == b.type && a.payload == b.payload);
        DecodeEvery(a);
    }
    FUZZ_CHECK(whole.Failed() == pieces.Failed());
    return 0;
}
