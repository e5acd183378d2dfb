// The data window's "To Clipboard" on the platform: ClipboardBegin opens and
// empties the clipboard, ClipboardAppend collects text, ClipboardFinish hands
// the collected text over as CF_TEXT and closes the clipboard.
#pragma once

#include <windows.h>

#include <cstddef>

#include "list_windows.h"

class ClipboardCopy {
public:
    explicit ClipboardCopy(size_t limit = kClipboardTextLimit) : text_(limit) {}
    ~ClipboardCopy();
    ClipboardCopy(const ClipboardCopy&) = delete;
    ClipboardCopy& operator=(const ClipboardCopy&) = delete;

    // Opens the clipboard for `owner` and empties it; false, collecting
    // nothing, when it does not open.
    bool ClipboardBegin(HWND owner);
    // While collecting: a list line and its carriage return.
    void ClipboardAppend(const char* line);
    // While collecting: the text (and its terminator) to the clipboard, which
    // is closed. False when nothing could be handed over (no memory): the
    // clipboard is then left empty, never holding a part of the text.
    bool ClipboardFinish();
    bool collecting() const { return text_.collecting(); }

private:
    ClipboardText text_;
};

// "To Clipboard": every line of the list, each followed by a carriage return.
// False, the clipboard left as it was, when the list reports an error or has
// no line, or when the clipboard does not open.
bool CopyListToClipboard(HWND list, HWND owner, ClipboardCopy& copy);
