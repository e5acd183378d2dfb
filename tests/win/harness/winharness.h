// Test harness for in-process tests of Win32 windows under wine64 (and Windows).
//
// A test creates the program's real windows on its own thread, pumps messages
// until a condition holds, drives modal dialogs and message boxes through a
// DialogDriver, and reads back window texts and pixels. Everything here acts on
// the calling thread's windows and message queue unless a function says
// otherwise. Texts are ANSI (the code under test uses the A functions).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace winharness {

// ---------------------------------------------------------------------------
// Process set-up

// Makes the process ready for window tests, once: DPI-aware, common controls
// registered, no crash or critical-error boxes. Returns an empty string when a
// usable display is present (screen at least 800x600, 24 or 32 bits per pixel,
// 96 DPI), else a description of what is wrong.
std::string EnsureGui();

// Facts about the display, for messages and diagnostics.
struct DisplayInfo {
    int screenWidth = 0;
    int screenHeight = 0;
    int bitsPerPixel = 0;
    int dpi = 0;
    std::string guiFontFace;  // face of DEFAULT_GUI_FONT
    std::string display;      // the DISPLAY variable as the process sees it
    std::string wineVersion;  // empty on Windows
    // Wine lets a window manager manage top-level windows unless the prefix
    // says Managed=N; with no window manager on Xvfb, hiding or destroying a
    // shown window (closing a dialog, too) then waits two seconds.
    bool wineWaitsForWindowManager = false;
};
DisplayInfo QueryDisplay();

// Global environment that fails the run at once when EnsureGui() reports a
// problem. Register it in a test file with
//   static auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
};

// Fixture base for window tests: checks the display, and on tear-down destroys
// the top-level windows of this thread that the test left behind, forgets
// registered modeless dialogs and the message filter, and clears a recorded
// WM_QUIT, so that tests do not leak into each other.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::set<HWND> windowsBefore_;
};

// ---------------------------------------------------------------------------
// Message pumping

// Dispatches everything queued for this thread now (posted, sent from other
// threads, timers, paints) without waiting. Returns the number of messages
// taken from the queue.
int PumpPending();

// Pumps until cond() is true or timeoutMs have passed; returns cond()'s last
// value. cond() is checked after every batch of messages and at least every
// few milliseconds, so it may poll state that other threads change without a
// message. Messages sent from other threads are taken while waiting, so a
// thread blocked in SendMessage to our windows never deadlocks the test.
bool PumpUntil(const std::function<bool()>& cond, int timeoutMs);

// Pumps for ms milliseconds.
void PumpFor(int ms);

// Pumps until the handle is signalled (a thread ended, an event set) or the
// time passes; true when it was signalled.
bool PumpUntilSignaled(HANDLE handle, int timeoutMs);

// Modeless dialogs whose keyboard handling the pump should run, as a program's
// message loop does with IsDialogMessageA. Windows that were destroyed are
// dropped automatically.
void AddDialogForPump(HWND dialog);
void RemoveDialogForPump(HWND dialog);
bool IsDialogForPump(HWND dialog);

// A filter that sees every message the pump takes before it is translated and
// dispatched, e.g. to emulate the program's own message loop; returns true
// when it consumed the message. Returns the previous filter.
using MessageFilter = std::function<bool(MSG&)>;
MessageFilter SetMessageFilter(MessageFilter filter);

// WM_QUIT is never dispatched; the pump records it (PostQuitMessage from the
// code under test) and goes on.
bool QuitReceived(int* exitCode = nullptr);
void ClearQuit();

// ---------------------------------------------------------------------------
// Message sink

struct RecordedMessage {
    UINT message = 0;  // WM_COMMAND or a watched message
    WORD code = 0;     // LOWORD(wParam): the command code
    WORD notify = 0;   // HIWORD(wParam)
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD threadId = 0;            // thread that ran the window procedure
    bool fromOtherThread = false;  // sent by another thread (InSendMessageEx)
    std::uint64_t sequence = 0;    // order across all recording windows
};

// A hidden top-level window of its own class that records every WM_COMMAND
// (and any watched message) it receives, e.g. as the notify window of a feed
// session. Create and use it on one thread; the accessors may be called from
// any thread.
class RecordingWindow {
public:
    explicit RecordingWindow(const char* title = "winharness recorder");
    ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    DWORD ownerThread() const { return ownerThread_; }

    // Also record this message (WM_TIMER, WM_USER + n ...).
    void Watch(UINT message);
    // Called on the window's thread after each record, outside the lock.
    void SetHandler(std::function<void(const RecordedMessage&)> handler);
    // Value the window procedure returns for recorded messages (default 0).
    void SetResult(LRESULT result) { result_ = result; }

    std::vector<RecordedMessage> Records() const;
    std::vector<WORD> Codes() const;  // WM_COMMAND codes in order of arrival
    int Count(WORD code) const;       // WM_COMMAND with this code
    int CountMessage(UINT message) const;
    std::size_t Size() const;
    // Pumps until `times` WM_COMMANDs with this code arrived.
    bool WaitFor(WORD code, int timeoutMs, int times = 1);
    // Pumps until at least `total` messages were recorded.
    bool WaitForSize(std::size_t total, int timeoutMs);
    // True when every record was handled on thread `threadId`.
    bool AllHandledOn(DWORD threadId) const;
    void Clear();

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Record(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    DWORD ownerThread_ = 0;
    LRESULT result_ = 0;
    mutable std::mutex lock_;
    std::vector<RecordedMessage> records_;
    std::set<UINT> watched_;
    std::function<void(const RecordedMessage&)> handler_;
};

// ---------------------------------------------------------------------------
// Reading windows

std::string WindowText(HWND hwnd);
std::string ClassName(HWND hwnd);
// The width in pixels of a text drawn in a font (WM_GETFONT gives a control's).
int TextWidth(HFONT font, const std::string& text);
HFONT ControlFont(HWND control);
// The width an edit control gives its text (EM_GETRECT).
int EditTextRoom(HWND edit);
std::string DlgItemText(HWND dialog, int id);

// Children of `parent` (all descendants when recursive), in Z order.
std::vector<HWND> Children(HWND parent, bool recursive = true);
// First descendant matching every given criterion: className (exact, case
// insensitive) when not null, control id when id != -1, window text (exact)
// when not null. nullptr when none.
HWND FindChild(HWND parent, const char* className, int id = -1, const char* text = nullptr);
// Top-level windows of a thread (0: the calling thread), in Z order.
std::vector<HWND> ThreadWindows(DWORD threadId = 0);
// First top-level window of this thread with this caption and/or class (null
// matches any).
HWND FindThreadWindow(const char* caption, const char* className = nullptr);

std::vector<std::string> ListBoxItems(HWND listBox);
std::vector<std::string> ComboBoxItems(HWND comboBox);

// Menu state of a window's menu bar item (searched in submenus too).
bool MenuItemChecked(HWND window, UINT id);
bool MenuItemEnabled(HWND window, UINT id);
std::string MenuItemText(HWND window, UINT id);

// ---------------------------------------------------------------------------
// Pixels

// A 32-bit top-down copy of window or bitmap pixels.
//
// Pixel() answers in COLORREF form, 0x00BBGGRR, the same as RGB(), GetPixel()
// and the colour values the programs store, so tests compare with RGB(r, g, b).
// RawPixel() answers the DIB's own 0x00RRGGBB.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    COLORREF Pixel(int x, int y) const;  // CLR_INVALID outside the bitmap
    std::uint32_t RawPixel(int x, int y) const;
    void SetRawPixel(int x, int y, std::uint32_t rgb);

    // Pixels in rect (clipped to the bitmap) whose channels each lie within
    // tolerance of colour.
    int CountColor(COLORREF colour, const RECT& rect, int tolerance = 0) const;
    int CountColor(COLORREF colour, int tolerance = 0) const;
    // Smallest rectangle holding every pixel of the colour; false when none.
    bool ColorBounds(COLORREF colour, RECT* bounds, int tolerance = 0) const;
    // Distinct colours (COLORREF) in rect with their pixel counts, most first.
    std::vector<std::pair<COLORREF, int>> Histogram(const RECT& rect) const;

    // Writes a 32-bit BMP file, for looking at a failure.
    bool SaveBmp(const std::string& path) const;

    std::vector<std::uint32_t>& raw() { return pixels_; }
    const std::vector<std::uint32_t>& raw() const { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;  // row-major, top row first, 0x00RRGGBB
};

// A 32-bit top-down DIB section selected into a memory DC and filled with a
// colour: a surface for drawing functions that take an HDC.
class DrawingSurface {
public:
    DrawingSurface(int width, int height, COLORREF fill = RGB(0, 0, 0));
    ~DrawingSurface();
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Bitmap Capture() const;

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// Copies w x h pixels at (x, y) of a device context (a memory DC with the
// program's off-screen bitmap selected, a window DC ...).
Bitmap CaptureDC(HDC dc, int x, int y, int width, int height);
// Copies a bitmap that is not selected into any device context.
Bitmap CaptureBitmap(HBITMAP bitmap);
// Flushes pending paints of the window and its children, then copies its
// client area (CaptureClient) or the whole window with its frame
// (CaptureWindow) from the window's device context. The window must be
// visible and lie on the screen: hidden windows and parts off the screen read
// back black under Wine, so these return an empty Bitmap in that case.
// Windows covering it do not matter under Wine (it keeps each window's
// surface); on Windows they would.
Bitmap CaptureClient(HWND hwnd);
Bitmap CaptureWindow(HWND hwnd);
// True when the window is visible and its whole frame lies on the screen.
bool IsFullyOnScreen(HWND hwnd);

// ---------------------------------------------------------------------------
// Input (messages only; no real input is injected)

enum class Via { Send, Post };  // Post goes through the queue: pump afterwards

void KeyDown(HWND hwnd, UINT vk, Via via = Via::Send);
void KeyUp(HWND hwnd, UINT vk, Via via = Via::Send);
// WM_KEYDOWN then WM_KEYUP. Posted keys pass TranslateMessage in the pump, so
// character keys also produce WM_CHAR.
void PressKey(HWND hwnd, UINT vk, Via via = Via::Send);
// WM_SYSKEYDOWN / WM_SYSKEYUP as with Alt held (Alt+key, F10).
void PressSysKey(HWND hwnd, UINT vk, Via via = Via::Send);
// One WM_CHAR per character.
void TypeChars(HWND hwnd, const std::string& text, Via via = Via::Send);

// Holds keys down in this thread's keyboard state (GetKeyState,
// GetKeyboardState) while it lives, e.g. VK_SHIFT or VK_CONTROL for a
// modified click or key. No messages are sent.
class HeldKeys {
public:
    explicit HeldKeys(std::vector<UINT> keys);
    ~HeldKeys();
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE saved_[256];
};

// Mouse messages at client coordinates; keys are MK_ flags added to the
// button's own flag.
void MouseMove(HWND hwnd, int x, int y, WPARAM keys = 0, Via via = Via::Send);
void LeftDown(HWND hwnd, int x, int y, WPARAM keys = 0, Via via = Via::Send);
void LeftUp(HWND hwnd, int x, int y, WPARAM keys = 0, Via via = Via::Send);
void LeftClick(HWND hwnd, int x, int y, WPARAM keys = 0, Via via = Via::Send);
void LeftDoubleClick(HWND hwnd, int x, int y, WPARAM keys = 0, Via via = Via::Send);
void RightDown(HWND hwnd, int x, int y, WPARAM keys = 0, Via via = Via::Send);
void RightUp(HWND hwnd, int x, int y, WPARAM keys = 0, Via via = Via::Send);
void RightClick(HWND hwnd, int x, int y, WPARAM keys = 0, Via via = Via::Send);
// WM_MOUSEWHEEL (delta in WHEEL_DELTA units of 120) at client coordinates.
void MouseWheel(HWND hwnd, int x, int y, int delta, WPARAM keys = 0, Via via = Via::Send);

// Clicks a button control as a user would (BM_CLICK after activating its
// top-level window): the parent gets BN_CLICKED and auto check boxes toggle.
// False, with no click, when the button is disabled or hidden.
bool ClickButton(HWND button);
bool ClickDlgButton(HWND dialog, int id);
// WM_COMMAND as a menu or accelerator sends it (notify code 0 or 1).
void MenuCommand(HWND hwnd, UINT id, bool accelerator = false);

// ---------------------------------------------------------------------------
// Modal dialogs and message boxes

struct ControlInfo {
    HWND hwnd = nullptr;
    int id = 0;
    std::string className;
    std::string text;
    LONG style = 0;
    bool visible = false;
    bool enabled = false;
};

// What the driver saw of one dialog when it appeared (before its action ran).
struct SeenDialog {
    HWND hwnd = nullptr;
    std::string caption;
    std::string className;
    bool messageBox = false;            // a MessageBox (has the message text static 0xFFFF)
    std::string text;                   // message-box text, else the first non-empty static text
    std::vector<ControlInfo> controls;  // every descendant control
    bool expected = false;              // matched an Expect(); false: unexpected, dismissed
    int pressed = 0;                    // last button id the action pressed (0: none)
    bool forcedClosed = false;          // still open after the stuck time-out: ended by the driver

    std::string ControlText(int id) const;  // text seen in control `id` ("" when none)
    bool HasControl(int id) const;
};

// The dialog an action works on. Every change goes through messages to the
// dialog on its own thread, so the dialog procedure sees the usual
// notifications (EN_CHANGE, BN_CLICKED, LBN_SELCHANGE ...).
class Dialog {
public:
    Dialog(HWND hwnd, SeenDialog* seen) : hwnd_(hwnd), seen_(seen) {}

    HWND hwnd() const { return hwnd_; }
    const SeenDialog& seen() const { return *seen_; }
    bool IsOpen() const;  // still a visible window
    std::string Caption() const;
    std::string Text() const;  // message-box text, as SeenDialog::text
    HWND Item(int id) const;
    std::string ItemText(int id) const;
    bool IsItemEnabled(int id) const;

    // Replaces an edit's (or any control's) text; the edit notifies EN_CHANGE.
    bool SetItemText(int id, const std::string& text);
    // Presses a button: WM_COMMAND(id, BN_CLICKED) to the dialog, as a user's
    // click does. False when the control is missing, disabled or hidden.
    bool Click(int id);
    // Sets a check box or radio button and notifies BN_CLICKED when it changed.
    bool SetCheck(int id, bool checked);
    bool IsChecked(int id) const;
    // Selects an entry of a list box or combo box and notifies the selection
    // change (LBN_SELCHANGE / CBN_SELCHANGE).
    bool SelectIndex(int id, int index);
    bool SelectString(int id, const std::string& text);
    // Sends WM_COMMAND(id) without looking for a button, e.g. IDCANCEL for
    // Escape. Records id as pressed.
    void Command(int id);

    // The file-name field of an Explorer-style open or save dialog
    // (GetOpenFileNameA / GetSaveFileNameA with OFN_EXPLORER); press IDOK after.
    bool SetFileName(const std::string& path);

private:
    HWND hwnd_;
    SeenDialog* seen_;
};

using DialogAction = std::function<void(Dialog&)>;

// Control ids of the common dialogs (the same under Windows and Wine).
constexpr int kFileNameId = 0x47C;  // cmb13: file name of open / save dialogs
constexpr int kColorRedId = 706;    // colour chooser: red, green and blue edits
constexpr int kColorGreenId = 707;
constexpr int kColorBlueId = 708;

// Acts on dialogs and message boxes that appear on the thread that creates
// the driver, while that thread sits in their modal loops (or in the pump).
//
// A thread timer polls the thread's top-level windows every few milliseconds;
// a dialog (class "#32770", or a window of a dialog class with DLGWINDOWEXTRA)
// that is visible, enabled and new is recorded and handed to the first pending
// expectation whose caption matches. Dialogs that match none are recorded as
// unexpected and dismissed (Cancel, No or OK, whichever exists). A dialog
// still open some time after its action ran is ended with EndDialog(IDCANCEL)
// and marked forcedClosed, so a wrong script fails the test instead of
// hanging it. Nested boxes (an action's click opens a message box) are handled
// the same way. Register modeless dialogs with Ignore() or AddDialogForPump()
// so the driver leaves them alone.
//
// One driver per thread at a time; a newer one takes over until it is
// destroyed. Use it on its own thread only.
class DialogDriver {
public:
    DialogDriver();
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // The next dialog with this caption (exact; "" matches any) gets `action`,
    // once. Expectations are tried in the order they were added.
    DialogDriver& Expect(const std::string& caption, DialogAction action);
    // What to do with dialogs no expectation matches (default: Dismiss()).
    void SetUnexpected(DialogAction action);
    // Milliseconds a handled dialog may stay open before it is ended (default
    // 3000; 0 never).
    void SetStuckTimeout(int ms) { stuckTimeoutMs_ = ms; }
    void Ignore(HWND dialog);

    const std::deque<SeenDialog>& Seen() const { return seen_; }
    std::vector<SeenDialog> Unexpected() const;
    std::size_t PendingExpectations() const { return expectations_.size(); }
    // Pumps until `count` dialogs have been seen in all.
    bool WaitSeen(std::size_t count, int timeoutMs);

    // Ready-made actions.
    static DialogAction Press(int id);
    static DialogAction Fill(std::vector<std::pair<int, std::string>> texts, int pressId = IDOK);
    static DialogAction Dismiss();

    // True for windows the driver treats as dialogs.
    static bool IsDialogWindow(HWND hwnd);
    // Text of a message box (the static 0xFFFF that Windows and Wine use).
    static std::string MessageBoxText(HWND box);

private:
    struct Expectation {
        std::string caption;
        DialogAction action;
    };
    struct Handled {
        HWND hwnd;
        std::size_t seenIndex;
        ULONGLONG since;  // when its action ended
        bool running;     // its action is still on the stack
    };
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR, DWORD);
    void Poll();
    void Handle(HWND hwnd);

    DialogDriver* previous_ = nullptr;
    DWORD thread_ = 0;
    UINT_PTR timer_ = 0;
    int stuckTimeoutMs_ = 3000;
    std::deque<Expectation> expectations_;
    DialogAction unexpected_;
    std::deque<SeenDialog> seen_;
    std::vector<Handled> handled_;
    std::set<HWND> ignored_;
};

}  // namespace winharness
