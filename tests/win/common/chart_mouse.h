// A trend line drawn on a chart window as a user draws it: the right button
// held for the crosshair, the left button dragged from one point to the other.
#pragma once

#include <windows.h>

#include "winharness.h"

namespace win_test {

inline void DrawTrendlineWithMouse(HWND chart, int x1, int y1, int x2, int y2) {
    winharness::MouseMove(chart, x1, y1);
    SendMessageA(chart, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x1, y1));
    SendMessageA(chart, WM_LBUTTONDOWN, MK_RBUTTON | MK_LBUTTON, MAKELPARAM(x1, y1));
    SendMessageA(chart, WM_MOUSEMOVE, MK_RBUTTON | MK_LBUTTON, MAKELPARAM((x1 + x2) / 2, (y1 + y2) / 2));
    SendMessageA(chart, WM_MOUSEMOVE, MK_RBUTTON | MK_LBUTTON, MAKELPARAM(x2, y2));
    SendMessageA(chart, WM_LBUTTONUP, MK_RBUTTON, MAKELPARAM(x2, y2));
    SendMessageA(chart, WM_RBUTTONUP, 0, MAKELPARAM(x2, y2));
    winharness::PumpPending();
}

}  // namespace win_test
