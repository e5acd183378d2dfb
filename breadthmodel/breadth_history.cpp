/*
 * Plans, starts and completes the history loads of the breadth client. PlanRecordSetRequests lists
 * up to six record sets, and BeginHistoryRequest arms feed->history for one BarRecord. On the
 * bar-data callback thread, HandleBarDataEvent keeps a matching block and clears waiting last.
 * LoadDeliveredBlock then copies that block into its record. FinishRecordSetLoad must run after
 * all of a plan's requests: it either fills both models or clears them and marks the advance and
 * decline sets unloaded. Records are only touched under BreadthSection or recordLock.
 */
#include "breadth_history.h"

#include <cstdlib>
#include <cstring>

#include "breadth_model.h"
#include "feed_clock.h"
#include "history_copy.h"
#include "interval_code.h"
#include "live_trades.h"
#include "presets.h"
#include "qorr_api.h"

namespace {

// Bar ends from 9:30 on are kept from an intraday history.
constexpr int kFirstBarEndMinuteAtNine = 30;

void Trace(BreadthFeed* feed, const char* text) { DebugLog(feed->debugLog, text); }

bool SameText(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The interval that a block's IntervalCode text names: "D" daily (390), else
// its minutes; a text that names no interval counts as one minute.
int IntervalOfBlock(const BarDataBlock& block) {
    // The field is copied and terminated so strcmp and strtol stop inside the local buffer even
    // when the block fills every byte of it.
    char text[kBarDataIntervalSize];
    std::memcpy(text, block.interval, sizeof text);
    text[sizeof text - 1] = '\0';
    if (SameText(text, "D")) return kBreadthDaily;
    const long minutes = std::strtol(text, nullptr, 10);
    // Example: "15" gives 15, while a count at or above kBreadthDaily, or a text that does not
    // start with digits, gives 1.
    return minutes >= 1 && minutes < kBreadthDaily ? int(minutes) : 1;
}

// Runs on the callback thread inside the section HandleBlock holds. It uses the working interval
// rather than the block's own interval text, and the block's last bar is read as its newest.
void PrepareDeliveredBlock(BreadthFeed& feed, BarDataBlock* block) {
    LiveTradeState& live = feed.live;
    const int interval = feed.workingInterval.load();
    SetSessionDate(&live, block->day, block->month, block->year);
    const bool hasBars = block->bars != nullptr && block->barCount > 0;
    // An hour of 0 on the newest bar leaves the live clock where it was.
    if (hasBars && block->bars[block->barCount - 1].hour != 0) StoreClock(&live, ClockFromBlock(*block, interval));
    // Every block, the daily ones too: their times become 16:00 in the copy.
    if (hasBars && interval < kBreadthDaily) StampBlockBarEnds(block, interval);
}

// Returns kNoBlock for no block and kRelease when disconnected or when TakeAnswerBlock refuses it;
// the callback then deletes the block. On kKept the block stays with feed->history until it is
// taken.
BarDataDisposition HandleBlock(BreadthFeed* feed, BarDataBlock* block) {
    if (block == nullptr) return BarDataDisposition::kNoBlock;
    if (feed->session.connected.load() == 0) return BarDataDisposition::kRelease;
    BreadthSection section(*feed);
    if (!TakeAnswerBlock(&feed->history, block)) return BarDataDisposition::kRelease;
    PrepareDeliveredBlock(*feed, block);
    // Clearing waiting any earlier would let the requesting side read the block before its session
    // date and bar ends are set.
    feed->history.waiting.store(0);  // last: the block is ready
    return BarDataDisposition::kKept;
}

// A null notice changes no date, but reloadBursts is still set from burstsOn.
void HandleDateNotice(BreadthFeed* feed, const DateNotice* notice, BarDataResult* result) {
    if (notice != nullptr) {
        BreadthSection section(*feed);
        StartSessionDay(&feed->live, notice->day, notice->month, notice->year);
    }
    result->reloadBursts = feed->burstsOn.load() != 0;
}

}  // namespace

// --- SetNewSymbolInterestFull ----------------------------------------------------

int PlanRecordSetRequests(const char* symbol, int interval, int preset, bool adLoaded,
                          RecordSetStep steps[kMaxRecordSetSteps]) {
    // Step counts: two when adLoaded is set, otherwise six. For example, preset found and adLoaded
    // false gives records 0, 1, then 2 to 5; an unknown preset gives 0, 1 and four status-only
    // steps with recordIndex -1.
    int n = 0;
    steps[n++] = {'-', symbol, interval, 0};
    steps[n++] = {'\\', symbol, kBreadthDaily, 1};
    if (adLoaded) return n;
    const BreadthPreset* p = FindPreset(preset);
    if (p == nullptr) {
        for (char mark : {'|', '/', '-', '\\'}) steps[n++] = {mark, nullptr, 0, -1};
        return n;
    }
    steps[n++] = {'|', p->advance, interval, 2};
    steps[n++] = {'/', p->decline, interval, 3};
    steps[n++] = {'-', p->advance, kBreadthDaily, 4};
    steps[n++] = {'\\', p->decline, kBreadthDaily, 5};
    return n;
}

namespace {

// A bar that the alignment opened in both the advance and the decline record
// holds only the bar before's values: not the bar's own input.
void MarkCarriedInputs(const RecordSetAlignment& aligned, BreadthRecords* r) {
    // Model k takes records a = 2+2k and d = 3+2k, so model 0 uses 2 and 3 and model 1 uses 4 and
    // 5. Example: rolled[2]=3, rolled[3]=2 and barCount 100 give both=2, so bars 98 and 99 lose
    // ownInput unless one is ownBar[2] or ownBar[3]. The i >= 0 test covers both exceeding
    // barCount.
    for (int k = 0; k < kModelRecordCount; ++k) {
        ModelRecord& m = r->model[k];
        const int a = 2 + 2 * k, d = 3 + 2 * k;
        const int both = aligned.rolled[a] < aligned.rolled[d] ? aligned.rolled[a] : aligned.rolled[d];
        for (int i = m.barCount - both; i < m.barCount; ++i) {
            if (i >= 0 && i != aligned.ownBar[a] && i != aligned.ownBar[d]) m.ownInput[i] = 0;
        }
    }
}

}  // namespace

// loadRunning is cleared even without records, and adLoaded is set after recordLock is released.
void FillModelsAfterLoad(BreadthFeed* feed) {
    {
        std::lock_guard<std::mutex> hold(feed->recordLock);
        BreadthRecords* r = feed->records;
        if (r != nullptr) {
            // The alignment runs before the copies so the model records receive aligned bars; its
            // result is then used by MarkCarriedInputs.
            const RecordSetAlignment aligned = AlignRecordSets(feed);
            CopyBarRecordToModelA(&r->bar[2], &r->model[0]);
            CopyBarRecordToModelB(&r->bar[3], &r->model[0]);
            CopyBarRecordToModelA(&r->bar[4], &r->model[1]);
            CopyBarRecordToModelB(&r->bar[5], &r->model[1]);
            MarkCarriedInputs(aligned, r);
            RecomputeBreadthModels(r, feed->model);
        }
        feed->loadRunning = 0;
    }
    feed->adLoaded.store(1);
}

// Steps whose recordIndex is outside 0 to kBarRecordCount-1 are skipped. Example: adWanted true
// and record 4's request failed leaves inputIn[4] false, so inputsMissing is true and the models
// are cleared. With adWanted false, the models are filled from the sets already held.
RecordSetLoad FinishRecordSetLoad(BreadthFeed* feed, const RecordSetStep* steps, const bool* loaded, int n,
                                  bool adWanted) {
    RecordSetLoad out;
    bool inputIn[kBarRecordCount] = {};
    {
        std::lock_guard<std::mutex> hold(feed->recordLock);
        for (int k = 0; k < n; ++k) {
            const int index = steps[k].recordIndex;
            if (index < 0 || index >= kBarRecordCount) continue;
            if (loaded[k]) {
                inputIn[index] = true;
                continue;
            }
            if (index == 0) out.mainLoaded = false;
            if (feed->records != nullptr) {
                BarRecord& r = feed->records->bar[index];
                ClearBarRecord(&r);
                // With the symbol emptied, the next BeginHistoryRequest for this index sees a
                // different symbol and starts the record afresh.
                std::memset(r.symbol, 0, sizeof r.symbol);
            }
        }
    }
    out.inputsMissing = adWanted && !(inputIn[2] && inputIn[3] && inputIn[4] && inputIn[5]);
    if (!out.inputsMissing) {
        FillModelsAfterLoad(feed);
        return out;
    }
    {
        std::lock_guard<std::mutex> hold(feed->recordLock);
        // The sets that are there go on rolling with the main symbol.
        AlignRecordSets(feed);
        if (BreadthRecords* r = feed->records) {
            for (ModelRecord& m : r->model) ClearModelRecord(&m);
            ClearSignalRecord(&r->signal);
        }
        // With adLoaded 0, the next PlanRecordSetRequests asks for the advance and decline sets
        // again.
        feed->adLoaded.store(0);
        feed->loadRunning = 0;
    }
    return out;
}

// --- ChartHistRequest -------------------------------------------------------------

bool BeginHistoryRequest(BreadthFeed* feed, const char* symbol, int interval, int index) {
    // Every check happens before any state changes, so a false return leaves the record and the
    // request untouched.
    if (!TextFits(symbol, kBarSymbolMax) || index < 0 || index >= kBarRecordCount) return false;
    char code[kRequestIntervalSize];
    BreadthIntervalCodeText(interval, code, sizeof code);
    int barCount = 0;
    {
        BreadthSection section(*feed);
        if (feed->records == nullptr) return false;
        BarRecord& r = feed->records->bar[index];
        // A record that already holds this symbol and interval keeps its bars, so its barCount
        // goes into the request.
        if (!SameText(r.symbol, symbol) || r.interval != interval) {
            ClearBarRecord(&r);
            std::memset(r.symbol, 0, sizeof r.symbol);
            // The symbol is at most kBarSymbolSize-1 bytes, so the zeroed last byte stays as the
            // terminator.
            std::memcpy(r.symbol, symbol, std::strlen(symbol));
            r.interval = interval;
        }
        ClearSpreadState(&feed->live);
        feed->live.held[index] = HeldValue{};
        barCount = r.barCount;
        // The request and targetIndex are both set inside the section that HandleBlock also takes.
        BuildAndArmRequest(&feed->history, symbol, code, barCount);
        feed->history.targetIndex = index;
    }
    DebugLogFormat(feed->debugLog, "REQUEST=%s,%s,%d", symbol, code, barCount);
    return true;
}

// Reads the block HandleBlock kept but neither takes nor frees it. It returns false for no block,
// no records or a bad index.
bool LoadDeliveredBlock(BreadthFeed* feed, int index) {
    Trace(feed, "RT ReComputeStockRecord IN");
    bool loaded = false;
    {
        BreadthSection section(*feed);
        const BarDataBlock* block = feed->history.block;
        if (block != nullptr && feed->records != nullptr && index >= 0 && index < kBarRecordCount) {
            ReComputeStockRecord(*feed, *block, IntervalOfBlock(*block), index);
            loaded = true;
        }
    }
    Trace(feed, "RT ReComputeStockRecord OUT");
    return loaded;
}

// The caller holds the section and has checked the index and records. The number of slots written
// is the record's barCount, not the block's.
void ReComputeStockRecord(BreadthFeed& feed, const BarDataBlock& block, int interval, int index) {
    BarRecord& r = feed.records->bar[index];
    CopyBlockDescription(block, r.description, sizeof r.description);
    const bool intraday = interval < kBreadthDaily;
    const double scale = ScaleFactorForSymbol(feed.preset.load(), block.symbol);
    // A record with no allocated bars gets only its description and the loaded mark.
    if (r.barCount >= 1 && r.close != nullptr) {
        const BlockCopyRule rule{intraday, kFirstBarEndMinuteAtNine};
        CopyBarsNewestFirst(block, r.barCount, rule, [&](int j, const HistoryBar& bar) {
            StoreBarBasics(r, j, bar, intraday);
            r.markerA[j] = 0;
            r.markerB[j] = 0;
            // Only prices are scaled, and volume is left as delivered. Example: scale 0.5 turns a
            // close of 200 into 100.
            if (scale != 1.0) {
                r.open[j] *= scale;
                r.high[j] *= scale;
                r.low[j] *= scale;
                r.close[j] *= scale;
            }
        });
        // Changes are computed after scaling, so they are in scaled units.
        ComputeCloseChanges(r.close, r.change, r.barCount);
        NormalizeCloseTimes(feed, &r, interval);
    }
    // Set even when no bar was stored.
    r.loaded = 1;
}

// Example: an hourly bar at 16:15 becomes 16:00, while a 30-minute bar at 16:15 stays. While
// session.busy is set, it returns false and touches nothing.
bool NormalizeCloseTimes(const BreadthFeed& feed, BarRecord* record, int interval) {
    if (feed.session.busy.load() != 0) return false;
    const bool hourlyOrLonger = interval == 60 || interval == kBreadthDaily || interval == kIntervalDaily;
    for (int i = 0; i < record->barCount; ++i) {
        if (hourlyOrLonger && record->hour[i] == 16 && record->minute[i] == 15) record->minute[i] = 0;
        record->markerA[i] = 0;
        record->markerB[i] = 0;
    }
    return true;
}

// --- Bar-data callback thread -----------------------------------------------------

BarDataResult HandleBarDataEvent(BreadthFeed* feed, int code, void* data) {
    // Only a block code sets disposition; every other path returns kNoBlock. Error codes answer
    // the waiting request through TakeAnswerError, unknown codes are only logged, and every path
    // ends with the exit trace.
    BarDataResult result;
    if (code == QORR_BD_BARDATAINFO) {
        Trace(feed, "BD QORR_BD_BARDATAINFO");
        result.disposition = HandleBlock(feed, static_cast<BarDataBlock*>(data));
    } else if (code == QORR_BD_SYMBOLERROR || IsBadDataRequestCode(code)) {
        Trace(feed, code == QORR_BD_SYMBOLERROR ? "BD QORR_BD_SYMBOLERROR" : "BD QORR_* - BAD DATA REQ");
        BreadthSection section(*feed);
        TakeAnswerError(&feed->history);
    } else if (code == QORR_BD_DATENOTICE) {
        HandleDateNotice(feed, static_cast<const DateNotice*>(data), &result);
    } else {
        DebugLogFormat(feed->debugLog, "BD DATA DEFAULT %d", code);
    }
    Trace(feed, "BD EXIT DATA MSG");
    return result;
}
