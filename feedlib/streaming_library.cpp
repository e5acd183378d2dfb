// QorrCoreASR1: the streaming library. Delivers live updates for the symbols of
// interest; an update can be extracted only inside its own callback.
#include <atomic>
#include <cstring>

#include "feed_client.h"

namespace {

class StreamingClient : public FeedClient {
public:
    StreamingClient() : FeedClient(wire::kStreamingChannel) {}

    int SetInterest(const char* symbol, int type, int arg) {
        if (symbol == nullptr || symbol[0] == '\0') return -1;
        wire::InterestMsg m;
        m.symbol.assign(symbol, strnlen(symbol, wire::kMaxText));
        m.type = type;
        m.arg = arg;
        return SendWhenReady(wire::EncodeSetInterest(m));
    }

    int DelInterest(const char* symbol, int arg) {
        if (symbol == nullptr || symbol[0] == '\0') return -1;
        wire::InterestMsg m;
        m.symbol.assign(symbol, strnlen(symbol, wire::kMaxText));
        m.arg = arg;
        return SendWhenReady(wire::EncodeDelInterest(m));
    }

    int Extract(void* data, UpdateRecord* out) {
        if (out == nullptr) return 0;
        // Only the handle of the update whose callback is running is valid.
        if (data == nullptr || data != active_.load()) {
            std::memset(out, 0, sizeof *out);
            return 0;
        }
        std::memcpy(out, data, sizeof *out);
        return 1;
    }

protected:
    bool OnFrame(const std::shared_ptr<Run>& run, const wire::Frame& f) override {
        if (f.type == wire::kStreamEvent) {
            wire::StreamEventMsg m;
            if (!wire::Decode(f, m)) return false;
            Deliver(run, QORR_KIND_STREAM_DATA, m.code, m.symbol.c_str(), nullptr);
            return true;
        }
        if (f.type != wire::kTrade) return false;
        wire::TradeMsg m;
        if (!wire::Decode(f, m)) return false;
        UpdateRecord* handle = &m.update;
        active_ = handle;
        Deliver(run, QORR_KIND_STREAM_DATA, QORR_SS_TRADE, m.symbol.c_str(), handle);
        active_ = nullptr;
        return true;
    }

private:
    std::atomic<void*> active_{nullptr};
};

StreamingClient& Client() {
    static StreamingClient client;
    return client;
}

}  // namespace

extern "C" {

QORR_API int QORR_CALL QORR_SClient_SetParms(const char* host, int port, const char* user, const char* password,
                                             const char* application) {
    return Client().SetParms(host, port, user, password, application);
}
// The connection numbers, the DPak control and the global listen flag have no
// meaning for our service; they are accepted as the programs pass them.
QORR_API int QORR_CALL QORR_SClient_Init(int, int) { return Client().Init(); }
QORR_API int QORR_CALL QORR_SClient_SetDPakControl(int) { return 0; }
QORR_API int QORR_CALL QORR_SClient_SetCallback(QORR_CALLBACK callback) { return Client().SetCallback(callback); }
QORR_API int QORR_CALL QORR_SClient_SetGlobalListenFlag(int) { return 0; }
QORR_API int QORR_CALL QORR_SClient_Start(void) { return Client().Start(); }
QORR_API int QORR_CALL QORR_SClient_SetInterest(const char* symbol, int type, int a3) {
    return Client().SetInterest(symbol, type, a3);
}
QORR_API int QORR_CALL QORR_SClient_DelInterest(const char* symbol, int a2) { return Client().DelInterest(symbol, a2); }
QORR_API int QORR_CALL QORR_SClient_ExtractTrade(const char*, void* data, UpdateRecord* out) {
    return Client().Extract(data, out);
}
// Our service streams trades only; quotes never arrive, so there is nothing to extract.
QORR_API int QORR_CALL QORR_SClient_ExtractQuote(void*, void*) { return 0; }
QORR_API int QORR_CALL QORR_SClient_ExtractBBOQuote(void*, void*) { return 0; }
QORR_API int QORR_CALL QORR_SClient_SendHeartbeat(void) {
    return Client().SendWhenReady(wire::EncodeEmpty(wire::kHeartbeat));
}
QORR_API int QORR_CALL QORR_SClient_Stop(void) { return Client().Stop(); }
QORR_API int QORR_CALL QORR_SClient_ShutDown(void) { return Client().ShutDown(); }

}  // extern "C"
