// The crosshair's data box stays on top of what a live update draws straight
// onto the chart window, in both programs: their whole-client tests hold the
// crosshair with the box in its one-line form along the top edge, make an
// update of the newest bar that reaches the top of the price pane, and
// compare the box's rows before and after.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "winharness.h"

namespace win_test {

// chart: the chart window, loaded, with the one-line data box set.
// boxHeight: that box's height (font size + 6). update: one live update of
// the newest bar whose high lies above the top price shown, waited for until
// the program has handled it.
inline void ExpectDataBoxStaysOnTopOfALiveUpdate(HWND chart, int boxHeight, const std::function<void()>& update) {
    RECT client{};
    GetClientRect(chart, &client);
    // In the lower half, over an old bar: the box lies along the top edge
    // and its figures do not change with the update.
    const int x = client.right / 4;
    const int y = client.bottom * 3 / 4;
    winharness::RightDown(chart, x, y, MK_RBUTTON);
    winharness::MouseMove(chart, x, y, MK_RBUTTON);
    winharness::PumpPending();
    const winharness::Bitmap before = winharness::CaptureClient(chart);
    ASSERT_FALSE(before.empty());
    update();
    winharness::PumpPending();
    const winharness::Bitmap after = winharness::CaptureClient(chart);
    EXPECT_FALSE(before.raw() == after.raw()) << "the update drew nothing";
    int changed = 0;
    int firstX = -1;
    for (int row = 0; row <= boxHeight && row < after.height(); ++row)
        for (int col = 0; col < after.width(); ++col)
            if (before.Pixel(col, row) != after.Pixel(col, row)) {
                ++changed;
                if (firstX < 0) firstX = col;
            }
    EXPECT_EQ(changed, 0) << "the update drew through the data box, first at x " << firstX;
    winharness::RightUp(chart, x, y);
}

}  // namespace win_test
