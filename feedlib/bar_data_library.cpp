// QorrCoreAS1: the bar-data library. Answers history requests with BarDataBlocks
// that stay valid until the program releases them.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "feed_client.h"

namespace {

// A FeedClient on the bar-data channel that turns each bar-data answer into one heap block and
// keeps every block it delivered in blocks_ until Release frees it.
class BarDataClient : public FeedClient {
public:
    BarDataClient() : FeedClient(wire::kBarDataChannel) {}

    // Works on a copy, so the caller's request is unchanged; the last byte of symbol and interval
    // is forced to a terminator. The id is taken under blocksMutex_. Returns -1 on null, or when
    // SendWhenReady finds no ready connection or the send fails.
    int Request(const HistoryRequest* request) {
        if (request == nullptr) return -1;
        wire::HistoryMsg m;
        m.request = *request;
        m.request.symbol[kRequestSymbolSize - 1] = '\0';
        m.request.interval[kRequestIntervalSize - 1] = '\0';
        {
            std::lock_guard<std::mutex> lock(blocksMutex_);
            m.requestId = ++nextRequestId_;
        }
        return SendWhenReady(wire::Encode(m));
    }

    // Returns -1 without freeing for null or for a block not in blocks_.
    int Release(BarDataBlock* block) {
        {
            std::lock_guard<std::mutex> lock(blocksMutex_);
            // Only blocks we delivered and did not free yet: a second release is harmless.
            if (block == nullptr || blocks_.erase(block) == 0) return -1;
        }
        std::free(block);
        return 0;
    }

    int Outstanding() {
        std::lock_guard<std::mutex> lock(blocksMutex_);
        return int(blocks_.size());
    }

protected:
    // True when the frame is handled; false makes ReadLoop report a packet error. The date notice
    // lives on this stack, so it is valid only during the callback. Codes other than
    // QORR_BD_BARDATAINFO are passed on with no data.
    bool OnFrame(const std::shared_ptr<Run>& run, const wire::Frame& f) override {
        if (f.type == wire::kDateNotice) {
            DateNotice notice;
            if (!wire::Decode(f, notice)) return false;
            Deliver(run, QORR_KIND_BAR_DATA, QORR_BD_DATENOTICE, nullptr, &notice);
            return true;
        }
        if (f.type != wire::kBarData) return false;
        wire::BarDataMsg m;
        if (!wire::Decode(f, m)) return false;
        if (m.code != QORR_BD_BARDATAINFO) {
            Deliver(run, QORR_KIND_BAR_DATA, m.code, nullptr, nullptr);
            return true;
        }
        BarDataBlock* block = NewBlock(m);
        if (block == nullptr) return true;  // out of memory: the answer is lost, nothing else
        // Deliver refuses when the run is stopped or replaced or no callback is set; the block is
        // then freed here, since no program receives it.
        if (!Deliver(run, QORR_KIND_BAR_DATA, QORR_BD_BARDATAINFO, nullptr, block)) Release(block);
        return true;
    }

private:
    // Header and bars in one allocation; the bars start on a 16-byte boundary.
    static constexpr size_t kBarsOffset = (sizeof(BarDataBlock) + 15) & ~size_t(15);

    // Rounds the header up to 16 bytes: a 40-byte header gives (40+15)&~15 = 48, and the bars
    // follow there. The block is registered before it is delivered, so a Release made inside the
    // callback finds it.
    BarDataBlock* NewBlock(const wire::BarDataMsg& m) {
        size_t bytes = kBarsOffset + m.bars.size() * sizeof(HistoryBar);
        auto* raw = static_cast<unsigned char*>(std::calloc(1, bytes));
        if (raw == nullptr) return nullptr;
        auto* block = reinterpret_cast<BarDataBlock*>(raw);
        *block = m.header;
        block->barCount = int32_t(m.bars.size());
        block->bars = reinterpret_cast<HistoryBar*>(raw + kBarsOffset);
        if (!m.bars.empty()) std::memcpy(block->bars, m.bars.data(), m.bars.size() * sizeof(HistoryBar));
        std::lock_guard<std::mutex> lock(blocksMutex_);
        blocks_.insert(block);
        return block;
    }

    std::mutex blocksMutex_;
    std::unordered_set<BarDataBlock*> blocks_;
    uint32_t nextRequestId_ = 0;
};

// A function-local static: one client per process, made on first use.
BarDataClient& Client() {
    static BarDataClient client;
    return client;
}

}  // namespace

extern "C" {

QORR_API int QORR_CALL QORR_BDClient_SetParms(const char* host, int port, const char* user, const char* password,
                                              const char* application) {
    return Client().SetParms(host, port, user, password, application);
}
QORR_API int QORR_CALL QORR_BDClient_Init(void) { return Client().Init(); }
QORR_API int QORR_CALL QORR_BDClient_SetCallback(QORR_CALLBACK callback) { return Client().SetCallback(callback); }
QORR_API int QORR_CALL QORR_BDClient_Start(void) { return Client().Start(); }
// The two int arguments are ignored.
QORR_API int QORR_CALL QORR_BDClient_GetBarData(HistoryRequest* request, int, int) { return Client().Request(request); }
QORR_API int QORR_CALL QORR_BDClient_DeleteBarData(BarDataBlock* block) { return Client().Release(block); }
// Like any send, fails with -1 unless the connection is ready.
QORR_API int QORR_CALL QORR_BDClient_SendHeartbeat(void) {
    return Client().SendWhenReady(wire::EncodeEmpty(wire::kHeartbeat));
}
QORR_API int QORR_CALL QORR_BDClient_Stop(void) { return Client().Stop(); }
QORR_API int QORR_CALL QORR_BDClient_ShutDown(void) { return Client().ShutDown(); }
QORR_API int QORR_CALL QORR_BDClient_OutstandingBlocks(void) { return Client().Outstanding(); }

}  // extern "C"
