// Keyboard and mouse input as window messages.
#include "winharness.h"

#include <algorithm>
#include <iterator>

namespace winharness {
namespace {

// With Via::Post the message is only queued and the target sees it when its thread next pumps;
// with Via::Send the window procedure has run by the time this returns, and a cross-thread send
// blocks until the owning thread handles it.
void Deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, Via via) {
    if (via == Via::Post) {
        PostMessageA(hwnd, msg, wParam, lParam);
    } else {
        SendMessageA(hwnd, msg, wParam, lParam);
    }
}

// Keys that set the extended-key bit (24) in a key message's lParam: the navigation block, the
// arrows, keypad divide, Num Lock and the right-hand Ctrl and Alt.
bool IsExtendedKey(UINT vk) {
    switch (vk) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_RCONTROL:
    case VK_RMENU:
        return true;
    default:
        return false;
    }
}

// Key-message lParam: repeat count 1, scan code, extended flag, Alt context,
// previous state and transition bits for key-up.
LPARAM KeyParam(UINT vk, bool up, bool alt) {
    // Bits 0 to 15 hold the repeat count, here always 1.
    LPARAM lParam = 1;
    // Bits 16 to 23 hold the scan code; a key with no scan-code mapping leaves this field zero.
    lParam |= static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) & 0xFF) << 16;
    if (IsExtendedKey(vk)) lParam |= LPARAM(1) << 24;
    if (alt) lParam |= LPARAM(1) << 29;
    // For key-up, bit 30 marks the key as previously down and bit 31 as released, so
    // KeyParam(VK_LEFT, true, false) sets bits 0, 24, 30 and 31 plus the scan code.
    if (up) lParam |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    return lParam;
}

LPARAM PointParam(int x, int y) {
    // Casting through short keeps negative coordinates as 16-bit two's complement, so x = -5
    // becomes 0xFFFB and reads back as -5 when taken as a signed word; values outside the short
    // range wrap.
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

}  // namespace

void KeyDown(HWND hwnd, UINT vk, Via via) { Deliver(hwnd, WM_KEYDOWN, vk, KeyParam(vk, false, false), via); }

void KeyUp(HWND hwnd, UINT vk, Via via) { Deliver(hwnd, WM_KEYUP, vk, KeyParam(vk, true, false), via); }

// A sent pair bypasses the queue and TranslateMessage, so no WM_CHAR follows it; use TypeChars for
// text.
void PressKey(HWND hwnd, UINT vk, Via via) {
    KeyDown(hwnd, vk, via);
    KeyUp(hwnd, vk, via);
}

// Alt-context bit 29 is set on both messages for every key except F10.
void PressSysKey(HWND hwnd, UINT vk, Via via) {
    const bool alt = vk != VK_F10;  // F10 alone is a system key without Alt
    Deliver(hwnd, WM_SYSKEYDOWN, vk, KeyParam(vk, false, alt), via);
    Deliver(hwnd, WM_SYSKEYUP, vk, KeyParam(vk, true, alt), via);
}

// Only WM_CHAR is delivered, one per byte of text, with no key-down or key-up around it.
void TypeChars(HWND hwnd, const std::string& text, Via via) {
    for (char c : text) {
        const auto ch = static_cast<unsigned char>(c);
        // VkKeyScanA gives -1 when no key on the current layout types the character; its scan-code
        // field then stays zero.
        const SHORT vk = VkKeyScanA(c);
        LPARAM lParam = 1;
        if (vk != -1) lParam |= static_cast<LPARAM>(MapVirtualKeyA(LOBYTE(vk), MAPVK_VK_TO_VSC) & 0xFF) << 16;
        Deliver(hwnd, WM_CHAR, ch, lParam, via);
    }
}

// Marks keys as held only in this thread's keyboard state table, so GetKeyState reports them as
// down while no key messages are produced; the destructor puts the saved table back.
HeldKeys::HeldKeys(std::vector<UINT> keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    std::copy(std::begin(saved_), std::end(saved_), std::begin(state));
    for (UINT vk : keys) {
        // Virtual-key codes index a 256-entry table, so larger values are ignored.
        if (vk >= 256) continue;
        state[vk] |= 0x80;
        // The generic key and its left-hand twin, as a real key press sets both.
        if (vk == VK_SHIFT) state[VK_LSHIFT] |= 0x80;
        if (vk == VK_CONTROL) state[VK_LCONTROL] |= 0x80;
        if (vk == VK_MENU) state[VK_LMENU] |= 0x80;
    }
    SetKeyboardState(state);
}

// Restores the whole table, toggle bits included, so any held state set in the meantime is dropped
// as well.
HeldKeys::~HeldKeys() { SetKeyboardState(saved_); }

void MouseMove(HWND hwnd, int x, int y, WPARAM keys, Via via) {
    Deliver(hwnd, WM_MOUSEMOVE, keys, PointParam(x, y), via);
}

void LeftDown(HWND hwnd, int x, int y, WPARAM keys, Via via) {
    // The button counts as down during its own down message, so MK_LBUTTON is added; the up
    // message leaves it out.
    Deliver(hwnd, WM_LBUTTONDOWN, keys | MK_LBUTTON, PointParam(x, y), via);
}

void LeftUp(HWND hwnd, int x, int y, WPARAM keys, Via via) { Deliver(hwnd, WM_LBUTTONUP, keys, PointParam(x, y), via); }

void LeftClick(HWND hwnd, int x, int y, WPARAM keys, Via via) {
    LeftDown(hwnd, x, y, keys, via);
    LeftUp(hwnd, x, y, keys, via);
}

void LeftDoubleClick(HWND hwnd, int x, int y, WPARAM keys, Via via) {
    // The order a real double click produces (WM_LBUTTONDBLCLK only reaches
    // windows whose class has CS_DBLCLKS; others would see a second down).
    LeftDown(hwnd, x, y, keys, via);
    LeftUp(hwnd, x, y, keys, via);
    Deliver(hwnd, WM_LBUTTONDBLCLK, keys | MK_LBUTTON, PointParam(x, y), via);
    LeftUp(hwnd, x, y, keys, via);
}

void RightDown(HWND hwnd, int x, int y, WPARAM keys, Via via) {
    Deliver(hwnd, WM_RBUTTONDOWN, keys | MK_RBUTTON, PointParam(x, y), via);
}

void RightUp(HWND hwnd, int x, int y, WPARAM keys, Via via) {
    Deliver(hwnd, WM_RBUTTONUP, keys, PointParam(x, y), via);
}

void RightClick(HWND hwnd, int x, int y, WPARAM keys, Via via) {
    RightDown(hwnd, x, y, keys, via);
    RightUp(hwnd, x, y, keys, via);
}

// The low word of wParam holds the key flags and the high word the signed delta, so a delta of
// -120 becomes 0xFF88.
void MouseWheel(HWND hwnd, int x, int y, int delta, WPARAM keys, Via via) {
    POINT pt = {x, y};
    ClientToScreen(hwnd, &pt);  // the wheel message carries screen coordinates
    Deliver(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(static_cast<short>(delta))),
            PointParam(pt.x, pt.y), via);
}

// Returns false, sending nothing, when the handle is null or the button is hidden or disabled, so
// a test can assert on the result.
bool ClickButton(HWND button) {
    if (!button || !IsWindowVisible(button) || !IsWindowEnabled(button)) return false;
    // BM_CLICK may be lost when the button's dialog is not active.
    HWND root = GetAncestor(button, GA_ROOT);
    // SetActiveWindow only acts on windows of the calling thread, so a dialog owned by another
    // thread is left as it is.
    if (root && GetWindowThreadProcessId(root, nullptr) == GetCurrentThreadId()) SetActiveWindow(root);
    SendMessageA(button, BM_CLICK, 0, 0);
    return true;
}

bool ClickDlgButton(HWND dialog, int id) { return ClickButton(GetDlgItem(dialog, id)); }

// The high word of wParam is 1 for an accelerator and 0 for a menu; lParam 0 marks the command as
// not coming from a control.
void MenuCommand(HWND hwnd, UINT id, bool accelerator) {
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, accelerator ? 1 : 0), 0);
}

}  // namespace winharness
