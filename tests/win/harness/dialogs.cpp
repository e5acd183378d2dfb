// DialogDriver: acts on modal dialogs and message boxes of the test's thread
// from a thread timer, which their modal loops dispatch.
#include "winharness.h"

#include <commdlg.h>

#include <algorithm>

namespace winharness {
namespace {

// Interval of the thread timer that drives Poll while a modal loop dispatches messages.
constexpr UINT kPollMs = 10;
// Windows keeps the message text of a MessageBox in a static with this id;
// Wine does the same (its icon is 1088).
constexpr int kMessageBoxTextId = 0xFFFF;
// mingw's DLGWINDOWEXTRA is 30 even on 64-bit, where Windows needs 48.
constexpr LONG_PTR kDlgWindowExtra = sizeof(void*) == 8 ? 48 : 30;

// TimerProc gets no context, so it finds the thread's active driver here; drivers stack through
// previous_.
thread_local DialogDriver* t_driver = nullptr;

// Snapshots the caption, class and every descendant control; it counts as a message box only for
// class #32770 with a Static of id 0xFFFF.
SeenDialog Describe(HWND hwnd) {
    SeenDialog seen;
    seen.hwnd = hwnd;
    seen.caption = WindowText(hwnd);
    seen.className = ClassName(hwnd);
    HWND textItem = GetDlgItem(hwnd, kMessageBoxTextId);
    seen.messageBox = seen.className == "#32770" && textItem && lstrcmpiA(ClassName(textItem).c_str(), "Static") == 0;
    for (HWND child : Children(hwnd, true)) {
        ControlInfo info;
        info.hwnd = child;
        info.id = GetDlgCtrlID(child);
        info.className = ClassName(child);
        info.text = WindowText(child);
        info.style = GetWindowLongA(child, GWL_STYLE);
        info.visible = IsWindowVisible(child) != FALSE;
        info.enabled = IsWindowEnabled(child) != FALSE;
        seen.controls.push_back(std::move(info));
    }
    if (seen.messageBox) {
        seen.text = WindowText(textItem);
    } else {
        for (const auto& c : seen.controls) {
            if (lstrcmpiA(c.className.c_str(), "Static") == 0 && !c.text.empty()) {
                seen.text = c.text;
                break;
            }
        }
    }
    return seen;
}

// Class names are compared without regard to case.
bool IsClass(HWND hwnd, const char* name) { return lstrcmpiA(ClassName(hwnd).c_str(), name) == 0; }

}  // namespace

// ---------------------------------------------------------------------------
// SeenDialog

std::string SeenDialog::ControlText(int id) const {
    // Gives the first control with this id; a missing id gives the same empty string as empty
    // text.
    for (const auto& c : controls) {
        if (c.id == id) return c.text;
    }
    return {};
}

bool SeenDialog::HasControl(int id) const {
    return std::any_of(controls.begin(), controls.end(), [id](const ControlInfo& c) { return c.id == id; });
}

// ---------------------------------------------------------------------------
// Dialog

bool Dialog::IsOpen() const { return IsWindow(hwnd_) && IsWindowVisible(hwnd_); }

std::string Dialog::Caption() const { return WindowText(hwnd_); }

// A message box's text is read live from the window; other dialogs give the text from their
// snapshot.
std::string Dialog::Text() const {
    if (seen_->messageBox) return DialogDriver::MessageBoxText(hwnd_);
    return seen_->text;
}

HWND Dialog::Item(int id) const { return GetDlgItem(hwnd_, id); }

std::string Dialog::ItemText(int id) const { return DlgItemText(hwnd_, id); }

bool Dialog::IsItemEnabled(int id) const {
    HWND item = Item(id);
    return item && IsWindowEnabled(item);
}

bool Dialog::SetItemText(int id, const std::string& text) {
    HWND item = Item(id);
    if (!item) return false;
    return SendMessageA(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != FALSE;
}

// Sends the command to the dialog itself, the same notification a real click sends, but refuses
// hidden or disabled buttons a user could not press; pressed is recorded before the dialog can end
// in the handler.
bool Dialog::Click(int id) {
    HWND item = Item(id);
    if (!item || !IsWindowVisible(item) || !IsWindowEnabled(item)) return false;
    seen_->pressed = id;
    SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(item));
    return true;
}

bool Dialog::SetCheck(int id, bool checked) {
    HWND item = Item(id);
    if (!item || !IsWindowEnabled(item)) return false;
    const WPARAM want = checked ? BST_CHECKED : BST_UNCHECKED;
    // Already in the wanted state: nothing is sent and no notification happens.
    if (static_cast<WPARAM>(SendMessageA(item, BM_GETCHECK, 0, 0)) == want) return true;
    const LONG type = GetWindowLongA(item, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON || type == BS_AUTO3STATE) {
        // The button's own click keeps a radio group consistent and notifies.
        SendMessageA(item, BM_CLICK, 0, 0);
        if (static_cast<WPARAM>(SendMessageA(item, BM_GETCHECK, 0, 0)) == want) return true;
    }
    // Fallback for buttons that do not check themselves: set the state, then send the notification
    // the dialog would get.
    SendMessageA(item, BM_SETCHECK, want, 0);
    SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(item));
    return static_cast<WPARAM>(SendMessageA(item, BM_GETCHECK, 0, 0)) == want;
}

// An indeterminate three-state box counts as not checked.
bool Dialog::IsChecked(int id) const {
    HWND item = Item(id);
    return item && SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Dialog::SelectIndex(int id, int index) {
    HWND item = Item(id);
    if (!item) return false;
    if (IsClass(item, "ListBox")) {
        // Index -1 clears the selection, and LB_SETCURSEL reports LB_ERR for it even on success,
        // hence the exception.
        if (SendMessageA(item, LB_SETCURSEL, static_cast<WPARAM>(index), 0) == LB_ERR && index != -1) return false;
        // A selection set by message sends no notification, so one is sent as a user's change
        // would.
        SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(item));
        return true;
    }
    if (IsClass(item, "ComboBox")) {
        // The same rules as the list box: -1 clears and reports CB_ERR, and the change is
        // announced by hand.
        if (SendMessageA(item, CB_SETCURSEL, static_cast<WPARAM>(index), 0) == CB_ERR && index != -1) return false;
        SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(item));
        return true;
    }
    return false;
}

bool Dialog::SelectString(int id, const std::string& text) {
    HWND item = Item(id);
    if (!item) return false;
    LRESULT index = -1;
    if (IsClass(item, "ListBox")) {
        // Start -1 searches the whole list; the match is exact apart from case.
        index = SendMessageA(item, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    } else if (IsClass(item, "ComboBox")) {
        index = SendMessageA(item, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    }
    // Not found, or a control that is neither list box nor combo box, leaves a negative index.
    if (index < 0) return false;
    return SelectIndex(id, static_cast<int>(index));
}

// Sends the command even when no such control exists, in which case lParam is null.
void Dialog::Command(int id) {
    seen_->pressed = id;
    SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
}

bool Dialog::SetFileName(const std::string& path) {
    // The field is a ComboBoxEx with an edit inside; the dialog itself knows how
    // to fill it.
    if (SendMessageA(hwnd_, CDM_SETCONTROLTEXT, kFileNameId, reinterpret_cast<LPARAM>(path.c_str()))) {
        return true;
    }
    constexpr int kOldStyleFileNameId = 0x480;  // edt1 of the pre-Explorer dialog
    return SetItemText(kOldStyleFileNameId, path);
}

// ---------------------------------------------------------------------------
// DialogDriver

DialogDriver::DialogDriver() {
    previous_ = t_driver;
    t_driver = this;
    thread_ = GetCurrentThreadId();
    // A timer with no window is dispatched by whatever message loop this thread runs, modal loops
    // included, so Poll runs while a dialog blocks the test.
    timer_ = SetTimer(nullptr, 0, kPollMs, &DialogDriver::TimerProc);
}

DialogDriver::~DialogDriver() {
    if (timer_) KillTimer(nullptr, timer_);
    // Restores the previous driver only when this one is still the active one.
    if (t_driver == this) t_driver = previous_;
}

// Expectations are kept in order and each one is used once; an empty caption matches any dialog.
DialogDriver& DialogDriver::Expect(const std::string& caption, DialogAction action) {
    expectations_.push_back({caption, std::move(action)});
    return *this;
}

void DialogDriver::SetUnexpected(DialogAction action) { unexpected_ = std::move(action); }

void DialogDriver::Ignore(HWND dialog) { ignored_.insert(dialog); }

std::vector<SeenDialog> DialogDriver::Unexpected() const {
    std::vector<SeenDialog> out;
    for (const auto& s : seen_) {
        if (!s.expected) out.push_back(s);
    }
    return out;
}

// Pumps messages itself, so the timer fires and Poll can see dialogs while it waits.
bool DialogDriver::WaitSeen(std::size_t count, int timeoutMs) {
    return PumpUntil([&] { return seen_.size() >= count; }, timeoutMs);
}

DialogAction DialogDriver::Press(int id) {
    return [id](Dialog& d) {
        if (!d.Click(id)) {
            ADD_FAILURE() << "dialog \"" << d.Caption() << "\": button " << id << " is missing, hidden or disabled";
        }
    };
}

DialogAction DialogDriver::Fill(std::vector<std::pair<int, std::string>> texts, int pressId) {
    return [texts = std::move(texts), pressId](Dialog& d) {
        for (const auto& [id, text] : texts) {
            if (!d.SetItemText(id, text)) {
                ADD_FAILURE() << "dialog \"" << d.Caption() << "\": no control " << id << " to set to \"" << text
                              << "\"";
            }
        }
        if (pressId != 0 && !d.Click(pressId)) {
            ADD_FAILURE() << "dialog \"" << d.Caption() << "\": button " << pressId
                          << " is missing, hidden or disabled";
        }
    };
}

DialogAction DialogDriver::Dismiss() {
    return [](Dialog& d) {
        // Tries the usual closing buttons in order and stops at the first one that is visible and
        // enabled.
        for (int id : {IDCANCEL, IDNO, IDOK, IDABORT, IDCLOSE}) {
            if (d.Click(id)) return;
        }
        // No such button: sends IDCANCEL anyway, as the Escape key would.
        d.Command(IDCANCEL);
    };
}

bool DialogDriver::IsDialogWindow(HWND hwnd) {
    if (!hwnd) return false;
    if (ClassName(hwnd) == "#32770") return true;
    // A dialog of a class of its own (CLASS in the template) keeps the dialog
    // procedure in its extra bytes.
    return GetClassLongPtrA(hwnd, GCL_CBWNDEXTRA) >= kDlgWindowExtra && GetWindowLongPtrA(hwnd, DWLP_DLGPROC) != 0;
}

std::string DialogDriver::MessageBoxText(HWND box) { return DlgItemText(box, kMessageBoxTextId); }

void CALLBACK DialogDriver::TimerProc(HWND, UINT, UINT_PTR, DWORD) {
    if (t_driver) t_driver->Poll();
}

// Works in two phases: first it forces shut any dialog still open too long after its action, then
// it handles dialogs that are newly visible.
void DialogDriver::Poll() {
    const ULONGLONG now = GetTickCount64();
    // Index loops throughout: an action may open a nested box, and the nested
    // poll adds to these containers.
    for (std::size_t i = 0; i < handled_.size(); ++i) {
        const Handled h = handled_[i];
        // Skips dialogs whose action is still running and dialogs still inside the timeout; a
        // timeout of zero or less turns the check off.
        if (h.running || stuckTimeoutMs_ <= 0 || now - h.since < static_cast<ULONGLONG>(stuckTimeoutMs_)) continue;
        // A dialog disabled under a nested modal box is left alone until it is enabled again.
        if (!IsWindow(h.hwnd) || !IsWindowVisible(h.hwnd) || !IsWindowEnabled(h.hwnd)) continue;
        SeenDialog& seen = seen_[h.seenIndex];
        if (seen.forcedClosed) continue;
        // Set before EndDialog so each dialog is reported and ended once.
        seen.forcedClosed = true;
        ADD_FAILURE() << "dialog \"" << seen.caption << "\" (" << seen.text << ") still open " << stuckTimeoutMs_
                      << " ms after its action; ended with IDCANCEL";
        EndDialog(h.hwnd, IDCANCEL);
    }
    // Drops finished entries whose windows are gone; running entries stay, because Handle still
    // updates them.
    handled_.erase(std::remove_if(handled_.begin(), handled_.end(),
                                  [](const Handled& h) { return !h.running && !IsWindow(h.hwnd); }),
                   handled_.end());

    for (HWND hwnd : ThreadWindows(thread_)) {
        if (ignored_.count(hwnd) || IsDialogForPump(hwnd)) continue;
        if (std::any_of(handled_.begin(), handled_.end(), [hwnd](const Handled& h) { return h.hwnd == hwnd; })) {
            continue;
        }
        // Disabled dialogs are skipped until they are enabled again.
        if (!IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd) || !IsDialogWindow(hwnd)) continue;
        Handle(hwnd);
    }
}

// Records the snapshot and marks the entry running, so a nested Poll inside the action neither
// handles this dialog again nor forces it closed.
void DialogDriver::Handle(HWND hwnd) {
    seen_.push_back(Describe(hwnd));
    const std::size_t index = seen_.size() - 1;
    handled_.push_back({hwnd, index, GetTickCount64(), true});

    DialogAction action;
    // The first expectation that matches is consumed; later ones wait for later dialogs.
    for (auto it = expectations_.begin(); it != expectations_.end(); ++it) {
        if (it->caption.empty() || it->caption == seen_[index].caption) {
            action = std::move(it->action);
            expectations_.erase(it);
            seen_[index].expected = true;
            break;
        }
    }
    if (!seen_[index].expected) {
        if (unexpected_) {
            // The unexpected handler is copied, not consumed, so it applies to every unexpected
            // dialog.
            action = unexpected_;
        } else {
            ADD_FAILURE() << "unexpected dialog \"" << seen_[index].caption << "\": \"" << seen_[index].text
                          << "\"; dismissed";
            action = Dismiss();
        }
    }

    Dialog dialog(hwnd, &seen_[index]);
    if (action) action(dialog);

    // The entry is found by window and index again because the action may have changed handled_;
    // since restarts the stuck timeout from the end of the action.
    for (auto& h : handled_) {
        if (h.hwnd == hwnd && h.seenIndex == index) {
            h.running = false;
            h.since = GetTickCount64();
        }
    }
}

}  // namespace winharness
