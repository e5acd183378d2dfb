// pvlk_probe: logs on to the feed service through our two feed libraries, prints a
// history answer and a few live updates, and logs off. A check that the road from
// the libraries to the service works on this machine.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qorr_api.h"

namespace {

// Each library's log-on state, written by its callback and polled by main: 0 while waiting, 1 once
// READY arrives, and the negated admin code for any other admin event except CONNECTIONESTABLISH.
// Main prints the negation back, so code c shows as c.
std::atomic<int> g_bdState{0};  // 0 waiting, 1 ready, -1 failed
std::atomic<int> g_stState{0};
std::atomic<int> g_updates{0};
std::atomic<bool> g_answered{false};

// Admin events drive g_bdState. The BARDATAINFO answer is printed and freed, and any other
// bar-data code is reported as an error answer. Both answer paths set g_answered, which ends
// main's wait.
int QORR_CALL OnBarData(int kind, int code, intptr_t, const char*, intptr_t, void* data) {
    if (kind == QORR_KIND_ADMIN) {
        if (code == QORR_QZX_READY)
            g_bdState = 1;
        else if (code != QORR_QZX_CONNECTIONESTABLISH)
            g_bdState = -code;
    } else if (kind == QORR_KIND_BAR_DATA && code == QORR_BD_BARDATAINFO) {
        auto* b = static_cast<BarDataBlock*>(data);
        std::printf("history %s interval %s: %d bars, \"%s\", data time %02d/%02d/%d %02d:%02d:%02d\n", b->symbol,
                    b->interval, b->barCount, b->description, b->month, b->day, b->year, b->hour, b->minute, b->second);
        // Only the newest five bars are printed: with 2500 bars, i runs 2495..2499; with 3 bars,
        // it runs from 0.
        int first = b->barCount > 5 ? b->barCount - 5 : 0;
        for (int i = first; i < b->barCount; ++i) {
            const HistoryBar& h = b->bars[i];
            // Volume is divided by 100 for printing. Buy and sell are the b and c counters of the
            // first group of the first flow block.
            std::printf("  %02d/%02d/%d %02d:%02d  O %.2f H %.2f L %.2f C %.2f  V %.2f  buy %d sell %d\n", h.month,
                        h.day, h.year, h.hour, h.minute, h.open, h.high, h.low, h.close, double(h.volume) / 100.0,
                        h.flow[0].group[0].b, h.flow[0].group[0].c);
        }
        QORR_BDClient_DeleteBarData(b);
        g_answered = true;
    } else if (kind == QORR_KIND_BAR_DATA) {
        std::printf("history answer: error %d\n", code);
        g_answered = true;
    }
    return 1;
}

// Same admin handling, into g_stState. Each trade that QORR_SClient_ExtractTrade unpacks (returns
// 1) is printed and counted in g_updates, which main compares with the requested count.
int QORR_CALL OnStreaming(int kind, int code, intptr_t, const char* symbol, intptr_t, void* data) {
    if (kind == QORR_KIND_ADMIN) {
        if (code == QORR_QZX_READY)
            g_stState = 1;
        else if (code != QORR_QZX_CONNECTIONESTABLISH)
            g_stState = -code;
    } else if (kind == QORR_KIND_STREAM_DATA && code == QORR_SS_TRADE) {
        UpdateRecord u;
        if (QORR_SClient_ExtractTrade(symbol, data, &u) == 1) {
            std::printf("update %s %02d:%02d:%02d  close %.2f  volume %.2f\n", symbol, u.hour, u.minute, u.second,
                        u.close, u.volume / 100.0);
            ++g_updates;
        }
    }
    return 1;
}

// Polls every 10 ms until the state leaves 0 or ms run out; with 12500 that is at most 1250
// sleeps. Only state 1 gives true, so a timeout and a failure code both give false.
bool WaitFor(const std::atomic<int>& state, int ms) {
    for (int waited = 0; waited < ms && state == 0; waited += 10) Sleep(10);
    return state == 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The credentials come from the environment, not the command line, which
    // other users of the machine can read.
    const char* user = std::getenv("PVLK_FEED_USER");
    const char* password = std::getenv("PVLK_FEED_PASSWORD");
    // Unset credentials or more than three arguments are usage errors; empty values pass this
    // check.
    if (user == nullptr || password == nullptr || argc > 4) {
        std::fprintf(stderr,
                     "usage: PVLK_FEED_USER=.. PVLK_FEED_PASSWORD=.. pvlk_probe [SYMBOL [INTERVAL [UPDATES]]]\n");
        return 2;
    }
    const char* symbol = argc > 1 ? argv[1] : "SPY";
    const char* interval = argc > 2 ? argv[2] : "1";
    int updates = argc > 3 ? std::atoi(argv[3]) : 3;
    // Unbuffered, so lines printed from the callbacks appear at once.
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    // History goes to port 26011 and streaming to 26007, both on this machine.
    QORR_BDClient_SetParms("127.0.0.1", 26011, user, password, "SKVSB1");
    QORR_SClient_SetParms("127.0.0.1", 26007, user, password, "SKVSB1");
    QORR_BDClient_Init();
    QORR_SClient_Init(5000, 1000);
    QORR_BDClient_SetCallback(OnBarData);
    QORR_SClient_SetDPakControl(1);
    QORR_SClient_SetCallback(OnStreaming);
    QORR_SClient_SetGlobalListenFlag(1);
    // Only the bar-data library starts here; streaming starts once bar data reports READY.
    QORR_BDClient_Start();
    int rc = 0;
    if (!WaitFor(g_bdState, 12500)) {
        std::printf("bar-data library did not come up (code %d)\n", -g_bdState.load());
        rc = 1;
    } else {
        QORR_SClient_Start();
        if (!WaitFor(g_stState, 12500)) {
            std::printf("streaming library did not come up (code %d)\n", -g_stState.load());
            rc = 1;
        }
    }
    if (rc == 0) {
        std::printf("logged on\n");
        HistoryRequest r;
        std::memset(&r, 0, sizeof r);
        std::snprintf(r.symbol, sizeof r.symbol, "%s", symbol);
        std::snprintf(r.interval, sizeof r.interval, "%s", interval);
        r.flags = kRequestFlagHistory;
        // Up to 2500 bars are asked for. The wait below allows 2500 × 10 ms = 25 s for either
        // answer path.
        r.barCount = 2500;
        QORR_BDClient_GetBarData(&r, 0, 0);
        for (int i = 0; i < 2500 && !g_answered; ++i) Sleep(10);
        if (!g_answered) {
            std::printf("no history answer\n");
            rc = 1;
        }
        QORR_SClient_SetInterest(symbol, 1, 0);
        // Waits up to 6000 × 10 ms = 60 s for the requested number of trades. An UPDATES of 0, or
        // a non-number (atoi gives 0), ends the wait at once.
        for (int i = 0; i < 6000 && g_updates < updates; ++i) Sleep(10);
        QORR_SClient_DelInterest(symbol, 0);
    }
    // Both libraries are stopped and shut down on every path, including when one never came up.
    QORR_BDClient_Stop();
    QORR_SClient_Stop();
    QORR_BDClient_ShutDown();
    QORR_SClient_ShutDown();
    std::printf("logged off\n");
    return rc;
}
