// The chart window of both programs (class GRAPHCLASS): it sits below the
// statistics strip, keeps a back buffer of its client size, repaints every
// pane into it in one pass and copies it to the window, shows a crosshair
// with a data box while the right button is held (the program's own windows
// over the box step aside meanwhile), draws trend lines with the
// left button, holds the mouse while a button is held (a release anywhere, or
// a capture lost to another window, ends the gesture), moves a bar cursor with the arrow keys and redraws the newest
// bar straight onto the window on a live update.
//
// What the window shows belongs to the program: it plugs a ChartContent in,
// which draws the panes, fills the data box and answers the slot arithmetic.
// Every call into the content that reads the program's records holds the
// content's record lock; nothing here sends a message while holding it.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

#include "base_window.h"
#include "chart_cursor.h"
#include "chart_geometry.h"
#include "offscreen_bitmap.h"
#include "paced_notice.h"

constexpr int kChartAxisWidth = 100;  // price-axis strip at the right edge
constexpr int kChartTopMargin = 14;

// The state of the last repaint and of the mouse.
struct ChartWindowState {
    RECT chart = {};    // client rectangle of the last repaint
    int axisWidth = 0;  // set by every repaint of a loaded chart
    int topMargin = 0;
    int paneHeight = 0;  // client height - 2 x top margin
    ChartMouseState mouse;
};

// A loaded chart's repaint lays out its panes: the price axis on the right
// and the same margin above and below the panes.
inline void LayOutChartPanes(ChartWindowState* w, int height) {
    w->axisWidth = kChartAxisWidth;
    w->topMargin = kChartTopMargin;
    w->paneHeight = height - 2 * kChartTopMargin;
}

// The text of the data box beside the crosshair, as the program builds it for
// the bar under the crosshair.
constexpr int kDataBoxTextLines = 16;
struct DataBoxText {
    RECT box = {};  // frame, in client pixels
    bool flat = false;
    char flatText[256] = {};  // the one-line form, drawn at (5, top + 3)
    int count = 0;
    struct Line {
        char label[24] = {};  // empty: the value stands alone at the label column
        char value[48] = {};
        int row = 0;
    } lines[kDataBoxTextLines];
    int valueX = 0;  // column of the values
    HFONT font = nullptr;
    COLORREF textColour = 0;
    COLORREF backColour = 0;     // the box's fill
    COLORREF frameColour = 0;    // the box's border
    COLORREF outlineColour = 0;  // the pen of the fill (the chart background)
};

// The program's side of the chart window.
class ChartContent {
public:
    virtual ~ChartContent() = default;
    virtual std::mutex& RecordLock() = 0;
    // The caption of the chart window (the symbol shown).
    virtual void Caption(char* out, size_t size) = 0;
    // The full repaint into dc (width x height): background, then, when a
    // chart is loaded, every pane. Records the frame and fills the geometry.
    // True when a loaded chart was drawn (then the crosshair may follow).
    // It only reads the records: WM_PAINT, WM_PRINTCLIENT and snapshots of
    // the same records draw the same chart.
    virtual bool PaintPanes(HDC dc, int width, int height, ChartWindowState* w, ChartGeometry* g) = 0;
    // The slot arithmetic of the mouse for a client width read now.
    virtual SlotView Slots(const ChartWindowState& w, int clientWidth) = 0;
    // The data box of bar `bar` with the crosshair at row y; false: none.
    virtual bool DataBox(int bar, int y, const ChartWindowState& w, const ChartGeometry& g, DataBoxText* out) = 0;
    virtual HPEN CrosshairPen() = 0;
    // CMD_REFRESH_NEWEST, CMD_ERASE_OVERLAY and the grid toggle, on the
    // window's own DC.
    virtual void RefreshNewest(HDC dc, const ChartWindowState& w, ChartGeometry* g) = 0;
    // A repaint takes a pending paced refresh along: what that refresh
    // computes into the records before it draws, done now (record lock held).
    virtual void TakeRefreshData() {}
    virtual void EraseOverlay(HDC dc, const ChartGeometry& g) = 0;
    // Whether an overlay can be shown at all: without one CMD_ERASE_OVERLAY,
    // which comes with every live update, takes no DC.
    virtual bool OverlayPossible() { return true; }
    virtual void ToggleGrid(HDC dc, const ChartWindowState& w, const ChartGeometry& g) = 0;
    // The keyboard bar cursor; nothing before a chart is loaded.
    virtual bool Loaded() = 0;
    virtual void MoveBarCursor(HDC dc, ChartGeometry* g, bool right) = 0;
    // Trend lines drawn with the mouse, and whether the mode is on.
    virtual TrendlineGestures& Gestures() = 0;
    virtual bool TrendlineMode() = 0;
};

// What differs in the chart windows' handling.
struct ChartWindowStyle {
    int stripHeight = 0;  // the chart window sits this far below the top
    // A back buffer that cannot be made is reported with a box.
    bool reportSurfaceFailure = true;
    ChartMouseRules mouse;
    // The right button's release and a move over the frame also set the
    // caption to the symbol shown.
    bool captionOnCrosshairEnd = false;
    // Live refreshes of the newest bar (CMD_REFRESH_NEWEST) come faster than
    // anyone reads them: the first after a quiet spell is drawn at once,
    // later ones within the gap share one drawing of the newest state on
    // TIMER_CHART_REFRESH, and a repaint takes a pending one along.
    bool pacedRefresh = false;
    // Set false while a paced refresh is pending, so that the sender of the
    // refreshes may leave its notices out; null: nobody does.
    std::atomic<bool>* refreshWanted = nullptr;
};

constexpr UINT_PTR TIMER_CHART_REFRESH = 1;

// Puts the crosshair x on the slot grid; returns the bar under it.
int SnapCrosshair(ChartMouseState* m, const SlotView& v, const ChartGeometry& g);
// Crosshair lines across the window and the data box with its text.
void DrawCrosshairAndDataBox(HDC dc, int width, int height, int crosshairX, int crosshairY, HPEN crosshairPen,
                             const DataBoxText& box);

class ChartWindow : public BaseWindow<ChartWindow> {
public:
    ChartWindow(ChartContent& content, const ChartWindowStyle& style) : content_(content), style_(style) {}

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The one repaint of the chart, whatever it is drawn for: under the
    // record lock every pane into dc (a surface of client.right x
    // client.bottom), then, while it is on, the crosshair and its data box.
    // WM_PAINT draws through it into the back buffer, WM_PRINTCLIENT into
    // the DC it brings. True when a loaded chart was drawn.
    bool PaintInto(HDC dc, const RECT& client);

    // The state of the last repaint and the mouse, and its scales.
    ChartWindowState& state() { return state_; }
    ChartGeometry& geometry() { return geometry_; }
    // What the last WM_PAINT drew (the JPEG snapshots read it).
    OffscreenBitmap& backBuffer() { return back_; }
    // A paced refresh of the newest bar waits for its timer.
    bool refreshPending() const { return refreshPacing_.pending(); }

    // The crosshair is held, or a line is being drawn.
    bool GestureHeld() const { return state_.mouse.crosshairOn || state_.mouse.drawingTrendline; }
    // Ends the crosshair and a line being drawn as a release of the right
    // button does (the unfinished line is dropped, not saved), gives the mouse
    // back and brings back what stepped aside. Nothing when none is held.
    void EndGesture();

private:
    void OnSize();
    void OnPaint();
    // Draws the crosshair and data box for the state's mouse into dc, the
    // crosshair x put on the slot grid (the record lock held).
    void DrawCrosshair(HDC dc);
    // The data box for the state's mouse, the crosshair x put on the slot
    // grid (the record lock held); false: none.
    bool CrosshairDataBox(DataBoxText* box);
    // The program's own windows stay above the chart (the main window owns
    // them), and one may lie where the data box goes: while the crosshair is
    // held, those over its box are hidden; when it ends they are shown again
    // where they were.
    void StepAsideFromDataBox();
    void StepBack();
    void OnCommand(int code);
    void DrawCommand(int code);
    void OnArrowKey(bool right);
    void OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void ShowCaption();
    // After drawing on the window itself: the crosshair and data box of the
    // last repaint drawn again over it (the record lock held).
    void KeepCrosshairOnTop(HDC dc);

    ChartContent& content_;
    ChartWindowStyle style_;
    ChartWindowState state_;
    ChartGeometry geometry_;
    OffscreenBitmap back_;
    bool crosshairShown_ = false;  // the last repaint drew the crosshair
    std::vector<HWND> steppedAside_;  // hidden for the crosshair's data box
    // The flag of the style, else this one, which nobody reads.
    std::atomic<bool> refreshWanted_{true};
    PacedNotice refreshPacing_{TIMER_CHART_REFRESH,
                               style_.refreshWanted != nullptr ? *style_.refreshWanted : refreshWanted_};
};
