#include "history_loading.h"

#include <cmath>
#include <cstring>

#include "bar_time.h"
#include "debug_log.h"
#include "command_codes.h"
#include "qorr_api.h"

namespace {

// Bar ends from 9:32 to 16:59 are kept from an intraday history.
bool IsSessionBarEnd(int hour, int minute) { return (hour >= 10 && hour <= 16) || (hour == 9 && minute >= 32); }

bool IsAllZeroPrices(const HistoryBar& b) { return b.open == 0.0 && b.high == 0.0 && b.low == 0.0 && b.close == 0.0; }

// Both prices move by less than 0.485 % of the last one: the limit check may run.
// The first price (last 0) never passes.
bool PassesLimitGate(double price, double last) { return std::fabs(price - last) < last * 0.00485; }

bool FitsInto(const char* text, int maxLength) { return text != nullptr && std::strlen(text) <= size_t(maxLength); }

void ZeroBarState(LiveUpdateState& live) {
    live.barTotals = BarTotals{};
    live.previous = UpdateRecord{};
    live.barClosed = 0;
    live.newDay = 0;
    live.second50 = 0;
}

void Trace(TradeFlowFeed* feed, const char* text) { DebugLog(feed->debugLog, text); }

// An answer takes the request: only while it waits and nothing took it.
bool ClaimRequest(HistoryRequestState& h) {
    if (h.waiting.load() != 1 || h.claimed != 0) return false;
    h.claimed = 1;
    return true;
}

BarDataDisposition HandleBlock(TradeFlowFeed* feed, BarDataBlock* block) {
    if (block == nullptr) return BarDataDisposition::kNoBlock;
    if (feed->session.connected.load() == 0) return BarDataDisposition::kRelease;
    HistoryRequestState& h = feed->history;
    RecordSection section(*feed);
    if (!BlockMatchesRequest(block, &h.request) || !ClaimRequest(h)) return BarDataDisposition::kRelease;
    h.success.store(1);
    h.block = block;
    PrepareDeliveredBlock(*feed, block);
    h.waiting.store(0);  // last: the block is ready
    return BarDataDisposition::kKept;
}

void HandleError(TradeFlowFeed* feed) {
    HistoryRequestState& h = feed->history;
    RecordSection section(*feed);
    if (!ClaimRequest(h)) return;
    h.success.store(0);
    h.error.store(1);
    h.waiting.store(0);
}

}  // namespace

bool IsBadDataRequestCode(int code) { return code == -11 || code == -5 || code == -4 || code == 115; }

bool BlockMatchesRequest(const BarDataBlock* block, const HistoryRequest* request) {
    const size_t symbolLength = strnlen(block->symbol, sizeof block->symbol);
    const size_t intervalLength = strnlen(block->interval, sizeof block->interval);
    return symbolLength == strnlen(request->symbol, sizeof request->symbol) &&
           std::memcmp(block->symbol, request->symbol, symbolLength) == 0 &&
           intervalLength == strnlen(request->interval, sizeof request->interval) &&
           std::memcmp(block->interval, request->interval, intervalLength) == 0;
}

// --- User-interface thread ------------------------------------------------------

bool BeginHistoryRequest(TradeFlowFeed* feed, const char* symbol, const char* intervalCode, ChartRecord* record) {
    // A symbol that does not fit the request would be cut to another symbol.
    if (!FitsInto(symbol, kRequestSymbolMax) || !FitsInto(intervalCode, kRequestIntervalMax)) return false;
    HistoryRequestState& h = feed->history;
    RecordSection section(*feed);
    h.targetRecord = record;
    feed->live.lastPrice = 0.0;
    ZeroBarState(feed->live);
    h.request = HistoryRequest{};
    std::memcpy(h.request.symbol, symbol, std::strlen(symbol));
    std::memcpy(h.request.interval, intervalCode, std::strlen(intervalCode));
    h.request.flags = kRequestFlagHistory;
    h.request.barCount = record != nullptr ? record->barCount : 0;
    h.success.store(0);
    h.error.store(0);
    h.claimed = 0;
    h.waiting.store(1);
    return true;
}

void ArmHistoryRequest(TradeFlowFeed* feed) {
    HistoryRequestState& h = feed->history;
    RecordSection section(*feed);
    h.success.store(0);
    h.error.store(0);
    h.claimed = 0;
    h.waiting.store(1);
}

bool WithdrawHistoryRequest(TradeFlowFeed* feed) {
    HistoryRequestState& h = feed->history;
    RecordSection section(*feed);
    if (h.claimed != 0) return false;
    h.claimed = 1;
    h.waiting.store(0);
    return true;
}

BarDataBlock* TakeDeliveredBlock(TradeFlowFeed* feed) {
    RecordSection section(*feed);
    BarDataBlock* block = feed->history.block;
    feed->history.block = nullptr;
    return block;
}

int ReComputeStockRecord(TradeFlowFeed* feed, ChartRecord* record) {
    Trace(feed, "RT ReComputeStockRecord IN");
    {
        RecordSection section(*feed);
        HistoryRequestState& h = feed->history;
        LiveUpdateState& live = feed->live;
        const BarDataBlock* block = h.block;
        const bool usable = record != nullptr && record->barCount >= 1 && record->close != nullptr;
        if (block != nullptr && usable) {
            // Description, "_" standing for blanks.
            const size_t length = strnlen(block->description, sizeof block->description);
            size_t o = 0;
            for (; o < length && o < sizeof h.description - 1; ++o)
                h.description[o] = block->description[o] == '_' ? ' ' : block->description[o];
            h.description[o] = '\0';

            const bool intraday = SafeInterval(feed->interval.load()) < 390;
            const int n = record->barCount;
            int j = n - 1;
            const int count = block->bars != nullptr ? block->barCount : 0;
            for (int k = count - 1; k >= 1 && j >= 0; --k) {
                const HistoryBar& bar = block->bars[k];
                if (intraday && (!IsSessionBarEnd(bar.hour, bar.minute) || IsAllZeroPrices(bar))) continue;
                record->hour[j] = intraday ? bar.hour : 16;
                record->minute[j] = intraday ? bar.minute : 0;
                record->day[j] = bar.day;
                record->month[j] = bar.month;
                record->year[j] = bar.year;
                record->high[j] = bar.high;
                record->low[j] = bar.low;
                record->open[j] = bar.open;
                record->close[j] = bar.close;
                record->volume[j] = bar.volume != 0 ? static_cast<double>(bar.volume) / 100.0 : 0.0;
                for (int t = 0; t < kTradeFilters; ++t) StoreFlowBlock(&record->series[t], j, &bar.flow[t]);
                --j;
            }
            record->netChange[0] = 0.0;
            for (int i = 1; i < n; ++i) record->netChange[i] = record->close[i] - record->close[i - 1];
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

void PrepareDeliveredBlock(TradeFlowFeed& feed, BarDataBlock* block) {
    LiveUpdateState& live = feed.live;
    const int interval = SafeInterval(feed.interval.load());
    live.sessionDay = block->day;
    live.sessionMonth = block->month;
    live.sessionYear = block->year;

    const int count = block->bars != nullptr && block->barCount > 0 ? block->barCount : 0;
    if (count == 0) {
        live.barClosed = 0;
        return;
    }
    HistoryBar* bars = block->bars;
    HistoryBar& newest = bars[count - 1];

    // Clock: before 15:30 the service's data time, rounded down to ten seconds;
    // from 15:30 on the newest bar's end.
    const int64_t start = newest.hour * 60 + newest.minute;
    int64_t t;
    if (start < 930)
        t = (block->hour * 3600 + block->minute * 60 + block->second) / 10 * 10;
    else
        t = (start + interval) * 60;
    live.clockHour = static_cast<int32_t>(t / 3600);
    live.clockMinute = static_cast<int32_t>((t % 3600) / 60);
    live.clockSecond = static_cast<int32_t>(t % 60);
    live.clockMinuteOfDay = live.clockHour * 60 + live.clockMinute;

    // Intraday bars arrive stamped with their start: move them to their end.
    if (interval < 390) {
        for (int k = 0; k < count; ++k) StampBarEnd(&bars[k].hour, &bars[k].minute, interval);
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

BarDataDisposition HandleBarDataEvent(TradeFlowFeed* feed, int code, void* data) {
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
