#include "history_loading.h"

#include <cmath>
#include <cstring>

#include "bar_time.h"
#include "command_codes.h"
#include "debug_log.h"
#include "feed_clock.h"
#include "history_copy.h"
#include "qorr_api.h"

namespace {

// Both prices move by less than 0.485 % of the last one: the limit check may run.
// The first price (last 0) never passes.
bool PassesLimitGate(double price, double last) { return std::fabs(price - last) < last * 0.00485; }

// Bar ends from 9:32 to 16:59 are kept from an intraday history.
constexpr int kFirstBarEndMinuteAtNine = 32;

void ZeroBarState(LiveUpdateState& live) {
    live.barTotals = BarTotals{};
    live.previous = UpdateRecord{};
    live.barClosed = 0;
    live.newDay = 0;
    live.second50 = 0;
}

void Trace(TradeflowFeed* feed, const char* text) { DebugLog(feed->debugLog, text); }

BarDataDisposition HandleBlock(TradeflowFeed* feed, BarDataBlock* block) {
    if (block == nullptr) return BarDataDisposition::kNoBlock;
    if (feed->session.connected.load() == 0) return BarDataDisposition::kRelease;
    HistoryRequestState& h = feed->history;
    RecordSection section(*feed);
    if (!TakeAnswerBlock(&h, block)) return BarDataDisposition::kRelease;
    PrepareDeliveredBlock(*feed, block);
    h.waiting.store(0);  // last: the block is ready
    return BarDataDisposition::kKept;
}

void HandleError(TradeflowFeed* feed) {
    RecordSection section(*feed);
    TakeAnswerError(&feed->history);
}

// The bars of the block into the chart record, newest first.
void CopyBlockIntoChart(const BarDataBlock& block, ChartRecord* record, bool intraday) {
    const BlockCopyRule rule{intraday, kFirstBarEndMinuteAtNine};
    CopyBarsNewestFirst(block, record->barCount, rule, [&](int j, const HistoryBar& bar) {
        StoreBarBasics(*record, j, bar, intraday);
        for (int t = 0; t < kTradeFilters; ++t) StoreFlowBlock(&record->series[t], j, &bar.flow[t]);
    });
    ComputeCloseChanges(record->close, record->netChange, record->barCount);
}

}  // namespace

// --- User-interface thread ------------------------------------------------------

bool BeginHistoryRequest(TradeflowFeed* feed, const char* symbol, const char* intervalCode, ChartRecord* record) {
    // A symbol that does not fit the request would be cut to another symbol.
    if (!TextFits(symbol, kRequestSymbolMax) || !TextFits(intervalCode, kRequestIntervalMax)) return false;
    HistoryRequestState& h = feed->history;
    RecordSection section(*feed);
    h.targetRecord = record;
    feed->live.lastPrice = 0.0;
    ZeroBarState(feed->live);
    BuildAndArmRequest(&h, symbol, intervalCode, record != nullptr ? record->barCount : 0);
    return true;
}

int ReComputeStockRecord(TradeflowFeed* feed, ChartRecord* record) {
    Trace(feed, "RT ReComputeStockRecord IN");
    {
        RecordSection section(*feed);
        HistoryRequestState& h = feed->history;
        LiveUpdateState& live = feed->live;
        const BarDataBlock* block = h.block;
        const bool usable = record != nullptr && record->barCount >= 1 && record->close != nullptr;
        if (block != nullptr && usable) {
            CopyBlockDescription(*block, h.description, sizeof h.description);
            CopyBlockIntoChart(*block, record, SafeInterval(feed->interval.load()) < 390);
        }
        // Limit check over the loaded closes. A check may send (the lock is let go
        // meanwhile), so the bound is read again on every pass.
        if (usable) {
            double last = live.lastPrice;
            for (int i = 0; i < record->barCount && record->close != nullptr; ++i) {
                const double price = record->close[i];
                if (price <= 0.0) continue;
                const bool check = PassesLimitGate(price, last);
                last = price;
                live.lastPrice = last;
                if (check) AlertsOf(*feed).CheckLimitAlarms(section, price);
            }
            live.lastPrice = last;
        }
    }
    NotifierOf(*feed).Send(CommandTarget::kNotifyWindow, CMD_SETS_LOADED);
    Trace(feed, "RT ReComputeStockRecord OUT");
    return 1;
}

// --- Bar-data callback thread -----------------------------------------------------

void PrepareDeliveredBlock(TradeflowFeed& feed, BarDataBlock* block) {
    LiveUpdateState& live = feed.live;
    const int interval = SafeInterval(feed.interval.load());
    SetSessionDate(&live, block->day, block->month, block->year);

    const int count = block->bars != nullptr && block->barCount > 0 ? block->barCount : 0;
    if (count == 0) {
        live.barClosed = 0;
        return;
    }
    StoreClock(&live, ClockFromBlock(*block, interval));

    // Intraday bars arrive stamped with their start: move them to their end.
    HistoryBar* bars = block->bars;
    HistoryBar& newest = bars[count - 1];
    if (interval < 390) {
        StampBlockBarEnds(block, interval);
        live.barEndHour = newest.hour;
        live.barEndMinute = newest.minute;
    }
    live.barClosed = 0;

    // A bar of today still being built: its main lines continue the bar before.
    if (interval >= 2 && interval < 390 && count >= 2 && newest.day == live.sessionDay &&
        newest.month == live.sessionMonth && newest.year == live.sessionYear) {
        const HistoryBar& before = bars[count - 2];
        for (int filter = 0; filter < kTradeFilters; ++filter) {
            FlowBlock& f = newest.flow[filter];
            const FlowBlock& previous = before.flow[filter];
            for (int g = 0; g < kFlowGroups; ++g) {
                FlowValue(f, g) =
                    FlowValue(previous, g) + static_cast<double>(FlowDifference(FlowB(f, g), FlowC(f, g)));
                FlowValue(live.barTotals.flow[filter], g) = FlowValue(previous, g) + FlowValue(f, g);
            }
        }
    }
}

BarDataDisposition HandleBarDataEvent(TradeflowFeed* feed, int code, void* data) {
    BarDataDisposition result = BarDataDisposition::kNoBlock;
    if (code == QORR_BD_BARDATAINFO) {
        Trace(feed, "BD QORR_BD_BARDATAINFO");
        result = HandleBlock(feed, static_cast<BarDataBlock*>(data));
    } else if (code == QORR_BD_SYMBOLERROR) {
        Trace(feed, "BD QORR_BD_SYMBOLERROR");
        HandleError(feed);
    } else if (IsBadDataRequestCode(code)) {
        Trace(feed, "BD QORR_* - BAD DATA REQ");
        HandleError(feed);
    } else if (code == QORR_BD_DATENOTICE) {
        if (feed->burstsOn.load() != 0 && feed->interval.load() >= 2)
            NotifierOf(*feed).Send(CommandTarget::kMainWindow, CMD_BURSTS_TOGGLED);
    } else {
        DebugLogFormat(feed->debugLog, "BD DATA DEFAULT %d", code);
    }
    Trace(feed, "BD EXIT DATA MSG");
    return result;
}
