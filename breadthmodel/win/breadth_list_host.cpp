#include "breadth_list_host.h"

#include <mutex>

#include "alarm_lines.h"
#include "command_codes.h"
#include "cross_slope.h"
#include "deferred_outputs.h"
#include "list_windows.h"

void MainWindowListHost::GenerateSignals() {
    BreadthRecords& r = main_.records;
    main_.engine.out.Run(main_.feed.recordLock, [&] {
        GenerateBackSignals(&r.bar[0], &r.model[0], &r.model[1], &r.signal, 1, 1, main_.engine);
    });
    main_.engine.backSignalsRan = 1;
    // From now on every update takes its signal step.
    main_.feed.signalStepWanted = true;
    if (main_.window() != nullptr) SendMessageA(main_.window(), WM_COMMAND, CMD_REDRAW, 0);
}

void MainWindowListHost::SetSignalMode(uint8_t mode) {
    main_.settings.signalMode = mode;  // the value dots read it
    main_.engine.signalMode = mode;    // the alarm texts
}

uint8_t MainWindowListHost::Position() {
    std::lock_guard<std::mutex> lock(main_.feed.recordLock);
    return main_.records.signal.position;
}

void MainWindowListHost::StopAlertSound() { PlayAlertSound(0, main_.engine.out); }

int32_t* MainWindowListHost::CrossLimit(int index) {
    BreadthSettings& s = main_.settings;
    switch (index) {
    case 0:
        return &s.crossUpper1;
    case 1:
        return &s.crossLower1;
    case 2:
        return &s.crossUpper2;
    default:
        return &s.crossLower2;
    }
}

void MainWindowListHost::ListCrossSlopeTables(LineSink* sink) {
    LineCollector lines;
    {
        std::lock_guard<std::mutex> lock(main_.feed.recordLock);
        ListCrossSlopeTable(&main_.records.model[0], 1, main_.engine.settings, &lines);
        ListCrossSlopeTable(&main_.records.model[1], 2, main_.engine.settings, &lines);
    }
    lines.ReplayTo(sink);
}

void MainWindowListHost::DumpTimes(LineSink* sink) {
    LineCollector lines;
    {
        std::lock_guard<std::mutex> lock(main_.feed.recordLock);
        DumpTimesLines(main_.records, &lines);
    }
    lines.ReplayTo(sink);
}
