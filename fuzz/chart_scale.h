// The price pane the trend-line targets draw over: prices 99 to 101 on a
// 500-pixel plot, three pixels per bar.
#pragma once

#include "trendline_geometry.h"

inline TrendlineGeometry PricePaneScale(int lastVisibleBar, int barsShown) {
    TrendlineGeometry g;
    g.topPrice = 101.0f;
    g.bottomPrice = 99.0f;
    g.topMargin = 20.0f;
    g.pixelsPerPrice = 200.0f;
    g.pixelsPerBar = 3.0f;
    g.lastVisibleBar = lastVisibleBar;
    g.plotHeight = 500;
    g.priceScaler = 0.7f;
    g.barsShown = barsShown;
    return g;
}
