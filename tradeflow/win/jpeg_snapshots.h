// The trade-flow client's JPEG snapshots on the platform: the caption box,
// the automatic seven-picture sequence of TIMER_AUTO_JPG and the dialog that
// edits the JPG folder. What they need of the main window comes through
// SnapshotHost; nothing here reaches program state directly.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "jpeg_file.h"
#include "jpeg_folder_dialog.h"
#include "jpeg_snapshot.h"
#include "offscreen_bitmap.h"

// What a snapshot reads of the chart, taken in one go (in the program under
// the record lock).
struct SnapshotView {
    std::string symbol;  // the shown symbol
    std::string description;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0;  // newest bar
    int interval = 0;                                        // 1000 daily, 10000 weekly
    uint8_t mode = 1;                                        // display mode
    uint8_t filter = 0;                                      // trade filter
    std::string jpgFolder;
};

class SnapshotHost {
public:
    virtual ~SnapshotHost() = default;
    virtual SnapshotView View() = 0;
    // The chart window's back buffer (null while there is none).
    virtual OffscreenBitmap* ChartBitmap() = 0;
    virtual HFONT CaptionFont() = 0;  // the axis font
    virtual COLORREF ChartBackground() = 0;
    // Switch the chart as the strip's buttons do.
    virtual void SelectDisplayMode(uint8_t mode) = 0;
    virtual void SelectTradeFilter(uint8_t filter) = 0;
    // Repaints the chart into its back buffer now.
    virtual void RepaintChart() = 0;
    // Arms TIMER_AUTO_JPG on the main window.
    virtual void ArmSnapshotTimer(UINT periodMs) = 0;
};

// Draws the caption box of the view into the bitmap, shows it, and builds the
// picture's path into caption->path (caption->pathFits false when it did not
// fit).
void DrawJpgCaption(OffscreenBitmap* bitmap, HFONT font, COLORREF chartBackground, const SnapshotView& view,
                    const char* title, const char* baseName, SnapshotCaption* caption);

// One step per TIMER_AUTO_JPG tick (the timer already stopped): caption,
// picture, switch, repaint, and the timer again until the seventh picture.
class AutoJpgSequence {
public:
    explicit AutoJpgSequence(SnapshotHost& host, JpegErrorReport* errors = nullptr) : host_(host), errors_(errors) {}
    void Step();
    int step() const { return step_; }
    // The path of the last picture attempted, for the record.
    const char* lastPath() const { return lastPath_; }

private:
    SnapshotHost& host_;
    JpegErrorReport* errors_;
    int step_ = 0;
    char lastPath_[kSnapshotPathChars] = {};
};
