// Reading window texts, children, list contents and menu states.
#include "winharness.h"

namespace winharness {

// Returns an empty string for a null window or empty text. The reported length is an upper bound,
// so the buffer gets room for the terminator and is then cut to the count actually copied.
std::string WindowText(HWND hwnd) {
    if (!hwnd) return {};
    const int length = GetWindowTextLengthA(hwnd);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(hwnd, &text[0], length + 1);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

// Measures one line in pixels on a screen DC, putting the DC's previous object back before
// releasing it.
int TextWidth(HFONT font, const std::string& text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return static_cast<int>(size.cx);
}

// A null result means the control draws with the system font.
HFONT ControlFont(HWND control) { return reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)); }

// The formatting rectangle excludes the edit's margins, so its width is the room left for text.
int EditTextRoom(HWND edit) {
    RECT room{};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    return room.right - room.left;
}

// Longer class names are cut to the 256-byte buffer; a null window or a failed lookup gives an
// empty string.
std::string ClassName(HWND hwnd) {
    char name[256] = {};
    if (!hwnd || GetClassNameA(hwnd, name, sizeof(name)) <= 0) return {};
    return name;
}

std::string DlgItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

namespace {

// Enumeration callbacks must be stdcall on i686, which lambdas are not.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
    // The LPARAM carries the output vector; returning TRUE lets the enumeration go on to the next
    // window.
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

}  // namespace

// The recursive walk lists every descendant in EnumChildWindows order; otherwise only direct
// children are listed, topmost first in Z order.
std::vector<HWND> Children(HWND parent, bool recursive) {
    std::vector<HWND> out;
    if (!parent) return out;
    if (recursive) {
        // EnumChildWindows walks all descendants.
        EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&out));
    } else {
        for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            out.push_back(child);
        }
    }
    return out;
}

// A null className or text, or an id of -1, matches anything; the first match in descendant order
// wins. Class names compare without case, texts exactly.
HWND FindChild(HWND parent, const char* className, int id, const char* text) {
    for (HWND child : Children(parent, true)) {
        if (className && lstrcmpiA(ClassName(child).c_str(), className) != 0) continue;
        if (id != -1 && GetDlgCtrlID(child) != id) continue;
        if (text && WindowText(child) != text) continue;
        return child;
    }
    return nullptr;
}

// A threadId of 0 means the calling thread; only that thread's top-level windows are enumerated.
std::vector<HWND> ThreadWindows(DWORD threadId) {
    std::vector<HWND> out;
    EnumThreadWindows(threadId ? threadId : GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&out));
    return out;
}

HWND FindThreadWindow(const char* caption, const char* className) {
    for (HWND hwnd : ThreadWindows()) {
        if (className && lstrcmpiA(ClassName(hwnd).c_str(), className) != 0) continue;
        if (caption && WindowText(hwnd) != caption) continue;
        return hwnd;
    }
    return nullptr;
}

namespace {

// Shared by list boxes and combo boxes. A negative count yields an empty list; an item whose
// length query fails gets an empty string, so each index still matches the control's item index.
std::vector<std::string> ListItems(HWND control, UINT countMsg, UINT lengthMsg, UINT textMsg) {
    std::vector<std::string> items;
    if (!control) return items;
    const LRESULT count = SendMessageA(control, countMsg, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(control, lengthMsg, static_cast<WPARAM>(i), 0);
        if (length < 0) {
            items.emplace_back();
            continue;
        }
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        const LRESULT got = SendMessageA(control, textMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
        // Trims the buffer to the number of characters the control actually copied.
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        items.push_back(std::move(text));
    }
    return items;
}

// The menu (or submenu) that holds command `id`, searched depth-first.
HMENU MenuHolding(HMENU menu, UINT id) {
    // A window without a menu bar reaches this with a null menu and finds nothing.
    if (!menu) return nullptr;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // A direct match in this menu is returned before any submenu at the same position is
        // searched.
        if (GetMenuItemID(menu, i) == id) return menu;
        if (HMENU sub = GetSubMenu(menu, i)) {
            if (HMENU found = MenuHolding(sub, id)) return found;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> ListBoxItems(HWND listBox) {
    return ListItems(listBox, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

std::vector<std::string> ComboBoxItems(HWND comboBox) {
    return ListItems(comboBox, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

// False when no menu holds the id or its state cannot be read (-1).
bool MenuItemChecked(HWND window, UINT id) {
    HMENU menu = MenuHolding(GetMenu(window), id);
    if (!menu) return false;
    const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
}

bool MenuItemEnabled(HWND window, UINT id) {
    HMENU menu = MenuHolding(GetMenu(window), id);
    if (!menu) return false;
    const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    // Enabled only when neither the grayed bit nor the disabled bit is set.
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

// The text is returned as the menu stores it, including any & mnemonic marks, and is cut to 255
// characters.
std::string MenuItemText(HWND window, UINT id) {
    HMENU menu = MenuHolding(GetMenu(window), id);
    if (!menu) return {};
    char text[256] = {};
    GetMenuStringA(menu, id, text, sizeof(text), MF_BYCOMMAND);
    return text;
}

}  // namespace winharness
