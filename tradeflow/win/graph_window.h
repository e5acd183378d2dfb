// The chart window (GRAPHCLASS, GraphWndProc in child_windows.h): the state it
// keeps between messages and the inputs of its repaints, built from the
// program's state. User-interface thread only.
#pragma once

#include <windows.h>

#include "chart_paint.h"

// The chart window's state of its last repaint and of the mouse.
ChartWindowState& ProgramChartWindow();
// The scales of the last full repaint (the price pane fills them).
ChartGeometry& ProgramChartGeometry();
// What a repaint draws from now: the main window's record, view and flags,
// the settings, palette and fonts. Overlays are left null; the repaint sets
// them to ProgramOverlayPanes().
ChartPaintInputs ProgramChartInputs();
