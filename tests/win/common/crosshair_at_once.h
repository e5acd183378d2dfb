// The right button pressed without a move, in both programs: the crosshair and
// its data box come at once over the bar under the pointer, exactly as a move
// to the same point shows them, and nothing of an earlier crosshair shows.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "winharness.h"

namespace win_test {

// chart: the chart window, loaded.
inline void ExpectCrosshairAtOnceWhereThePointerIs(HWND chart) {
    RECT client{};
    GetClientRect(chart, &client);
    // An earlier crosshair elsewhere, ended.
    const int x0 = client.right / 5, y0 = client.bottom / 4;
    winharness::RightDown(chart, x0, y0, MK_RBUTTON);
    winharness::MouseMove(chart, x0, y0, MK_RBUTTON);
    winharness::RightUp(chart, x0, y0);
    winharness::PumpPending();
    const winharness::Bitmap idle = winharness::CaptureClient(chart);
    ASSERT_FALSE(idle.empty());

    // The pointer comes to rest over another bar, then the press.
    const int x = client.right * 3 / 5, y = client.bottom / 2;
    winharness::MouseMove(chart, x, y);
    winharness::RightDown(chart, x, y, MK_RBUTTON);
    winharness::PumpPending();
    const winharness::Bitmap pressed = winharness::CaptureClient(chart);
    winharness::MouseMove(chart, x, y, MK_RBUTTON);
    winharness::PumpPending();
    const winharness::Bitmap moved = winharness::CaptureClient(chart);
    EXPECT_FALSE(pressed.raw() == idle.raw()) << "the press showed no crosshair";
    EXPECT_TRUE(pressed.raw() == moved.raw()) << "the press showed other than the bar under the pointer";
    winharness::RightUp(chart, x, y);
    winharness::PumpPending();
}

}  // namespace win_test
