/*
 * Draws the lines ComputeBurstPane yields with one pen per line category, and shows the error box
 * for a burst load that found no files.
 */
#include "burst_pane_draw.h"

#include "gdi_objects.h"

namespace {

HPEN PenFor(BurstPen pen, const BurstPens& pens) {
    switch (pen) {
    case BurstPen::kModerate:
        return pens.moderate;
    case BurstPen::kHigh:
        return pens.high;
    case BurstPen::kCapper:
        return pens.capper;
    case BurstPen::kLow:
    // Any other value takes the low pen, the one pen a palette without category colours gives.
    default:
        return pens.low;
    }
}

}  // namespace

void DrawBurstPane(HDC dc, const BurstPaneInput& in, const BurstPens& pens, const BurstPaneStyle& style,
                   BurstPaneScale* scale) {
    if (dc == nullptr) return;
    const std::vector<BurstPaneLine> lines = ComputeBurstPane(in, style, scale);
    if (lines.empty()) return;
    // Selection starts only after the empty check, so an empty pane leaves the DC untouched.
    SelectionScope selected(dc);
    for (const BurstPaneLine& l : lines) {
        selected.Select(PenFor(l.pen, pens));
        MoveToEx(dc, l.x, l.yBottom, nullptr);
        LineTo(dc, l.x, l.yTop);
        // A 4 by 2 pixel ellipse just below the line's top.
        if (l.capped) Ellipse(dc, l.x - 2, l.yTop + 2, l.x + 2, l.yTop + 4);
    }
}

void BurstMessageBox::NoBurstFiles() {
    MessageBoxA(nullptr, kNoBurstFilesText, kNoBurstFilesCaption, MB_OK | MB_ICONERROR);
}
