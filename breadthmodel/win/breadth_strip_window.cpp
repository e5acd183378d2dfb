#include "breadth_strip_window.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "command_codes.h"
#include "feed_status.h"
#include "strip_host.h"

namespace {

// One font height for the fields and the captions; a row is a line of it.
constexpr int kRow = kBreadthStripFontHeight + 4;

StripLayout Layout() {
    StripLayout l;
    l.fields = {
        {0, 0, 125, kRow, true, true},  // symbol
        // The description and the status as wide as the trade-flow strip's.
        {0, kRow, kStripLeftFieldWidth, kRow, false, true, true},  // description
        {0, 2 * kRow, 125, kRow, false, false},                    // last price
        {0, 3 * kRow, kStripLeftFieldWidth, kRow, false, true},    // status
    };
    // Bar figures; slope, CM, value, SWeight; TTXSlope, two blanks, clock.
    for (int column : {135, 310, 445}) {
        for (int k = 0; k < 4; ++k) l.fields.push_back({column, k * kRow, 80, kRow, false, false});
    }
    for (int column : {815, 885, 955}) {
        for (int k = 1; k <= 2; ++k) l.fields.push_back({column, k * kRow, 50, kRow, false, false});
    }
    l.captions = {
        {"Bar Volume", 220, 0},
        {"Acc Volume", 220, kRow},
        {"Bar Netchange", 220, 2 * kRow},
        {"Daily Netchange", 220, 3 * kRow},
        {"Slope", 395, 0},
        {"CM", 395, kRow},
        {"Value", 395, 2 * kRow},
        {"SWeight", 395, 3 * kRow},
        {"TTXSlope", 530, 0},
        {"5 M", 612, 0},
        {"30 M", 612, kRow},
        {"Price Scaler", 640, 0},
        {"Volume Scaler", 640, 2 * kRow},
        {"Primary", 737, 0},
        {"Secondary", 737, kRow},
        {"Bursts", 737, 3 * kBreadthStripFontHeight + 4},
        {"A-15min", 820, 0},
        {"A-90min", 890, 0},
        {"A-Daily", 960, 0},
    };
    for (int column : {870, 940, 1010}) {
        l.captions.push_back({"H", column, kRow});
        l.captions.push_back({"L", column, 2 * kRow});
    }
    const StripButton none{0, 0, StripButtonKind::kNone, false};
    l.buttons.assign(kStripButtonPlaces, none);
    l.buttons[kButton5M] = {595, 2, StripButtonKind::kRadio, true};
    l.buttons[kButton30M] = {595, 18, StripButtonKind::kRadio, true};
    l.buttons[kButtonPrimary] = {720, 2, StripButtonKind::kRadio, true};
    l.buttons[kButtonSecondary] = {720, 18, StripButtonKind::kRadio, true};
    l.buttons[kBurstsPlace] = {720, 44, StripButtonKind::kCheck, true};
    l.scalers = {{640, kRow, 70, 14}, {640, 3 * kRow, 70, 14}};
    l.height = kBreadthStripHeight;
    l.clockField = kBClockField;
    return l;
}

// The fields of the newest bar's figures.
constexpr StripFigureFields kFigureFields = {kBLastPriceField,    kBClockField,          kBBarVolumeField, kBAccVolumeField,
                                             kBBarNetChangeField, kBDailyNetChangeField, kBStatusField};

}  // namespace

BreadthStrip::BreadthStrip(BreadthStripHost& host)
    : host_(host), window_(*this, Layout()), showings_(kTimerStripShowing, host.Feed().modelNoticeWanted) {}

void BreadthStrip::Created(StripWindow& strip) {
    strip.InitScaler(kBPriceScaler, ScalerPosition(host_.Settings().priceScaler));
    strip.InitScaler(kBVolumeScaler, ScalerPosition(host_.Settings().volumeScaler));
    ShowViewControls();
    strip.SetCheck(kBurstsPlace, host_.Feed().burstsOn.load() != 0);
    SetFocus(strip.field(kBSymbolField));
}

void BreadthStrip::ShowViewControls() {
    intervalIndex = IntervalButtonOf(host_.WorkingInterval());
    for (int b : {kButton5M, kButton30M}) window_.SetCheck(b, b == intervalIndex);
    modelIndex = ModelButtonOf(host_.ModelSelector());
    for (int b : {kButtonPrimary, kButtonSecondary}) window_.SetCheck(b, b == modelIndex);
    window_.SetScalerPosition(kBPriceScaler, ScalerPosition(host_.Settings().priceScaler));
    window_.SetScalerPosition(kBVolumeScaler, ScalerPosition(host_.Settings().volumeScaler));
}

void BreadthStrip::ShowLoaded() {
    ShowSymbol();
    ShowViewControls();
}

StripColours BreadthStrip::Colours() {
    return StripColoursFrom(host_.Settings(), host_.Gdi().brush(kStripBackBrush), host_.Gdi().brush(kStripFieldBackBrush));
}

// After the close the clock is grey.
ClockColours BreadthStrip::ClockFieldColours() {
    const BreadthGdi& g = host_.Gdi();
    return ClockColoursOf(host_.Feed(), kBreadthClockClosedColor, g.brush(kStripGreyBrush), g.brush(kClockFreshBrush),
                          g.brush(kClockStaleBrush));
}

StripFonts BreadthStrip::Fonts() { return StripFontsOf(host_.Fonts()); }

HWND BreadthStrip::FocusAfterClick() { return host_.MainHandle(); }

int BreadthStrip::Width() { return StripWidthOf(host_.ClientRect()); }

void BreadthStrip::Scrolled(StripWindow& strip, int scaler, int code, int thumb) {
    StepStripScaler(strip, scaler, scaler == kBPriceScaler ? &host_.Settings().priceScaler : &host_.Settings().volumeScaler,
                    code, thumb);
    host_.InvalidateChart();
}

// New symbols come only from the menu, the keys and the presets.
void BreadthStrip::EnterPressed(StripWindow&) {}

void BreadthStrip::ToggleBursts() {
    const uint8_t on = host_.Feed().burstsOn.load() != 0 ? 0 : 1;
    host_.Feed().burstsOn = on;
    window_.SetCheck(kBurstsPlace, on != 0);
    SendMessageA(host_.MainHandle(), WM_COMMAND, CMD_BURSTS_TOGGLED, 0);
    if (on == 0) return;
    // A load that finds no file turns the flag off again and clears the box
    // (CMD_STRIP_BURSTS_OFF) after its message box.
    host_.ReloadBursts();
    SendMessageA(host_.MainHandle(), WM_COMMAND, CMD_BURSTS_TOGGLED, 0);
}

void BreadthStrip::ButtonClicked(StripWindow& strip, int button) {
    // The counting reads the records: unavailable while a load runs.
    if (button == kBurstsPlace) {
        SendMessageA(host_.MainHandle(), WM_COMMAND, CMD_BURSTS_PRESSED, 0);
        return;
    }
    // Whether a button is current is the main window's state, not the look
    // of the buttons.
    if (const int interval = IntervalOfIntervalButton(button)) {
        if (button == IntervalButtonOf(host_.WorkingInterval())) return;
        strip.MoveCheck(&intervalIndex, button);
        strip.FocusMainWindow();
        host_.SwitchInterval(interval == 5 ? ViewCommand::kInterval5 : ViewCommand::kInterval30);
        return;
    }
    if (const int code = ModelButtonCommand(button)) {
        if (button == ModelButtonOf(host_.ModelSelector())) return;
        strip.MoveCheck(&modelIndex, button);
        strip.FocusMainWindow();
        SendMessageA(host_.MainHandle(), WM_COMMAND, WPARAM(code), 0);
        // Refused while a load runs: the button of the model shown comes back.
        const int shown = ModelButtonOf(host_.ModelSelector());
        if (shown != modelIndex) strip.MoveCheck(&modelIndex, shown);
    }
}

void BreadthStrip::ShowSymbol() {
    char description[kDescriptionSize];
    {
        std::lock_guard<std::mutex> lock(host_.Feed().recordLock);
        std::memcpy(description, host_.Records().bar[host_.ShownBarRecord()].description, sizeof description);
    }
    description[sizeof description - 1] = '\0';
    window_.SetField(kBSymbolField, host_.Symbol());
    window_.SetField(kBDescriptionField, description);
}

void BreadthStrip::CheckLimits() {
    host_.CheckShownModelLimits();
}

// The check runs on every update, so that a weight that passes a limit and
// comes back before the next showing still sounds.
void BreadthStrip::LiveUpdate() {
    CheckLimits();
    if (showings_.Arrived(handle())) ShowDue();
}

// The figures of the newest bar and, unless a request rebuilds the records,
// of the model: a showing may stand for updates of either kind.
void BreadthStrip::ShowDue() {
    RefreshNewest();
    if (!host_.Busy()) ShowModel(true);
}

void BreadthStrip::BeforeCommand() {
    if (showings_.TakePending(handle())) ShowDue();
}

void BreadthStrip::Timer(UINT_PTR timer) {
    if (timer == kTimerStripShowing && showings_.TakePending(handle())) ShowDue();
}

// The figures of CMD_STRIP_MODEL (figures true) and the model part of
// CMD_REFRESH_NEWEST (TTXSlope); the limit check has run as each came.
void BreadthStrip::ShowModel(bool figures) {
    // Without a loaded chart the models are no symbol's.
    if (!host_.ChartLoaded()) return;
    // Without every advancing and declining input the model is no figure.
    if (!host_.AdLoaded()) {
        for (int f : {kBSignalWeightField, kBSlopeField, kBChangeOfSlopeField, kBValueField, kBTtxSlopeField})
            window_.SetField(f, " ");
        return;
    }
    ModelFigures m;
    {
        std::lock_guard<std::mutex> lock(host_.Feed().recordLock);
        m = FormatModelFigures(host_.Records().model[host_.ShownModel()]);
    }
    if (!m.hasBars) return;
    if (figures) {
        window_.SetField(kBSignalWeightField, m.signalWeight);
        window_.SetField(kBSlopeField, m.slope);
        window_.SetField(kBChangeOfSlopeField, m.changeOfSlope);
        window_.SetField(kBValueField, m.value);
    }
    window_.SetField(kBTtxSlopeField, m.ttxSlope);
}

void BreadthStrip::RefreshNewest() {
    if (!host_.ChartLoaded()) return;
    StripFigures f;
    SpreadFields spread;
    bool any = false;
    {
        std::lock_guard<std::mutex> lock(host_.Feed().recordLock);
        const BarRecord& shown = host_.Records().bar[host_.ShownBarRecord()];
        const LiveTradeState& live = host_.Feed().live;
        if (shown.barCount > 0) {
            f = FormatBreadthBarFigures(shown, host_.ShownBarRecord() == 1, host_.DayStart(), host_.DayVolume(),
                                        live.clockHour, live.clockMinute, live.clockSecond);
            spread = FormatSpreadFields(live.spread);
            any = true;
        }
    }
    // The fields are set with the lock released: each is a message to a control.
    if (!any) return;
    window_.ShowFigures(f, kFigureFields, StatusKept());
    for (int k = 0; k < 6; ++k) window_.SetField(kBFirstSpreadField + k, spread.text[k]);
    ShowModel(false);
}

// The day's percentage takes the status field until the next status text, so
// it waits while the status says what the user must be able to read: that a
// library retries, a load's own progress (a redraw during the load would
// write it between them), and "No Data For Symbol" for as long as an
// advancing or declining set is missing and the model shows nothing.
bool BreadthStrip::StatusKept() {
    const BreadthFeed& feed = host_.Feed();
    return FeedRetrying(feed.session) || feed.session.requestRunning.load() != 0 || !host_.AdLoaded();
}

void BreadthStrip::ShowClock() {
    char clock[16];
    {
        std::lock_guard<std::mutex> lock(host_.Feed().recordLock);
        const LiveTradeState& live = host_.Feed().live;
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", live.clockHour % 100, live.clockMinute % 100,
                      live.clockSecond % 100);
    }
    window_.SetField(kBClockField, clock);
}

void BreadthStrip::ClockRestart() { RestartStripClock(host_.Feed(), window_, kBClockField); }

bool BreadthStrip::StaleClockTick() { return StripClockTick(host_.Feed()); }

void BreadthStrip::Command(StripWindow& strip, int code) {
    switch (code) {
    case CMD_STRIP_SYMBOL:
        ShowLoaded();
        return;
    case CMD_STRIP_STATUS:
        strip.SetField(kBStatusField, host_.StatusText());
        strip.RepaintField(kBStatusField);
        return;
    case CMD_STRIP_CLEAR:
        strip.SetField(kBSymbolField, host_.Symbol());
        // The price and clock too: no figure of the symbol before stays beside the new name.
        for (int f : {kBDescriptionField, kBLastPriceField, kBClockField, kBBarVolumeField, kBAccVolumeField,
                      kBBarNetChangeField, kBDailyNetChangeField, kBSlopeField, kBChangeOfSlopeField, kBValueField,
                      kBSignalWeightField, kBTtxSlopeField, kBBlankField1, kBBlankField2})
            strip.SetField(f, " ");
        for (int k = 0; k < 6; ++k) strip.SetField(kBFirstSpreadField + k, " ");
        return;
    case CMD_STRIP_CLOCK_ON:
    case CMD_STRIP_CLOCK_OFF:
        ClockRestart();
        return;
    case CMD_STRIP_TIME:
        ShowClock();
        return;
    case CMD_STRIP_MODEL:
        if (!host_.Busy()) LiveUpdate();
        return;
    case CMD_REFRESH_NEWEST:
        LiveUpdate();
        return;
    case CMD_STRIP_BURSTS_OFF:
        strip.SetCheck(kBurstsPlace, false);
        return;
    default:
        if (code >= CMD_STRIP_INTERVAL_FIRST && code <= CMD_STRIP_INTERVAL_FIRST + 3) {
            const int place = code - CMD_STRIP_INTERVAL_FIRST;
            if (place != intervalIndex) strip.MoveCheck(&intervalIndex, place);
            strip.FocusMainWindow();
        }
        return;
    }
}
