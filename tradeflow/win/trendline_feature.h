// The trade-flow client's drawn and flat trend lines on Win32: the table of 25
// lines with its TrendlineFile per symbol and IntervalCode, the flat levels
// with their dotted pens and dialog, their drawing over the price pane and the
// chart window's mouse gestures.
#pragma once

#include <windows.h>

#include "chart_cursor.h"
#include "features.h"
#include "flat_trendline.h"
#include "flat_trendline_win.h"
#include "palette.h"
#include "trendline_geometry.h"
#include "trendlines.h"

class TradeflowChart;

// What the trend lines read of the main window and ask of it.
class TradeflowTrendlinesHost {
public:
    virtual ~TradeflowTrendlinesHost() = default;
    // The feed record: its record lock guards the lines as the bars.
    virtual TradeflowFeed& Feed() = 0;
    // The record the lines are anchored on (read under the record lock).
    virtual const ChartRecord& Record() = 0;
    // The record tells the flat levels when a new or cleared record drops
    // them; Unhook forgets `hook` only while it is the one hooked.
    virtual void HookFlatTrendlines(FlatTrendlineTableHook* hook) = 0;
    virtual void UnhookFlatTrendlines(FlatTrendlineTableHook* hook) = 0;
    // The chart window the gestures draw on, on the scale of its last repaint.
    virtual TradeflowChart& Chart() = 0;
    virtual const TradeflowPalette& Palette() = 0;
    // The symbol typed or requested, and its SymbolSettingsFile written.
    virtual const char* Symbol() = 0;
    virtual bool WriteSymbolSettings(const char* symbol) = 0;
    // The start folder with its "\" appended: the trend-line files live under it.
    virtual const char* BaseFolder() = 0;
};

// The trend-line scale of a repaint: the geometry with the price scaler, the
// bars shown and the right margin of the pane context.
TrendlineGeometry ChartTrendlineGeometry(const ChartGeometry& g, const ChartPaneContext& c);

class TradeflowTrendlinesFeature : public TrendlineFeature, private TrendlineGestures, private FlatDialogHost {
public:
    explicit TradeflowTrendlinesFeature(TradeflowTrendlinesHost& host);
    ~TradeflowTrendlinesFeature() override;

    TradeflowTrendlines& lines() { return lines_; }
    FlatTrendlines& flat() { return flat_; }

    bool Alloc() override;
    void Release() override;
    void Clear() override;
    void DeleteLast() override;
    void Write(const char* symbol, const char* intervalCode) override;
    bool Read(const char* symbol, const char* intervalCode) override;
    void Reanchor(const ChartRecord& chart) override;
    void Shift(const ChartRecord& chart) override;
    void FlatTrendlineDialog(HWND owner) override;
    void DeleteFlatPens() override;
    void StoreFlat(uint8_t* table) override;
    void LoadFlat(const uint8_t* table) override;
    void Draw(HDC dc, const ChartGeometry& g, const RECT& chart, const ChartPaneContext& c) override;
    void DrawFlat(HDC dc, const ChartGeometry& g, const RECT& chart, const ChartPaneContext& c) override;
    TrendlineGestures& Gestures() override { return *this; }

private:
    // TrendlineGestures, on the scale of the chart window's last repaint.
    bool Begin(int x, int y, int bar) override;
    void End(int x, int y, int bar) override;
    void EraseLast() override;
    TrendlineGeometry Geometry();
    // FlatDialogHost.
    bool HasSymbol() override;
    void SaveSymbolSettings() override;

    TradeflowTrendlinesHost& host_;
    TradeflowTrendlines lines_;
    GdiFlatPenMaker penMaker_;
    FlatTrendlines flat_{&penMaker_};
};
