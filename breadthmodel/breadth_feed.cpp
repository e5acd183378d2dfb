/*
 * Implements the BreadthFeed helpers the feed session calls: checking the working interval,
 * installing records and model settings, reading record symbols for the streaming interest, the
 * KillSymbolInterestFULL pair, and marking a record load. Functions that touch the records, the
 * live state or the model copy take recordLock. The session flags, adLoaded and the working
 * interval are atomics set without it. Only EndKillInterestFull clears busy, so it must follow
 * every BeginKillInterestFull.
 */
#include "breadth_feed.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kWorkingIntervals[] = {1, 2, 3, 4, 5, 10, 15, 30, 60, 240, 390, 1000};

// The records whose symbols carry the streaming interest.
constexpr int kStreamRecords[3] = {0, 2, 3};

// The precision caps the characters read at kBarSymbolSize - 1, even if the source has no
// terminator; snprintf also cuts to size.
void CopySymbol(const char* from, char* out, size_t size) {
    std::snprintf(out, size, "%.*s", kBarSymbolSize - 1, from);
}

}  // namespace

bool IsWorkingInterval(int interval) {
    for (int i : kWorkingIntervals) {
        if (i == interval) return true;
    }
    return false;
}

// 7 or 0 becomes 30; 390 stays.
int ClampWorkingInterval(int interval) { return IsWorkingInterval(interval) ? interval : kDefaultWorkingInterval; }

void SetWorkingInterval(BreadthFeed* feed, int interval) {
    feed->workingInterval.store(ClampWorkingInterval(interval));
}

void SetFeedRecords(BreadthFeed* feed, BreadthRecords* records) {
    std::lock_guard<std::mutex> hold(feed->recordLock);
    feed->records = records;
}

void SetFeedModelSettings(BreadthFeed* feed, const EngineSettings& settings) {
    std::lock_guard<std::mutex> hold(feed->recordLock);
    feed->model = settings;
}

void ConfigureBreadthDebugLog(DebugLogState* log, int workingInterval) {
    std::snprintf(log->fixedStem, sizeof log->fixedStem, "VELTR");
    SetDebugLogSubject(log, nullptr, workingInterval);
}

StreamSymbols InterestSymbols(BreadthFeed* feed) {
    StreamSymbols s;
    std::lock_guard<std::mutex> hold(feed->recordLock);
    if (feed->records == nullptr) return s;
    // k = 0, 1, 2 read records 0, 2 and 3.
    for (int k = 0; k < 3; ++k)
        CopySymbol(feed->records->bar[kStreamRecords[k]].symbol, s.symbol[k], sizeof s.symbol[k]);
    return s;
}

bool RecordSymbol(BreadthFeed* feed, int index, char* out, size_t size) {
    if (size == 0) return false;
    // Cleared before the checks, so every false return leaves an empty string.
    out[0] = '\0';
    std::lock_guard<std::mutex> hold(feed->recordLock);
    if (feed->records == nullptr || index < 0 || index >= kBarRecordCount) return false;
    CopySymbol(feed->records->bar[index].symbol, out, size);
    return true;
}

bool BeginKillInterestFull(BreadthFeed* feed, StreamSymbols* out) {
    feed->session.busy.store(1);
    // busy stays 1 on this path; the caller still ends with EndKillInterestFull.
    if (feed->session.interest.load() == 0) return false;
    *out = InterestSymbols(feed);
    return true;
}

void EndKillInterestFull(BreadthFeed* feed) {
    feed->session.interest.store(0);
    // LiveModelRuns turns false until the advance and decline sets load again.
    feed->adLoaded.store(0);
    feed->session.busy.store(0);
}

void MarkInterestSet(BreadthFeed* feed) { feed->session.interest.store(1); }

void ClearMainRecords(BreadthFeed* feed) {
    std::lock_guard<std::mutex> hold(feed->recordLock);
    if (feed->records == nullptr) return;
    // Only the main symbol's records; the advance and decline records keep their bars and symbols.
    for (int k : {0, 1}) {
        BarRecord& r = feed->records->bar[k];
        ClearBarRecord(&r);
        std::memset(r.symbol, 0, sizeof r.symbol);
    }
}

void ResetPreviousTrade(BreadthFeed* feed) {
    std::lock_guard<std::mutex> hold(feed->recordLock);
    feed->live.previous = UpdateRecord{};
}

void BeginRecordLoad(BreadthFeed* feed) {
    std::lock_guard<std::mutex> hold(feed->recordLock);
    feed->loadRunning = 1;
}

void EndRecordLoad(BreadthFeed* feed) {
    std::lock_guard<std::mutex> hold(feed->recordLock);
    feed->loadRunning = 0;
}

bool LiveModelRuns(const BreadthFeed& feed) { return feed.adLoaded.load() != 0 && feed.loadRunning == 0; }
