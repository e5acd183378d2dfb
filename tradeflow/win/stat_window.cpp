// The statistics strip across the top of the main window: the symbol field
// (Enter requests the symbol), the figures of the newest bar, the clock of the
// last update, the interval, mode and filter buttons, the scalers and the AOT
// and Bursts boxes.
#include "stat_window.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "burst_draw.h"
#include "child_windows.h"
#include "commands.h"
#include "feed_session.h"
#include "main_window.h"
#include "palette.h"
#include "requests.h"
#include "settings.h"

// Keeps the strip's button array and the interval table the same length, so an index found by
// IndexOf over kIntervalButtons is a valid argument for IntervalOfButton.
static_assert(kStripIntervalButtons == kIntervalButtons, "one interval button per interval");

namespace {

constexpr int F1 = kStripFieldFontHeight;
constexpr int F2 = kStripValueFontHeight;
constexpr DWORD kFieldStyle = 0x40801040;        // WS_CHILD, WS_BORDER, ES_WANTRETURN, ES_AUTOVSCROLL
constexpr DWORD kSymbolFieldStyle = 0x40801140;  // the same with ES_NOHIDESEL
constexpr DWORD kRadioStyle = WS_CHILD | BS_RADIOBUTTON;
constexpr DWORD kCheckBoxStyle = WS_CHILD | BS_CHECKBOX;
constexpr int kButtonSize = 13;
// Index of the mode button that is created but hidden and disabled; it also serves as the current
// index for mode 3, which has no button of its own.
constexpr int kMode5Button = 3;

struct Place {
    int x;
    int y;
};
// Buttons 1 and 2 minutes share places with others; only 0, 4 and 6 are shown.
constexpr Place kIntervalPlaces[kIntervalButtons] = {{360, 2},  {360, 18}, {360, 34}, {360, 50}, {360, 18}, {500, 18},
                                                     {360, 34}, {500, 50}, {545, 2},  {545, 18}, {545, 34}, {545, 50}};
// The other interval buttons still exist hidden, so they can be checked by CMD_STRIP_INTERVAL
// commands and are returned by StripIntervalButton.
constexpr int kShownIntervalButtons[] = {0, 4, 6};

struct Caption {
    const char* text;
    int x;
    int y;
};
// Each row steps by F2 + 4, the same step as the figure fields at x 135, so each of the first four
// captions lines up with its field.
constexpr Caption kCaptions[] = {
    {"Bar Volume", 220, 0},
    {"Acc Volume", 220, F2 + 4},
    {"Bar Netchange", 220, 2 * F2 + 8},
    {"Daily Netchange", 220, 3 * F2 + 12},
    {"1 M", 378, 0},
    {"5 M", 378, F2 + 4},
    {"15 M", 378, 2 * F2 + 8},
    {"Price Scaler", 420, 0},
    {"Volume Scaler", 420, 2 * F2 + 8},
    {"Buy/Sell", 540, 0},
    {"Mkt Pressure", 540, F2 + 4},
    {"Liquidity", 540, 2 * F2 + 8},
    {"All", 640, 0},
    {"Algos Only", 640, F2 + 4},
    {"Dark Pool Only", 640, 2 * F2 + 8},
    {"AOT", 760, 0},
    {"Bursts", 760, F2 + 4},
};

TradeFlowFeed& Feed() { return ProgramTradeFlowFeed(); }

// Children get no identifier, only a handle, and take the strip's instance from its window data;
// this is why button clicks arrive in OnCommand with code 0.
HWND Create(HWND strip, const char* cls, DWORD exStyle, DWORD style, int x, int y, int w, int h) {
    return CreateWindowExA(exStyle, cls, "", style, x, y, w, h, strip, nullptr,
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(strip, GWLP_HINSTANCE)), nullptr);
}

void SetCheck(HWND button, bool on) {
    if (button != nullptr) SendMessageA(button, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

void SetText(HWND field, const char* text) {
    if (field != nullptr) SetWindowTextA(field, text);
}

// Moves focus off the clicked control; the strip's parent stands in when the main window handle is
// not yet set.
void FocusMainWindow(HWND strip) {
    HWND main = ProgramMainWindow().main;
    SetFocus(main != nullptr ? main : GetParent(strip));
}

// A null handle returns -1 at once, so it can never match a button whose creation failed and left
// a null entry.
int IndexOf(const HWND* buttons, int n, HWND button) {
    if (button == nullptr) return -1;
    for (int k = 0; k < n; ++k) {
        if (buttons[k] == button) return k;
    }
    return -1;
}

// With range 0 to 100 and a page of 10 the thumb can reach only 0 to 91, so the first nPos of 100
// is clamped and then replaced by the value's position.
void InitScaler(HWND bar, float value) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = 100;
    si.nPage = 10;
    si.nPos = 100;
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    SetScrollPos(bar, SB_CTL, ScalerPosition(value), TRUE);
}

void CreateControls(HWND window) {
    StripControls& s = ProgramStrip();
    // Starts from default handles and indices, so nothing from an earlier strip carries over.
    s = StripControls{};
    const DWORD right = WS_EX_RIGHT;
    s.clock = Create(window, "EDIT", right, kFieldStyle, 0, 0, 60, F2 + 4);
    s.symbol = Create(window, "EDIT", right, kSymbolFieldStyle, 61, 0, 64, F1 + 4);
    s.description = Create(window, "EDIT", right, kFieldStyle, 0, F1 + 4, 125, F1 + 4);
    s.lastPrice = Create(window, "EDIT", right, kFieldStyle, 0, 2 * (F1 + 4), 125, F1 + 4);
    s.status = Create(window, "EDIT", right, kFieldStyle, 0, 3 * (F1 + 4), 125, F1 + 4);
    HWND* figures[] = {&s.barVolume, &s.accVolume, &s.barNetChange, &s.dailyNetChange};
    // Row k sits at k * (F2 + 4); for example, k = 2 gives 2 * F2 + 8, the row of the "Bar
    // Netchange" caption.
    for (int k = 0; k < 4; ++k) *figures[k] = Create(window, "EDIT", right, kFieldStyle, 135, k * (F2 + 4), 80, F2 + 4);
    for (HWND field : {s.clock, s.symbol, s.description, s.lastPrice, s.status, s.barVolume, s.accVolume,
                       s.barNetChange, s.dailyNetChange})
        if (field != nullptr) ShowWindow(field, SW_SHOW);

    // Buttons are created without WS_VISIBLE and stay hidden until shown below.
    for (int k = 0; k < kIntervalButtons; ++k)
        s.interval[k] = Create(window, "BUTTON", 0, kRadioStyle, kIntervalPlaces[k].x, kIntervalPlaces[k].y,
                               kButtonSize, kButtonSize);
    for (int k = 0; k < kModeButtons; ++k)
        s.mode[k] = Create(window, "BUTTON", 0, kRadioStyle, 520, 2 + 16 * k, kButtonSize, kButtonSize);
    for (int k = 0; k < kFilterButtons; ++k)
        s.filter[k] = Create(window, "BUTTON", 0, kRadioStyle, 620, 2 + 16 * k, kButtonSize, kButtonSize);
    s.alwaysOnTop = Create(window, "BUTTON", 0, kCheckBoxStyle, 740, 2, kButtonSize, kButtonSize);
    s.bursts = Create(window, "BUTTON", 0, kCheckBoxStyle, 740, 18, kButtonSize, kButtonSize);
    s.priceScaler = Create(window, "SCROLLBAR", 0, WS_CHILD | SBS_HORZ, 420, F1 + 4, 70, 14);
    s.volumeScaler = Create(window, "SCROLLBAR", 0, WS_CHILD | SBS_HORZ, 420, 3 * F1 + 12, 70, 14);

    for (int k : kShownIntervalButtons) {
        ShowWindow(s.interval[k], SW_SHOW);
        SetCheck(s.interval[k], false);
    }
    for (HWND b : s.mode) {
        ShowWindow(b, SW_SHOW);
        SetCheck(b, false);
    }
    for (HWND b : s.filter) {
        ShowWindow(b, SW_SHOW);
        SetCheck(b, false);
    }
    for (HWND b : {s.alwaysOnTop, s.bursts}) {
        ShowWindow(b, SW_SHOW);
        SetCheck(b, false);
    }
    // The loop above showed the mode-5 button with the others; it is hidden and disabled only
    // afterwards.
    ShowWindow(s.mode[kMode5Button], SW_HIDE);
    EnableWindow(s.mode[kMode5Button], FALSE);
    ShowWindow(s.priceScaler, SW_SHOW);
    ShowWindow(s.volumeScaler, SW_SHOW);

    // Always 1 minute here; TIMER_AUTO_REQUEST corrects it after a start with arguments.
    SetCheck(s.interval[0], true);
    s.intervalIndex = 0;
    const int filter = g_settings.tradeFilter;
    // An out-of-range filter checks no button and leaves filterIndex at its reset value.
    if (filter >= 0 && filter < kFilterButtons) {
        SetCheck(s.filter[filter], true);
        s.filterIndex = filter;
    }
    // A negative result means the mode has no button, so none is checked.
    const int mode = ButtonOfMode(g_settings.displayMode);
    if (mode >= 0) {
        SetCheck(s.mode[mode], true);
        s.modeIndex = mode;
    }
    SetFocus(s.symbol);
    InitScaler(s.priceScaler, g_settings.priceScaler);
    InitScaler(s.volumeScaler, g_settings.volumeScaler);
}

void OnSize(HWND window) {
    const StripControls& s = ProgramStrip();
    const ChartFonts& fonts = ProgramFonts();
    // lastPrice is in both lists, so it ends up with the value font, which is sent second.
    const WPARAM field = reinterpret_cast<WPARAM>(fonts.fieldFont.get());
    const WPARAM value = reinterpret_cast<WPARAM>(fonts.valueFont.get());
    for (HWND f : {s.symbol, s.description, s.lastPrice, s.status})
        if (f != nullptr) SendMessageA(f, WM_SETFONT, field, TRUE);
    for (HWND f : {s.barVolume, s.accVolume, s.barNetChange, s.dailyNetChange, s.lastPrice, s.clock})
        if (f != nullptr) SendMessageA(f, WM_SETFONT, value, TRUE);
    const RECT& c = ProgramMainWindow().client;
    // Only the size changes: the strip is 2 pixels narrower than the main window's client area and
    // kStripHeight tall.
    SetWindowPos(window, nullptr, 0, 0, c.right - c.left - 2, kStripHeight, SWP_NOZORDER);
}

void OnPaint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    const ChartPalette& p = ProgramPalette();
    // When the palette has no strip brush, one is made from the setting for this paint.
    if (p.stripBackBrush.get() != nullptr) {
        FillRect(dc, &client, p.stripBackBrush.get());
    } else {
        GdiBrush brush(CreateCountedBrush(g_settings.stripBackColor));
        FillRect(dc, &client, brush.get());
    }
    {
        // The inner block limits the font selection to the caption drawing.
        SelectedObject font(dc, ProgramFonts().captionFont.get());
        SetTextColor(dc, g_settings.stripLabelTextColor);
        SetBkColor(dc, g_settings.stripBackColor);
        SetBkMode(dc, OPAQUE);
        for (const Caption& c : kCaptions) TextOutA(dc, c.x, c.y, c.text, int(std::strlen(c.text)));
    }
    EndPaint(window, &ps);
}

// WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC.
LRESULT FieldColours(HDC dc, HWND control) {
    const ChartPalette& p = ProgramPalette();
    if (control != nullptr && control == ProgramStrip().clock) {
        int minute = 0;
        int stale = 0;
        {
            // The two counters are copied under recordLock, and the colours are chosen after it is
            // released.
            std::lock_guard<std::mutex> lock(Feed().recordLock);
            minute = Feed().live.clockMinuteOfDay;
            stale = Feed().live.stalenessCount;
        }
        const FieldColors c = ClockFieldColors(minute, stale, g_settings.stripFieldBackColor);
        SetTextColor(dc, c.text);
        SetBkColor(dc, c.back);
        HBRUSH brush = p.stripFieldBackBrush.get();
        // Before kMarketCloseMinute the clock gets the fresh brush while stale is below
        // kStaleTicks and the stale brush from kStaleTicks on; from the close on it gets the
        // ordinary field brush.
        if (minute < kMarketCloseMinute)
            brush = stale < kStaleTicks ? p.clockFreshBrush.get() : p.clockStaleBrush.get();
        return reinterpret_cast<LRESULT>(brush);
    }
    SetTextColor(dc, g_settings.stripFieldTextColor);
    SetBkColor(dc, g_settings.stripFieldBackColor);
    return reinterpret_cast<LRESULT>(p.stripFieldBackBrush.get());
}

void OnScaler(HWND bar, int code, int thumb) {
    const StripControls& s = ProgramStrip();
    float* value = nullptr;
    if (bar != nullptr && bar == s.priceScaler) value = &g_settings.priceScaler;
    if (bar != nullptr && bar == s.volumeScaler) value = &g_settings.volumeScaler;
    // A scroll message from any other bar changes nothing.
    if (value == nullptr) return;
    *value = StepScaler(*value, code, thumb);
    SetScrollPos(bar, SB_CTL, ScalerPosition(*value), TRUE);
    InvalidateChart();
}

// Checks button k of a group, clears the current one when it is another, and
// makes k current.
void MoveCheck(HWND* buttons, int* current, int k) {
    SetCheck(buttons[k], true);
    if (*current >= 0 && *current != k) SetCheck(buttons[*current], false);
    *current = k;
}

void OnButton(HWND window, HWND button) {
    StripControls& s = ProgramStrip();
    int k = IndexOf(s.interval, kIntervalButtons, button);
    if (k >= 0) {
        // A click on the already checked button does nothing, so the interval is not changed
        // again.
        if (k == s.intervalIndex) return;
        MoveCheck(s.interval, &s.intervalIndex, k);
        FocusMainWindow(window);
        ChangeInterval(IntervalOfButton(k));
        return;
    }
    k = IndexOf(s.filter, kFilterButtons, button);
    if (k >= 0) {
        if (k == s.filterIndex) return;
        MoveCheck(s.filter, &s.filterIndex, k);
        FocusMainWindow(window);
        // SendMessageA runs the main window's handler before this returns.
        SendMessageA(ProgramMainWindow().main, WM_COMMAND, WPARAM(FilterButtonCommand(k)), 0);
        return;
    }
    k = IndexOf(s.mode, kModeButtons, button);
    if (k >= 0) {
        if (k == s.modeIndex) return;
        SetCheck(s.mode[k], true);
        // The hidden mode-5 button keeps its check.
        if (s.modeIndex >= 0 && s.modeIndex != kMode5Button) SetCheck(s.mode[s.modeIndex], false);
        FocusMainWindow(window);
        s.modeIndex = k;
        SendMessageA(ProgramMainWindow().main, WM_COMMAND, WPARAM(ModeButtonCommand(k)), 0);
        return;
    }
    if (button == s.alwaysOnTop) {
        // Only the z-order changes: SWP_NOSIZE and SWP_NOMOVE keep the size and place.
        s.alwaysOnTopOn = s.alwaysOnTopOn != 0 ? 0 : 1;
        SetCheck(s.alwaysOnTop, s.alwaysOnTopOn != 0);
        if (HWND main = ProgramMainWindow().main)
            SetWindowPos(main, s.alwaysOnTopOn != 0 ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
        return;
    }
    if (button == s.bursts) {
        // The flag is read and then written as its opposite, and the box follows the new value.
        const uint8_t on = Feed().burstsOn.load() != 0 ? 0 : 1;
        Feed().burstsOn = on;
        SetCheck(s.bursts, on != 0);
        // A load that finds no file turns the flag off again and clears the box
        // (CMD_STRIP_BURSTS_OFF) after its message box.
        if (on != 0) ReloadBursts(&ProgramMainWindow().record);
        InvalidateChart();
        FocusMainWindow(window);
    }
}

void ShowSymbol() {
    const StripControls& s = ProgramStrip();
    char description[kDescriptionSize];
    {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        std::memcpy(description, Feed().history.description, sizeof description);
    }
    // The copy is terminated in case the stored description fills the whole buffer.
    description[sizeof description - 1] = '\0';
    SetText(s.symbol, ProgramChartSymbols().symbol);
    SetText(s.description, description);
}

void RefreshNewest() {
    const StripControls& s = ProgramStrip();
    const MainWindowState& m = ProgramMainWindow();
    StripFigures f;
    bool any = false;
    {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        const LiveUpdateState& live = Feed().live;
        // With no bars the fields keep their previous text.
        if (m.record.barCount > 0) {
            f = FormatStripFigures(m.record, m.dayStart, m.dayVolume, live.clockHour, live.clockMinute,
                                   live.clockSecond);
            any = true;
        }
    }
    // The fields are set with the lock released: each is a message to a control.
    if (!any) return;
    SetText(s.lastPrice, f.lastPrice);
    SetText(s.clock, f.clock);
    SetText(s.barVolume, f.barVolume);
    SetText(s.accVolume, f.accVolume);
    // Without a bar net change that field keeps its old text.
    if (f.hasBarNetChange) SetText(s.barNetChange, f.barNetChange);
    if (f.hasDaily) {
        SetText(s.dailyNetChange, f.dailyNetChange);
        // Replaces the status text until the next one.
        SetText(s.status, f.percent);
    }
}

void ClockRestart(HWND window, bool on) {
    if (on) {
        // Both paths reset the staleness count and repaint the clock, so its colours restart from
        // fresh.
        SetTimer(window, TIMER_STALE_CLOCK, kStaleClockPeriodMs, nullptr);
    } else {
        KillTimer(window, TIMER_STALE_CLOCK);
    }
    {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        Feed().live.stalenessCount = 0;
    }
    if (HWND clock = ProgramStrip().clock) InvalidateRect(clock, nullptr, TRUE);
}

// CMD_STRIP_MODE: 11023 to 11025 and 11027 check their button; 11026 (mode 3,
// no button) checks the mode-1 button and makes the mode-5 button current.
void SetModeFromCode(int code) {
    StripControls& s = ProgramStrip();
    int checked = 0;
    int current = 0;
    switch (code) {
    case CMD_STRIP_MODE_1:
        checked = current = 0;
        break;
    case CMD_STRIP_MODE_2:
        checked = current = 1;
        break;
    case CMD_STRIP_MODE_4:
        checked = current = 2;
        break;
    case CMD_STRIP_MODE_5:
        checked = current = kMode5Button;
        break;
    case CMD_STRIP_MODE_3:
        checked = 0;
        current = kMode5Button;
        break;
    default:
        // Any other code leaves the buttons and modeIndex untouched.
        return;
    }
    // Every button, the hidden one included, is set explicitly, so exactly one ends up checked.
    for (int k = 0; k < kModeButtons; ++k) SetCheck(s.mode[k], k == checked);
    // After mode 3, modeIndex is 3 while button 0 is checked; a click on button 0 then differs
    // from 3, so it goes through to the main window, and the uncheck step skips index 3.
    s.modeIndex = current;
}

void OnCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    StripControls& s = ProgramStrip();
    const int code = LOWORD(wParam);
    switch (code) {
    case 0:
        // Buttons have no identifier; edits notify with code 0 too, so only a
        // click on one of the buttons counts.
        if (HIWORD(wParam) == BN_CLICKED) OnButton(window, reinterpret_cast<HWND>(lParam));
        return;
    case IDOK:
        // Enter in a field, from the message loop's dialog-message handling.
        RequestFromStrip(s.symbol);
        FocusMainWindow(window);
        return;
    case CMD_STRIP_SYMBOL:
        ShowSymbol();
        return;
    case CMD_STRIP_STATUS:
        SetText(s.status, StatusText());
        return;
    case CMD_STRIP_CLEAR:
        ShowSymbol();
        // Each figure is set to a single space.
        for (HWND f : {s.barVolume, s.accVolume, s.barNetChange, s.dailyNetChange}) SetText(f, " ");
        return;
    case CMD_STRIP_CLOCK_ON:
        ClockRestart(window, true);
        return;
    case CMD_STRIP_CLOCK_OFF:
        ClockRestart(window, false);
        return;
    case CMD_REFRESH_NEWEST:
        RefreshNewest();
        return;
    case CMD_STRIP_MODE_1:
    case CMD_STRIP_MODE_2:
    case CMD_STRIP_MODE_4:
    case CMD_STRIP_MODE_3:
    case CMD_STRIP_MODE_5:
        SetModeFromCode(code);
        FocusMainWindow(window);
        return;
    case CMD_STRIP_BURSTS_OFF:
        SetCheck(s.bursts, false);
        FocusMainWindow(window);
        return;
    default:
        if (code >= CMD_STRIP_INTERVAL_FIRST && code <= CMD_STRIP_INTERVAL_LAST) {
            // The code's offset from CMD_STRIP_INTERVAL_FIRST is the button index; only the check
            // moves, and ChangeInterval is not called.
            MoveCheck(s.interval, &s.intervalIndex, code - CMD_STRIP_INTERVAL_FIRST);
            FocusMainWindow(window);
        }
        return;
    }
}

void OnStaleClockTick() {
    bool repaint = false;
    {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        LiveUpdateState& live = Feed().live;
        // StaleClockTick runs under the lock; the repaint waits until it is released.
        repaint = StaleClockTick(live.clockMinuteOfDay, &live.stalenessCount);
    }
    if (repaint) {
        if (HWND clock = ProgramStrip().clock) InvalidateRect(clock, nullptr, TRUE);
    }
}

void DestroyControls() {
    StripControls& s = ProgramStrip();
    for (HWND* h : {&s.clock, &s.symbol, &s.description, &s.lastPrice, &s.status, &s.barVolume, &s.accVolume,
                    &s.barNetChange, &s.dailyNetChange, &s.alwaysOnTop, &s.bursts, &s.priceScaler, &s.volumeScaler}) {
        if (*h != nullptr) DestroyWindow(*h);
        *h = nullptr;
    }
    for (HWND* group : {s.interval, s.mode, s.filter}) {
        // The group's count is picked by comparing the array address with each of the three
        // groups.
        const int n = group == s.interval ? kIntervalButtons : group == s.mode ? kModeButtons : kFilterButtons;
        for (int k = 0; k < n; ++k) {
            if (group[k] != nullptr) DestroyWindow(group[k]);
            group[k] = nullptr;
        }
    }
}

}  // namespace

StripControls& ProgramStrip() {
    static StripControls controls;
    return controls;
}

LRESULT CALLBACK StatWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        CreateControls(window);
        return 0;
    case WM_SIZE:
        OnSize(window);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        return FieldColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CTLCOLORSCROLLBAR:
        SetTextColor(reinterpret_cast<HDC>(wParam), g_settings.stripLabelTextColor);
        SetBkColor(reinterpret_cast<HDC>(wParam), g_settings.stripBackColor);
        return reinterpret_cast<LRESULT>(ProgramPalette().stripBackBrush.get());
    case WM_HSCROLL:
        OnScaler(reinterpret_cast<HWND>(lParam), LOWORD(wParam), short(HIWORD(wParam)));
        return 0;
    case WM_COMMAND:
        OnCommand(window, wParam, lParam);
        return 0;
    case WM_TIMER:
        if (wParam == TIMER_STALE_CLOCK) OnStaleClockTick();
        return 0;
    case WM_CLOSE:
        // Returning 0 without DefWindowProcA destroys the controls but leaves the strip window
        // itself in place.
        DestroyControls();
        return 0;
    case WM_DESTROY:
        // The controls go with the strip; a later strip starts afresh.
        KillTimer(window, TIMER_STALE_CLOCK);
        ProgramStrip() = StripControls{};
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND StripIntervalButton(int index) {
    // An out-of-range index gives null rather than reading past the array.
    if (index < 0 || index >= kIntervalButtons) return nullptr;
    return ProgramStrip().interval[index];
}

// Returning a reference lets callers change the index directly.
int& StripIntervalIndex() { return ProgramStrip().intervalIndex; }

void SetModeAndFilterButtons(uint8_t displayMode) {
    StripControls& s = ProgramStrip();
    const int k = ButtonOfMode(displayMode);
    // A mode without a button leaves the mode buttons as they were, but the filter buttons are
    // still set.
    if (k >= 0) {
        for (int b = 0; b < kModeButtons; ++b) SetCheck(s.mode[b], b == k);
        s.modeIndex = k;
    }
    SetFilterButtons();
}

void SetFilterButtons() {
    StripControls& s = ProgramStrip();
    // Every filter button is cleared first; an out-of-range filter leaves none checked and
    // filterIndex unchanged.
    for (HWND b : s.filter) SetCheck(b, false);
    const int filter = g_settings.tradeFilter;
    if (filter >= 0 && filter < kFilterButtons) {
        SetCheck(s.filter[filter], true);
        s.filterIndex = filter;
    }
}
