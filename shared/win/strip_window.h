// The statistics strip of both programs (class STATCLASS): a row of edit
// fields, captions painted on the strip, radio buttons and check boxes, two
// scroll bars that scale the chart, and the clock field whose colour tells
// whether updates still arrive.
//
// The strip's layout is a set of tables of the program; what a click, a
// scroll or a private code does is the program's StripContent. The strip
// keeps only its controls and which button of each group is checked.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base_window.h"
#include "strip_figures.h"

struct StripField {
    int x, y, width, height;
    bool symbolStyle;  // ES_NOHIDESEL as well (the symbol field)
    bool fieldFont;    // the field font; else the value font
    // A text wider than the field is cut at whole words, in the field's font.
    bool cutAtWords = false;
};
struct StripCaption {
    const char* text;
    int x;
    int y;
};
// kNone: a place of the list that holds no button (no control is made).
enum class StripButtonKind { kRadio, kCheck, kNone };
struct StripButton {
    int x, y;
    StripButtonKind kind;
    bool shown;
};
struct StripScaler {
    int x, y, width, height;
};

// The widest a left field of either strip gets: up to a pixel before the
// column of figure fields at x 135. The status and the description take it.
constexpr int kStripLeftFieldWidth = 134;

struct StripLayout {
    std::vector<StripField> fields;
    std::vector<StripCaption> captions;
    std::vector<StripButton> buttons;  // button places; a click reports its index
    std::vector<StripScaler> scalers;
    int height = 0;
    int clockField = -1;  // index of the clock field, coloured by ClockColours
};

struct StripColours {
    COLORREF stripBack = 0;
    COLORREF fieldBack = 0;
    COLORREF fieldText = 0;
    COLORREF labelText = 0;
    HBRUSH stripBackBrush = nullptr;  // null: made for the paint
    HBRUSH fieldBackBrush = nullptr;
};

// The clock field's colours as the program decides them now.
struct ClockColours {
    COLORREF text = 0;
    COLORREF back = 0;
    HBRUSH brush = nullptr;
};

struct StripFonts {
    HFONT field = nullptr;
    HFONT value = nullptr;
    HFONT caption = nullptr;
};

class StripWindow;

// The program's side of the strip.
class StripContent {
public:
    virtual ~StripContent() = default;
    // After the controls were made: initial checks and scaler positions.
    virtual void Created(StripWindow& strip) = 0;
    virtual void ButtonClicked(StripWindow& strip, int button) = 0;
    // A scroll code on scaler k (the thumb position with it).
    virtual void Scrolled(StripWindow& strip, int scaler, int code, int thumb) = 0;
    // Enter in a field (the message loop's IDOK).
    virtual void EnterPressed(StripWindow& strip) = 0;
    // A private WM_COMMAND code.
    virtual void Command(StripWindow& strip, int code) = 0;
    virtual StripColours Colours() = 0;
    virtual ClockColours ClockFieldColours() = 0;
    virtual StripFonts Fonts() = 0;
    // TIMER_STALE_CLOCK: true when the clock field is to be repainted.
    virtual bool StaleClockTick() = 0;
    // Where the focus goes after a click: the main window.
    virtual HWND FocusAfterClick() = 0;
    // The strip's width for the main window's client width.
    virtual int Width() = 0;
    // Before a command other than the live ones (CMD_REFRESH_NEWEST,
    // CMD_STRIP_MODEL): a live update whose showing is still pending is shown
    // first, so what the command shows comes after it, as the updates and
    // the command arrived.
    virtual void BeforeCommand() {}
    // A timer of the content's own (any but TIMER_STALE_CLOCK).
    virtual void Timer(UINT_PTR) {}
};

// The fields of one program's strip that show the newest bar's figures.
struct StripFigureFields {
    int lastPrice;
    int clock;
    int barVolume;
    int accVolume;
    int barNetChange;
    int dailyNetChange;
    int status;  // the day's change in percent stands there until the next status text
};

constexpr UINT_PTR TIMER_STALE_CLOCK = 0;
constexpr UINT kStaleClockPeriodMs = 10000;

class StripWindow : public BaseWindow<StripWindow> {
public:
    StripWindow(StripContent& content, StripLayout layout) : content_(content), layout_(std::move(layout)) {}

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    const StripLayout& layout() const { return layout_; }
    HWND field(int k) const;
    HWND button(int k) const;
    HWND scaler(int k) const;
    // Sets a field's text only when it differs from what it shows, so an
    // update that changes nothing costs no redraw. A cutAtWords field shows
    // what of the text fits its room.
    void SetField(int k, const char* text);
    std::string FieldText(int k) const;
    void SetCheck(int button, bool on);
    // Checks button k of a radio group, clears the group's current one when it
    // is another, and makes k current.
    void MoveCheck(int* current, int k);
    void InitScaler(int k, int position);
    void SetScalerPosition(int k, int position);
    void FocusMainWindow();
    void StartClock(bool on);
    void RepaintField(int k);

    // The figures of CMD_REFRESH_NEWEST into the program's fields; the net
    // changes only where the record holds them, and the day's percentage not
    // while the status must keep its text (a library retries).
    void ShowFigures(const StripFigures& f, const StripFigureFields& fields, bool keepStatus);

private:
    void CreateControls();
    void DestroyControls();
    void OnSize();
    void OnPaint();
    LRESULT FieldColours(HDC dc, HWND control);
    int ButtonIndex(HWND control) const;
    int ScalerIndex(HWND control) const;

    StripContent& content_;
    StripLayout layout_;
    std::vector<HWND> fields_;
    std::vector<HWND> buttons_;
    std::vector<HWND> scalers_;
};
