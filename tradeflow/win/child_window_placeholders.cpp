// Stand-ins for the statistics strip and the chart window until their own
// window procedures replace this file: the strip shows the symbol and the
// status text, the chart window its background. Every CMD_ code they receive
// is taken and does nothing more.
#include <cstdio>
#include <cstring>

#include "child_windows.h"
#include "commands.h"
#include "feed_session.h"
#include "gdi_objects.h"
#include "main_window.h"
#include "palette.h"
#include "settings.h"

namespace {

// Both procedures use this height: the strip sits at y 0 with it, and the chart starts at it, so
// the two abut.
constexpr int kStripHeight = 4 * 13 + 22;

void PlaceChild(HWND window, int y, int height) {
    // Size comes from the main window's client, not this child's. Width is 2 pixels short of it.
    const RECT& c = ProgramMainWindow().client;
    SetWindowPos(window, nullptr, 0, y, c.right - c.left - 2, height, SWP_NOZORDER | SWP_SHOWWINDOW);
}

void FillClient(HWND window, HDC dc, uint32_t colour) {
    RECT r;
    GetClientRect(window, &r);
    GdiBrush brush(CreateCountedBrush(colour));
    FillRect(dc, &r, brush.get());
}

}  // namespace

LRESULT CALLBACK StatWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        PlaceChild(window, 0, kStripHeight);
        return 0;
    case WM_COMMAND:
        // These three commands only invalidate; the repaint rereads symbol and status. FALSE skips
        // erasing because WM_PAINT fills the whole client.
        if (LOWORD(wParam) == CMD_STRIP_STATUS || LOWORD(wParam) == CMD_STRIP_SYMBOL ||
            LOWORD(wParam) == CMD_STRIP_CLEAR)
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        FillClient(window, dc, g_settings.stripBackColor);
        char line[300];
        // snprintf truncates at 299 characters, and strnlen stays inside the buffer.
        std::snprintf(line, sizeof line, "%s   %s", ProgramChartSymbols().symbol, StatusText());
        SelectedObject font(dc, ProgramFonts().valueFont.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, g_settings.stripLabelTextColor);
        TextOutA(dc, 4, 4, line, int(strnlen(line, sizeof line)));
        EndPaint(window, &ps);
        return 0;
    }
    // Swallowed, so DefWindowProc never destroys the child on its own.
    case WM_CLOSE:
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK GraphWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        const RECT& c = ProgramMainWindow().client;
        // The chart takes the rest of the client height; a 600-pixel client gives 600 - 74 = 526.
        PlaceChild(window, kStripHeight, c.bottom - c.top - kStripHeight);
        return 0;
    }
    // Every command to the chart is taken and ignored.
    case WM_COMMAND:
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        FillClient(window, dc, g_settings.graphBackColor);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_CLOSE:
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Null for every index: the strip here has no interval buttons.
HWND StripIntervalButton(int) { return nullptr; }

int& StripIntervalIndex() {
    // Function-local static: starts at 0 and persists across calls. Callers write through the
    // reference.
    static int index = 0;
    return index;
}

// Does nothing; there are no mode or filter buttons to check.
void SetModeAndFilterButtons(uint8_t) {}

void SetFilterButtons() {}
