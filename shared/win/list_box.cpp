#include "list_box.h"

#include <utility>
#include <vector>

bool AppendListLine(HWND list, const char* text) {
    const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
    return at != LB_ERR && at != LB_ERRSPACE;
}

void ShowNewestListLine(HWND list) {
    const LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    // The list stops at its last page: the last line ends up at the bottom.
    if (n == LB_ERR || n <= 0) return;
    SendMessageA(list, LB_SETTOPINDEX, WPARAM(n - 1), 0);
    // Under Wine a list scrolled this way while lines pour in can stay blank
    // until something else repaints it.
    InvalidateRect(list, nullptr, TRUE);
}

void ClearListLines(HWND list) { SendMessageA(list, LB_RESETCONTENT, 0, 0); }

void SetListTabStops(HWND list, std::initializer_list<int> stops) {
    std::vector<INT> units(stops.begin(), stops.end());
    SendMessageA(list, LB_SETTABSTOPS, WPARAM(units.size()), reinterpret_cast<LPARAM>(units.data()));
}

int ListLineCount(HWND list) {
    const LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    return n == LB_ERR ? -1 : int(n);
}

bool ReadListLine(HWND list, int index, std::string* out) {
    out->clear();
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length == LB_ERR || length < 0) return false;
    // Room for the terminator; the list writes at most the length it reported.
    std::string text(size_t(length) + 1, '\0');
    const LRESULT got = SendMessageA(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(&text[0]));
    if (got == LB_ERR || got < 0 || got > length) return false;
    text.resize(size_t(got));
    *out = std::move(text);
    return true;
}
