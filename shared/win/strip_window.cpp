/*
 * Runs the strip's child controls. WM_CREATE makes one control per layout entry and keeps it in
 * one of three handle lists, whose indices match the layout's tables, null places for kNone
 * buttons included. Messages from the controls are turned back into those indices by handle and
 * handed to StripContent, which also gives the colours, fonts and width. The program writes
 * through SetField, SetCheck, MoveCheck and the scaler setters, which find each control by index
 * and do nothing for an index with no control.
 */
#include "strip_window.h"

#include <cstring>

#include "command_codes.h"
#include "gdi_objects.h"
#include "text_fit.h"

namespace {

constexpr DWORD kFieldStyle = 0x40801040;        // WS_CHILD, WS_BORDER, ES_WANTRETURN, ES_AUTOVSCROLL
constexpr DWORD kSymbolFieldStyle = 0x40801140;  // the same with ES_NOHIDESEL
constexpr int kFieldTextChars = 256;

// Children get no menu handle, so each control's identifier is 0; the WM_COMMAND handler relies on
// that to tell button clicks from private codes.
HWND Create(HWND strip, const char* cls, DWORD exStyle, DWORD style, int x, int y, int w, int h) {
    return CreateWindowExA(exStyle, cls, "", style, x, y, w, h, strip, nullptr,
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(strip, GWLP_HINSTANCE)), nullptr);
}

int IndexOf(const std::vector<HWND>& handles, HWND h) {
    // A null handle never matches, so the null places kept for kNone buttons are never reported
    // for a WM_COMMAND or WM_HSCROLL that names no control.
    if (h == nullptr) return -1;
    for (size_t k = 0; k < handles.size(); ++k) {
        if (handles[k] == h) return static_cast<int>(k);
    }
    return -1;
}

HWND At(const std::vector<HWND>& handles, int k) {
    // Out-of-range indices, such as a clockField of -1, give null, which the callers treat as no
    // control.
    return k >= 0 && static_cast<size_t>(k) < handles.size() ? handles[k] : nullptr;
}

// What of the text fits the edit field's room, measured in the field's font.
std::string FitToField(HWND f, const char* text) {
    RECT room{};
    // EM_GETRECT gives the formatting rectangle inside the border and margins, and text is
    // measured in the field's own font rather than the DC's default.
    SendMessageA(f, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    WindowDC dc(f);
    SelectedObject font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageA(f, WM_GETFONT, 0, 0)));
    return FitToRoom(text, room.right - room.left, [&dc](std::string_view t) {
        SIZE size{};
        GetTextExtentPoint32A(dc.get(), t.data(), static_cast<int>(t.size()), &size);
        return static_cast<int>(size.cx);
    });
}

}  // namespace

HWND StripWindow::field(int k) const { return At(fields_, k); }
HWND StripWindow::button(int k) const { return At(buttons_, k); }
HWND StripWindow::scaler(int k) const { return At(scalers_, k); }

void StripWindow::ShowFigures(const StripFigures& f, const StripFigureFields& fields, bool keepStatus) {
    SetField(fields.lastPrice, f.lastPrice);
    SetField(fields.clock, f.clock);
    SetField(fields.barVolume, f.barVolume);
    SetField(fields.accVolume, f.accVolume);
    if (f.hasBarNetChange) SetField(fields.barNetChange, f.barNetChange);
    if (f.hasDaily) {
        SetField(fields.dailyNetChange, f.dailyNetChange);
        if (!keepStatus) SetField(fields.status, f.percent);
    }
}

void StripWindow::SetField(int k, const char* text) {
    HWND f = field(k);
    // An unknown index or a null text leaves the field as it is.
    if (f == nullptr || text == nullptr) return;
    std::string fitted;
    // layout_.fields and fields_ are filled one for one, so a field found at index k has its
    // layout entry at k too.
    if (layout_.fields[k].cutAtWords) {
        fitted = FitToField(f, text);
        text = fitted.c_str();
    }
    char shown[kFieldTextChars] = {};
    GetWindowTextA(f, shown, sizeof shown);
    // Only 255 characters are read back, so a text counts as shown only if it matches them and is
    // itself shorter than 256. For example, shown "12.50" and text "12.50" return here with no
    // redraw, while a 300-character text is always written again.
    if (std::strncmp(shown, text, sizeof shown - 1) == 0 && std::strlen(text) < sizeof shown) return;
    SetWindowTextA(f, text);
}

std::string StripWindow::FieldText(int k) const {
    char shown[kFieldTextChars] = {};
    if (HWND f = field(k)) GetWindowTextA(f, shown, sizeof shown);
    return shown;
}

void StripWindow::SetCheck(int k, bool on) {
    if (HWND b = button(k)) SendMessageA(b, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

void StripWindow::MoveCheck(int* current, int k) {
    SetCheck(k, true);
    // A negative current means no button of the group is checked yet, so only k is set; calling
    // with k already current leaves it checked.
    if (*current >= 0 && *current != k) SetCheck(*current, false);
    *current = k;
}

void StripWindow::InitScaler(int k, int position) {
    HWND bar = scaler(k);
    if (bar == nullptr) return;
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = 100;
    // With a page of 10 on the range 0 .. 100, the control lets the thumb reach positions 0 .. 91
    // only.
    si.nPage = 10;
    si.nPos = 100;
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    SetScrollPos(bar, SB_CTL, position, TRUE);
}

void StripWindow::SetScalerPosition(int k, int position) {
    if (HWND bar = scaler(k)) SetScrollPos(bar, SB_CTL, position, TRUE);
}

void StripWindow::FocusMainWindow() {
    HWND main = content_.FocusAfterClick();
    SetFocus(main != nullptr ? main : GetParent(window()));
}

void StripWindow::StartClock(bool on) {
    if (on) {
        // Repeats every kStaleClockPeriodMs; setting the same identifier again replaces the
        // running timer rather than adding one.
        SetTimer(window(), TIMER_STALE_CLOCK, kStaleClockPeriodMs, nullptr);
    } else {
        KillTimer(window(), TIMER_STALE_CLOCK);
    }
}

void StripWindow::RepaintField(int k) {
    if (HWND f = field(k)) InvalidateRect(f, nullptr, TRUE);
}

void StripWindow::CreateControls() {
    const DWORD right = WS_EX_RIGHT;
    for (const StripField& f : layout_.fields) {
        fields_.push_back(Create(window(), "EDIT", right, f.symbolStyle ? kSymbolFieldStyle : kFieldStyle, f.x, f.y,
                                 f.width, f.height));
    }
    for (HWND f : fields_) {
        if (f != nullptr) ShowWindow(f, SW_SHOW);
    }
    for (const StripButton& b : layout_.buttons) {
        if (b.kind == StripButtonKind::kNone) {
            // A null place keeps buttons_ index-aligned with layout_.buttons, so later places keep
            // their indices.
            buttons_.push_back(nullptr);
            continue;
        }
        const DWORD style = WS_CHILD | (b.kind == StripButtonKind::kRadio ? BS_RADIOBUTTON : BS_CHECKBOX);
        // BS_RADIOBUTTON and BS_CHECKBOX do not check themselves on a click; the content sets the
        // check through SetCheck or MoveCheck.
        buttons_.push_back(Create(window(), "BUTTON", 0, style, b.x, b.y, 13, 13));
    }
    for (size_t k = 0; k < buttons_.size(); ++k) {
        // A button whose place is not shown is still created, but it stays hidden and is not
        // cleared here.
        if (!layout_.buttons[k].shown || buttons_[k] == nullptr) continue;
        ShowWindow(buttons_[k], SW_SHOW);
        SetCheck(static_cast<int>(k), false);
    }
    for (const StripScaler& s : layout_.scalers) {
        HWND bar = Create(window(), "SCROLLBAR", 0, WS_CHILD | SBS_HORZ, s.x, s.y, s.width, s.height);
        scalers_.push_back(bar);
        ShowWindow(bar, SW_SHOW);
    }
    // Created runs only after every list is filled, so the content can set checks and scaler
    // positions by index.
    content_.Created(*this);
}

void StripWindow::DestroyControls() {
    for (std::vector<HWND>* group : {&fields_, &buttons_, &scalers_}) {
        for (HWND h : *group) {
            // Handles that no longer name a window are skipped, and each list is emptied so later
            // look-ups by index find nothing.
            if (h != nullptr && IsWindow(h)) DestroyWindow(h);
        }
        group->clear();
    }
}

void StripWindow::OnSize() {
    // The sizes carried by WM_SIZE are not used: the fonts come from the content, and the strip's
    // size comes from the content's width and the layout's height.
    const StripFonts fonts = content_.Fonts();
    for (size_t k = 0; k < fields_.size(); ++k) {
        if (fields_[k] == nullptr) continue;
        const HFONT font = layout_.fields[k].fieldFont ? fonts.field : fonts.value;
        SendMessageA(fields_[k], WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    SetWindowPos(window(), nullptr, 0, 0, content_.Width(), layout_.height, SWP_NOZORDER);
}

void StripWindow::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window(), &ps);
    RECT client;
    GetClientRect(window(), &client);
    const StripColours c = content_.Colours();
    if (c.stripBackBrush != nullptr) {
        FillRect(dc, &client, c.stripBackBrush);
    } else {
        // A brush made only for this paint, when the content keeps none.
        GdiBrush brush(CreateCountedBrush(c.stripBack));
        FillRect(dc, &client, brush.get());
    }
    {
        SelectedObject font(dc, content_.Fonts().caption);
        SetTextColor(dc, c.labelText);
        SetBkColor(dc, c.stripBack);
        SetBkMode(dc, OPAQUE);
        for (const StripCaption& t : layout_.captions) TextOutA(dc, t.x, t.y, t.text, int(std::strlen(t.text)));
    }
    EndPaint(window(), &ps);
}

LRESULT StripWindow::FieldColours(HDC dc, HWND control) {
    // Read-only edits ask with WM_CTLCOLORSTATIC and editable ones with WM_CTLCOLOREDIT, so both
    // reach here; the returned brush paints the field's background.
    if (control != nullptr && control == field(layout_.clockField)) {
        const ClockColours c = content_.ClockFieldColours();
        SetTextColor(dc, c.text);
        SetBkColor(dc, c.back);
        return reinterpret_cast<LRESULT>(c.brush);
    }
    const StripColours c = content_.Colours();
    SetTextColor(dc, c.fieldText);
    SetBkColor(dc, c.fieldBack);
    return reinterpret_cast<LRESULT>(c.fieldBackBrush);
}

int StripWindow::ButtonIndex(HWND control) const { return IndexOf(buttons_, control); }
int StripWindow::ScalerIndex(HWND control) const { return IndexOf(scalers_, control); }

LRESULT StripWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        CreateControls();
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        return FieldColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CTLCOLORSCROLLBAR: {
        const StripColours c = content_.Colours();
        SetTextColor(reinterpret_cast<HDC>(wParam), c.labelText);
        SetBkColor(reinterpret_cast<HDC>(wParam), c.stripBack);
        return reinterpret_cast<LRESULT>(c.stripBackBrush);
    }
    case WM_HSCROLL: {
        const int k = ScalerIndex(reinterpret_cast<HWND>(lParam));
        // The thumb is taken as a signed 16-bit value; a scroll bar that is not one of the
        // scalers, or a null lParam, gives -1 and is ignored.
        if (k >= 0) content_.Scrolled(*this, k, LOWORD(wParam), short(HIWORD(wParam)));
        return 0;
    }
    case WM_COMMAND: {
        const int code = LOWORD(wParam);
        if (code == 0) {
            // Buttons have no identifier; edits notify with code 0 too, so only
            // a click on one of the buttons counts.
            const int k = ButtonIndex(reinterpret_cast<HWND>(lParam));
            if (HIWORD(wParam) == BN_CLICKED && k >= 0) content_.ButtonClicked(*this, k);
            return 0;
        }
        // BeforeCommand runs for IDOK as well, so a pending live update is shown before Enter is
        // handled.
        if (code != CMD_REFRESH_NEWEST && code != CMD_STRIP_MODEL) content_.BeforeCommand();
        if (code == IDOK) {
            // Enter in a field, from the message loop's dialog-message handling.
            content_.EnterPressed(*this);
            return 0;
        }
        // The clock codes start or stop the stale-clock timer and still reach the content's
        // Command.
        if (code == CMD_STRIP_CLOCK_ON || code == CMD_STRIP_CLOCK_OFF) StartClock(code == CMD_STRIP_CLOCK_ON);
        content_.Command(*this, code);
        return 0;
    }
    case WM_TIMER:
        if (wParam != TIMER_STALE_CLOCK) {
            content_.Timer(wParam);
        } else if (content_.StaleClockTick()) {
            RepaintField(layout_.clockField);
        }
        return 0;
    case WM_CLOSE:
        // Returning 0 without Default keeps the strip window itself; only its controls are
        // destroyed.
        DestroyControls();
        return 0;
    case WM_DESTROY:
        // The controls go with the strip.
        KillTimer(window(), TIMER_STALE_CLOCK);
        // The handles now name destroyed windows, so the lists are emptied for the look-ups by
        // index.
        fields_.clear();
        buttons_.clear();
        scalers_.clear();
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}
