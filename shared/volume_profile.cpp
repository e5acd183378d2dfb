/*
 * Counts the volume of bars first .. last by mid price into a profile. The build resets the
 * profile and either lays out equal-width bins between the lowest and highest mid, each bar going
 * to its nearest bin through FixedBinOf, or keeps one bin per distinct mid found through a hash
 * lookup. A refresh reuses the built bins and mode, and the line step scales each bin against the
 * largest one.
 */
#include "volume_profile.h"

#include <cmath>
#include <unordered_map>

#include "price_scale.h"

namespace {

// Bars first .. last that exist; false when none does.
bool HoldRange(const BarSeries& bars, int* first, int* last) {
    if (bars.high == nullptr || bars.low == nullptr || bars.volume == nullptr) return false;
    // The range is clamped in place: first -3 and last 120 over 100 bars become 0 .. 99.
    if (*first < 0) *first = 0;
    if (*last > bars.count - 1) *last = bars.count - 1;
    return *first <= *last;
}

void CountFixed(VolumeProfile* p, int first, int last, const BarSeries& bars) {
    for (int i = first; i <= last; ++i) {
        // Skipped bars match the ones left out when the lowest and highest mid were found.
        if (!(bars.high[i] > 0.0) || !(bars.low[i] > 0.0)) continue;
        const double mid = (bars.high[i] + bars.low[i]) * 0.5;
        double& v = p->binVolumes[FixedBinOf(*p, mid)];
        v += bars.volume[i];
        if (v > p->largestBinVolume) p->largestBinVolume = v;
    }
}

void CountAbsolute(VolumeProfile* p, int first, int last, const BarSeries& bars) {
    // Bin of each distinct mid; a live update rebuilds the profile, so the
    // search must not grow with the square of the bars shown. NaN equals
    // nothing and gets a bin of its own each time, as with a plain search.
    std::unordered_map<double, int32_t> index;
    // Room for every existing bin plus one new bin per bar, so the map never rehashes in the loop.
    index.reserve(static_cast<size_t>(p->bins()) + static_cast<size_t>(last - first + 1));
    for (int32_t k = 0; k < p->bins(); ++k) {
        if (!std::isnan(p->binPrices[k])) index.emplace(p->binPrices[k], k);  // the first bin of a price wins
    }
    for (int i = first; i <= last; ++i) {
        // Unlike fixed bins, no bar is skipped here: mids of 0 or below get bins too.
        const double mid = (bars.high[i] + bars.low[i]) * 0.5;
        const double vol = bars.volume[i];
        const auto found = std::isnan(mid) ? index.end() : index.find(mid);
        if (found != index.end()) {
            double& v = p->binVolumes[found->second];
            v += vol;
            if (v > p->largestBinVolume) p->largestBinVolume = v;
            continue;
        }
        const int32_t n = p->bins();
        p->binPrices.push_back(mid);
        p->binVolumes.push_back(vol);
        if (!std::isnan(mid)) index.emplace(mid, n);
        // The first bin sets the extremes outright; later a mid of exactly 0 reads as none yet and
        // the next mid replaces it.
        if (n == 0) {
            p->lowestMid = mid;
            p->highestMid = mid;
            p->largestBinVolume = vol;
            continue;
        }
        if (mid < p->lowestMid || p->lowestMid == 0.0) p->lowestMid = mid;
        if (mid > p->highestMid || p->highestMid == 0.0) p->highestMid = mid;
        if (vol > p->largestBinVolume) p->largestBinVolume = vol;
    }
}

}  // namespace

void ResetVolumeOnPrice(VolumeProfile* p) { *p = VolumeProfile{}; }

int32_t FixedBinOf(const VolumeProfile& p, double mid) {
    const int32_t n = p.bins();
    if (n < 1 || mid <= p.lowestMid) return 0;
    if (!(p.binWidth > 0.0)) return n - 1;
    // Half a width rounds to the nearest bin: lowest 100, width 2 and mid 103.1 give (3.1 + 1) / 2
    // = 2.05, bin 2 priced 104.
    const double q = (mid - p.lowestMid + p.halfBinWidth) / p.binWidth;
    if (!(q < static_cast<double>(n))) return n - 1;  // also NaN
    if (!(q >= 0.0)) return 0;
    return static_cast<int32_t>(q);
}

void BuildVolumeOnPrice(VolumeProfile* p, int first, int last, const BarSeries& bars, bool absolutePricing,
                        int32_t* binsInUse) {
    ResetVolumeOnPrice(p);
    p->absolute = absolutePricing;
    if (absolutePricing) {
        p->built = true;
        if (HoldRange(bars, &first, &last)) CountAbsolute(p, first, last, bars);
        if (binsInUse != nullptr) *binsInUse = p->bins();
        return;
    }
    int32_t n = binsInUse != nullptr ? *binsInUse : 0;
    if (n < 1) n = 1;
    if (n > kMaxVolumeProfileBins) n = kMaxVolumeProfileBins;
    p->binPrices.assign(static_cast<size_t>(n), 0.0);
    p->binVolumes.assign(static_cast<size_t>(n), 0.0);
    p->built = true;
    if (!HoldRange(bars, &first, &last)) return;
    for (int i = first; i <= last; ++i) {
        if (!(bars.high[i] > 0.0) || !(bars.low[i] > 0.0)) continue;
        const double mid = (bars.high[i] + bars.low[i]) * 0.5;
        if (mid < p->lowestMid || p->lowestMid == 0.0) p->lowestMid = mid;
        if (mid > p->highestMid || p->highestMid == 0.0) p->highestMid = mid;
    }
    // One bin has no step: everything falls into it.
    p->binWidth = n > 1 ? (p->highestMid - p->lowestMid) / (n - 1) : 0.0;
    p->halfBinWidth = p->binWidth * 0.5;
    p->binPrices[0] = p->lowestMid;
    for (int32_t k = 1; k < n; ++k) p->binPrices[k] = p->binPrices[k - 1] + p->binWidth;
    CountFixed(p, first, last, bars);
}

void RefreshVolumeOnPrice(VolumeProfile* p, int first, int last, const BarSeries& bars) {
    if (!p->built) return;
    // Bins, width and extremes stay, and largestBinVolume is not cleared, so lengths can be
    // measured against an earlier peak.
    for (double& v : p->binVolumes) v = 0.0;
    if (!HoldRange(bars, &first, &last)) return;
    if (p->absolute) {
        CountAbsolute(p, first, last, bars);
    } else {
        CountFixed(p, first, last, bars);
    }
}

std::vector<ProfileLine> VolumeProfileLines(const VolumeProfile& p, float bottom, float pixelsPerPrice, int plotHeight,
                                            int topMargin, float scaler, int clientWidth) {
    std::vector<ProfileLine> lines;
    if (!p.built || !(p.largestBinVolume > 0.0)) return lines;
    // Integer division: a client width of 801 gives a half of 400.
    const double half = clientWidth / 2;
    lines.reserve(p.binPrices.size());
    for (size_t k = 0; k < p.binPrices.size(); ++k) {
        ProfileLine l;
        l.y = PriceRow(p.binPrices[k], bottom, pixelsPerPrice, plotHeight, static_cast<float>(topMargin), scaler);
        // Bin volume 30 against a largest of 120 with half 400 gives a length of 100.
        l.length = ClampPixel(half * (p.binVolumes[k] / p.largestBinVolume));
        lines.push_back(l);
    }
    return lines;
}
