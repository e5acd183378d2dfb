// Self-test of the window test harness: real windows, pixels, cross-thread
// sends, modal dialogs and message boxes, input messages.
#include "winharness.h"

#include "harness_selftest_res.h"
#include "temp_folder.h"

#include <gtest/gtest-spi.h>

#include <commdlg.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using winharness::Bitmap;
using winharness::Dialog;
using winharness::DialogDriver;
using winharness::RecordingWindow;
using winharness::Via;

// The harness environment is registered during static initialisation, before main runs any test;
// Google Test takes ownership of the pointer, so it is never deleted here.
auto* const kGuiEnvironment = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

// Channels differ so that a red/blue swap shows.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(220, 20, 30);
constexpr COLORREF kBlue = RGB(10, 40, 200);
constexpr COLORREF kGreen = RGB(0, 160, 0);
// FillRect leaves out the right and bottom edges, so this rectangle covers 100 x 60 = 6000 pixels,
// the count the pixel tests expect.
constexpr RECT kRedRect = {20, 30, 120, 90};
// It covers 20 x 100 = 2000 pixels and does not overlap the red rectangle, so each colour can be
// counted on its own.
constexpr RECT kBlueRect = {150, 40, 170, 140};
constexpr char kPaintClass[] = "HarnessPaintWindow";
constexpr char kOwnDialogClass[] = "HARNESSDLGCLASS";

// RECT has no equality operator, so the four edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A new brush is made and deleted on every call, so no GDI object outlives the call whatever
// colour is passed.
void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The client area is filled white first and the rectangles after it; reversed, the white would
// paint over them. Because of this, the same procedure gives the same picture in top-level and
// child windows of any size.
LRESULT CALLBACK PaintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        Fill(dc, client, kWhite);
        Fill(dc, kRedRect, kRed);
        Fill(dc, kBlueRect, kBlue);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_ERASEBKGND) return 1;  // WM_PAINT covers everything
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A visible top-level window painting two rectangles on white.
HWND CreatePaintWindow(const char* title, int x = 40, int y = 40) {
    WNDCLASSA wc = {};
    // The class is registered only when the lookup fails, so later calls in the same process reuse
    // it instead of failing in RegisterClassA with a duplicate name.
    if (!GetClassInfoA(GetModuleHandleA(nullptr), kPaintClass, &wc)) {
        wc.lpfnWndProc = PaintProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kPaintClass;
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        RegisterClassA(&wc);
    }
    // 320 x 240 is the outer size; the client area is smaller by the frame and caption but still
    // holds both rectangles at their fixed coordinates.
    HWND hwnd = CreateWindowExA(0, kPaintClass, title, WS_OVERLAPPEDWINDOW, x, y, 320, 240, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    // UpdateWindow sends WM_PAINT at once, so the rectangles are already drawn when the caller
    // takes its first capture.
    UpdateWindow(hwnd);
    return hwnd;
}

// State of the self-test's edit dialog, filled on OK.
struct EditState {
    // Chooses how CloseEdit ends the dialog: DestroyWindow for a dialog made with
    // CreateDialogParamA, EndDialog for one run by DialogBoxParamA.
    bool modeless = false;
    std::string name;
    bool flag = false;
    std::string choice;
    // Counts only EN_CHANGE notifications after WM_INITDIALOG, because the procedure resets it
    // once the initial text is set.
    int editChanges = 0;
    int selectionChanges = 0;
    // Counts OK presses refused because the name was empty; each one also shows the "Invalid Name"
    // box.
    int validations = 0;
    bool cancelled = false;
};

// EndDialog only ends a modal loop, so a modeless dialog has to be destroyed instead, or it would
// stay on screen.
void CloseEdit(HWND dialog, const EditState* state, int result) {
    if (state->modeless) {
        DestroyWindow(dialog);
    } else {
        EndDialog(dialog, result);
    }
}

INT_PTR CALLBACK EditDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages that come before WM_INITDIALOG read back zero here, which is why WM_COMMAND checks
    // for a null state below.
    auto* state = reinterpret_cast<EditState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        // The lParam is the pointer given to DialogBoxParamA or CreateDialogParamA; storing it in
        // DWLP_USER lets every later message find the same EditState.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<EditState*>(lParam);
        for (const char* s : {"Alpha", "Beta", "Gamma"}) {
            SendDlgItemMessageA(dialog, IDC_CHOICE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        }
        SetDlgItemTextA(dialog, IDC_NAME, "initial");
        // SetDlgItemTextA above sends EN_CHANGE synchronously, and DWLP_USER is already set, so
        // the counter was raised by the setup itself; resetting it leaves only changes made after
        // the dialog opened.
        state->editChanges = 0;  // not the user's
        // TRUE lets the dialog manager give focus to the first control.
        return TRUE;
    case WM_COMMAND:
        if (!state) return FALSE;
        switch (LOWORD(wParam)) {
        case IDC_NAME:
            // Other edit notifications are swallowed as well, but only EN_CHANGE is counted.
            if (HIWORD(wParam) == EN_CHANGE) ++state->editChanges;
            return TRUE;
        case IDC_CHOICE:
            if (HIWORD(wParam) == CBN_SELCHANGE) ++state->selectionChanges;
            return TRUE;
        case IDOK: {
            const std::string name = winharness::DlgItemText(dialog, IDC_NAME);
            // An empty name keeps the dialog open. MessageBoxA runs its own modal loop inside this
            // WM_COMMAND, so a caller that clicked OK gets control back only after the box is
            // closed.
            if (name.empty()) {
                ++state->validations;
                MessageBoxA(dialog, "Name must not be empty", "Invalid Name", MB_OK | MB_ICONERROR);
                return TRUE;  // stays open, as a real settings dialog does
            }
            state->name = name;
            state->flag = IsDlgButtonChecked(dialog, IDC_FLAG) == BST_CHECKED;
            // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected. The bounds check then
            // yields an empty choice; with "Beta" selected, sel is 1 and items[1] is "Beta".
            const LRESULT sel = SendDlgItemMessageA(dialog, IDC_CHOICE, CB_GETCURSEL, 0, 0);
            const auto items = winharness::ComboBoxItems(GetDlgItem(dialog, IDC_CHOICE));
            state->choice = sel >= 0 && static_cast<size_t>(sel) < items.size() ? items[sel] : "";
            // The fields are filled before the dialog closes, so they hold the values the controls
            // had when OK was accepted.
            CloseEdit(dialog, state, IDOK);
            return TRUE;
        }
        case IDCANCEL:
            // The flag is set before closing, so a test polling for it knows the dialog has begun
            // to end.
            state->cancelled = true;
            CloseEdit(dialog, state, IDCANCEL);
            return TRUE;
        }
        // Any other command id is left unhandled, so the default dialog handling still applies.
        return FALSE;
    }
    return FALSE;
}

// Blocks in the modal loop until EndDialog, then returns IDOK or IDCANCEL from CloseEdit, or -1 if
// the dialog could not be created.
INT_PTR RunEditDialog(HWND owner, EditState* state) {
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_HARNESS_EDIT), owner, EditDlgProc,
                           reinterpret_cast<LPARAM>(state));
}

// A minimal dialog procedure: OK and Cancel end the dialog with their own id, and nothing else is
// handled.
INT_PTR CALLBACK OkDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------

class PixelTest : public winharness::GuiTest {};

TEST_F(PixelTest, PaintedRectanglesReadBackAsCOLORREF) {
    HWND hwnd = CreatePaintWindow("Pixel Test");
    // Captures are only meaningful for a window wholly on screen; the hidden-window test below
    // expects an empty bitmap otherwise.
    ASSERT_TRUE(winharness::IsFullyOnScreen(hwnd));
    const Bitmap shot = winharness::CaptureClient(hwnd);
    ASSERT_FALSE(shot.empty());
    RECT client;
    GetClientRect(hwnd, &client);
    // The client rectangle starts at (0, 0), so its right and bottom are the width and height.
    EXPECT_EQ(shot.width(), client.right);
    EXPECT_EQ(shot.height(), client.bottom);

    EXPECT_EQ(shot.Pixel(kRedRect.left, kRedRect.top), kRed);
    // The last red pixel is at (119, 89) and (120, 30) is already white, which checks the
    // exclusive right edge.
    EXPECT_EQ(shot.Pixel(kRedRect.right - 1, kRedRect.bottom - 1), kRed);
    EXPECT_EQ(shot.Pixel(kRedRect.right, kRedRect.top), kWhite);
    // RGB(220, 20, 30) read back raw is red 0xDC, green 0x14 and blue 0x1E in 0x00RRGGBB order,
    // the reverse of COLORREF.
    EXPECT_EQ(shot.RawPixel(kRedRect.left, kRedRect.top), 0xDC141Eu);  // the DIB's 0x00RRGGBB
    EXPECT_EQ(shot.CountColor(kRed), 100 * 60);
    EXPECT_EQ(shot.CountColor(kRed, kRedRect), 100 * 60);
    EXPECT_EQ(shot.CountColor(kBlue, kBlueRect), 20 * 100);
    RECT bounds = {};
    ASSERT_TRUE(shot.ColorBounds(kBlue, &bounds));
    EXPECT_TRUE(SameRect(bounds, kBlueRect));
    EXPECT_FALSE(shot.ColorBounds(kGreen, &bounds));
    // RGB(218, 22, 30) is 2 away from kRed in red and in green, so a tolerance of 2 counts all
    // 6000 red pixels and a tolerance of 1 counts none.
    EXPECT_EQ(shot.CountColor(RGB(218, 22, 30), 2), 100 * 60);  // within tolerance
    EXPECT_EQ(shot.CountColor(RGB(218, 22, 30), 1), 0);

    // The expected order (white, red 6000, blue 2000) lists the most frequent colour first.
    // White's count is not checked because it depends on the client size.
    const auto histogram = shot.Histogram(RECT{0, 0, shot.width(), shot.height()});
    ASSERT_EQ(histogram.size(), 3u);
    EXPECT_EQ(histogram[0].first, kWhite);
    EXPECT_EQ(histogram[1], std::make_pair(kRed, 6000));
    EXPECT_EQ(histogram[2], std::make_pair(kBlue, 2000));

    // The whole window holds the client pixels inside its frame.
    const Bitmap whole = winharness::CaptureWindow(hwnd);
    ASSERT_FALSE(whole.empty());
    // The window capture includes the frame, so it is wider, yet it still holds exactly the 6000
    // red pixels of the client area.
    EXPECT_GT(whole.width(), shot.width());
    EXPECT_EQ(whole.CountColor(kRed), 100 * 60);
}

TEST_F(PixelTest, ChildWindowsShowInTheParentsCapture) {
    HWND parent = CreatePaintWindow("Parent Test");
    // The same painting in a 100x80 child at (200, 100): its red rectangle is
    // clipped to 80x50 there.
    HWND child = CreateWindowExA(0, kPaintClass, "", WS_CHILD | WS_VISIBLE, 200, 100, 100, 80, parent, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    // The child's red rectangle spans 20..120 by 30..90 but is cut at the child's 100 x 80 edge to
    // 80 x 50 = 4000 pixels. Its blue rectangle starts at x = 150 and is clipped away entirely.
    ASSERT_NE(child, nullptr);
    const Bitmap whole = winharness::CaptureClient(parent);
    // 6000 parent pixels plus 4000 child pixels. The child sits right of the parent's blue
    // rectangle and below-right of its red one, so it hides none of them.
    EXPECT_EQ(whole.CountColor(kRed), 100 * 60 + 80 * 50);
    EXPECT_EQ(whole.CountColor(kRed, RECT{200, 100, 300, 180}), 80 * 50);
    EXPECT_EQ(whole.Pixel(200 + kRedRect.left, 100 + kRedRect.top), kRed);
    const Bitmap part = winharness::CaptureClient(child);
    EXPECT_EQ(part.width(), 100);
    EXPECT_EQ(part.height(), 80);
    EXPECT_EQ(part.CountColor(kRed), 80 * 50);
}

TEST_F(PixelTest, CaptureKeepsDrawingDoneOutsidePaint) {
    HWND hwnd = CreatePaintWindow("Overlay Test");
    // Drawn straight onto the window, as an incremental redraw does.
    HDC dc = GetDC(hwnd);
    // Drawn with GetDC outside WM_PAINT: a 10 x 10 square, so 100 green pixels.
    Fill(dc, RECT{0, 0, 10, 10}, kGreen);
    ReleaseDC(hwnd, dc);
    EXPECT_EQ(winharness::CaptureClient(hwnd).CountColor(kGreen), 100);
    // The next full paint replaces it.
    InvalidateRect(hwnd, nullptr, FALSE);
    // InvalidateRect only queues a paint, so the expected count of zero means the capture shows
    // the window after that pending WM_PAINT has run.
    EXPECT_EQ(winharness::CaptureClient(hwnd).CountColor(kGreen), 0);
}

TEST_F(PixelTest, HiddenOrPartlyOffScreenWindowGivesNoPicture) {
    HWND hwnd = CreatePaintWindow("Hidden Test");
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_TRUE(winharness::CaptureClient(hwnd).empty());
    ShowWindow(hwnd, SW_SHOWNORMAL);
    // Moving the window 100 pixels left of the screen edge puts part of its client area off
    // screen, and the capture is then expected to be empty.
    SetWindowPos(hwnd, nullptr, -100, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_FALSE(winharness::IsFullyOnScreen(hwnd));
    EXPECT_TRUE(winharness::CaptureClient(hwnd).empty());
}

TEST_F(PixelTest, MemoryBitmapsReadThroughDCAndHandle) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
    // The screen DC is only needed to make the compatible DC and bitmap, so it is released at
    // once.
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(mem, bitmap);
    // Red, green and blue differ (1, 2, 3), so reading the channels in the wrong order would show
    // in the checks below.
    Fill(mem, RECT{0, 0, 40, 30}, RGB(1, 2, 3));
    Fill(mem, RECT{5, 5, 15, 10}, kRed);

    const Bitmap viaDC = winharness::CaptureDC(mem, 0, 0, 40, 30);
    // The bitmap is put back out of the DC before CaptureBitmap, since GetDIBits needs a bitmap
    // that is not selected into a DC.
    SelectObject(mem, previous);
    const Bitmap viaHandle = winharness::CaptureBitmap(bitmap);
    DeleteDC(mem);
    DeleteObject(bitmap);

    ASSERT_EQ(viaDC.width(), 40);
    ASSERT_EQ(viaDC.height(), 30);
    // For RGB(1, 2, 3) a COLORREF holds blue, green, red from the high byte down, so 0x00030201;
    // the raw value has them the other way round.
    EXPECT_EQ(viaDC.Pixel(0, 0), 0x00030201u);  // COLORREF 0x00BBGGRR
    EXPECT_EQ(viaDC.RawPixel(0, 0), 0x00010203u);
    // The red fill covers 10 x 5 = 50 pixels.
    EXPECT_EQ(viaDC.CountColor(kRed), 50);
    // x = 40 is one past the last column of a 40-pixel-wide image, so the lookup gives
    // CLR_INVALID.
    EXPECT_EQ(viaDC.Pixel(40, 0), CLR_INVALID);
    EXPECT_EQ(viaHandle.raw(), viaDC.raw());

    TempFolder folder("winharness_selftest");
    const std::string path = (folder.path() / "capture.bmp").string();
    ASSERT_TRUE(viaDC.SaveBmp(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_END);
    // 14 bytes of BITMAPFILEHEADER, 40 of BITMAPINFOHEADER and 40 * 30 * 4 = 4800 bytes of 32-bit
    // pixels give 4854. There is no palette and no row padding, since each row is already a
    // multiple of four bytes.
    EXPECT_EQ(std::ftell(f), static_cast<long>(14 + 40 + 40 * 30 * 4));
    std::fclose(f);
}

// ---------------------------------------------------------------------------

class RecorderTest : public winharness::GuiTest {};

// The job lives on the test's stack, so the test has to wait for the sending thread before it
// returns.
struct SendJob {
    HWND target;
    WORD first;
    int count;
};

DWORD WINAPI SendCommands(void* param) {
    const auto* job = static_cast<const SendJob*>(param);
    for (int i = 0; i < job->count; ++i) {
        // The wParam carries the command id with a zero notify code, and the lParam is 1000 + i,
        // so each record can be matched to its send.
        SendMessageA(job->target, WM_COMMAND, job->first + i, 1000 + i);
    }
    return 0;
}

TEST_F(RecorderTest, CommandsSentFromAnotherThreadAreHandledOnTheTestThread) {
    RecordingWindow recorder;
    ASSERT_NE(recorder.hwnd(), nullptr);
    EXPECT_FALSE(IsWindowVisible(recorder.hwnd()));
    // 40 commands, ids 10001 to 10040.
    SendJob job = {recorder.hwnd(), 10001, 40};
    HANDLE thread = CreateThread(nullptr, 0, SendCommands, &job, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The sender blocks in each SendMessage until this thread takes it.
    const bool finished = winharness::PumpUntilSignaled(thread, 10000);
    // A plain WaitForSingleObject would deadlock, since a cross-thread SendMessage is only
    // delivered while this thread retrieves messages.
    CloseHandle(thread);
    ASSERT_TRUE(finished);

    const auto records = recorder.Records();
    ASSERT_EQ(records.size(), 40u);
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].message, static_cast<UINT>(WM_COMMAND));
        EXPECT_EQ(records[i].code, static_cast<WORD>(10001 + i));
        EXPECT_EQ(records[i].lParam, static_cast<LPARAM>(1000 + i));
        EXPECT_TRUE(records[i].fromOtherThread);
        if (i > 0) {
            // Sequence numbers rise in send order, and each send blocks until it is handled, so
            // the records keep that order.
            EXPECT_GT(records[i].sequence, records[i - 1].sequence);
        }
    }
    EXPECT_TRUE(recorder.AllHandledOn(GetCurrentThreadId()));
    EXPECT_EQ(recorder.Count(10005), 1);
    EXPECT_EQ(recorder.Codes().front(), 10001);
}

TEST_F(RecorderTest, WatchedMessagesHandlerWaitAndClear) {
    RecordingWindow recorder;
    // WM_COMMAND is recorded without being watched; Watch adds this private message to what is
    // recorded.
    recorder.Watch(WM_USER + 5);
    std::vector<WORD> handled;
    recorder.SetHandler([&](const winharness::RecordedMessage& r) { handled.push_back(r.code); });
    PostMessageA(recorder.hwnd(), WM_USER + 5, 77, 0);
    PostMessageA(recorder.hwnd(), WM_COMMAND, MAKEWPARAM(10007, 3), 0);
    PostMessageA(recorder.hwnd(), WM_COMMAND, 10007, 0);
    // Waits until two records with code 10007 exist. The posted messages are handled in order, so
    // the WM_USER + 5 message is recorded by then too.
    ASSERT_TRUE(recorder.WaitFor(10007, 2000, 2));
    EXPECT_EQ(recorder.CountMessage(WM_USER + 5), 1);
    EXPECT_EQ(recorder.Size(), 3u);
    EXPECT_EQ(recorder.Codes(), (std::vector<WORD>{10007, 10007}));
    // The notify code is the high word of the wParam, 3 here from MAKEWPARAM.
    EXPECT_EQ(recorder.Records()[1].notify, 3);
    EXPECT_FALSE(recorder.Records()[1].fromOtherThread);
    // The code is the low word of the wParam for every recorded message, so the watched message
    // reports 77.
    EXPECT_EQ(handled, (std::vector<WORD>{77, 10007, 10007}));
    EXPECT_FALSE(recorder.WaitFor(10008, 50));
    recorder.Clear();
    EXPECT_EQ(recorder.Size(), 0u);
}

// ---------------------------------------------------------------------------

class PumpTest : public winharness::GuiTest {};

DWORD WINAPI SetFlagLater(void* param) {
    // The delay makes the flag turn true after PumpUntil has started waiting.
    Sleep(30);
    // Atomic because it is written on this thread and read by the predicate on the test thread.
    static_cast<std::atomic<bool>*>(param)->store(true);
    return 0;
}

TEST_F(PumpTest, UntilReturnsFalseOnTimeOutAndSeesOtherThreads) {
    const ULONGLONG start = GetTickCount64();
    // A predicate that never holds runs until the 120 ms limit. The check below allows 100 ms
    // because of the tick step.
    EXPECT_FALSE(winharness::PumpUntil([] { return false; }, 120));
    // GetTickCount64 may step in 10-16 ms units.
    EXPECT_GE(GetTickCount64() - start, 100u);
    // Even with a zero timeout the predicate is evaluated, so a true predicate still gives true.
    EXPECT_TRUE(winharness::PumpUntil([] { return true; }, 0));

    std::atomic<bool> flag{false};
    HANDLE thread = CreateThread(nullptr, 0, SetFlagLater, &flag, 0, nullptr);
    EXPECT_TRUE(winharness::PumpUntil([&] { return flag.load(); }, 5000));
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

TEST_F(PumpTest, QuitIsRecordedAndFilterSeesMessagesFirst) {
    PostQuitMessage(3);
    // The quit message is expected to be recorded with its exit code rather than end the test's
    // pumping.
    winharness::PumpPending();
    int code = 0;
    EXPECT_TRUE(winharness::QuitReceived(&code));
    EXPECT_EQ(code, 3);
    // Cleared so the recorded quit does not carry over into what follows.
    winharness::ClearQuit();
    EXPECT_FALSE(winharness::QuitReceived());

    RecordingWindow recorder;
    recorder.Watch(WM_USER + 9);
    int filtered = 0;
    // Returning true swallows the message, so a watched WM_USER + 9 never reaches the recorder.
    winharness::SetMessageFilter([&](MSG& msg) {
        if (msg.message != WM_USER + 9) return false;
        ++filtered;
        return true;
    });
    PostMessageA(recorder.hwnd(), WM_USER + 9, 0, 0);
    PostMessageA(recorder.hwnd(), WM_COMMAND, 1, 0);
    // Posted messages come out in order, so once command 1 is recorded the filter has already seen
    // the earlier message.
    ASSERT_TRUE(recorder.WaitFor(1, 2000));
    EXPECT_EQ(filtered, 1);
    EXPECT_EQ(recorder.CountMessage(WM_USER + 9), 0);
    // The filter captures a local of this test, so it has to be removed before the test returns.
    winharness::SetMessageFilter(nullptr);
}

TEST_F(PumpTest, ModelessDialogGetsKeysAndTheDriverLeavesItAlone) {
    DialogDriver driver;  // would report any dialog it took for modal
    EditState state;
    state.modeless = true;
    // The dialog has no owner, and state.modeless makes CloseEdit use DestroyWindow.
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_HARNESS_EDIT), nullptr,
                                     EditDlgProc, reinterpret_cast<LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    // Without this registration the pump would not route keys through IsDialogMessage, and Escape
    // would not become IDCANCEL.
    winharness::AddDialogForPump(dialog);
    ShowWindow(dialog, SW_SHOW);
    winharness::PumpFor(100);
    EXPECT_TRUE(driver.Seen().empty());

    // Escape in the edit becomes IDCANCEL through IsDialogMessage.
    winharness::PressKey(GetDlgItem(dialog, IDC_NAME), VK_ESCAPE, Via::Post);
    // Escape makes EditDlgProc set cancelled and destroy the dialog, so the window is gone once
    // the predicate holds.
    EXPECT_TRUE(winharness::PumpUntil([&] { return state.cancelled; }, 2000));
    EXPECT_FALSE(IsWindow(dialog));
    // This holds whether or not the handle is still registered, as long as the window is gone.
    EXPECT_FALSE(winharness::IsDialogForPump(dialog) && IsWindow(dialog));
}

// ---------------------------------------------------------------------------

class DialogTest : public winharness::GuiTest {};

TEST_F(DialogTest, ScriptFillsEditCheckAndComboThenPressesOk) {
    HWND owner = CreatePaintWindow("Dialog Owner");
    DialogDriver driver;
    std::vector<std::string> choices;
    bool ownerDisabled = false;
    driver.Expect("Harness Edit", [&](Dialog& d) {
        // A modal dialog disables its owner while open, and IsWindowEnabled after the dialog shows
        // it was enabled again.
        ownerDisabled = !IsWindowEnabled(owner);
        choices = winharness::ComboBoxItems(d.Item(IDC_CHOICE));
        // The text set in WM_INITDIALOG is visible to the script.
        EXPECT_EQ(d.ItemText(IDC_NAME), "initial");
        EXPECT_TRUE(d.SetItemText(IDC_NAME, "Carol"));
        EXPECT_TRUE(d.SetCheck(IDC_FLAG, true));
        EXPECT_TRUE(d.IsChecked(IDC_FLAG));
        EXPECT_TRUE(d.SelectString(IDC_CHOICE, "Beta"));
        // "Delta" is not among the three items, so the selection fails and adds no change
        // notification.
        EXPECT_FALSE(d.SelectString(IDC_CHOICE, "Delta"));
        EXPECT_FALSE(d.Click(4242));  // no such button
        EXPECT_TRUE(d.Click(IDOK));
    });
    EditState state;
    // The script clicks OK, so EditDlgProc fills the state and the dialog ends with IDOK.
    EXPECT_EQ(RunEditDialog(owner, &state), IDOK);

    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(choices, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(state.name, "Carol");
    EXPECT_TRUE(state.flag);
    EXPECT_EQ(state.choice, "Beta");
    // The edit counter was reset at init, so any count here comes from the script's SetItemText.
    EXPECT_GE(state.editChanges, 1);  // EN_CHANGE reached the dialog
    // Exactly one selection change: from "Beta". The failed "Delta" attempt adds none.
    EXPECT_EQ(state.selectionChanges, 1);

    ASSERT_EQ(driver.Seen().size(), 1u);
    const auto& seen = driver.Seen()[0];
    EXPECT_EQ(seen.caption, "Harness Edit");
    // "#32770" is the system class name of a standard dialog box.
    EXPECT_EQ(seen.className, "#32770");
    EXPECT_FALSE(seen.messageBox);
    EXPECT_EQ(seen.text, "Enter a name:");
    // The recorded control texts are taken when the dialog appears, before the script changes
    // them.
    EXPECT_EQ(seen.ControlText(IDC_NAME), "initial");  // as it was before the script
    EXPECT_EQ(seen.ControlText(IDCANCEL), "Cancel");
    EXPECT_TRUE(seen.expected);
    EXPECT_EQ(seen.pressed, IDOK);
    EXPECT_FALSE(seen.forcedClosed);
    // Each expectation registered was used by one dialog.
    EXPECT_EQ(driver.PendingExpectations(), 0u);
}

TEST_F(DialogTest, FillHelperWithCancelKeepsNothing) {
    HWND owner = CreatePaintWindow("Dialog Owner");
    DialogDriver driver;
    // The name is typed but Cancel is pressed, and EditDlgProc copies fields only on OK, so the
    // name stays empty.
    driver.Expect("Harness Edit", DialogDriver::Fill({{IDC_NAME, "Dave"}}, IDCANCEL));
    EditState state;
    EXPECT_EQ(RunEditDialog(owner, &state), IDCANCEL);
    EXPECT_TRUE(state.cancelled);
    EXPECT_EQ(state.name, "");
    ASSERT_EQ(driver.Seen().size(), 1u);
    EXPECT_EQ(driver.Seen()[0].pressed, IDCANCEL);
}

TEST_F(DialogTest, NestedMessageBoxFromValidationIsHandledToo) {
    HWND owner = CreatePaintWindow("Dialog Owner");
    DialogDriver driver;
    driver.Expect("Harness Edit", [&](Dialog& d) {
        d.SetItemText(IDC_NAME, "");
        // The click returns only after the nested "Invalid Name" box is closed by the second
        // expectation, and the dialog is still open then.
        d.Click(IDOK);  // the dialog refuses with a message box, handled below
        EXPECT_TRUE(d.IsOpen());
        d.SetItemText(IDC_NAME, "Erin");
        d.Click(IDOK);
    });
    // The second expectation serves the box raised inside the first dialog's click, so both can be
    // active at the same time.
    driver.Expect("Invalid Name", DialogDriver::Press(IDOK));
    EditState state;
    EXPECT_EQ(RunEditDialog(owner, &state), IDOK);
    EXPECT_EQ(state.name, "Erin");
    EXPECT_EQ(state.validations, 1);
    // The edit dialog is recorded first and the nested message box second, in the order they
    // appeared.
    ASSERT_EQ(driver.Seen().size(), 2u);
    EXPECT_TRUE(driver.Seen()[1].messageBox);
    EXPECT_EQ(driver.Seen()[1].caption, "Invalid Name");
    EXPECT_EQ(driver.Seen()[1].text, "Name must not be empty");
}

TEST_F(DialogTest, DialogOfItsOwnClassIsFound) {
    WNDCLASSA wc = {};
    if (!GetClassInfoA(GetModuleHandleA(nullptr), kOwnDialogClass, &wc)) {
        // DefDlgProcA as the class procedure makes these windows behave as dialogs; OkDlgProc
        // still gets the messages through the template.
        wc.lpfnWndProc = DefDlgProcA;
        wc.cbWndExtra = sizeof(void*) == 8 ? 48 : 30;  // DLGWINDOWEXTRA as Windows needs it
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kOwnDialogClass;
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        // Registered once per process, like the paint window class.
        ASSERT_NE(RegisterClassA(&wc), 0);
    }
    DialogDriver driver;
    driver.Expect("Harness Classed", DialogDriver::Press(IDOK));
    const INT_PTR result =
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_HARNESS_CLASSED), nullptr, OkDlgProc, 0);
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(driver.Seen().size(), 1u);
    // The reported class is the registered one, not "#32770", so dialogs are recognised by more
    // than the standard class.
    EXPECT_EQ(driver.Seen()[0].className, kOwnDialogClass);
    EXPECT_EQ(driver.Seen()[0].text, "A dialog of its own class");
}

TEST_F(DialogTest, MessageBoxTextCaptionAndButtonsAreRecorded) {
    HWND owner = CreatePaintWindow("Box Owner");
    DialogDriver driver;
    // Two expectations for two boxes shown one after the other, each matched by its caption.
    driver.Expect("Harness Notice", DialogDriver::Press(IDCANCEL));
    driver.Expect("Harness Question", DialogDriver::Press(IDYES));
    // The script presses Cancel on an OK/Cancel box, so MessageBoxA returns IDCANCEL.
    EXPECT_EQ(MessageBoxA(owner, "First line\nSecond line", "Harness Notice", MB_OKCANCEL | MB_ICONWARNING), IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Harness Question", MB_YESNO), IDYES);

    ASSERT_EQ(driver.Seen().size(), 2u);
    const auto& notice = driver.Seen()[0];
    EXPECT_TRUE(notice.messageBox);
    EXPECT_EQ(notice.caption, "Harness Notice");
    EXPECT_EQ(notice.text, "First line\nSecond line");
    // The button texts come from the box itself, and an OK/Cancel box has no Yes button.
    EXPECT_EQ(notice.ControlText(IDOK), "OK");
    EXPECT_EQ(notice.ControlText(IDCANCEL), "Cancel");
    EXPECT_FALSE(notice.HasControl(IDYES));
    const auto& question = driver.Seen()[1];
    EXPECT_TRUE(question.HasControl(IDYES));
    EXPECT_TRUE(question.HasControl(IDNO));
    EXPECT_EQ(question.pressed, IDYES);
}

TEST_F(DialogTest, MessageBoxShownWhileAnotherThreadWaitsInSendMessage) {
    // The feed-thread case: a command sent from another thread makes the
    // window show a box; the sender stays blocked until the box is gone.
    RecordingWindow window;
    window.SetHandler([&](const winharness::RecordedMessage& r) {
        // The box is shown from inside the handler of a sent WM_COMMAND, so the sending thread
        // stays blocked in SendMessage until it is closed.
        if (r.code == 58001) MessageBoxA(window.hwnd(), "Limit reached", "Harness Alert", MB_OK);
    });
    DialogDriver driver;
    driver.Expect("Harness Alert", DialogDriver::Press(IDOK));
    SendJob job = {window.hwnd(), 58001, 1};
    HANDLE thread = CreateThread(nullptr, 0, SendCommands, &job, 0, nullptr);
    // The thread only ends after the driver presses OK and the handler returns.
    EXPECT_TRUE(winharness::PumpUntilSignaled(thread, 10000));
    CloseHandle(thread);
    ASSERT_EQ(driver.Seen().size(), 1u);
    EXPECT_EQ(driver.Seen()[0].text, "Limit reached");
    // The handler and the box both ran on the test thread.
    EXPECT_TRUE(window.AllHandledOn(GetCurrentThreadId()));
}

TEST_F(DialogTest, UnexpectedDialogsAreDismissedAndReported) {
    {
        DialogDriver driver;
        // With Dismiss, a Yes/No box closes with IDNO and an OK box with IDOK; both are listed as
        // unexpected.
        driver.SetUnexpected(DialogDriver::Dismiss());
        EXPECT_EQ(MessageBoxA(nullptr, "Really?", "Surprise", MB_YESNO), IDNO);
        EXPECT_EQ(MessageBoxA(nullptr, "Note", "Surprise", MB_OK), IDOK);
        ASSERT_EQ(driver.Unexpected().size(), 2u);
        EXPECT_EQ(driver.Unexpected()[0].text, "Really?");
    }
    int result = 0;
    const auto withoutScript = [&] {
        // A driver given no expectations and no unexpected handler reports the box as a non-fatal
        // failure and closes it with IDCANCEL.
        DialogDriver strict;
        result = MessageBoxA(nullptr, "Surprise text", "Surprise", MB_OKCANCEL);
    };
    EXPECT_NONFATAL_FAILURE(withoutScript(), "unexpected dialog \"Surprise\"");
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, DialogLeftOpenByItsScriptIsEndedAndFails) {
    INT_PTR result = 0;
    EditState state;
    bool forcedClosed = false;
    const auto idleScript = [&] {
        DialogDriver driver;
        // After 200 ms without the dialog closing, the driver ends it itself.
        driver.SetStuckTimeout(200);
        // The empty script leaves the dialog open on purpose.
        driver.Expect("Harness Edit", [](Dialog&) {});
        result = RunEditDialog(nullptr, &state);
        // Read while the driver is still alive, since Seen() belongs to it.
        forcedClosed = !driver.Seen().empty() && driver.Seen()[0].forcedClosed;
    };
    // The forced end gives IDCANCEL and a failure message containing "still open".
    EXPECT_NONFATAL_FAILURE(idleScript(), "still open");
    EXPECT_TRUE(forcedClosed);
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, FilePickerAndColourChooserAreDriven) {
    TempFolder folder("winharness_pick");
    const std::string path = (folder.path() / "pick.wav").string();
    // An empty file is enough, since OFN_FILEMUSTEXIST only needs the file to exist.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    DialogDriver driver;
    driver.Expect("Pick A Sound", [&](Dialog& d) {
        EXPECT_TRUE(d.SetFileName(path));
        EXPECT_TRUE(d.Click(IDOK));
    });
    char picked[MAX_PATH] = "";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFile = picked;
    // Counted in characters, which equals bytes for the ANSI structure.
    ofn.nMaxFile = sizeof(picked);
    // The literal's own terminating null adds the second null that ends the filter list.
    ofn.lpstrFilter = "Wave files\0*.wav\0";
    ofn.lpstrTitle = "Pick A Sound";
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    EXPECT_TRUE(GetOpenFileNameA(&ofn));
    // Compared without regard to case, since the dialog may return a differently cased path; the
    // picked path is printed on failure.
    EXPECT_EQ(lstrcmpiA(picked, path.c_str()), 0) << picked;

    // The red, green and blue edits of the colour dialog get 10, 20 and 30, and the dialog is then
    // closed with OK.
    driver.Expect("", DialogDriver::Fill({{winharness::kColorRedId, "10"},
                                          {winharness::kColorGreenId, "20"},
                                          {winharness::kColorBlueId, "30"}}));
    COLORREF custom[16] = {};
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof(cc);
    cc.lpCustColors = custom;
    cc.rgbResult = RGB(1, 2, 3);
    // CC_RGBINIT starts from RGB(1, 2, 3), and CC_FULLOPEN opens the custom colour part that holds
    // the edit boxes.
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    EXPECT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(10, 20, 30));
    ASSERT_EQ(driver.Seen().size(), 2u);
    // The snapshot taken before the fill shows the starting red value 1.
    EXPECT_EQ(driver.Seen()[1].ControlText(winharness::kColorRedId), "1");
}

// ---------------------------------------------------------------------------

class InputTest : public winharness::GuiTest {};

TEST_F(InputTest, KeysAndCharacters) {
    RecordingWindow window;
    for (UINT m : {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP}) window.Watch(m);
    ShowWindow(window.hwnd(), SW_SHOW);
    // Focus is given so the key state and keyboard messages belong to this window.
    SetFocus(window.hwnd());

    // Posted keys pass TranslateMessage in the pump and make characters; the
    // WM_CHAR lands behind the key-up that was already queued.
    winharness::PressKey(window.hwnd(), 'A', Via::Post);
    // Key-down and key-up are both queued before the pump runs. TranslateMessage posts the WM_CHAR
    // when the key-down is dispatched, so it ends up behind the key-up.
    ASSERT_TRUE(window.WaitForSize(3, 2000));
    auto records = window.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(records[0].wParam, static_cast<WPARAM>('A'));
    // Bits 0 to 15 of the lParam hold the repeat count, 1 for a single press.
    EXPECT_EQ(records[0].lParam & 0xFFFF, 1);
    EXPECT_EQ(records[1].message, static_cast<UINT>(WM_KEYUP));
    // Bit 31 is the transition state, set on every key release.
    EXPECT_NE(records[1].lParam & (LPARAM(1) << 31), 0);
    EXPECT_EQ(records[2].message, static_cast<UINT>(WM_CHAR));
    // With Shift up the character is lowercase.
    EXPECT_EQ(records[2].wParam, static_cast<WPARAM>('a'));

    {
        // Shift stays down for this scope; a negative GetKeyState means the key is down.
        winharness::HeldKeys shift({VK_SHIFT});
        EXPECT_LT(GetKeyState(VK_SHIFT), 0);
        window.Clear();
        winharness::PressKey(window.hwnd(), 'B', Via::Post);
        ASSERT_TRUE(window.WaitForSize(3, 2000));
        ASSERT_EQ(window.CountMessage(WM_CHAR), 1);
        // Here the third record is the WM_CHAR, an uppercase 'B' because Shift is held.
        EXPECT_EQ(window.Records()[2].wParam, static_cast<WPARAM>('B'));
    }
    // Shift is released again when the scope ends.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    // Sent keys reach the window procedure directly, without characters.
    window.Clear();
    // Sending skips TranslateMessage. So F5 gives two records, F10 two system-key records, and the
    // three typed characters three WM_CHAR records, seven in all.
    winharness::PressKey(window.hwnd(), VK_F5);
    winharness::PressSysKey(window.hwnd(), VK_F10);
    winharness::TypeChars(window.hwnd(), "Hi!");
    records = window.Records();
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[0].wParam, static_cast<WPARAM>(VK_F5));
    EXPECT_EQ(records[2].message, static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(records[2].wParam, static_cast<WPARAM>(VK_F10));
    EXPECT_EQ(records[4].wParam, static_cast<WPARAM>('H'));
    EXPECT_EQ(records[5].wParam, static_cast<WPARAM>('i'));
    EXPECT_EQ(records[6].wParam, static_cast<WPARAM>('!'));
}

TEST_F(InputTest, MouseMessagesCarryPositionAndKeys) {
    RecordingWindow window;
    for (UINT m : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEWHEEL}) {
        window.Watch(m);
    }
    bool shiftSeen = false;
    // The handler reads the key state while the button-down is being handled, which shows that
    // HeldKeys is in effect at that moment.
    window.SetHandler([&](const winharness::RecordedMessage& r) {
        if (r.message == WM_LBUTTONDOWN) shiftSeen = GetKeyState(VK_SHIFT) < 0;
    });
    {
        winharness::HeldKeys shift({VK_SHIFT});
        // The button-down wParam gains MK_LBUTTON on top of the MK_SHIFT passed here.
        winharness::LeftClick(window.hwnd(), 15, 25, MK_SHIFT);
    }
    // Posted, so its two messages are recorded only when the pump runs in WaitForSize, after the
    // sent move and wheel.
    winharness::RightClick(window.hwnd(), 300, 7, 0, Via::Post);
    winharness::MouseMove(window.hwnd(), -3, 4);
    winharness::MouseWheel(window.hwnd(), 1, 2, -WHEEL_DELTA);
    ASSERT_TRUE(window.WaitForSize(6, 2000));
    const auto records = window.Records();
    EXPECT_TRUE(shiftSeen);
    EXPECT_EQ(records[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(records[0].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(records[0].lParam, MAKELPARAM(15, 25));
    EXPECT_EQ(records[1].message, static_cast<UINT>(WM_LBUTTONUP));
    // Sent messages arrive at once, posted ones when the pump runs.
    EXPECT_EQ(records[2].message, static_cast<UINT>(WM_MOUSEMOVE));
    // LOWORD is unsigned, so the cast to short is needed to get back the negative x of -3.
    EXPECT_EQ(static_cast<short>(LOWORD(records[2].lParam)), -3);
    EXPECT_EQ(records[3].message, static_cast<UINT>(WM_MOUSEWHEEL));
    // The wheel delta is a signed value in the high word of the wParam.
    EXPECT_EQ(static_cast<short>(HIWORD(records[3].wParam)), -WHEEL_DELTA);
    EXPECT_EQ(records[4].message, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(records[4].lParam, MAKELPARAM(300, 7));
    EXPECT_EQ(records[5].message, static_cast<UINT>(WM_RBUTTONUP));
}

TEST_F(InputTest, ButtonsAndMenus) {
    RecordingWindow window;
    ShowWindow(window.hwnd(), SW_SHOW);
    HWND button = CreateWindowExA(0, "BUTTON", "Press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 5, 5, 80, 24,
                                  window.hwnd(), reinterpret_cast<HMENU>(77), GetModuleHandleA(nullptr), nullptr);
    // The child id 77 is passed through the HMENU parameter and comes back as the command id of
    // the parent's WM_COMMAND.
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(winharness::ClickButton(button));
    ASSERT_TRUE(window.WaitFor(77, 2000));
    EXPECT_EQ(window.Records()[0].notify, BN_CLICKED);
    // BN_CLICKED arrives as the notify code, with the button's handle in the lParam.
    EXPECT_EQ(window.Records()[0].lParam, reinterpret_cast<LPARAM>(button));
    EnableWindow(button, FALSE);
    // A disabled button is expected to refuse the click, and after pumping the count is still 1.
    EXPECT_FALSE(winharness::ClickDlgButton(window.hwnd(), 77));
    winharness::PumpPending();
    EXPECT_EQ(window.Count(77), 1);

    HMENU popup = CreatePopupMenu();
    // MF_CHECKED and MF_GRAYED set the states read back below.
    AppendMenuA(popup, MF_STRING | MF_CHECKED, 40005, "&Grid");
    AppendMenuA(popup, MF_STRING | MF_GRAYED, 40006, "&Later");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&View");
    SetMenu(window.hwnd(), bar);
    EXPECT_TRUE(winharness::MenuItemChecked(window.hwnd(), 40005));
    EXPECT_TRUE(winharness::MenuItemEnabled(window.hwnd(), 40005));
    EXPECT_FALSE(winharness::MenuItemChecked(window.hwnd(), 40006));
    EXPECT_FALSE(winharness::MenuItemEnabled(window.hwnd(), 40006));
    // The text is returned as stored, with the ampersand; an unknown id gives an empty string.
    EXPECT_EQ(winharness::MenuItemText(window.hwnd(), 40005), "&Grid");
    EXPECT_EQ(winharness::MenuItemText(window.hwnd(), 40099), "");

    window.Clear();
    winharness::MenuCommand(window.hwnd(), 40005);
    // Both commands are recorded without pumping, so they are sent. The notify code is 0 for the
    // menu form and 1 for the form selected by true, which is the accelerator code.
    winharness::MenuCommand(window.hwnd(), 40006, true);
    const auto records = window.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].code, 40005);
    EXPECT_EQ(records[0].notify, 0);
    EXPECT_EQ(records[0].lParam, 0);
    EXPECT_EQ(records[1].notify, 1);
}

// ---------------------------------------------------------------------------

class InspectTest : public winharness::GuiTest {};

TEST_F(InspectTest, TextsChildrenAndLists) {
    HWND top = CreatePaintWindow("Inspect Window");
    const HINSTANCE inst = GetModuleHandleA(nullptr);
    HWND label = CreateWindowExA(0, "STATIC", "Hello", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top,
                                 reinterpret_cast<HMENU>(5), inst, nullptr);
    HWND edit = CreateWindowExA(0, "EDIT", "abc", WS_CHILD | WS_VISIBLE, 0, 30, 50, 20, top, reinterpret_cast<HMENU>(6),
                                inst, nullptr);
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE, 60, 0, 80, 80, top, reinterpret_cast<HMENU>(7),
                                inst, nullptr);
    // An empty item is added on purpose, to show that empty strings survive in the item list.
    for (const char* s : {"one", "two", ""}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));

    EXPECT_EQ(winharness::WindowText(top), "Inspect Window");
    EXPECT_EQ(winharness::ClassName(top), kPaintClass);
    EXPECT_EQ(winharness::DlgItemText(top, 6), "abc");
    // An unknown control id gives an empty string.
    EXPECT_EQ(winharness::DlgItemText(top, 99), "");
    // The lowercase "edit" finds the EDIT control, so class names are expected to match regardless
    // of case.
    EXPECT_EQ(winharness::FindChild(top, "edit"), edit);
    EXPECT_EQ(winharness::FindChild(top, nullptr, 5), label);
    // Class and text given together find the label; a different text finds nothing.
    EXPECT_EQ(winharness::FindChild(top, "Static", -1, "Hello"), label);
    EXPECT_EQ(winharness::FindChild(top, "Static", -1, "Bye"), nullptr);
    // The three controls are the only children of the top window.
    EXPECT_EQ(winharness::Children(top, false).size(), 3u);
    EXPECT_EQ(winharness::ListBoxItems(list), (std::vector<std::string>{"one", "two", ""}));
    EXPECT_EQ(winharness::FindThreadWindow("Inspect Window"), top);
    // The window can be found by class alone, with no title.
    EXPECT_EQ(winharness::FindThreadWindow(nullptr, kPaintClass), top);
    EXPECT_EQ(winharness::FindThreadWindow("Nobody"), nullptr);
}

}  // namespace
