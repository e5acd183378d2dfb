// Volume on price: the volume of the visible bars gathered by mid price
// ((high + low) / 2), drawn as one horizontal line per price bin over the left
// part of the price pane. Bins are either a fixed number of equal steps
// between the lowest and highest mid, or (absolute pricing) one per distinct
// mid price.
//
// A profile remembers how it was built (bin count and mode), so a refresh
// after the settings changed counts into the bins it has, never past them.
#pragma once

#include <cstdint>
#include <vector>

#include "bar_series.h"

// Fixed bin counts above this are taken as this many (an edited settings
// file must not make one repaint allocate gigabytes).
constexpr int32_t kMaxVolumeProfileBins = 1 << 20;

struct VolumeProfile {
    double binWidth = 0.0;  // price step between neighbouring fixed bins
    double halfBinWidth = 0.0;
    double largestBinVolume = 0.0;  // greatest bin volume counted since the build
    double highestMid = 0.0;        // 0: none yet
    double lowestMid = 0.0;         // 0: none yet
    std::vector<double> binPrices;
    std::vector<double> binVolumes;
    bool built = false;     // the arrays exist
    bool absolute = false;  // built with absolute pricing

    int32_t bins() const { return static_cast<int32_t>(binPrices.size()); }
};

// Discards the old profile and counts bars first .. last (held to the bars
// there are). Fixed bins: *binsInUse bins (at least 1; above
// kMaxVolumeProfileBins that many), bars with a high and low above 0 only,
// each in its nearest bin. Absolute pricing: every bar at its exact mid, and
// *binsInUse becomes the number of distinct mids.
void BuildVolumeOnPrice(VolumeProfile* p, int first, int last, const BarSeries& bars, bool absolutePricing,
                        int32_t* binsInUse);
// Keeps the bins, zeroes their volumes and counts bars first .. last again in
// the mode of the build (an absolute profile takes new mids as new bins). The
// largest bin volume only grows between builds. Nothing before a build.
void RefreshVolumeOnPrice(VolumeProfile* p, int first, int last, const BarSeries& bars);
// Back to no profile; frees the bins.
void ResetVolumeOnPrice(VolumeProfile* p);

// The nearest fixed bin of a mid price: 0 at or below the lowest mid, else
// trunc((mid - lowest + half width) / width) held to 0 .. bins - 1 (the last
// bin when the bins have no width).
int32_t FixedBinOf(const VolumeProfile& p, double mid);

struct ProfileLine {
    int y = 0;       // row of the bin price
    int length = 0;  // the line runs from x 1 to here
};
// One line per bin: its row by the price scale and a length of (client width
// / 2) x bin volume / largest bin volume, so the largest bin reaches the
// middle of the window. Empty when nothing was built or the largest bin
// volume is not above 0.
std::vector<ProfileLine> VolumeProfileLines(const VolumeProfile& p, float bottom, float pixelsPerPrice, int plotHeight,
                                            int topMargin, float scaler, int clientWidth);
