// The breadth-model client's three list windows: the data window (TRADEDIALOG,
// class TRADEHANDLERCLASS) with the alarm and signal lines, the generator and
// mode buttons and the position boxes; the stats calculator (BREADTHDIALOG,
// class BREADTHHANDLERCLASS) with the cross-slope tables of both models; and
// the Debugger Window (class QUILLTAPECLASS), a plain list. Each keeps its own
// state object; what they need of the main window comes through
// ListWindowsHost.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <utility>

#include "base_window.h"
#include "breadth_features.h"
#include "class_dialog.h"
#include "clipboard_copy.h"
#include "line_output.h"
#include "program_start.h"

// What became of a press of the data window's generator.
enum class Generation {
    kRan,
    kNoModel,    // the advance and decline sets are not all loaded: nothing ran
    kRefused,    // a load runs: the generator is unavailable until it has ended
};

class ListWindowsHost {
public:
    virtual ~ListWindowsHost() = default;
    // The chart window, which the data window and the calculator sit on.
    virtual HWND ChartWindow() = 0;
    // The main window, for which the clipboard is opened.
    virtual HWND MainWindow() = 0;
    // The back replay from bar 30 with its lines, then the back-signals-ran
    // flag and a redraw; without a model, or while a load runs, nothing.
    virtual Generation GenerateSignals() = 0;
    // A load or log-on runs: the buttons that read or fill the models a load
    // clears are unavailable (disabled, and a press that comes anyway refused).
    virtual bool LoadRuns() = 0;
    // Signal mode, alarm-text mode and value-dot mode together.
    virtual void SetSignalMode(uint8_t mode) = 0;
    virtual uint8_t SignalMode() = 0;
    // The SignalRecord's position.
    virtual uint8_t Position() = 0;
    virtual void StopAlertSound() = 0;
    // The cross-slope windows: [0] model 1 upper, [1] model 1 lower, [2] model
    // 2 upper, [3] model 2 lower; CrossLimitsChanged after one changed.
    virtual int32_t* CrossLimit(int index) = 0;
    virtual void CrossLimitsChanged() = 0;
    // Both models' tables (model 1 to the first list, model 2 to the second);
    // false, listing nothing, without a model.
    virtual bool ListCrossSlopeTables(LineSink* sink) = 0;
    // CMD_DUMP_TIMES lines.
    virtual void DumpTimes(LineSink* sink) = 0;
};

// A LineSink that hands each line to a window as CMD_ADD_LINE (first list) or
// CMD_ADD_LINE2 (second) with the text in lParam. SendMessage: the window has
// copied the text before it returns, also from a feed thread.
class WindowLineSink : public LineSink {
public:
    explicit WindowLineSink(std::function<HWND()> window) : window_(std::move(window)) {}
    void AddLine(LineList list, const char* text) override;

private:
    std::function<HWND()> window_;
};

// The text of CMD_ADD_LINE and CMD_ADD_LINE2.
inline const char* LineOfMessage(LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    return text != nullptr ? text : "";
}

class DataWindow : public ClassDialog<DataWindow> {
public:
    explicit DataWindow(ListWindowsHost& host) : host_(host), lines_([this] { return window(); }) {}
    HWND Create(HINSTANCE instance, HWND owner) { return CreateFromTemplate(instance, "TRADEDIALOG", owner); }
    // The mode buttons from the signal mode.
    void ShowSignalMode(uint8_t mode);
    // The generator and the mode buttons (each runs the generator).
    void EnableLoadControls(bool enabled);
    LineSink* lines() { return &lines_; }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void OnInit();
    void OnCommand(int code, LPARAM lParam);
    void ShowPosition(uint8_t position);
    void RunGenerator();
    void SwitchMode(uint8_t mode);
    void CopyToClipboard();
    HWND List() const;

    ListWindowsHost& host_;
    WindowLineSink lines_;
    ClipboardCopy clipboard_;
    bool painted_ = false;
    // The position boxes (Long, Short, Neutral), found once, and the position
    // they show (-1: none yet). A live update that leaves the position as it was
    // costs nothing: each lookup of a box asks Wine's server for the children.
    HWND positionBoxes_[3] = {};
    int shownPosition_ = -1;
};

class StatsCalculator : public ClassDialog<StatsCalculator> {
public:
    explicit StatsCalculator(ListWindowsHost& host) : host_(host), lines_([this] { return window(); }) {}
    HWND Create(HINSTANCE instance, HWND owner) { return CreateFromTemplate(instance, "BREADTHDIALOG", owner); }
    // Both tables into the lists (command 40079; "ReCalc" empties them first).
    void ListTables();
    // ReCalc.
    void EnableLoadControls(bool enabled);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void OnInit();
    void ShowLimits();
    void OnCommand(int code, int notify, LPARAM lParam);
    void OnSpin(HWND spin, int scrollCode);

    ListWindowsHost& host_;
    WindowLineSink lines_;
    bool editsAllowed_ = false;
};

class DebuggerWindow : public BaseWindow<DebuggerWindow> {
public:
    explicit DebuggerWindow(ListWindowsHost& host) : host_(host) {}
    ~DebuggerWindow();
    HWND Create(HINSTANCE instance, HWND owner);
    HWND list() const { return list_; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void OnCreate();
    void OnCommand(int code, LPARAM lParam);

    ListWindowsHost& host_;
    HWND list_ = nullptr;
    WindowLineSink lines_{[this] { return window(); }};
};

// The three classes (a class that exists already is no error).
bool RegisterListWindowClasses(HINSTANCE instance);

// The list windows the main window creates at start and keeps for the run.
class BreadthListWindowSet : public BreadthListWindows {
public:
    BreadthListWindowSet(HINSTANCE instance, ListWindowsHost& host)
        : instance_(instance), debugger_(host), data_(host), stats_(host) {}
    void Create(HWND owner) override;
    HWND Debugger() override { return debugger_.window(); }
    HWND DataWindow() override { return data_.window(); }
    HWND StatsCalculator() override { return stats_.window(); }
    LineSink* DataLines() override { return data_.lines(); }
    void SetSignalMode(uint8_t mode) override { data_.ShowSignalMode(mode); }
    void ListCrossSlopeTables() override { stats_.ListTables(); }
    void EnableLoadControls(bool enabled) override {
        data_.EnableLoadControls(enabled);
        stats_.EnableLoadControls(enabled);
    }
    // The shown ones (data window, stats calculator) to the top, above the
    // main window that owns them.
    void RaiseShown();

private:
    HINSTANCE instance_;
    DebuggerWindow debugger_;
    ::DataWindow data_;
    ::StatsCalculator stats_;
};
