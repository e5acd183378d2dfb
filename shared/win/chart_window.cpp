#include "chart_window.h"

#include <cstring>

#include "command_codes.h"
#include "gdi_objects.h"

namespace {

int MouseX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
int MouseY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

void Text(HDC dc, int x, int y, const char* text) { TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text))); }

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

int ClientWidth(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r.right;
}

// The visible top-level windows of this thread that `owner` owns and that
// overlap `area` (screen pixels).
struct OwnedOver {
    HWND owner;
    RECT area;
    std::vector<HWND> found;
};

BOOL CALLBACK FindOwnedOver(HWND w, LPARAM param) {
    OwnedOver* s = reinterpret_cast<OwnedOver*>(param);
    RECT r{};
    RECT overlap{};
    if (IsWindowVisible(w) && GetWindow(w, GW_OWNER) == s->owner && GetWindowRect(w, &r) &&
        IntersectRect(&overlap, &r, &s->area))
        s->found.push_back(w);
    return TRUE;
}

}  // namespace

int SnapCrosshair(ChartMouseState* m, const SlotView& v, const ChartGeometry& g) {
    m->crosshairX = SnapToSlotGrid(v, g, m->crosshairX);
    return BarFromGridX(v, m->crosshairX);
}

void DrawCrosshairAndDataBox(HDC dc, int width, int height, int crosshairX, int crosshairY, HPEN crosshairPen,
                             const DataBoxText& d) {
    {
        SelectedObject pen(dc, crosshairPen);
        Line(dc, crosshairX, 0, crosshairX, height);
        Line(dc, 0, crosshairY, width, crosshairY);
    }
    const RECT& b = d.box;
    {
        GdiPen fillPen(CreateCountedPen(PS_SOLID, 1, d.outlineColour));
        GdiBrush fillBrush(CreateCountedBrush(d.backColour));
        GdiPen framePen(CreateCountedPen(PS_SOLID, 1, d.frameColour));
        SelectedObject selectedBrush(dc, fillBrush.get());
        {
            SelectedObject selectedPen(dc, fillPen.get());
            Rectangle(dc, b.left, b.top, b.right, b.bottom);
        }
        SelectedObject selectedPen(dc, framePen.get());
        MoveToEx(dc, b.left, b.top, nullptr);
        LineTo(dc, b.right, b.top);
        LineTo(dc, b.right, b.bottom);
        LineTo(dc, b.left, b.bottom);
        LineTo(dc, b.left, b.top);
    }
    SelectedObject font(dc, d.font);
    SetTextColor(dc, d.textColour);
    SetBkColor(dc, d.backColour);
    if (d.flat) {
        Text(dc, 5, b.top + 3, d.flatText);
        return;
    }
    for (int k = 0; k < d.count && k < kDataBoxTextLines; ++k) {
        const DataBoxText::Line& l = d.lines[k];
        if (l.label[0] == '\0') {
            Text(dc, 5, l.row, l.value);  // the date line
            continue;
        }
        Text(dc, 5, l.row, l.label);
        Text(dc, d.valueX, l.row, l.value);
    }
}

LRESULT ChartWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(window(), &client);
        PaintInto(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_CLOSE:
        return 0;  // the chart window is not closed on its own
    case WM_GETDLGCODE:
        // The message loop offers every message to the dialog-message handling
        // of this window: keep the arrow keys for the bar cursor.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (wParam == VK_RIGHT) OnArrowKey(true);
        if (wParam == VK_LEFT) OnArrowKey(false);
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_NCMOUSEMOVE:
        OnMouse(message, wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse (or the program gave it up): the
        // release will not come here.
        if (reinterpret_cast<HWND>(lParam) != window()) EndGesture();
        return 0;
    case WM_TIMER:
        if (wParam == TIMER_CHART_REFRESH && refreshPacing_.TakePending(window())) DrawCommand(CMD_REFRESH_NEWEST);
        return 0;
    case WM_DESTROY:
        StepBack();
        refreshPacing_.Stop(window());
        back_ = OffscreenBitmap();
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

void ChartWindow::ShowCaption() {
    char symbol[64] = {};
    content_.Caption(symbol, sizeof symbol);
    char caption[64] = {};
    GetWindowTextA(window(), caption, sizeof caption);
    if (std::strcmp(caption, symbol) != 0) SetWindowTextA(window(), symbol);
}

void ChartWindow::OnSize() {
    back_ = OffscreenBitmap();  // the old buffer goes before the new one is made
    back_ = OffscreenBitmap(window());
    if (!back_ && style_.reportSurfaceFailure) MessageBoxA(nullptr, "NO SURFACE", "", MB_OK);
    RECT parent{};
    GetClientRect(GetParent(window()), &parent);
    // A main window smaller than the strip leaves the chart no room rather
    // than a negative size.
    const int width = parent.right - parent.left - 2;
    const int height = parent.bottom - parent.top - style_.stripHeight;
    // A nested WM_SIZE re-creates the back buffer when this changes the size.
    SetWindowPos(window(), nullptr, 0, style_.stripHeight, width > 0 ? width : 0, height > 0 ? height : 0,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    // Ends a crosshair and a trend line being drawn, and repaints.
    SendMessageA(window(), WM_RBUTTONUP, 0, 0);
}

bool ChartWindow::CrosshairDataBox(DataBoxText* box) {
    ChartMouseState& m = state_.mouse;
    const int bar = SnapCrosshair(&m, content_.Slots(state_, state_.chart.right), geometry_);
    return content_.DataBox(bar, m.crosshairY, state_, geometry_, box);
}

void ChartWindow::DrawCrosshair(HDC dc) {
    DataBoxText box;
    if (!CrosshairDataBox(&box)) return;
    const ChartMouseState& m = state_.mouse;
    DrawCrosshairAndDataBox(dc, state_.chart.right, state_.chart.bottom, m.crosshairX, m.crosshairY,
                            content_.CrosshairPen(), box);
}

void ChartWindow::StepAsideFromDataBox() {
    DataBoxText box;
    {
        std::lock_guard<std::mutex> lock(content_.RecordLock());
        if (!content_.Loaded() || !CrosshairDataBox(&box)) return;
    }
    // The frame's right and bottom lines lie on the rectangle's far edges.
    RECT area = box.box;
    ++area.right;
    ++area.bottom;
    MapWindowPoints(window(), nullptr, reinterpret_cast<POINT*>(&area), 2);
    OwnedOver over{GetAncestor(window(), GA_ROOT), area, {}};
    EnumThreadWindows(GetCurrentThreadId(), FindOwnedOver, reinterpret_cast<LPARAM>(&over));
    for (HWND w : over.found) {
        ShowWindow(w, SW_HIDE);
        steppedAside_.push_back(w);
    }
}

void ChartWindow::StepBack() {
    for (HWND w : steppedAside_) {
        if (IsWindow(w)) ShowWindow(w, SW_SHOWNOACTIVATE);
    }
    steppedAside_.clear();
}

bool ChartWindow::PaintInto(HDC dc, const RECT& client) {
    std::lock_guard<std::mutex> lock(content_.RecordLock());
    const bool drawn = content_.PaintPanes(dc, client.right, client.bottom, &state_, &geometry_);
    crosshairShown_ = drawn && state_.mouse.crosshairOn;
    if (crosshairShown_) DrawCrosshair(dc);
    return drawn;
}

void ChartWindow::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window(), &ps);
    ShowCaption();
    if (back_) {
        RECT client{};
        GetClientRect(window(), &client);
        // The repaint shows the newest state: a pending refresh goes with it,
        // and what it would have brought into the records comes first.
        if (refreshPacing_.TakePending(window())) {
            std::lock_guard<std::mutex> lock(content_.RecordLock());
            content_.TakeRefreshData();
        }
        PaintInto(back_.dc(), client);
        back_.CopyTo(dc);
    }
    EndPaint(window(), &ps);
}

void ChartWindow::OnCommand(int code) {
    if (code == CMD_REFRESH_NEWEST && style_.pacedRefresh && !refreshPacing_.Arrived(window())) return;
    DrawCommand(code);
}

void ChartWindow::DrawCommand(int code) {
    if (code != CMD_REFRESH_NEWEST && code != CMD_ERASE_OVERLAY && code != CMD_CHART_GRID) return;
    if (code == CMD_ERASE_OVERLAY && !content_.OverlayPossible()) return;
    WindowDC dc(window());
    std::lock_guard<std::mutex> lock(content_.RecordLock());
    if (code == CMD_REFRESH_NEWEST) content_.RefreshNewest(dc.get(), state_, &geometry_);
    if (code == CMD_ERASE_OVERLAY) content_.EraseOverlay(dc.get(), geometry_);
    if (code == CMD_CHART_GRID) content_.ToggleGrid(dc.get(), state_, geometry_);
    KeepCrosshairOnTop(dc.get());
}

void ChartWindow::OnArrowKey(bool right) {
    if (!content_.Loaded()) return;
    WindowDC dc(window());
    std::lock_guard<std::mutex> lock(content_.RecordLock());
    content_.MoveBarCursor(dc.get(), &geometry_, right);
    KeepCrosshairOnTop(dc.get());
}

void ChartWindow::KeepCrosshairOnTop(HDC dc) {
    // What the incremental paths draw straight onto the window goes under the
    // crosshair and its data box, as a repaint would put them; the box then
    // also shows the bar's figures as they are now.
    if (crosshairShown_ && state_.mouse.crosshairOn) DrawCrosshair(dc);
}

void ChartWindow::EndGesture() {
    if (!GestureHeld()) return;
    OnMouse(WM_RBUTTONUP, 0, MAKELPARAM(state_.mouse.crosshairX, state_.mouse.crosshairY));
}

void ChartWindow::OnMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    ChartMouseState& m = state_.mouse;
    // A move with the right button up: it was released where this window
    // did not hear of it, and the crosshair ends as on its release.
    if (message == WM_MOUSEMOVE && m.crosshairOn && (wParam & MK_RBUTTON) == 0) message = WM_RBUTTONUP;
    SlotView view;
    {
        std::lock_guard<std::mutex> lock(content_.RecordLock());
        view = content_.Slots(state_, ClientWidth(window()));
    }
    // The gestures take the record lock themselves. A line begins only on a
    // loaded chart: one drawn on the records a load has cleared would end up
    // anchored to nothing, or mixed into the lines the load reads back.
    const bool mode = content_.TrendlineMode() && (content_.Loaded() || m.drawingTrendline);
    TrendlineGestures& gestures = content_.Gestures();
    const int x = MouseX(lParam);
    const int y = MouseY(lParam);
    bool repaint = false;
    switch (message) {
    case WM_RBUTTONDOWN:
        repaint = MouseRightDown(&m, view, geometry_, x, y);
        break;
    case WM_MOUSEMOVE:
        repaint = MouseMove(&m, view, geometry_, x, y, mode, &gestures, style_.mouse);
        break;
    case WM_LBUTTONDOWN:
        repaint = MouseLeftDown(&m, view, x, y, mode, &gestures);
        break;
    case WM_LBUTTONUP:
        repaint = MouseLeftUp(&m, view, x, y, mode, &gestures);
        break;
    default:
        if (style_.captionOnCrosshairEnd) ShowCaption();
        repaint = MouseCrosshairEnd(&m, mode, &gestures);
        break;
    }
    if (repaint) InvalidateRect(window(), nullptr, TRUE);
    if (m.crosshairOn) {
        // The release comes here wherever it happens.
        if ((message == WM_RBUTTONDOWN || message == WM_LBUTTONDOWN) && GetCapture() != window()) SetCapture(window());
        StepAsideFromDataBox();
    } else {
        StepBack();
        // Nothing is held: the mouse goes back (the WM_CAPTURECHANGED this
        // sends finds the gesture over).
        if (GetCapture() == window()) ReleaseCapture();
    }
}
