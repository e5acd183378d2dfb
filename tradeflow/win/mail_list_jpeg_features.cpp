#include "mail_list_jpeg_features.h"

#include <cstdio>
#include <mutex>

#include "command_codes.h"
#include "main_window.h"

// --- E-mail --------------------------------------------------------------------------------

void TradeflowMail::LoadSettings() {
    email_.SetBaseFolder(main_.baseFolder);
    email_.LoadEmailSettings();
}

void TradeflowMail::ServerDialog(HWND owner) { email_.ShowServerDialog(main_.instance, owner); }

void TradeflowMail::UserDialog(HWND owner) { email_.ShowUserDialog(main_.instance, owner); }

// --- Symbol lists ----------------------------------------------------------------------------

TradeflowLists::TradeflowLists(MainWindow& main) : main_(main), reader_(*this, main.instance) {}

void TradeflowLists::ReadReaderSettings(const char* baseFolder) {
    reader_.SetBaseFolder(baseFolder);
    reader_.ReadSettings();
}

void TradeflowLists::CreatorDialog(HWND owner) { ShowListCreator(main_.instance, owner, main_.baseFolder); }

void TradeflowLists::LaunchReader(HWND) {
    reader_.SetBaseFolder(main_.baseFolder);
    reader_.Launch();
}

void TradeflowLists::SetCurrentSymbol(const char* symbol) {
    RequestState& r = main_.requests;
    if (r.symbol != nullptr && r.symbolSize > 0) std::snprintf(r.symbol, r.symbolSize, "%s", symbol);
}

void TradeflowLists::FocusMainWindow() {
    if (HWND main = main_.window()) SetFocus(main);
}

// --- JPEG snapshots --------------------------------------------------------------------------

void TradeflowSnapshots::AutoJpgStep(HWND) { sequence_.Step(); }

SnapshotView TradeflowSnapshots::View() {
    SnapshotView v;
    v.symbol = main_.requests.previous != nullptr ? main_.requests.previous : "";
    v.interval = main_.CurrentInterval();
    v.mode = main_.settings.displayMode;
    v.filter = main_.settings.tradeFilter;
    v.jpgFolder = main_.settings.jpegFolder;
    std::lock_guard<std::mutex> lock(main_.feed.recordLock);
    v.description = main_.feed.history.description;
    const ChartRecord& r = main_.record;
    if (r.barCount > 0 && r.month != nullptr) {
        const int n = r.barCount - 1;
        v.month = r.month[n];
        v.day = r.day[n];
        v.year = r.year[n];
        v.hour = r.hour[n];
        v.minute = r.minute[n];
    }
    return v;
}

OffscreenBitmap* TradeflowSnapshots::ChartBitmap() { return &main_.chart.window().backBuffer(); }

HFONT TradeflowSnapshots::CaptionFont() { return main_.palette.fonts.axisFont.get(); }

COLORREF TradeflowSnapshots::ChartBackground() { return main_.settings.graphBackColor; }

void TradeflowSnapshots::SelectDisplayMode(uint8_t mode) {
    int code = 0;
    switch (mode) {
    case 1:
        code = CMD_SET_MODE_1;
        break;
    case 2:
        code = CMD_SET_MODE_2;
        break;
    case 4:
        code = CMD_SET_MODE_4;
        break;
    case 5:
        code = CMD_SET_MODE_5;
        break;
    default:
        return;
    }
    SendMessageA(main_.window(), WM_COMMAND, WPARAM(code), 0);
}

void TradeflowSnapshots::SelectTradeFilter(uint8_t filter) {
    const int codes[] = {CMD_SET_FILTER_ALL, CMD_SET_FILTER_ALGOS, CMD_SET_FILTER_DARK_POOL};
    if (filter <= 2) SendMessageA(main_.window(), WM_COMMAND, WPARAM(codes[filter]), 0);
}

void TradeflowSnapshots::RepaintChart() {
    if (HWND chart = main_.chart.handle()) RedrawWindow(chart, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void TradeflowSnapshots::ArmSnapshotTimer(UINT periodMs) {
    SetTimer(main_.window(), TIMER_AUTO_JPG, periodMs, nullptr);
}
