// The main window as the list windows' host: its records under the record
// lock, its signal engine and its settings.
#include "breadth_main_window.h"

#include <mutex>

#include "alarm_lines.h"
#include "command_codes.h"
#include "cross_slope.h"
#include "deferred_outputs.h"
#include "list_windows.h"

Generation BreadthMainWindow::GenerateSignals() {
    // The signals come from the records a running load clears and fills.
    if (LoadRuns()) return Generation::kRefused;
    // Nor does the live signal step start without a model.
    if (!AdLoaded()) return Generation::kNoModel;
    BreadthRecords& r = records;
    engine.out.Run(feed.recordLock, [&] {
        GenerateBackSignals(&r.bar[0], &r.model[0], &r.model[1], &r.signal, 1, 1, engine);
        engine.backSignalsRan = 1;
    });
    // From now on every update takes its signal step.
    feed.signalStepWanted = true;
    if (window() != nullptr) SendMessageA(window(), WM_COMMAND, CMD_REDRAW, 0);
    return Generation::kRan;
}

bool BreadthMainWindow::LoadRuns() { return feed.session.requestRunning != 0; }

void BreadthMainWindow::SetSignalMode(uint8_t mode) {
    // The feed thread's signal step reads them under the lock.
    std::lock_guard<std::mutex> lock(feed.recordLock);
    settings.signalMode = mode;  // the value dots read it
    engine.signalMode = mode;    // the alarm texts
}

uint8_t BreadthMainWindow::Position() {
    std::lock_guard<std::mutex> lock(feed.recordLock);
    return records.signal.position;
}

void BreadthMainWindow::StopAlertSound() { PlayAlertSound(0, engine.out); }

int32_t* BreadthMainWindow::CrossLimit(int index) {
    BreadthSettings& s = settings;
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

bool BreadthMainWindow::ListCrossSlopeTables(LineSink* sink) {
    if (!AdLoaded()) return false;
    LineCollector lines;
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        ListCrossSlopeTable(&records.model[0], 1, engine.settings, &lines);
        ListCrossSlopeTable(&records.model[1], 2, engine.settings, &lines);
    }
    lines.ReplayTo(sink);
    return true;
}

void BreadthMainWindow::DumpTimes(LineSink* sink) {
    LineCollector lines;
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        DumpTimesLines(records, &lines);
    }
    lines.ReplayTo(sink);
}
