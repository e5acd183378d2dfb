#include "burst_draw.h"

#include <mutex>

#include "command_hooks.h"
#include "commands.h"

static_assert(kStripBurstsOffCommand == CMD_STRIP_BURSTS_OFF, "the strip's burst command");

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
    default:
        return pens.low;
    }
}

BurstMessageBox g_box;

}  // namespace

void DrawBurstPane(HDC dc, const BurstPaneInput& in, const BurstPens& pens) {
    if (dc == nullptr) return;
    const std::vector<BurstPaneLine> lines = ComputeBurstPane(in);
    if (lines.empty()) return;
    const HGDIOBJ previous = GetCurrentObject(dc, OBJ_PEN);
    for (const BurstPaneLine& l : lines) {
        const HPEN pen = PenFor(l.pen, pens);
        if (pen != nullptr) SelectObject(dc, pen);
        MoveToEx(dc, l.x, l.yBottom, nullptr);
        LineTo(dc, l.x, l.yTop);
        if (l.capped) Ellipse(dc, l.x - 2, l.yTop + 2, l.x + 2, l.yTop + 4);
    }
    SelectObject(dc, previous);
}

void BurstMessageBox::NoBurstFiles() {
    MessageBoxA(nullptr, kNoBurstFilesText, kNoBurstFilesCaption, MB_OK | MB_ICONERROR);
}

void InstallBurstHooks() {
    SetBurstLoadEffects(&g_box);
    ProgramCommandHooks().reloadBursts = ReloadBursts;
}

void ReloadBursts(ChartRecord* chart) {
    {
        std::lock_guard<std::mutex> lock(ProgramTradeFlowFeed().recordLock);
        if (chart != nullptr && chart->barCount > 0) ClearBurstCounters(&chart->bursts, chart->barCount);
    }
    LoadBurstFiles(chart);
}
