/*
 * Lays out the statistics strip and reacts to its controls and to command codes from the main
 * window. Layout fixes the pixel places of fields, captions, radio buttons, check boxes and
 * scalers. TradeflowStrip keeps the current interval, mode and filter buttons, moves their checks
 * on clicks and forwards the choices to the host or the main window as WM_COMMAND. The record is
 * read under the feed's record lock and the controls are set after it is released.
 */
#include "tradeflow_strip.h"

#include <cstring>
#include <mutex>

#include "command_codes.h"
#include "feed_status.h"
#include "strip_host.h"

namespace {

// Both heights are 13, so a row is F1 + 4 = 17 pixels and rows start at y 0, 17, 34 and 51.
constexpr int F1 = kStripFieldFontHeight;
constexpr int F2 = kStripValueFontHeight;
// Index of the hidden mode-5 button among the mode buttons.
constexpr int kMode5Button = 3;
// Buttons 1 and 2 minutes share places with others; only 0, 4 and 6 are shown.
constexpr int kIntervalPlaces[kIntervalButtons][2] = {{360, 2},  {360, 18}, {360, 34}, {360, 50}, {360, 18}, {500, 18},
                                                      {360, 34}, {500, 50}, {545, 2},  {545, 18}, {545, 34}, {545, 50}};
constexpr bool IntervalShown(int k) { return k == 0 || k == 4 || k == 6; }

StripLayout Layout() {
    StripLayout l;
    // The first five entries give x, y, width and height of the clock, symbol, description, last
    // price and status fields.
    l.fields = {
        {0, 0, 60, F2 + 4, false, false},  // clock
        {61, 0, 64, F1 + 4, true, true},   // symbol
        // The description and the status take the room up to the figure
        // column: "Unrecognized Symbol!" needs it where Arial is drawn a pixel
        // taller (Wine); a fund's name too long even for that is cut at words.
        {0, F1 + 4, kStripLeftFieldWidth, F1 + 4, false, true, true},  // description
        {0, 2 * (F1 + 4), 125, F1 + 4, false, false},                  // last price
        {0, 3 * (F1 + 4), kStripLeftFieldWidth, F1 + 4, false, true},  // status
    };
    // The four figure fields sit in one column at x 135, at y 0, 17, 34 and 51; their captions sit
    // at x 220.
    for (int k = 0; k < 4; ++k) l.fields.push_back({135, k * (F2 + 4), 80, F2 + 4, false, false});
    l.captions = {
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
    // Buttons are pushed as intervals, modes, filters, AOT and Bursts; the ranges in ButtonClicked
    // follow this order.
    for (int k = 0; k < kIntervalButtons; ++k)
        l.buttons.push_back({kIntervalPlaces[k][0], kIntervalPlaces[k][1], StripButtonKind::kRadio, IntervalShown(k)});
    // The hidden mode-5 button is made, hidden and disabled.
    for (int k = 0; k < kModeButtons; ++k)
        l.buttons.push_back({520, 2 + 16 * k, StripButtonKind::kRadio, k != kMode5Button});
    for (int k = 0; k < kFilterButtons; ++k) l.buttons.push_back({620, 2 + 16 * k, StripButtonKind::kRadio, true});
    l.buttons.push_back({740, 2, StripButtonKind::kCheck, true});   // AOT
    l.buttons.push_back({740, 18, StripButtonKind::kCheck, true});  // Bursts
    // The price scaler at y 17, the volume scaler at y 51, both 70 by 14.
    l.scalers = {{420, F1 + 4, 70, 14}, {420, 3 * F1 + 12, 70, 14}};
    l.height = kStripHeight;
    l.clockField = kClockField;
    return l;
}

// The fields of the newest bar's figures.
constexpr StripFigureFields kFigureFields = {kLastPriceField,    kClockField,          kBarVolumeField, kAccVolumeField,
                                             kBarNetChangeField, kDailyNetChangeField, kStatusField};

}  // namespace

TradeflowStrip::TradeflowStrip(TradeflowStripHost& host) : host_(host), window_(*this, Layout()) {}

// Returns null for an index outside 0 to kIntervalButtons - 1.
HWND TradeflowStrip::IntervalButton(int k) const {
    if (k < 0 || k >= kIntervalButtons) return nullptr;
    return window_.button(kFirstIntervalButton + k);
}

void TradeflowStrip::Created(StripWindow& strip) {
    // Disabled as well as hidden, so a click cannot reach the mode-5 button.
    EnableWindow(strip.button(kFirstModeButton + kMode5Button), FALSE);
    intervalIndex = 0;
    modeIndex = -1;
    filterIndex = -1;
    alwaysOnTopOn = 0;
    // Always 1 minute here; TIMER_AUTO_REQUEST corrects it after a start with arguments.
    strip.SetCheck(kFirstIntervalButton, true);
    const int filter = host_.Settings().tradeFilter;
    // A stored filter outside the button range leaves no filter checked and filterIndex at -1.
    if (filter >= 0 && filter < kFilterButtons) {
        strip.SetCheck(kFirstFilterButton + filter, true);
        filterIndex = filter;
    }
    const int mode = ButtonOfMode(host_.Settings().displayMode);
    // A display mode with no button leaves the mode buttons unchecked and modeIndex at -1.
    if (mode >= 0) {
        strip.SetCheck(kFirstModeButton + mode, true);
        modeIndex = mode;
    }
    SetFocus(strip.field(kSymbolField));
    strip.InitScaler(kPriceScaler, ScalerPosition(host_.Settings().priceScaler));
    strip.InitScaler(kVolumeScaler, ScalerPosition(host_.Settings().volumeScaler));
}

StripColours TradeflowStrip::Colours() {
    const TradeflowPalette& p = host_.Palette();
    return StripColoursFrom(host_.Settings(), p.stripBackBrush.get(), p.stripFieldBackBrush.get());
}

// After the close the clock takes the fields' background.
ClockColours TradeflowStrip::ClockFieldColours() {
    const TradeflowPalette& p = host_.Palette();
    return ClockColoursOf(host_.Feed(), host_.Settings().stripFieldBackColor, p.stripFieldBackBrush.get(),
                          p.clockFreshBrush.get(), p.clockStaleBrush.get());
}

StripFonts TradeflowStrip::Fonts() { return StripFontsOf(host_.Fonts()); }

HWND TradeflowStrip::FocusAfterClick() { return host_.MainHandle(); }

int TradeflowStrip::Width() { return StripWidthOf(host_.ClientRect()); }

void TradeflowStrip::BeforeCommand() { host_.RunPendingBarUpdate(); }

void TradeflowStrip::Scrolled(StripWindow& strip, int scaler, int code, int thumb) {
    StepStripScaler(strip, scaler, scaler == kPriceScaler ? &host_.Settings().priceScaler : &host_.Settings().volumeScaler,
                    code, thumb);
    host_.InvalidateChart();
}

void TradeflowStrip::EnterPressed(StripWindow& strip) {
    host_.RequestFromStrip();
    strip.FocusMainWindow();
}

void TradeflowStrip::ToggleAlwaysOnTop() {
    // The flag is only in memory; the main window is made topmost or not only when its handle
    // exists.
    alwaysOnTopOn = alwaysOnTopOn != 0 ? 0 : 1;
    window_.SetCheck(kAlwaysOnTopButton, alwaysOnTopOn != 0);
    if (HWND main = host_.MainHandle())
        SetWindowPos(main, alwaysOnTopOn != 0 ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
}

void TradeflowStrip::ToggleBursts() {
    // The bursts flag lives in the feed, so the chart's Inputs reads the new value on the next
    // repaint.
    const uint8_t on = host_.Feed().burstsOn.load() != 0 ? 0 : 1;
    host_.Feed().burstsOn = on;
    window_.SetCheck(kBurstsButton, on != 0);
    // A load that finds no file turns the flag off again and clears the box
    // (CMD_STRIP_BURSTS_OFF) after its message box.
    if (on != 0) host_.ReloadBursts();
    host_.InvalidateChart();
    window_.FocusMainWindow();
}

void TradeflowStrip::ButtonClicked(StripWindow& strip, int button) {
    // A click on the current interval does nothing; otherwise the check moves, focus returns to
    // the main window and the host changes the interval.
    if (button >= kFirstIntervalButton && button < kFirstModeButton) {
        const int k = button - kFirstIntervalButton;
        if (k == intervalIndex) return;
        int current = kFirstIntervalButton + intervalIndex;
        strip.MoveCheck(&current, button);
        intervalIndex = k;
        strip.FocusMainWindow();
        host_.ChangeInterval(IntervalOfButton(k));
        return;
    }
    if (button >= kFirstFilterButton && button < kAlwaysOnTopButton) {
        const int k = button - kFirstFilterButton;
        if (k == filterIndex) return;
        // With no filter current, -1 is passed as the old button.
        int current = filterIndex >= 0 ? kFirstFilterButton + filterIndex : -1;
        strip.MoveCheck(&current, button);
        filterIndex = k;
        strip.FocusMainWindow();
        SendMessageA(host_.MainHandle(), WM_COMMAND, WPARAM(FilterButtonCommand(k)), 0);
        return;
    }
    if (button >= kFirstModeButton && button < kFirstFilterButton) {
        const int k = button - kFirstModeButton;
        if (k == modeIndex) return;
        // The new mode is checked before the old one is cleared; the old one stays checked when it
        // is the hidden mode-5 button.
        strip.SetCheck(button, true);
        // The hidden mode-5 button keeps its check.
        if (modeIndex >= 0 && modeIndex != kMode5Button) strip.SetCheck(kFirstModeButton + modeIndex, false);
        strip.FocusMainWindow();
        modeIndex = k;
        SendMessageA(host_.MainHandle(), WM_COMMAND, WPARAM(ModeButtonCommand(k)), 0);
        return;
    }
    if (button == kAlwaysOnTopButton) {
        ToggleAlwaysOnTop();
        return;
    }
    // The counting reads the record: during a load the press waits for its end.
    if (button == kBurstsButton) SendMessageA(host_.MainHandle(), WM_COMMAND, CMD_BURSTS_PRESSED, 0);
}

void TradeflowStrip::ShowSymbol() {
    char description[kDescriptionSize];
    {
        std::lock_guard<std::mutex> lock(host_.Feed().recordLock);
        // The description is copied under the record lock, then ended with NUL in case the
        // record's bytes have none.
        std::memcpy(description, host_.Feed().history.description, sizeof description);
    }
    description[sizeof description - 1] = '\0';
    window_.SetField(kSymbolField, host_.Symbol());
    window_.SetField(kDescriptionField, description);
}

void TradeflowStrip::RefreshNewest() {
    // Without a loaded chart the record's newest bar is no symbol's.
    if (!host_.ChartLoaded()) return;
    StripFigures f;
    bool any = false;
    {
        std::lock_guard<std::mutex> lock(host_.Feed().recordLock);
        const LiveUpdateState& live = host_.Feed().live;
        // An empty record sets no field.
        if (host_.Record().barCount > 0) {
            f = FormatStripFigures(host_.Record(), host_.DayStart(), host_.DayVolume(), live.clockHour, live.clockMinute,
                                   live.clockSecond);
            any = true;
        }
    }
    // The fields are set with the lock released: each is a message to a control.
    if (!any) return;
    // Shows the figures, with the feed's retry state passed in.
    window_.ShowFigures(f, kFigureFields, FeedRetrying(host_.Feed().session));
}

void TradeflowStrip::ClockRestart() { RestartStripClock(host_.Feed(), window_, kClockField); }

bool TradeflowStrip::StaleClockTick() { return StripClockTick(host_.Feed()); }

// CMD_STRIP_MODE: 11023 to 11025 and 11027 check their button; 11026 (mode 3,
// no button) checks the mode-1 button and makes the mode-5 button current.
void TradeflowStrip::SetModeFromCode(int code) {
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
        return;
    }
    // Unchecks every other mode button. For CMD_STRIP_MODE_3 the mode-1 button is checked while
    // modeIndex becomes 3, so a later click on the mode-1 button (0 differs from 3) is still acted
    // on.
    for (int k = 0; k < kModeButtons; ++k) window_.SetCheck(kFirstModeButton + k, k == checked);
    modeIndex = current;
}

void TradeflowStrip::Command(StripWindow& strip, int code) {
    switch (code) {
    case CMD_STRIP_SYMBOL:
        ShowSymbol();
        return;
    case CMD_STRIP_STATUS:
        strip.SetField(kStatusField, host_.StatusText());
        return;
    case CMD_STRIP_CLEAR:
        ShowSymbol();
        // The price and clock too: no figure of the symbol before stays beside the new name.
        for (int f : {kLastPriceField, kClockField, kBarVolumeField, kAccVolumeField, kBarNetChangeField,
                      kDailyNetChangeField})
            strip.SetField(f, " ");
        return;
    case CMD_STRIP_CLOCK_ON:
    case CMD_STRIP_CLOCK_OFF:
        ClockRestart();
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
        strip.FocusMainWindow();
        return;
    case CMD_STRIP_BURSTS_OFF:
        strip.SetCheck(kBurstsButton, false);
        strip.FocusMainWindow();
        return;
    default:
        // Codes map to buttons by offset: CMD_STRIP_INTERVAL_FIRST + 2 checks interval button 2
        // and makes it current, with no message to the host.
        if (code >= CMD_STRIP_INTERVAL_FIRST && code <= CMD_STRIP_INTERVAL_LAST) {
            int current = kFirstIntervalButton + intervalIndex;
            strip.MoveCheck(&current, kFirstIntervalButton + code - CMD_STRIP_INTERVAL_FIRST);
            intervalIndex = code - CMD_STRIP_INTERVAL_FIRST;
            strip.FocusMainWindow();
        }
        return;
    }
}

void TradeflowStrip::SetModeAndFilterButtons(uint8_t displayMode) {
    const int k = ButtonOfMode(displayMode);
    // A display mode with no button leaves the mode checks and modeIndex as they were; the filter
    // buttons are reset either way.
    if (k >= 0) {
        for (int b = 0; b < kModeButtons; ++b) window_.SetCheck(kFirstModeButton + b, b == k);
        modeIndex = k;
    }
    SetFilterButtons();
}

void TradeflowStrip::SetFilterButtons() {
    // Clears every filter check first; a stored filter out of range leaves none checked while
    // filterIndex keeps its old value.
    for (int b = 0; b < kFilterButtons; ++b) window_.SetCheck(kFirstFilterButton + b, false);
    const int filter = host_.Settings().tradeFilter;
    if (filter >= 0 && filter < kFilterButtons) {
        window_.SetCheck(kFirstFilterButton + filter, true);
        filterIndex = filter;
    }
}
