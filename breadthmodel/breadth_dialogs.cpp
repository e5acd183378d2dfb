/*
 * Backs the breadth client's settings dialogs with tables that tie each control to a
 * BreadthSettings member, lookups from control ids, clamping of read values, and keep and restore
 * for Cancel. Each Begin function snapshots the settings at opening (the legend dialog only its
 * two offsets). The matching Cancel writes back just the members its dialog edits, listed as
 * member pointers, so other settings keep their current values. RecomputeModelsNow copies the
 * model settings into the feed and, once the advance and decline sets are loaded, recomputes the
 * models under the record lock.
 */
#include "breadth_dialogs.h"

#include <mutex>

#include "breadth_model.h"
#include "breadth_palette.h"
#include "breadthmodel/settings_dialogs_ids.h"

using S = BreadthSettings;

// --- MCLNDIALOG ------------------------------------------------------------------

// The three SCP thresholds are typed up to 20000 but stepped only up to 2000.
const MclnField kMclnFields[kMclnFieldCount] = {
    {{IDC_MCLN_SCP_VERY_HIGH, IDC_MCLN_SCP_VERY_HIGH_SPIN, 10, 20000, 6, 10, 2000, 5, 5}, &S::scpVeryHigh},
    {{IDC_MCLN_SCP_HIGH, IDC_MCLN_SCP_HIGH_SPIN, 10, 20000, 6, 10, 2000, 5, 5}, &S::scpHigh},
    {{IDC_MCLN_SCP_LOW, IDC_MCLN_SCP_LOW_SPIN, 10, 20000, 6, 10, 2000, 5, 5}, &S::scpLow},
    {{IDC_MCLN_SPREAD, IDC_MCLN_SPREAD_SPIN, 10, 1000, 5, 10, 1000, 5, 5}, &S::spreadRequired},
    {{IDC_MCLN_COMPRESS, IDC_MCLN_COMPRESS_SPIN, 10, 1000, 5, 10, 1000, 5, 5}, &S::compressRequired},
    {{IDC_MCLN_POS_COLOUR, IDC_MCLN_POS_COLOUR_SPIN, 10, 10000, 6, 10, 10000, 10, 6}, &S::weightUpLimit},
    {{IDC_MCLN_NEG_COLOUR, IDC_MCLN_NEG_COLOUR_SPIN, 10, 10000, 6, 10, 10000, 10, 6}, &S::weightDownLimit},
};

namespace {

// The members the seven MCLNDIALOG edits write; CancelMcln puts each back from the snapshot.
constexpr int32_t S::*kMclnSettings[] = {
    &S::scpVeryHigh,      &S::scpHigh,       &S::scpLow,          &S::spreadRequired,
    &S::compressRequired, &S::weightUpLimit, &S::weightDownLimit,
};
// No control edits these, but CopyModelSettings hands them to the engine, so CancelMcln restores
// them too.
constexpr float S::*kModelFactors[] = {&S::fastFactor, &S::slowFactor, &S::largeSlopeFactor};

// Colours COLORDIALOG keeps besides those with a button.
constexpr uint32_t S::*kColourDialogExtraColours[] = {
    &S::unusedColor11, &S::unusedColor15, &S::overlayLine2Color, &S::unusedColor40, &S::unusedColor44,
};
// Bar width and volume width are not listed, so on Cancel they keep what was typed.
constexpr int32_t S::*kColourDialogNumbers[] = {&S::penStyle, &S::axisFontHeight, &S::dataBoxFontSize};
constexpr uint8_t S::*kColourDialogFlags[] = {&S::dataBoxFlat};

// Indexed by pen style, so PenStyleOfRadio returns the index it finds and RadioOfPenStyle reads by
// style.
constexpr int kPenStyleRadios[3] = {IDC_VCOLOR_SOLID, IDC_VCOLOR_DASH, IDC_VCOLOR_DOT};  // by style 0, 1, 2

}  // namespace

const MclnField* MclnFieldOfEdit(int id) {
    for (const MclnField& f : kMclnFields) {
        if (f.edit.edit == id) return &f;
    }
    return nullptr;
}

const MclnField* MclnFieldOfSpin(int id) {
    for (const MclnField& f : kMclnFields) {
        if (f.edit.spin == id) return &f;
    }
    return nullptr;
}

bool HoldMclnSetting(const MclnField& field, BreadthSettings* s) {
    int value = s->*field.setting;
    // Works on an int copy of the member, bounded below by kMclnLowest rather than the spec's
    // typed minimum and above by the typed maximum; a typed 5 is written back as 10.
    const bool changed = HoldIntInRange(&value, kMclnLowest, field.edit.typedMax);
    s->*field.setting = value;
    return changed;
}

MclnKept BeginMcln(const BreadthSettings& s) { return MclnKept{s}; }

void CancelMcln(const MclnKept& kept, BreadthSettings* s) {
    RestoreMembers(s, kept.settings, kMclnSettings);
    RestoreMembers(s, kept.settings, kModelFactors);
}

bool RecomputeModelsNow(BreadthFeed& feed, const BreadthSettings& s) {
    // One lock spans both the copy and the recompute, so a live pass on the feed thread sees
    // either the old settings and records or the new ones.
    std::lock_guard<std::mutex> hold(feed.recordLock);
    CopyModelSettings(s, &feed.model);
    // The settings are already copied when this returns false, so the live passes use them once
    // the sets load.
    if (feed.adLoaded.load() == 0 || feed.records == nullptr) return false;
    RecomputeBreadthModels(feed.records, feed.model);
    return true;
}

// --- DAYDIALOG ----------------------------------------------------------------------

int BreadthDayDialogMax(const BreadthSettings& s) { return s.barsHeld > kDayDialogMin ? s.barsHeld : kDayDialogMin; }

// --- SYSTEMSETDIALOG ------------------------------------------------------------------

BreadthSystemSetWork BeginBreadthSystemSet(const BreadthSettings& s) {
    BreadthSystemSetWork w;
    // The dialog shows segments, one less than the stored count: a stored 101 shows as 100.
    w.segments = s.volumeOnPriceSegments - 1;
    w.absolutePricing = s.absolutePricing != 0 ? 1 : 0;
    return w;
}

void ApplyBreadthSystemSet(const BreadthSystemSetWork& w, BreadthSettings* s) {
    ApplyVolumeOnPriceCopies(w.segments, w.absolutePricing, &s->volumeOnPriceSegments, &s->absolutePricing,
                             &s->volumeOnPriceBins);
}

// --- COLORDIALOG -------------------------------------------------------------------------

const ColourDialogEdit kColourDialogEdits[kColourDialogEditCount] = {
    {IDC_VCOLOR_BAR_WIDTH, &S::barWidth, 1},
    {IDC_VCOLOR_VOLUME_WIDTH, &S::volumeWidth, 1},
    {IDC_VCOLOR_FONT_SIZE, &S::axisFontHeight, 8},
    {IDC_VCOLOR_DATABOX_FONT_SIZE, &S::dataBoxFontSize, 8},
};

// Every COLORDIALOG edit shares this upper bound; the lower bound is each entry's min.
int ColourDialogEditMax(const BreadthSettings& s) { return s.barsHeld; }

int PenStyleOfRadio(int id) {
    for (int style = 0; style < 3; ++style) {
        if (kPenStyleRadios[style] == id) return style;
    }
    return -1;
}

// Styles outside 0-2 map to 0, meaning no button.
int RadioOfPenStyle(int32_t style) { return style >= 0 && style < 3 ? kPenStyleRadios[style] : 0; }

ColourDialogKept BeginColourDialog(const BreadthSettings& s) { return ColourDialogKept{s}; }

void CancelColourDialog(const ColourDialogKept& kept, BreadthSettings* s) {
    const PaletteTable<S>& table = BreadthPaletteTable();
    // Only palette colours that have a dialog button are restored here; colours without one are
    // covered by kColourDialogExtraColours below.
    for (size_t c = 0; c < table.colourCount; ++c) {
        const PaletteColour<S>& colour = table.colours[c];
        if (colour.button != 0) s->*colour.setting = kept.settings.*colour.setting;
    }
    RestoreMembers(s, kept.settings, kColourDialogExtraColours);
    RestoreMembers(s, kept.settings, kColourDialogNumbers);
    RestoreMembers(s, kept.settings, kColourDialogFlags);
}

// --- LEGENDPOSITION -------------------------------------------------------------------------

const IntEditSpec kLegendOffsetX = {IDC_LEGEND_X, IDC_LEGEND_X_SPIN, 0, 3000, 5, 0, 3000, 1, 5};
const IntEditSpec kLegendOffsetY = {IDC_LEGEND_Y, IDC_LEGEND_Y_SPIN, 0, 3000, 5, 0, 3000, 1, 5};

LegendKept BeginLegendPosition(const BreadthSettings& s) { return LegendKept{s.legendX, s.legendY}; }

// Both offsets use X's range, which equals Y's (0 to 3000).
bool HoldLegendOffset(int* offset) { return HoldIntInRange(offset, kLegendOffsetX.typedMin, kLegendOffsetX.typedMax); }

void CancelLegendPosition(const LegendKept& kept, BreadthSettings* s) {
    s->legendX = kept.x;
    s->legendY = kept.y;
}
