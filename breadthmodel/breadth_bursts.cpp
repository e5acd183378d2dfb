/*
 * Loads burst day files into the feed's two models. The daily model's dates choose the files. Each
 * file's lines are counted into the bars of the working-interval model, and its last line's fields
 * are copied into the daily bar. The dates are copied out under the record lock. ReadBurstDays
 * then reads the files without the lock and hands each day to the callback. The callback takes the
 * lock again and checks the models once more before it writes. When no file opened, the bursts
 * flag goes off and the effects and the strip are told, with no lock held.
 */
#include "breadth_bursts.h"

#include <mutex>
#include <vector>

#include "command_codes.h"
#include "record_views.h"

namespace {

// A model is written to only when it has at least one bar, all five date arrays and all three
// burst count arrays. Every index the callback writes lies in these arrays.
bool ModelUsable(const ModelRecord& m) {
    if (m.barCount < 1 || m.year == nullptr || m.month == nullptr || m.day == nullptr || m.hour == nullptr ||
        m.minute == nullptr) {
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        if (m.bursts.count[k] == nullptr) return false;
    }
    return true;
}

// Checked each time the lock is taken, because the records may be reloaded between the two locked
// scopes.
bool ModelsUsable(const BreadthFeed& feed) {
    return feed.records != nullptr && ModelUsable(feed.records->model[0]) && ModelUsable(feed.records->model[1]);
}

// True only when bar i is inside the model and its year, month and day equal the file's day. A
// reload that shortened the model or shifted its dates makes it false.
bool DayOfBar(const ModelRecord& m, int i, const BurstDay& d) {
    return i >= 0 && i < m.barCount && m.year[i] == d.year && m.month[i] == d.month && m.day[i] == d.day;
}

// One day per daily bar, newest first, bar 0 left out.
std::vector<BurstDay> DailyDays(const ModelRecord& m2) {
    std::vector<BurstDay> days;
    // Example: with barCount 4 the list holds bars 3, 2 and 1, in that order.
    for (int i = m2.barCount - 1; i > 0; --i) days.push_back(BurstDay{m2.year[i], m2.month[i], m2.day[i], i});
    return days;
}

}  // namespace

BurstLoadResult LoadBreadthBurstFiles(BreadthFeed& feed, int interval, const char* locationPath, BurstFolder* folder,
                                      BurstLoadEffects& effects) {
    // The folder is read before the days are gathered, so the walk below uses the current
    // location.
    ReadBurstLocation(locationPath, folder, MissingBurstLocation::kClearFolder);

    std::vector<BurstDay> days;
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        // If either model is unusable, the day list stays empty.
        if (ModelsUsable(feed)) days = DailyDays(feed.records->model[1]);
    }

    // One table is shared by every day's callback and is built again for each day before its lines
    // are placed.
    std::vector<int> table;
    const BurstLoadResult result =
        ReadBurstDays(*folder, days, kBreadthBurstFileLimit,
                      [&](const BurstDay& d, const std::vector<BurstLine>& lines, BurstLoadResult* r) {
                          std::lock_guard<std::mutex> lock(feed.recordLock);
                          // The models went away after the dates were read, so this day is left
                          // out.
                          if (!ModelsUsable(feed)) return false;
                          ModelRecord& m1 = feed.records->model[0];
                          ModelRecord& m2 = feed.records->model[1];
                          // The daily bar must still be the day the file was named after.
                          const bool dailyBar = DayOfBar(m2, d.bar, d);
                          // Built from model 1's times for this day and interval. BurstBarOfLine
                          // looks each line up in it to find model 1's bar.
                          BuildBurstMinuteTable(ModelTimes(m1), d, interval, &table);
                          for (const BurstLine& b : lines) {
                              if (dailyBar) {
                                  // Each line overwrites the one before: the day's last line stays.
                                  m2.bursts.count[kDailyBurstField7][d.bar] = static_cast<uint32_t>(b.field7);
                                  m2.bursts.count[kDailyBurstField9][d.bar] = static_cast<uint32_t>(b.field9);
                                  m2.bursts.count[kDailyBurstField8][d.bar] = static_cast<uint32_t>(b.field8);
                              }
                              const int bar = BurstBarOfLine(table, b, interval);
                              // A line whose bar falls outside model 1, including a negative
                              // result, is only counted as skipped.
                              if (bar < 0 || bar >= m1.barCount) {
                                  ++r->linesSkipped;
                                  continue;
                              }
                              m1.bursts.count[0][bar] += 1u;
                              ++r->linesCounted;
                          }
                          return true;
                      });

    // This runs after the last callback, so no record lock is held while the effects and the
    // notifier run.
    if (result.filesOpened == 0) {
        feed.burstsOn.store(0);
        effects.NoBurstFiles();
        NotifierOr(feed.notifier).Send(CommandTarget::kStrip, CMD_STRIP_BURSTS_OFF);
    }
    return result;
}
