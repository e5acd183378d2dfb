// What the breadth-model client's main window calls beyond its own children:
// the limit alarms, the sounds and the three list windows. The composition
// root (BreadthApp) owns one implementation of each and hands the main window
// pointers; tests plug in their own the same way.
#pragma once

#include <windows.h>

#include <cstdint>

#include "limit_alarms.h"
#include "line_output.h"
#include "sound.h"

// The program's alert sounds over its wave sounds.
class WaveAlertSound : public AlertSound {
public:
    explicit WaveAlertSound(WaveSounds& waves) : waves_(waves) {}
    void Play(const char* path, unsigned flags) override { waves_.Play(path, (flags & kSoundLoop) != 0); }
    void Stop() override { waves_.Stop(); }

private:
    WaveSounds& waves_;
};

// The Debugger Window, the data window and the stats calculator.
class BreadthListWindows {
public:
    virtual ~BreadthListWindows() = default;
    // Creation step 14: the three windows, owned by the main window.
    virtual void Create(HWND owner) = 0;
    virtual HWND Debugger() = 0;
    virtual HWND DataWindow() = 0;
    virtual HWND StatsCalculator() = 0;
    // The data window's lines (the engine's and the alarms'); null: none.
    virtual LineSink* DataLines() = 0;
    // The signal-mode radio buttons from the setting.
    virtual void SetSignalMode(uint8_t mode) = 0;
    // Command 40079: both cross-slope tables into the stats calculator.
    virtual void ListCrossSlopeTables() = 0;
    // The buttons unavailable while a load runs, enabled or disabled.
    virtual void EnableLoadControls(bool enabled) = 0;
};

// No list windows (until they are made, and for tests that need none).
class NoListWindows : public BreadthListWindows {
public:
    void Create(HWND) override {}
    HWND Debugger() override { return nullptr; }
    HWND DataWindow() override { return nullptr; }
    HWND StatsCalculator() override { return nullptr; }
    LineSink* DataLines() override { return nullptr; }
    void SetSignalMode(uint8_t) override {}
    void ListCrossSlopeTables() override {}
    void EnableLoadControls(bool) override {}
};

struct BreadthFeatures {
    LimitAlarmFeature* limits = nullptr;
    AlertSound* sound = nullptr;  // where the program's outputs play their sounds
    BreadthListWindows* lists = nullptr;
};
