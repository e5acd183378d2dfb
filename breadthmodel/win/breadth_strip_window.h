// The breadth-model client's statistics strip (STATCLASS) on the shared strip
// window: its layout table, the model figures of the shown model, the figures
// of the shown bar record's newest bar, the day's spread statistics, the clock
// of the last update, the interval and model buttons, the Bursts box and the
// scalers; each showing of the model runs the limit check.
// User-interface thread only.
#pragma once

#include <windows.h>

#include <atomic>

#include "breadth_feed.h"
#include "breadth_gdi.h"
#include "breadth_records.h"
#include "breadth_settings.h"
#include "breadth_strip.h"
#include "breadth_view.h"
#include "paced_notice.h"
#include "strip_host.h"
#include "strip_window.h"

constexpr int kBreadthStripFontHeight = 13;  // F1 and F2: the field and value fonts
constexpr int kBreadthStripHeight = 4 * kBreadthStripFontHeight + 22;

// The strip's fields, in the order they are made.
enum BreadthStripField {
    kBSymbolField,
    kBDescriptionField,
    kBLastPriceField,
    kBStatusField,
    kBBarVolumeField,
    kBAccVolumeField,
    kBBarNetChangeField,
    kBDailyNetChangeField,
    kBSlopeField,
    kBChangeOfSlopeField,
    kBValueField,
    kBSignalWeightField,
    kBTtxSlopeField,
    kBBlankField1,
    kBBlankField2,
    kBClockField,
    kBFirstSpreadField,  // six: high and low of 15 minutes, 90 minutes, the day
    kBStripFieldCount = kBFirstSpreadField + 6,
};
constexpr int kBurstsPlace = 9;  // the Bursts box, after the ten places of the list
constexpr UINT_PTR kTimerStripShowing = 1;  // a paced showing of live figures
constexpr int kBPriceScaler = 0;
constexpr int kBVolumeScaler = 1;

// What the breadth strip reads of its main window and asks of it besides what
// both programs' strips do.
class BreadthStripHost : public StripHost<BreadthSettings, BreadthFeed> {
public:
    virtual const BreadthGdi& Gdi() = 0;
    // The records the figures come from (read under the record lock), the
    // model and bar record shown.
    virtual const BreadthRecords& Records() = 0;
    virtual int ShownModel() = 0;
    virtual int ShownBarRecord() = 0;
    // The model button the view selects and the working interval.
    virtual int ModelSelector() = 0;
    virtual int WorkingInterval() = 0;
    // The advance and decline sets are loaded; a request runs.
    virtual bool AdLoaded() = 0;
    virtual bool Busy() = 0;
    // The limit check with the newest signal weight of the shown model.
    virtual void CheckShownModelLimits() = 0;
    // "5 M" / "30 M": a full new request at the interval.
    virtual void SwitchInterval(ViewCommand command) = 0;
};

class BreadthStrip : private StripContent {
public:
    explicit BreadthStrip(BreadthStripHost& host);

    StripWindow& window() { return window_; }
    HWND handle() const { return window_.window(); }

    int intervalIndex = -1;  // current interval button (0 or 2), -1 none
    int modelIndex = kButtonPrimary;
    IntervalButtonPoster poster;

    // A live showing of the figures waits for its timer.
    bool showingPending() const { return showings_.pending(); }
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
    void Timer(UINT_PTR timer) override;

    // What is loaded, whatever set it (a preset's settings file, a key, a
    // dialog): the symbol with its description (CMD_STRIP_SYMBOL, after each
    // load) and the view's controls.
    void ShowLoaded();
    void ShowSymbol();
    // The interval and model buttons and the scaler thumbs as the main window
    // has them.
    void ShowViewControls();
    // The limit check with the newest signal weight of the shown model.
    void CheckLimits();
    // A live update's figures: the limit check at once, the showing paced.
    void LiveUpdate();
    void ShowDue();
    void ShowModel(bool figures);
    void RefreshNewest();
    // The status field keeps its text: no day's percentage goes there.
    bool StatusKept();
    void ShowClock();
    void ClockRestart();

    BreadthStripHost& host_;
    StripWindow window_;
    // Live updates (CMD_REFRESH_NEWEST, CMD_STRIP_MODEL) come faster than
    // anyone reads the fields: shown paced, each showing with every live
    // figure. While one is pending the feed thread leaves its CMD_STRIP_MODEL
    // out (feed.modelNoticeWanted).
    PacedNotice showings_;
};
