// The breadth-model client's settings dialogs apart from their windows: the
// tables of their edits (range, length and spin of each, the setting it
// edits), what each keeps at opening and puts back on Cancel, and what Ok
// takes. The Win32 dialog procedures are loops over these tables with the
// shared field functions (GetDlgItemIntRange, SpinDlgItemInt and the rest).
//
// MCLNDIALOG "VELTR Settings": its edits change the settings at once (read on
// each update notification while the ready flag is set); "ReCalc NOW"
// recomputes both models and the agreement flags with them; Cancel puts back
// the settings kept at opening and recomputes.
// DAYDIALOG, SYSTEMSETDIALOG (its volume-on-price part), COLORDIALOG and
// LEGENDPOSITION: as the trade-flow client's, with this client's ranges.
#pragma once

#include <cstdint>

#include "breadth_settings.h"
#include "breadth_feed.h"
#include "settings_dialog_common.h"

// --- MCLNDIALOG ------------------------------------------------------------------

struct MclnField {
    IntEditSpec edit;
    int32_t BreadthSettings::*setting;
};
constexpr int kMclnFieldCount = 7;
extern const MclnField kMclnFields[kMclnFieldCount];
// Every number is written "%d"; no setting of the dialog goes below 10.
constexpr const char* kMclnFormat = "%d";
constexpr int kMclnLowest = 10;

// The field of an edit or of a spin control; null for another id.
const MclnField* MclnFieldOfEdit(int id);
const MclnField* MclnFieldOfSpin(int id);
// After an edit was read (or stepped): a value below 10 becomes 10, and one a
// spin step carried above the typed range goes back to its top. True when the
// edit must be rewritten with the value.
bool HoldMclnSetting(const MclnField& field, BreadthSettings* s);

// The seven settings and the three model factors as they were at opening.
struct MclnKept {
    BreadthSettings settings;
};
MclnKept BeginMcln(const BreadthSettings& s);
// Cancel: every kept value goes back (the caller then recomputes).
void CancelMcln(const MclnKept& kept, BreadthSettings* s);

// The model settings of `s` become the feed's (the live passes compute with
// them from now on) and, once the advance and decline sets are loaded, both
// models and the agreement flags are computed again; all under the record
// lock. True when the models were recomputed: the caller then sends the main
// window CMD_RECOMPUTE (outside the lock). Before any load it does nothing to
// the records.
bool RecomputeModelsNow(BreadthFeed& feed, const BreadthSettings& s);

// --- DAYDIALOG ----------------------------------------------------------------------

// Bars shown from 25 up to the bars held, at most 6 characters.
constexpr int kBreadthDayFieldChars = 6;
int BreadthDayDialogMax(const BreadthSettings& s);

// --- SYSTEMSETDIALOG ------------------------------------------------------------------

// The volume-on-price part only: the segments copy (the setting less 1) and
// absolute pricing. Cancel changes nothing outside the dialog.
struct BreadthSystemSetWork {
    int segments = 0;
    int absolutePricing = 0;
};
BreadthSystemSetWork BeginBreadthSystemSet(const BreadthSettings& s);
// "Ok" and "Save" (which also writes the SettingsFile).
void ApplyBreadthSystemSet(const BreadthSystemSetWork& w, BreadthSettings* s);

// --- COLORDIALOG -------------------------------------------------------------------------

// Edits 1106 to 1109, read on each update notification and on Ok: bar width
// and volume width 1, the two font heights 8, up to the bars held; 6
// characters.
struct ColourDialogEdit {
    int edit;
    int32_t BreadthSettings::*setting;
    int min;
};
constexpr int kColourDialogEditCount = 4;
extern const ColourDialogEdit kColourDialogEdits[kColourDialogEditCount];
constexpr int kColourDialogEditChars = 6;
int ColourDialogEditMax(const BreadthSettings& s);

// The pen-style radio buttons: the style of a button (-1 for another id) and
// the button of a style (0 for a style without one).
int PenStyleOfRadio(int id);
int RadioOfPenStyle(int32_t style);

// Swatches: 20 x 10 pixels at x 155 in the left column and 340 in the right.
constexpr int kBreadthSwatchLeftX = 155;
constexpr int kBreadthSwatchRightX = 340;

// What COLORDIALOG keeps at opening and puts back on Cancel: every colour
// with a button and the colours of fields 11, 15, 28, 40 and 44, the pen
// style, the axis and data-box font heights and the flat flag. Bar width and
// volume width keep what was typed. The caller then rebuilds the palette.
struct ColourDialogKept {
    BreadthSettings settings;
};
ColourDialogKept BeginColourDialog(const BreadthSettings& s);
void CancelColourDialog(const ColourDialogKept& kept, BreadthSettings* s);

// --- LEGENDPOSITION -------------------------------------------------------------------------

// X and Y offsets 0 to 3000, 5 characters, spin step 1; a value outside goes
// back to the bound (a negative one to 0) and the edit is rewritten.
extern const IntEditSpec kLegendOffsetX;
extern const IntEditSpec kLegendOffsetY;
struct LegendKept {
    int32_t x = 0;
    int32_t y = 0;
};
LegendKept BeginLegendPosition(const BreadthSettings& s);
bool HoldLegendOffset(int* offset);
void CancelLegendPosition(const LegendKept& kept, BreadthSettings* s);
