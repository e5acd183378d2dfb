// The trade-flow client's statistics strip (STATCLASS) on the shared strip
// window: its layout table, the symbol field (Enter requests the symbol), the
// figures of the newest bar, the clock of the last update, the interval, mode
// and filter buttons, the scalers and the AOT and Bursts boxes.
// User-interface thread only.
#pragma once

#include <windows.h>

#include <cstdint>

#include "chart_record.h"
#include "feed_state.h"
#include "palette.h"
#include "settings.h"
#include "strip_host.h"
#include "strip_values.h"
#include "strip_window.h"

constexpr int kStripFieldFontHeight = 13;  // F1: the field font
constexpr int kStripValueFontHeight = 13;  // F2: the value font
constexpr int kStripHeight = 4 * kStripFieldFontHeight + 22;

// The strip's fields and button places, in the order they are made.
enum StripFieldIndex {
    kClockField,
    kSymbolField,
    kDescriptionField,
    kLastPriceField,
    kStatusField,
    kBarVolumeField,
    kAccVolumeField,
    kBarNetChangeField,
    kDailyNetChangeField,
};
constexpr int kFirstIntervalButton = 0;  // 12 interval buttons
constexpr int kFirstModeButton = kFirstIntervalButton + kIntervalButtons;
constexpr int kFirstFilterButton = kFirstModeButton + kModeButtons;
constexpr int kAlwaysOnTopButton = kFirstFilterButton + kFilterButtons;
constexpr int kBurstsButton = kAlwaysOnTopButton + 1;
constexpr int kPriceScaler = 0;
constexpr int kVolumeScaler = 1;

// What the trade-flow strip reads of its main window and asks of it besides
// what both programs' strips do.
class TradeflowStripHost : public StripHost<TradeflowSettings, TradeflowFeed> {
public:
    virtual const TradeflowPalette& Palette() = 0;
    // The record the figures come from (read under the record lock).
    virtual const ChartRecord& Record() = 0;
    // Shows a pending update of the newest bar before a command of the strip.
    virtual void RunPendingBarUpdate() = 0;
    // Enter in the symbol field; an interval button.
    virtual void RequestFromStrip() = 0;
    virtual void ChangeInterval(int interval) = 0;
};

class TradeflowStrip : private StripContent {
public:
    explicit TradeflowStrip(TradeflowStripHost& host);

    StripWindow& window() { return window_; }
    HWND handle() const { return window_.window(); }

    // The interval radio button k (0 to 11), or null when the strip has none.
    HWND IntervalButton(int k) const;
    int intervalIndex = 0;      // current interval button
    int modeIndex = -1;         // current mode button (-1: none yet)
    int filterIndex = -1;       // current filter button (-1: none yet)
    uint8_t alwaysOnTopOn = 0;  // not stored

    // Checks the mode button of the display mode (1, 2, 4, 5; others leave
    // the mode buttons alone), then the filter buttons as SetFilterButtons.
    void SetModeAndFilterButtons(uint8_t displayMode);
    // Clears the three filter buttons and checks the one of the trade filter.
    void SetFilterButtons();
    // The Bursts box pressed (CMD_BURSTS_PRESSED): the bursts on or off, and
    // when on, the burst files counted.
    void ToggleBursts();

private:
    // StripContent.
    void Created(StripWindow& strip) override;
    void ButtonClicked(StripWindow& strip, int button) override;
    void Scrolled(StripWindow& strip, int scaler, int code, int thumb) override;
    void EnterPressed(StripWindow& strip) override;
    void Command(StripWindow& strip, int code) override;
    StripColours Colours() override;
    ClockColours ClockFieldColours() override;
    StripFonts Fonts() override;
    bool StaleClockTick() override;
    HWND FocusAfterClick() override;
    int Width() override;
    void BeforeCommand() override;

    void ShowSymbol();
    void RefreshNewest();
    void ClockRestart();
    void SetModeFromCode(int code);
    void ToggleAlwaysOnTop();

    TradeflowStripHost& host_;
    StripWindow window_;
};
