// What the breadth-model client's main window shows, and how its commands
// change it, without the platform: the model selector with the working
// interval, the preset keys, the captions and the data window's titles.
//
// The working interval is the interval of the data (the requests and the live
// bars); "Secondary" never changes it. Showing the daily model changes only
// what is shown: model 2, BarRecord 1 and the IntervalCode "D" under which its
// trend lines are kept. "Primary" therefore always returns to the interval in
// force, also after a "5 M" / "30 M" switch made while the daily model was
// shown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "breadth_settings.h"
#include "interval_code.h"

struct BreadthView {
    int32_t modelSelector = kShowPrimary;  // 4001 model 1 / BarRecord 0, 4002 model 2 / BarRecord 1
    int32_t workingInterval = 30;          // minutes, 390 daily
};

// 0 or 1: the ModelRecord and the BarRecord the chart, the strip and the data
// box read (any selector other than 4001 shows the daily ones).
int ShownModel(const BreadthView& v);
int ShownBarRecord(const BreadthView& v);
bool ShowsDailyModel(const BreadthView& v);

// The IntervalCode of the data (the working interval's: "30", "5", "D" from
// 390 on) and that of the view shown ("D" for the daily model): the trend
// lines of a view are kept under the symbol and the view's code.
void WorkingIntervalCode(const BreadthView& v, char* out, size_t size);
void ShownIntervalCode(const BreadthView& v, char* out, size_t size);

enum class ViewCommand {
    kShowPrimary,    // CMD_SHOW_PRIMARY, the strip's "Primary"
    kShowSecondary,  // CMD_SHOW_SECONDARY, "Secondary"
    kInterval5,      // the strip's "5 M"
    kInterval30,     // "30 M"
};

// What one command changes.
struct ViewChange {
    bool changed = false;       // false: nothing to do (the view is already so)
    bool shownChanged = false;  // another model and record are shown: indicators, redraw, strip model
    bool request = false;       // the working interval changed: everything is loaded again at it
    int32_t workingInterval = 0;
    // The trend lines of the view left are written under leaveCode before the
    // change; those of the view shown are read under enterCode (at once for
    // a switch of the shown model, after the reload for a request) and
    // re-anchored on the shown record.
    char leaveCode[kIntervalCodeMax + 1] = {};
    char enterCode[kIntervalCodeMax + 1] = {};
};
ViewChange ApplyViewCommand(BreadthView* v, ViewCommand command);

// The bars each main record had started when the main window last looked
// (LiveTradeState::mainBarsStarted), so that a new bar moves the view shown
// only when that view's record gained it.
struct SeenBarStarts {
    uint32_t started[2] = {};
};
// Whether the record shown (0 or 1) gained a bar since the last look; the
// look is taken for both records.
bool TakeShownBarGain(SeenBarStarts* seen, const uint32_t (&started)[2], int shownRecord);

// --- Timers of the main window ------------------------------------------------------
// (TIMER_ALERT_STOP, 2, 30 s: line_output.h; the strip's TIMER_STALE_CLOCK: as
// the trade-flow client's.)

constexpr int kBreadthTimerMain = 0;  // restarted by SetIntervalCode; its tick does nothing
constexpr unsigned kBreadthTimerMainPeriodMs = 5000;
constexpr int kBreadthTimerReconnect = 25;  // one shot: everything loaded again at the working interval
constexpr unsigned kBreadthTimerReconnectPeriodMs = 25;
constexpr int kBreadthTimerHeartbeat = 50;  // SendFeedHeartbeat
constexpr unsigned kBreadthTimerHeartbeatPeriodMs = 60000;

// --- Presets and captions -------------------------------------------------------------

// Virtual-key codes of the preset keys.
constexpr int kKeyF4 = 0x73;
constexpr int kKeyF9 = 0x78;
constexpr int kKeyF10 = 0x79;
constexpr int kKeyF11 = 0x7A;
constexpr int kKeyF12 = 0x7B;

// The preset of a key: F4 to F9 presets 1 to 6, F11 7, F12 8; 0 for any
// other key (F10 included).
int PresetOfKey(int virtualKey);
// CMD_PRESET of preset 1 to 8 (10024 to 10031); 0 for any other.
int PresetCommand(int preset);
// The preset of a CMD_PRESET code, 0 when it is none.
int PresetOfCommand(int command);

constexpr const char* kBreadthVersion = "Ver 3.3.C CL";
// "Skelvane Veltrane Varnel Model #3 Ver 3.3.C CL": the window's caption at start.
bool FormatBreadthTitle(char* out, size_t size);
// "<name> - Skelvane Veltrane Varnel Model #3 -  Ver 3.3.C CL" with the
// symbol (F3) or the preset's label (F4 to F12). The name goes in as text.
bool FormatBreadthCaption(const char* name, char* out, size_t size);
// CMD_PRESET_TITLE: "<label> Data Window" for presets 1 to 8; false (the
// title stays) for any other.
bool FormatPresetDataWindowTitle(int preset, char* out, size_t size);
