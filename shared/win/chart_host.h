// What a chart window reads of its main window, alike in both programs; each
// program's chart host adds the records, pens and features it draws.
// `SettingsT` and `FeedT` are the program's settings and feed record.
#pragma once

#include "chart_view.h"

template <class SettingsT, class FeedT>
class ChartHost {
public:
    virtual ~ChartHost() = default;
    // The feed record: its record lock (held for every read of the records)
    // and the bursts flag.
    virtual FeedT& Feed() = 0;
    // The settings in force (the panes draw from them).
    virtual SettingsT& Settings() = 0;
    // The last bar shown and the right margin, as the keys moved them.
    virtual const ChartView& View() = 0;
    // The symbol typed or requested: the chart window's caption.
    virtual const char* Symbol() = 0;
    // The chart holds bars worth drawing.
    virtual bool ChartLoaded() = 0;
    // Mouse drags draw trend lines.
    virtual bool TrendlineMode() = 0;
};
