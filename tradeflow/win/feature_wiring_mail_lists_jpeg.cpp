// The one place where the e-mail, list and JPEG features meet the program's
// singletons: each host below adapts them, and the hooks call the features.
#include "feature_wiring_mail_lists_jpeg.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "command_hooks.h"
#include "commands.h"
#include "email_dialogs.h"
#include "feed_session.h"
#include "jpeg_snapshots.h"
#include "main_window.h"
#include "palette.h"
#include "requests.h"
#include "settings.h"
#include "symbol_list_windows.h"

namespace {

// Gives the snapshot sequence its view of the program: symbol, interval, display mode, filter,
// folder, description and the time of the last bar. It switches modes and filters through the main
// window's own WM_COMMAND handling.
class ProgramSnapshotHost : public SnapshotHost {
public:
    SnapshotView View() override {
        MainWindowState& m = ProgramMainWindow();
        TradeFlowFeed& feed = ProgramTradeFlowFeed();
        SnapshotView v;
        // With no previous request the symbol is empty.
        v.symbol = ProgramRequests().previous != nullptr ? ProgramRequests().previous : "";
        v.interval = CurrentInterval();
        v.mode = g_settings.displayMode;
        v.filter = g_settings.tradeFilter;
        v.jpgFolder = g_settings.jpegFolder;
        // Held while the description and the last bar's time fields are read, so both come from
        // one state of the record.
        std::lock_guard<std::mutex> lock(feed.recordLock);
        v.description = feed.history.description;
        const ChartRecord& r = m.record;
        // n is the last bar; with 120 bars it is index 119. With no bars or no date arrays the
        // time fields keep SnapshotView's defaults.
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
    OffscreenBitmap* ChartBitmap() override { return &ProgramMainWindow().offscreen; }
    HFONT CaptionFont() override { return ProgramFonts().axisFont.get(); }
    COLORREF ChartBackground() override { return g_settings.graphBackColor; }
    void SelectDisplayMode(uint8_t mode) override {
        int code = 0;
        // Only modes 1, 2, 4 and 5 have a command; any other value, 3 for example, changes
        // nothing.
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
        SendMessageA(ProgramMainWindow().main, WM_COMMAND, WPARAM(code), 0);
    }
    void SelectTradeFilter(uint8_t filter) override {
        const int codes[] = {CMD_SET_FILTER_ALL, CMD_SET_FILTER_ALGOS, CMD_SET_FILTER_DARK_POOL};
        // Filters 0 to 2 index the table; larger values are ignored.
        if (filter <= 2) SendMessageA(ProgramMainWindow().main, WM_COMMAND, WPARAM(codes[filter]), 0);
    }
    void RepaintChart() override {
        if (HWND chart = ProgramMainWindow().chart)
            RedrawWindow(chart, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    void ArmSnapshotTimer(UINT periodMs) override {
        // Uses the same id as the timer that drives AutoJpgStepHook, so calling this again re-arms
        // it with the new period.
        SetTimer(ProgramMainWindow().main, TIMER_AUTO_JPG, periodMs, nullptr);
    }
};

class ProgramListReaderHost : public ListReaderHost {
public:
    void SetCurrentSymbol(const char* symbol) override {
        RequestState& r = ProgramRequests();
        // Copied with truncation to symbolSize; nothing is copied when the request state has no
        // buffer.
        if (r.symbol != nullptr && r.symbolSize > 0) std::snprintf(r.symbol, r.symbolSize, "%s", symbol);
    }
    void FocusMainWindow() override {
        if (HWND main = ProgramMainWindow().main) SetFocus(main);
    }
};

// The features' state, made at the first hook call (after the main window
// knows its instance) and kept for the program's life.
struct Features {
    EmailFacility email;
    ProgramSnapshotHost snapshotHost;
    AutoJpgSequence snapshots{snapshotHost};
    ProgramListReaderHost readerHost;
    // The instance is read once, when the static is first constructed.
    ListReader reader{readerHost, ProgramMainWindow().instance};
};

Features& TheFeatures() {
    // Constructed on the first call and destroyed at program exit.
    static Features features;
    return features;
}

HINSTANCE Instance() { return ProgramMainWindow().instance; }

void LoadEmailSettingsHook() {
    EmailFacility& email = TheFeatures().email;
    // The base folder is set again on each load, before the files are read.
    email.SetBaseFolder(ProgramMainWindow().baseFolder);
    email.LoadEmailSettings();
}
void EmailServerDialogHook(HWND owner) { TheFeatures().email.ShowServerDialog(Instance(), owner); }
void EmailUserDialogHook(HWND owner) { TheFeatures().email.ShowUserDialog(Instance(), owner); }
void ListCreatorHook(HWND owner) { ShowListCreator(Instance(), owner, ProgramMainWindow().baseFolder); }
void LaunchListReaderHook(HWND) {
    ListReader& reader = TheFeatures().reader;
    reader.SetBaseFolder(ProgramMainWindow().baseFolder);
    reader.Launch();
}
void ReadListReaderSettingsHook(const char* baseFolder) {
    ListReader& reader = TheFeatures().reader;
    reader.SetBaseFolder(baseFolder);
    // Uses the folder it is given rather than the main window's one.
    reader.ReadSettings();
}
void AutoJpgStepHook(HWND) { TheFeatures().snapshots.Step(); }

}  // namespace

void InstallMailListJpegHooks() {
    // Sets only these seven members; the other hooks keep whatever was installed before.
    CommandHooks& h = ProgramCommandHooks();
    h.loadEmailSettings = LoadEmailSettingsHook;
    h.emailServerDialog = EmailServerDialogHook;
    h.emailUserDialog = EmailUserDialogHook;
    h.listCreatorDialog = ListCreatorHook;
    h.launchListReader = LaunchListReaderHook;
    h.readListReaderSettings = ReadListReaderSettingsHook;
    h.autoJpgStep = AutoJpgStepHook;
}
