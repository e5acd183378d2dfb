/*
 * Draws the caption box on a chart snapshot and runs the automatic snapshot sequence, one JPEG per
 * timer tick. Each Step builds the caption and the file path from the host's current view, saves
 * the chart bitmap, and then switches the host's trade filter or display mode for the next step.
 * It repaints and re-arms the timer until the last step, then returns to step 0 and stops.
 */
#include "jpeg_snapshots.h"

#include <cstdio>
#include <cstring>

#include "file_names.h"
#include "jpeg_caption_draw.h"

namespace {

constexpr int kAutoJpgPeriodMs = 150;

SnapshotChart ChartOf(const SnapshotView& v) {
    SnapshotChart c;
    // These pointers stay valid only as long as the SnapshotView lives, which holds here because
    // the caption is built while the view is still in scope.
    c.symbol = v.symbol.c_str();
    c.description = v.description.c_str();
    c.month = v.month;
    c.day = v.day;
    c.year = v.year;
    c.hour = v.hour;
    c.minute = v.minute;
    c.interval = v.interval;
    return c;
}

}  // namespace

void DrawJpgCaption(OffscreenBitmap* bitmap, HFONT font, COLORREF chartBackground, const SnapshotView& view,
                    const char* title, const char* baseName, SnapshotCaption* caption) {
    BuildSnapshotCaption(ChartOf(view), title, view.jpgFolder.c_str(), baseName, view.filter, view.mode, caption);
    const JpgCaptionLine lines[] = {
        {caption->symbolLine, 2, kJpgCaptionText},    {caption->dateLine, 14, kJpgCaptionText},
        {caption->intervalLine, 26, kJpgCaptionText}, {caption->modeLine, 38, kJpgCaptionText},
        {caption->titleLine, 56, kJpgCaptionText},
    };
    JpgCaptionBox box;
    box.box = {0, 0, 150, 86};
    box.textX = 4;
    box.font = font;
    DrawJpgCaptionBox(bitmap, box, lines, int(sizeof lines / sizeof lines[0]), chartBackground);
}

void AutoJpgSequence::Step() {
    const SnapshotView view = host_.View();
    char name[kMaxPathChars];
    SnapshotCaption caption = {};
    // When no base name is made, the caption stays zeroed, so pathFits is false and the step is
    // reported as a failed write.
    if (SnapshotBaseName(view.symbol.c_str(), step_, name, sizeof name)) {
        DrawJpgCaption(host_.ChartBitmap(), host_.CaptionFont(), host_.ChartBackground(), view, kSnapshotTitle, name,
                       &caption);
    }
    // The path is kept even when the write fails or is never tried.
    std::snprintf(lastPath_, sizeof lastPath_, "%s", caption.path);
    JpegSaveOptions options;
    options.quality = kJpegQuality;
    options.errors = errors_;
    // A path that did not fit is reported like any failed write.
    if (caption.pathFits) {
        SaveBitmapAsJpeg(caption.path, host_.ChartBitmap(), options);
    } else {
        // When no error reporter was supplied, a local message-box reporter shows the error.
        JpegMessageBox boxes;
        (errors_ != nullptr ? static_cast<JpegErrorReport&>(*errors_) : boxes)
            .Show("Error Writing JPG File!", caption.path);
    }

    const SnapshotSwitch next = SnapshotSwitchAfter(step_);
    // A negative filter or a zero mode leaves that setting as it is.
    if (next.filter >= 0) host_.SelectTradeFilter(uint8_t(next.filter));
    if (next.mode != 0) host_.SelectDisplayMode(next.mode);
    if (step_ < kSnapshotSteps - 1) {
        // The repaint lets the bitmap show the new filter or mode before the next tick saves it.
        host_.RepaintChart();
        ++step_;
        host_.ArmSnapshotTimer(kAutoJpgPeriodMs);
    } else {
        // After the last step nothing re-arms the timer, so the sequence ends here with the chart
        // repainted.
        step_ = 0;
        host_.RepaintChart();
    }
}
