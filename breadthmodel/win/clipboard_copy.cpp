/*
 * Copies text to the clipboard in three calls on one ClipboardCopy: ClipboardBegin opens and
 * empties the clipboard and starts collecting, ClipboardAppend adds lines, and ClipboardFinish
 * copies the text into a movable global block handed over as CF_TEXT, then closes the clipboard
 * and ends collecting. CopyListToClipboard drives the three calls over a list's lines.
 */
#include "clipboard_copy.h"

#include <cstring>
#include <string>

#include "list_box.h"

// A copy abandoned between Begin and Finish still ends its collecting and closes the clipboard it
// opened.
ClipboardCopy::~ClipboardCopy() {
    if (text_.collecting()) {
        text_.Finish();
        CloseClipboard();
    }
}

bool ClipboardCopy::ClipboardBegin(HWND owner) {
    // Refused while already collecting, so the clipboard is not opened a second time.
    if (text_.collecting()) return false;
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    text_.Begin();
    return true;
}

void ClipboardCopy::ClipboardAppend(const char* line) { text_.AppendListLine(line); }

bool ClipboardCopy::ClipboardFinish() {
    if (!text_.collecting()) return false;
    const std::string& text = text_.text();
    bool given = false;
    // One byte more than the text, and zero-filled: the terminator is already there, so memcpy
    // copies only the text, e.g. "ab" gives 3 bytes with the last zero.
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1)) {
        if (void* bytes = GlobalLock(block)) {
            std::memcpy(bytes, text.data(), text.size());
            GlobalUnlock(block);
            given = SetClipboardData(CF_TEXT, block) != nullptr;
        }
        // The clipboard owns the block once it took it.
        if (!given) GlobalFree(block);
    }
    CloseClipboard();
    text_.Finish();
    return given;
}

bool CopyListToClipboard(HWND list, HWND owner, ClipboardCopy& copy) {
    const int n = ListLineCount(list);
    // A count of zero or below returns before the clipboard is opened.
    if (n <= 0 || !copy.ClipboardBegin(owner)) return false;
    std::string line;
    for (int i = 0; i < n; ++i) {
        // A line the list cannot give back ends the copy there: no gap inside.
        if (!ReadListLine(list, i, &line)) break;
        copy.ClipboardAppend(line.c_str());
    }
    return copy.ClipboardFinish();
}
