/*
 * Connects three main-window features to the objects that do the work, each reading only what its
 * host interface gives it. The mail feature hands the host's base folder to an EmailFacility and
 * opens its dialogs. The lists feature drives a ListReader and also serves as that reader's host,
 * passing picked symbols and focus back to the main window. The snapshots feature serves as the
 * SnapshotHost of an AutoJpgSequence: it gathers a SnapshotView from the settings and the feed
 * under the record lock, and turns mode and filter switches into WM_COMMAND codes sent to the main
 * window, which re-arms TIMER_AUTO_JPG there.
 */
#include "mail_list_jpeg_features.h"

#include <cstdio>
#include <mutex>

#include "command_codes.h"
#include "main_window.h"  // the timer ids

// --- E-mail --------------------------------------------------------------------------------

void TradeflowMail::LoadSettings() {
    // The folder is set before the load, so the settings are read with the host's current base
    // folder.
    email_.SetBaseFolder(host_.BaseFolder());
    email_.LoadEmailSettings();
}

void TradeflowMail::ServerDialog(HWND owner) { email_.ShowServerDialog(instance_, owner); }

void TradeflowMail::UserDialog(HWND owner) { email_.ShowUserDialog(instance_, owner); }

// --- Symbol lists ----------------------------------------------------------------------------

TradeflowLists::TradeflowLists(TradeflowListsHost& host, HINSTANCE instance)
    : host_(host), instance_(instance), reader_(*this, instance) {}

void TradeflowLists::ReadReaderSettings(const char* baseFolder) {
    reader_.SetBaseFolder(baseFolder);
    reader_.ReadSettings();
}

void TradeflowLists::CreatorDialog(HWND owner) { ShowListCreator(instance_, owner, host_.BaseFolder()); }

void TradeflowLists::LaunchReader(HWND) {
    // The folder is taken from the host again on every launch, not only the one given to
    // ReadReaderSettings.
    reader_.SetBaseFolder(host_.BaseFolder());
    reader_.Launch();
}

void TradeflowLists::SetCurrentSymbol(const char* symbol) {
    host_.TakeListSymbol(symbol);
}

void TradeflowLists::FocusMainWindow() {
    if (HWND main = host_.MainHandle()) SetFocus(main);
}

// --- JPEG snapshots --------------------------------------------------------------------------

void TradeflowSnapshots::AutoJpgStep(HWND) { sequence_.Step(); }

// Symbol, interval and settings are read before the lock; the description and the newest bar's
// time are read under recordLock, so they come from one state of the record. With 300 bars the
// time comes from index 299; with no bars or no month array the date fields stay 0.
SnapshotView TradeflowSnapshots::View() {
    SnapshotView v;
    const char* loaded = host_.LoadedSymbol();
    v.symbol = loaded != nullptr ? loaded : "";
    v.interval = host_.CurrentInterval();
    const TradeflowSettings& settings = host_.Settings();
    v.mode = settings.displayMode;
    v.filter = settings.tradeFilter;
    v.jpgFolder = settings.jpegFolder;
    TradeflowFeed& feed = host_.Feed();
    std::lock_guard<std::mutex> lock(feed.recordLock);
    v.description = feed.history.description;
    const ChartRecord& r = host_.Record();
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

OffscreenBitmap* TradeflowSnapshots::ChartBitmap() { return &host_.Chart().window().backBuffer(); }

HFONT TradeflowSnapshots::CaptionFont() { return host_.Palette().fonts.axisFont.get(); }

COLORREF TradeflowSnapshots::ChartBackground() { return host_.Settings().graphBackColor; }

// Only modes 1, 2, 4 and 5 have a command here; for any other value nothing is sent. SendMessageA
// is synchronous, so the main window has switched the mode before this returns.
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
    SendMessageA(host_.MainHandle(), WM_COMMAND, WPARAM(code), 0);
}

void TradeflowSnapshots::SelectTradeFilter(uint8_t filter) {
    // The filter indexes the table: 1 sends CMD_SET_FILTER_ALGOS, and any value above 2 sends
    // nothing.
    const int codes[] = {CMD_SET_FILTER_ALL, CMD_SET_FILTER_ALGOS, CMD_SET_FILTER_DARK_POOL};
    if (filter <= 2) SendMessageA(host_.MainHandle(), WM_COMMAND, WPARAM(codes[filter]), 0);
}

void TradeflowSnapshots::RepaintChart() {
    // RDW_UPDATENOW paints at once instead of waiting for WM_PAINT, so the back buffer shows the
    // new view before the next picture is taken.
    if (HWND chart = host_.Chart().handle()) RedrawWindow(chart, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void TradeflowSnapshots::ArmSnapshotTimer(UINT periodMs) {
    // HandleTimer kills this timer before each step, so each arming gives one tick.
    SetTimer(host_.MainHandle(), TIMER_AUTO_JPG, periodMs, nullptr);
}
