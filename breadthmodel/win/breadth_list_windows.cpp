/*
 * Builds and runs three list windows that a ListWindowsHost feeds: a data window with alarm lines,
 * generator and mode buttons and position boxes; a stats calculator with both models' cross-slope
 * tables and four spin-edited limits; and a plain Debugger Window list. Text reaches each window
 * as WM_COMMAND CMD_ADD_LINE or CMD_ADD_LINE2 with the string in lParam, sent by its
 * WindowLineSink or by the host, and its OnCommand appends the text to the matching list box.
 * BreadthListWindowSet registers the window classes, then creates the debugger, the data window
 * and the calculator in that order. The calculator clears editsAllowed_ around each write it makes
 * to the limit edits, so the EN_UPDATE that write raises is not read back as a typed change.
 */
#include "breadth_list_windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "breadth_view.h"
#include "breadthmodel/list_windows_ids.h"
#include "command_codes.h"
#include "dialog_fields.h"
#include "engine_settings.h"
#include "gdi_objects.h"
#include "list_box.h"
#include "list_windows.h"

namespace {

// Where the data window and the calculator sit on the chart window.
constexpr int kDataWindowDx = 0;
constexpr int kDataWindowDy = 4;
constexpr int kCalculatorDx = 520;
constexpr int kCalculatorDy = 4;
// The Debugger Window's place and its list's first size.
constexpr int kDebuggerLeft = 50;
constexpr int kDebuggerTop = 50;
constexpr int kDebuggerWidth = 500;
constexpr int kDebuggerHeight = 400;
constexpr int kDebuggerListSize = 185;
constexpr DWORD kDebuggerStyle = 0x80C20000;  // WS_POPUP | WS_CAPTION | WS_SYSMENU bit 0x20000
// Passed as the character count to both the typed-value read and the spin of each limit edit.
constexpr int kLimitChars = 5;
// Passed as the step to SpinDlgItemInt for each spin notification.
constexpr int kLimitStep = 5;

// Moves a window to the chart window's top left plus (dx, dy) in screen
// coordinates and shows it; its size and z-order stay.
void PlaceOnChart(HWND window, HWND chart, int dx, int dy) {
    RECT r = {};
    // Without a chart window the rectangle stays zeroed, so the window lands at (dx, dy) in screen
    // coordinates.
    if (chart != nullptr) GetWindowRect(chart, &r);
    SetWindowPos(window, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

// One cross-slope limit edit: its spin control, its range and its slot.
struct LimitField {
    int edit;
    int spin;
    int min;
    int max;
    int slot;
};
// The slot order follows the host's CrossLimit indexes: upper and lower of model 1, then of model
// 2. Each upper edit uses the upper range and each lower edit the lower range.
constexpr LimitField kLimitFields[] = {
    {IDC_STATS_UP1, IDC_STATS_UP1_SPIN, kCrossUpperMin, kCrossUpperMax, 0},
    {IDC_STATS_DOWN1, IDC_STATS_DOWN1_SPIN, kCrossLowerMin, kCrossLowerMax, 1},
    {IDC_STATS_UP2, IDC_STATS_UP2_SPIN, kCrossUpperMin, kCrossUpperMax, 2},
    {IDC_STATS_DOWN2, IDC_STATS_DOWN2_SPIN, kCrossLowerMin, kCrossLowerMax, 3},
};

// The data window's tab stops from the widest texts of its columns, measured
// in the list's font; the template's stops when nothing can be measured.
void SetDataWindowTabStops(HWND list) {
    int widest[kDataWindowTabStops] = {};
    int average = 0;
    int gap = 0;
    {
        // The DC object lives only in this block, so it is gone before the tab stops are set
        // below.
        WindowDC dc(list);
        if (dc.get() != nullptr) {
            SelectedObject font(dc.get(), HGDIOBJ(SendMessageA(list, WM_GETFONT, 0, 0)));
            auto width = [&dc](const char* text) {
                SIZE size{};
                // A failed measure counts as width 0, so it never widens a column.
                if (!GetTextExtentPoint32A(dc.get(), text, int(std::strlen(text)), &size)) return 0;
                return int(size.cx);
            };
            for (int k = 0; k < kDataWindowTabStops; ++k) {
                for (const char* const* t = DataWindowColumnSamples(k); *t != nullptr; ++t)
                    widest[k] = std::max(widest[k], width(*t));
            }
            // The list's own measure of its tab units: the average width of the
            // 52 letters, rounded.
            average = (width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
            gap = width(" ");  // the price and slope texts end in a blank of their own
        }
    }
    // If there is no DC or every measure failed, the letter width is 0, and (0/26+1)/2 is also 0,
    // so this fallback is taken.
    if (average <= 0) {
        SetListTabStops(list, {70, 155, 245, 290});
        return;
    }
    int stops[kDataWindowTabStops];
    DataWindowTabStopsFor(widest, gap, average, stops);
    SetListTabStops(list, {stops[0], stops[1], stops[2], stops[3]});
}

// A line at the end of the data window, scrolled into view: a live alarm
// must not land below the visible lines.
void AppendShownLine(HWND list, const char* text) {
    AppendListLine(list, text);
    ShowNewestListLine(list);
}

}  // namespace

void WindowLineSink::AddLine(LineList list, const char* text) {
    // An empty window_ function, or one that returns no window yet, drops the line.
    HWND to = window_ ? window_() : nullptr;
    if (to == nullptr) return;
    // kSecond lines go to the second list as CMD_ADD_LINE2; every other list value goes as
    // CMD_ADD_LINE.
    SendMessageA(to, WM_COMMAND, list == LineList::kSecond ? CMD_ADD_LINE2 : CMD_ADD_LINE,
                 reinterpret_cast<LPARAM>(text));
}

bool RegisterListWindowClasses(HINSTANCE instance) {
    // Only the two dialog classes reserve kDialogClassExtraBytes; the debugger's class reserves
    // none.
    return RegisterWindowClasses(instance,
                                 {{"QUILLTAPECLASS", DebuggerWindow::Procedure, nullptr, true},
                                  {"TRADEHANDLERCLASS", DataWindow::Procedure, nullptr, true, nullptr,
                                   kDialogClassExtraBytes},
                                  {"BREADTHHANDLERCLASS", StatsCalculator::Procedure, nullptr, true, nullptr,
                                   kDialogClassExtraBytes}});
}

void BreadthListWindowSet::Create(HWND owner) {
    // Its result is ignored. The debugger is created by class name, so registration comes first.
    RegisterListWindowClasses(instance_);
    debugger_.Create(instance_, owner);
    data_.Create(instance_, owner);
    stats_.Create(instance_, owner);
}

void BreadthListWindowSet::RaiseShown() {
    // The debugger is never raised here. Hidden or uncreated windows are skipped, and
    // SWP_NOACTIVATE leaves the focus where it was.
    for (HWND w : {data_.window(), stats_.window()}) {
        if (w != nullptr && IsWindowVisible(w))
            SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// --- The data window -----------------------------------------------------------------------

HWND DataWindow::List() const { return GetDlgItem(window(), IDC_DATA_LIST); }

void DataWindow::ShowSignalMode(uint8_t mode) {
    if (window() == nullptr) return;
    // These two boxes are always set as a pair, so exactly one shows as checked. Every value other
    // than kThresholdMode counts as slope-change.
    CheckDlgButton(window(), IDC_DATA_THRESHOLD, mode == kThresholdMode ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(window(), IDC_DATA_SLOPE_CHANGE, mode == kThresholdMode ? BST_UNCHECKED : BST_CHECKED);
}

void DataWindow::OnInit() {
    const int boxes[] = {IDC_DATA_LONG, IDC_DATA_SHORT, IDC_DATA_NEUTRAL};
    // The box order Long, Short, Neutral matches the indexes 0, 1, 2 that ShowPosition maps kLong,
    // kShort and kFlat to.
    for (int k = 0; k < 3; ++k) positionBoxes_[k] = GetDlgItem(window(), boxes[k]);
    SetDataWindowTabStops(List());
    PlaceOnChart(window(), host_.ChartWindow(), kDataWindowDx, kDataWindowDy);
    SetWindowTextA(window(), "Data Window");
    const uint8_t mode = host_.SignalMode();
    // The buttons and the host's mode are set from the same value, so the host's other modes
    // follow the one shown.
    ShowSignalMode(mode);
    host_.SetSignalMode(mode);
}

void DataWindow::ShowPosition(uint8_t position) {
    // Every live update tells the position; the boxes change only with it. They
    // are plain check boxes, so nothing else changes them.
    if (int(position) == shownPosition_) return;
    // shownPosition_ starts at -1, which no uint8_t equals, so the first update always sets the
    // boxes.
    shownPosition_ = position;
    // Each box is set straight to its state: one cleared and checked again
    // would be drawn twice.
    const int on = position == kLong ? 0 : position == kShort ? 1 : position == kFlat ? 2 : -1;
    for (int k = 0; k < 3; ++k) {
        if (positionBoxes_[k] != nullptr)
            SendMessageA(positionBoxes_[k], BM_SETCHECK, k == on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void DataWindow::EnableLoadControls(bool enabled) {
    for (int button : {IDC_DATA_GENERATOR, IDC_DATA_THRESHOLD, IDC_DATA_SLOPE_CHANGE}) {
        if (HWND control = GetDlgItem(window(), button)) EnableWindow(control, enabled ? TRUE : FALSE);
    }
}

void DataWindow::RunGenerator() {
    const Generation g = host_.GenerateSignals();
    // A refused press changes nothing, not even the boxes.
    if (g == Generation::kRefused) return;
    // Without a model a notice line is added, and the position is still sent below.
    if (g == Generation::kNoModel) AppendShownLine(List(), kNoModelDataLine);
    // The position goes through this window's own WM_COMMAND as CMD_SHOW_POSITION, which reaches
    // ShowPosition.
    SendMessageA(window(), WM_COMMAND, CMD_SHOW_POSITION, host_.Position());
}

void DataWindow::SwitchMode(uint8_t mode) {
    // Refused during a load: the button of the mode in force comes back.
    if (host_.LoadRuns()) {
        // The click may have checked the pressed button, so both buttons are set back to the
        // host's mode.
        ShowSignalMode(host_.SignalMode());
        return;
    }
    ShowSignalMode(mode);
    // The list is cleared before the host takes the new mode, so the generator run that follows
    // fills it with that mode's lines only.
    ClearListLines(List());
    host_.SetSignalMode(mode);
    RunGenerator();
}

void DataWindow::CopyToClipboard() { CopyListToClipboard(List(), host_.MainWindow(), clipboard_); }

void DataWindow::OnCommand(int code, LPARAM lParam) {
    switch (code) {
    case CMD_ADD_LINE:
        AppendShownLine(List(), LineOfMessage(lParam));
        return;
    case CMD_CLEAR_LIST:
    case IDC_DATA_CLEAR:
        ClearListLines(List());
        return;
    case CMD_ADD_BLANK:
        AppendShownLine(List(), " ");
        return;
    case CMD_SHOW_POSITION:
        ShowPosition(uint8_t(lParam));
        return;
    case CMD_DATA_ROLL:
        AppendShownLine(List(), "DATA ROLL");
        return;
    case CMD_PRESET_TITLE: {
        char title[64];
        // The title is left as it is when the formatting fails.
        if (FormatPresetDataWindowTitle(int(lParam), title, sizeof title)) SetWindowTextA(window(), title);
        return;
    }
    case IDC_DATA_STOP_SOUND:
        host_.StopAlertSound();
        return;
    case IDC_DATA_GENERATOR:
        RunGenerator();
        return;
    case IDC_DATA_THRESHOLD:
        SwitchMode(kThresholdMode);
        return;
    case IDC_DATA_SLOPE_CHANGE:
        SwitchMode(kSlopeChangeMode);
        return;
    case IDC_DATA_CLIPBOARD:
        CopyToClipboard();
        return;
    default:
        return;  // "Clear Alert Flags" and the rest: nothing
    }
}

LRESULT DataWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit();
        return TRUE;
    case WM_PAINT:
        // Only the first paint measures again and resets the buttons. It then falls through to
        // Default so the paint itself goes on.
        if (!painted_) {
            painted_ = true;
            SetDataWindowTabStops(List());
            ShowSignalMode(host_.SignalMode());
        }
        break;
    case WM_CLOSE:
        return 0;  // kept for the whole run
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), lParam);
        return 0;
    default:
        break;
    }
    return Default(message, wParam, lParam);
}

// --- The stats calculator ------------------------------------------------------------------

void StatsCalculator::ShowLimits() {
    for (const LimitField& f : kLimitFields) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", int(*host_.CrossLimit(f.slot)));
        SetDlgItemTextA(window(), f.edit, text);
    }
}

void StatsCalculator::OnInit() {
    for (int list : {IDC_STATS_LIST1, IDC_STATS_LIST2})
        SetListTabStops(GetDlgItem(window(), list), {30, 40, 60, 80, 170, 210});
    PlaceOnChart(window(), host_.ChartWindow(), kCalculatorDx, kCalculatorDy);
    // ShowLimits writes the edits, and each write raises EN_UPDATE. With the flag cleared, those
    // are not taken as typed limits.
    editsAllowed_ = false;
    ShowLimits();
    editsAllowed_ = true;
}

void StatsCalculator::ListTables() {
    if (window() == nullptr) return;
    // Hundreds of rows: the lists draw once at the end, not after each row.
    const HWND lists[] = {GetDlgItem(window(), IDC_STATS_LIST1), GetDlgItem(window(), IDC_STATS_LIST2)};
    // Redraw is off for both lists while rows arrive through lines_ as CMD_ADD_LINE and
    // CMD_ADD_LINE2 to this window.
    for (HWND list : lists) SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    if (!host_.ListCrossSlopeTables(&lines_)) {
        // Without a model, each list gets one notice line instead of a table.
        for (HWND list : lists) AppendListLine(list, kNoModelTableLine);
    }
    for (HWND list : lists) {
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        // Turning redraw back on does not repaint by itself, so each list is invalidated.
        InvalidateRect(list, nullptr, TRUE);
    }
}

void StatsCalculator::EnableLoadControls(bool enabled) {
    if (HWND recalc = GetDlgItem(window(), IDC_STATS_RECALC)) EnableWindow(recalc, enabled ? TRUE : FALSE);
}

void StatsCalculator::OnCommand(int code, int notify, LPARAM lParam) {
    switch (code) {
    case CMD_ADD_LINE:
        AppendListLine(GetDlgItem(window(), IDC_STATS_LIST1), LineOfMessage(lParam));
        return;
    case CMD_ADD_LINE2:
        AppendListLine(GetDlgItem(window(), IDC_STATS_LIST2), LineOfMessage(lParam));
        return;
    case CMD_CLEAR_LIST:
        ClearListLines(GetDlgItem(window(), IDC_STATS_LIST1));
        ClearListLines(GetDlgItem(window(), IDC_STATS_LIST2));
        return;
    case CMD_ADD_BLANK:
        AppendListLine(GetDlgItem(window(), IDC_STATS_LIST1), " ");
        return;
    case IDC_STATS_RECALC:
        // The models are cleared until a load has ended: its lists stay.
        if (host_.LoadRuns()) return;
        // Both lists are emptied through this window's own CMD_CLEAR_LIST before the tables are
        // listed again.
        SendMessageA(window(), WM_COMMAND, CMD_CLEAR_LIST, 0);
        ListTables();
        return;
    default:
        break;
    }
    // Only EN_UPDATE from one of the four limit edits reaches the loop. Any update that arrives
    // while editsAllowed_ is false is ignored, which includes those raised during the read below.
    if (notify != EN_UPDATE || !editsAllowed_) return;
    for (const LimitField& f : kLimitFields) {
        if (f.edit != code) continue;
        editsAllowed_ = false;
        int32_t* limit = host_.CrossLimit(f.slot);
        int value = *limit;
        // The stored limit changes, and the host is told, only when the read returns 1. Any other
        // result leaves the limit as it was.
        const bool changed = GetDlgItemIntRange(window(), f.edit, &value, f.min, f.max, kLimitChars) == 1;
        editsAllowed_ = true;
        if (changed) {
            *limit = value;
            host_.CrossLimitsChanged();
        }
        return;
    }
}

void StatsCalculator::OnSpin(HWND spin, int scrollCode) {
    for (const LimitField& f : kLimitFields) {
        // The spin is matched by looking up each spin's handle again, since only the handle comes
        // with WM_VSCROLL.
        if (GetDlgItem(window(), f.spin) != spin) continue;
        int32_t* limit = host_.CrossLimit(f.slot);
        int value = *limit;
        // The edit's own update notification must not read it half-written.
        editsAllowed_ = false;
        const int changed =
            SpinDlgItemInt(window(), f.edit, &value, f.min, f.max, kLimitStep, kLimitChars, scrollCode, "%d");
        editsAllowed_ = true;
        if (changed == 1) {
            *limit = value;
            host_.CrossLimitsChanged();
        }
        return;
    }
}

LRESULT StatsCalculator::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit();
        return TRUE;
    case WM_PAINT:
        // Each paint shows the host's current limits again. The flag keeps those writes from being
        // read back as edits.
        editsAllowed_ = false;
        ShowLimits();
        editsAllowed_ = true;
        break;
    case WM_CLOSE:
        return 0;  // kept for the whole run
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), lParam);
        return 0;
    case WM_VSCROLL:
        // WM_VSCROLL from a spin carries the spin's handle in lParam and the scroll code in the
        // low word of wParam.
        OnSpin(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
        return 0;
    default:
        break;
    }
    return Default(message, wParam, lParam);
}

// --- The Debugger Window -------------------------------------------------------------------

DebuggerWindow::~DebuggerWindow() {
    if (window() != nullptr) DestroyWindow(window());
}

HWND DebuggerWindow::Create(HINSTANCE instance, HWND owner) {
    // The window starts with no size. OnCreate places, sizes and shows it.
    return CreateWindowExA(WS_EX_CLIENTEDGE, "QUILLTAPECLASS", "Debugger Window", kDebuggerStyle, 0, 0, 0, 0, owner,
                           nullptr, instance, this);
}

void DebuggerWindow::OnCreate() {
    list_ = CreateWindowExA(0, "LISTBOX", "",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, 0, 0,
                            kDebuggerListSize, kDebuggerListSize, window(), nullptr,
                            reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window(), GWLP_HINSTANCE)), nullptr);
    if (list_ != nullptr) SetListTabStops(list_, {30, 70, 100, 140, 170, 210});
    // list_ is already set here, so any WM_SIZE this resize brings fits the list to the client
    // area.
    SetWindowPos(window(), nullptr, kDebuggerLeft, kDebuggerTop, kDebuggerWidth, kDebuggerHeight,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
}

void DebuggerWindow::OnCommand(int code, LPARAM lParam) {
    if (list_ == nullptr) return;  // closed: the window stays without its list
    switch (code) {
    case CMD_ADD_LINE:
        AppendListLine(list_, LineOfMessage(lParam));
        return;
    case CMD_CLEAR_LIST:
        ClearListLines(list_);
        return;
    case CMD_DUMP_TIMES:
        // The host writes through lines_, which sends CMD_ADD_LINE back to this window and so into
        // the list.
        host_.DumpTimes(&lines_);
        return;
    default:
        return;
    }
}

LRESULT DebuggerWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        OnCreate();
        return 0;
    case WM_SIZE:
        if (list_ != nullptr) MoveWindow(list_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_CLOSE:
        // Only the list is destroyed and the window stays. From then on, OnCommand ignores every
        // command and WM_SIZE does nothing.
        if (list_ != nullptr) DestroyWindow(list_);
        list_ = nullptr;
        return 0;
    case WM_COMMAND:
        // Notifications from the list itself are dropped. Every other command, including
        // CMD_ADD_LINE with its text pointer in lParam, goes on to OnCommand.
        if (lParam == 0 || reinterpret_cast<HWND>(lParam) != list_) OnCommand(LOWORD(wParam), lParam);
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}
