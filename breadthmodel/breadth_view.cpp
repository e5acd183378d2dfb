/*
 * Derives what the main window shows from two numbers: the selector picks both model and record (1
 * for anything but kShowPrimary), while the working interval only drives requests.
 * ApplyViewCommand takes the shown interval code before and after a command so lines are saved and
 * reloaded under the right codes. Preset keys and commands convert by fixed offsets, and
 * TakeShownBarGain compares bar-start counts with the last look.
 */
#include "breadth_view.h"

#include <cstdio>
#include <cstring>

#include "command_codes.h"
#include "file_names.h"
#include "presets.h"

int ShownModel(const BreadthView& v) { return ShowsDailyModel(v) ? 1 : 0; }

int ShownBarRecord(const BreadthView& v) { return ShowsDailyModel(v) ? 1 : 0; }

bool ShowsDailyModel(const BreadthView& v) { return v.modelSelector != kShowPrimary; }

void WorkingIntervalCode(const BreadthView& v, char* out, size_t size) {
    BreadthIntervalCodeText(v.workingInterval, out, size);
}

void ShownIntervalCode(const BreadthView& v, char* out, size_t size) {
    if (ShowsDailyModel(v)) {
        std::snprintf(out, size, "D");
    } else {
        WorkingIntervalCode(v, out, size);
    }
}

ViewChange ApplyViewCommand(BreadthView* v, ViewCommand command) {
    ViewChange c;
    // leaveCode is read before the view changes and enterCode after, so "5 M" in the primary view
    // gives "30" then "5", while in the daily view both stay "D".
    ShownIntervalCode(*v, c.leaveCode, sizeof c.leaveCode);
    switch (command) {
    case ViewCommand::kShowPrimary:
    case ViewCommand::kShowSecondary: {
        const int32_t selector = command == ViewCommand::kShowPrimary ? kShowPrimary : kShowSecondary;
        // Only a move between daily and primary counts: any non-primary selector already shows the
        // daily model, so Secondary from Secondary leaves changed false.
        c.changed = c.shownChanged = ShowsDailyModel(*v) != (selector != kShowPrimary);
        v->modelSelector = selector;
        break;
    }
    case ViewCommand::kInterval5:
    case ViewCommand::kInterval30: {
        const int32_t interval = command == ViewCommand::kInterval5 ? 5 : 30;
        // An interval switch leaves shownChanged false; the reload that request asks for is what
        // brings the new code's lines.
        c.changed = c.request = v->workingInterval != interval;
        v->workingInterval = interval;
        break;
    }
    }
    c.workingInterval = v->workingInterval;
    ShownIntervalCode(*v, c.enterCode, sizeof c.enterCode);
    return c;
}

int PresetOfKey(int key) {
    // F4 (0x73) to F9 (0x78) give 1 to 6, e.g. F6 (0x75) gives 0x75 - 0x73 + 1 = 3; F10 falls
    // between the ranges and gives 0.
    if (key >= kKeyF4 && key <= kKeyF9) return key - kKeyF4 + 1;
    if (key == kKeyF11) return 7;
    if (key == kKeyF12) return 8;
    return 0;
}

int PresetCommand(int preset) { return preset >= 1 && preset <= kPresetCount ? CMD_PRESET_FIRST + preset - 1 : 0; }

int PresetOfCommand(int command) {
    return command >= CMD_PRESET_FIRST && command <= CMD_PRESET_LAST ? command - CMD_PRESET_FIRST + 1 : 0;
}

bool FormatBreadthTitle(char* out, size_t size) {
    return FormatBounded(out, size, "Skelvane Veltrane Varnel Model #3 %s", kBreadthVersion);
}

bool FormatBreadthCaption(const char* name, char* out, size_t size) {
    return FormatBounded(out, size, "%s - Skelvane Veltrane Varnel Model #3 -  %s", name != nullptr ? name : "",
                         kBreadthVersion);
}

bool FormatPresetDataWindowTitle(int preset, char* out, size_t size) {
    const BreadthPreset* p = FindPreset(preset);
    if (p == nullptr) return false;
    return FormatBounded(out, size, "%s Data Window", p->label);
}

bool TakeShownBarGain(SeenBarStarts* seen, const uint32_t (&started)[2], int shownRecord) {
    const int k = shownRecord == 1 ? 1 : 0;
    // The gain is judged on the shown record only, but both counts are stored, so a bar the hidden
    // record gained is not reported later when that record becomes shown.
    const bool gained = started[k] != seen->started[k];
    seen->started[0] = started[0];
    seen->started[1] = started[1];
    return gained;
}
