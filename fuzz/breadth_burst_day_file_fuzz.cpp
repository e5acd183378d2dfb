// A burst day file through LoadBreadthBurstFiles, walked by a daily model of
// three days and counted into a model 1 of five-minute bars: every line is
// either counted into one bar or skipped, and only the daily bar of the file's
// day takes field values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "breadth_bursts.h"
#include "fuzz_support.h"

namespace {

constexpr int kBars = 64;

class NoBox : public BurstLoadEffects {
public:
    void NoBurstFiles() override { ++boxes; }
    int boxes = 0;
};

void Fill(BreadthRecords* r) {
    ModelRecord& m1 = r->model[0];
    ModelRecord& m2 = r->model[1];
    for (int i = 0; i < kBars; ++i) {
        const int end = 9 * 60 + 35 + 5 * i;  // 09:35 .. 14:50 on the 5th
        m1.year[i] = 2024, m1.month[i] = 1, m1.day[i] = 5;
        m1.hour[i] = end / 60, m1.minute[i] = end % 60;
        m2.year[i] = 2024, m2.month[i] = 1, m2.day[i] = i == kBars - 1 ? 5 : 3;
        m2.hour[i] = 16;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& location = ScratchBurstLocation();
    WriteScratchFile("Data_Burst/20240105.csv", data, size);

    BreadthFeed feed;
    BreadthRecords records;
    FUZZ_CHECK(AllocBreadthRecords(&records, kBars));
    SetFeedRecords(&feed, &records);
    Fill(&records);
    BurstFolder folder;
    NoBox box;
    const BurstLoadResult r = LoadBreadthBurstFiles(feed, 5, location.c_str(), &folder, box);
    FUZZ_CHECK(r.filesOpened == 1 && box.boxes == 0);
    long long counted = 0;
    for (int i = 0; i < kBars; ++i) counted += records.model[0].bursts.count[0][i];
    FUZZ_CHECK(counted == r.linesCounted);
    for (int i = 0; i < kBars - 1; ++i) {
        for (int k = 0; k < kBurstArrays; ++k) FUZZ_CHECK(records.model[1].bursts.count[k][i] == 0);
    }
    for (int k = 3; k < kBurstArrays; ++k) FUZZ_CHECK(records.model[1].bursts.count[k][kBars - 1] == 0);
    return 0;
}
