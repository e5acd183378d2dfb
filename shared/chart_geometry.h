// The scales of the last full repaint of the chart window. The price pane
// writes the price fields and the client width on every repaint, the up/down
// flow bars write the flow-pane fields; the bar cursor, the mouse, the data
// box, the trend lines and the incremental newest-bar redraws read them back.
#pragma once

#include <cstdint>

struct ChartGeometry {
    int32_t cursorBar = 0;     // keyboard cursor; the last visible bar after a repaint
    int32_t markedBar = 0;     // bar the cursor highlight is drawn on
    int32_t plotWidth = 0;     // client width - axis width
    int32_t plotHeight = 0;    // client height - 2 x top margin
    float topPrice = 0.0f;     // greatest non-zero high of the visible bars
    float bottomPrice = 0.0f;  // least non-zero low of the visible bars
    float pixelsPerPrice = 0.0f;
    float pixelsPerBar = 0.0f;
    float topMargin = 0.0f;
    int32_t firstVisible = 0;
    int32_t lastVisible = 0;
    float pricePerPixel = 0.0f;  // (top - bottom) / plot height
    // Volume pane (drawn only by the breadth-model client's chart).
    int32_t volumePaneHeight = 0;
    float volumeMax = 0.0f;
    float pixelsPerVolume = 0.0f;
    float volumePixelsPerBar = 0.0f;
    float volumePerPixel = 0.0f;
    // Up and down flow bars.
    int32_t flowPaneHeight = 0;
    float flowMax = 0.0f;
    float pixelsPerFlow = 0.0f;
    float flowPixelsPerBar = 0.0f;
    float flowPerPixel = 0.0f;
    int32_t clientWidth = 0;
};
