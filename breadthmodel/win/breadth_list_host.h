// What the list windows reach of the breadth-model client's main window: its
// records under the record lock, its signal engine and its settings.
#pragma once

#include "breadth_list_windows.h"
#include "breadth_main_window.h"

class MainWindowListHost : public ListWindowsHost {
public:
    explicit MainWindowListHost(BreadthMainWindow& main) : main_(main) {}

    HWND ChartWindow() override { return main_.chart.handle(); }
    HWND MainWindow() override { return main_.window(); }
    void GenerateSignals() override;
    void SetSignalMode(uint8_t mode) override;
    uint8_t SignalMode() override { return main_.settings.signalMode; }
    uint8_t Position() override;
    void StopAlertSound() override;
    int32_t* CrossLimit(int index) override;
    void CrossLimitsChanged() override { main_.PublishModelSettings(); }
    void ListCrossSlopeTables(LineSink* sink) override;
    void DumpTimes(LineSink* sink) override;

private:
    BreadthMainWindow& main_;
};
