/*
 * Converts between the platform placement record and the eleven stored numbers. It joins that
 * conversion to the file read and write, so one call restores or saves a window's placement.
 */
#include "window_placement.h"

WindowPositionValues ValuesFromPlacement(const WINDOWPLACEMENT& wp) {
    WindowPositionValues v;
    v.flags = int32_t(wp.flags);
    v.length = int32_t(wp.length);
    v.maxX = wp.ptMaxPosition.x;
    v.maxY = wp.ptMaxPosition.y;
    v.minX = wp.ptMinPosition.x;
    v.minY = wp.ptMinPosition.y;
    v.normalBottom = wp.rcNormalPosition.bottom;
    v.normalLeft = wp.rcNormalPosition.left;
    v.normalRight = wp.rcNormalPosition.right;
    v.normalTop = wp.rcNormalPosition.top;
    v.showCmd = int32_t(wp.showCmd);
    return v;
}

WINDOWPLACEMENT PlacementFromValues(const WindowPositionValues& v) {
    WINDOWPLACEMENT wp{};
    // The record size comes from the type, not from the stored number, so a file's length value
    // has no effect.
    wp.length = sizeof wp;
    wp.flags = UINT(v.flags);
    wp.showCmd =
        (v.showCmd == SW_SHOWMINIMIZED || v.showCmd == SW_SHOWMAXIMIZED) ? UINT(v.showCmd) : UINT(SW_SHOWNORMAL);
    wp.ptMaxPosition = POINT{v.maxX, v.maxY};
    wp.ptMinPosition = POINT{v.minX, v.minY};
    wp.rcNormalPosition = RECT{v.normalLeft, v.normalTop, v.normalRight, v.normalBottom};
    return wp;
}

bool ApplyWindowPositionFile(HWND window, const char* path) {
    WindowPositionValues v;
    if (!ReadWindowPositionFile(path, &v)) return false;
    const WINDOWPLACEMENT wp = PlacementFromValues(v);
    return SetWindowPlacement(window, &wp) != FALSE;
}

bool SaveWindowPositionFile(HWND window, const char* path) {
    // The size field must be set before GetWindowPlacement, which fails without it; on a failure
    // nothing is written.
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if (!GetWindowPlacement(window, &wp)) return false;
    return WriteWindowPositionFile(path, ValuesFromPlacement(wp));
}
