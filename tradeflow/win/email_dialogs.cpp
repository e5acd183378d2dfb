/*
 * Keeps the SMTP settings and the e-mail user list in memory, reads and writes their two files,
 * and runs the two modal e-mail dialogs over them. A dialog registers its window in the shared
 * MailShared block on WM_INITDIALOG and clears it on WM_CLOSE; ResponseListLog writes to that
 * window's response list only while one is registered. A test mail runs on its own thread while
 * the calling dialog waits with its window answering. "Mail all users" starts a detached thread
 * and returns at once; the busy flag allows one such run at a time.
 */
#include "email_dialogs.h"

#include <process.h>

#include <cstdio>
#include <cstring>

#include "base_window.h"
#include "edit_fields_dialog.h"
#include "list_box.h"
#include "message_wait.h"
#include "owned_handle.h"
#include "tradeflow/email_dialogs_ids.h"

namespace {

constexpr const char* kSavedText = "Email Users Saved!";
constexpr const char* kSavedCaption = "Quilltape Message";
constexpr const char* kNotSavedText = "Email Users NOT Saved!";
constexpr const char* kUnsavedQuestion =
    "You have made changes to the file! Do you want to save these changes before exiting?";
constexpr const char* kUnsavedCaption = "Quillstape Message";

// Reads at most kEmailEditChars characters, then copies them with truncation into a field of
// kEmailFieldSize bytes, so the field always ends with a terminator.
void ReadEdit(HWND dialog, int id, char* field) {
    char text[kEmailEditChars + 1];
    GetDlgItemTextA(dialog, id, text, sizeof text);
    std::snprintf(field, kEmailFieldSize, "%s", text);
}

void ClearResponses(HWND dialog) { SendDlgItemMessageA(dialog, IDC_EMAIL_RESPONSES, LB_RESETCONTENT, 0, 0); }

// What the worker sends: its own copies, and what it shares with the dialogs.
struct MailJob {
    std::vector<EmailUser> users;
    std::string subject;
    std::string text;
    SmtpServer server;
    std::shared_ptr<MailShared> shared;
};

// One test mail, sent off the user-interface thread while the dialog waits.
struct SingleMailJob {
    SmtpServer server;
    std::string to;
    std::string subject;
    std::string text;
    std::shared_ptr<MailShared> shared;
    std::atomic<bool> sent{false};
};

unsigned __stdcall SingleMailThread(void* parameter) {
    // Shared with the waiting dialog, which may stop waiting first.
    std::unique_ptr<std::shared_ptr<SingleMailJob>> holder(static_cast<std::shared_ptr<SingleMailJob>*>(parameter));
    const std::shared_ptr<SingleMailJob> job = *holder;
    ResponseListLog log(job->shared);
    job->sent.store(SendSmtpMail(job->server, job->to.c_str(), job->subject.c_str(), job->text.c_str(), &log));
    return 1;
}

unsigned __stdcall MailAllUsersThread(void* parameter) {
    std::unique_ptr<MailJob> job(static_cast<MailJob*>(parameter));
    ResponseListLog log(job->shared);
    // One mail per user in list order; a failed send is only logged and does not stop the loop.
    for (const EmailUser& u : job->users)
        SendSmtpMail(job->server, u.address, job->subject.c_str(), job->text.c_str(), &log);
    // Cleared only after the last user, so StartMailAllUsers refuses a second run until this one
    // has ended.
    job->shared->busy.store(false);
    return 1;
}

class EmailServerDialog : public BaseDialog<EmailServerDialog> {
public:
    explicit EmailServerDialog(EmailFacility& f) : f_(f) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
        case WM_INITDIALOG:
            // The copy that Cancel puts back.
            kept_ = f_.settings();
            Show();
            // From here until WM_CLOSE, log lines go to this dialog's response list.
            f_.RegisterDialog(dialog());
            return TRUE;
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam));
        case WM_CLOSE:
            // Unregistered before EndDialog so no log line targets the closing window.
            f_.UnregisterDialog();
            EndDialog(dialog(), 1);
            return TRUE;
        default:
            return FALSE;
        }
    }

private:
    void Show() {
        const EmailSettings& s = f_.settings();
        SetDlgItemTextA(dialog(), IDC_EMAIL_HOST, s.host);
        SetDlgItemTextA(dialog(), IDC_EMAIL_RETURN, s.returnAddress);
        SetDlgItemTextA(dialog(), IDC_EMAIL_ALIAS, s.alias);
        SetDlgItemTextA(dialog(), IDC_EMAIL_TEST_TO, s.testTo);
    }
    void Take() {
        EmailSettings& s = f_.settings();
        ReadEdit(dialog(), IDC_EMAIL_HOST, s.host);
        ReadEdit(dialog(), IDC_EMAIL_RETURN, s.returnAddress);
        ReadEdit(dialog(), IDC_EMAIL_ALIAS, s.alias);
        ReadEdit(dialog(), IDC_EMAIL_TEST_TO, s.testTo);
    }

    INT_PTR OnCommand(int id) {
        switch (id) {
        case IDC_EMAIL_SAVE:
            // Save and Test read the fields first; OK reads none, so the settings keep what the
            // last Save or Test took.
            Take();
            f_.WriteEmailConfig();
            return TRUE;
        case IDC_EMAIL_TEST:
            Take();
            // Sent to the address just taken, without writing the config file.
            f_.SendMail(f_.settings().testTo, kTestMailSubject, kTestMailText);
            return TRUE;
        case IDC_EMAIL_CLEAR:
            ClearResponses(dialog());
            return TRUE;
        case IDOK:
            SendMessageA(dialog(), WM_CLOSE, 0, 0);
            return TRUE;
        case IDCANCEL:
            // Restores only the settings in memory; a file already written by Save stays as
            // written.
            f_.settings() = kept_;
            SendMessageA(dialog(), WM_CLOSE, 0, 0);
            return TRUE;
        default:
            return FALSE;
        }
    }

    EmailFacility& f_;
    EmailSettings kept_;
};

class EmailUserListDialog : public BaseDialog<EmailUserListDialog> {
public:
    EmailUserListDialog(EmailFacility& f, HINSTANCE instance) : f_(f), instance_(instance) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
        case WM_INITDIALOG:
            OnInit();
            return TRUE;
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam), HIWORD(wParam));
        case WM_CLOSE:
            OnClose();
            return TRUE;
        default:
            return FALSE;
        }
    }

private:
    HWND List() const { return GetDlgItem(dialog(), IDC_EMAIL_USERS); }

    // One line per user as "last,<tab>first<tab>address"; the entry buffers are three fields plus
    // 8 bytes, enough for the separators and the terminator.
    static void EntryText(const EmailUser& u, char* out, size_t size) {
        std::snprintf(out, size, "%s,\t%s\t%s", u.lastName, u.firstName, u.address);
    }

    void OnInit() {
        // List index i shows users()[i]; every method below keeps both in the same order, because
        // Selected returns a list index that is used straight as a vector index.
        changes_ = 0;
        // Three tab stops in dialog units, for the first name, the address and one spare.
        const INT stops[] = {50, 100, 180};
        SendMessageA(List(), LB_SETTABSTOPS, 3, reinterpret_cast<LPARAM>(stops));
        char entry[3 * kEmailFieldSize + 8];
        for (const EmailUser& u : f_.users()) {
            EntryText(u, entry, sizeof entry);
            SendMessageA(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        }
        f_.RegisterDialog(dialog());
    }

    int Selected() const {
        const LRESULT s = SendMessageA(List(), LB_GETCURSEL, 0, 0);
        // No selection, or an index beyond the users, gives -1, which every caller treats as
        // nothing to do.
        return s == LB_ERR || size_t(s) >= f_.users().size() ? -1 : int(s);
    }

    void NewUser() {
        // The blank entry is added first so the edit dialog can fill it in place; on Cancel it is
        // removed and neither the list nor the count changes.
        f_.users().emplace_back();
        if (!EditEmailUser(instance_, dialog(), &f_.users().back())) {
            f_.users().pop_back();
            return;
        }
        char entry[3 * kEmailFieldSize + 8];
        EntryText(f_.users().back(), entry, sizeof entry);
        const LRESULT at = SendMessageA(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        // The added line is appended at the end, so its position matches the user just appended to
        // the vector.
        SendMessageA(List(), LB_SETCURSEL, WPARAM(at), 0);
        ++changes_;
    }

    void EditUser() {
        const int s = Selected();
        if (s < 0 || !EditEmailUser(instance_, dialog(), &f_.users()[size_t(s)])) return;
        char entry[3 * kEmailFieldSize + 8];
        EntryText(f_.users()[size_t(s)], entry, sizeof entry);
        // Delete then insert at the same index replaces the line while keeping list and vector
        // aligned.
        SendMessageA(List(), LB_DELETESTRING, WPARAM(s), 0);
        SendMessageA(List(), LB_INSERTSTRING, WPARAM(s), reinterpret_cast<LPARAM>(entry));
        SendMessageA(List(), LB_SETCURSEL, WPARAM(s), 0);
        ++changes_;
    }

    void DeleteUser() {
        const int s = Selected();
        if (s < 0) return;
        f_.users().erase(f_.users().begin() + s);
        // The whole list is rebuilt from the vector instead of deleting one line, then the last
        // entry is selected; with no users left nothing is selected.
        SendMessageA(List(), LB_RESETCONTENT, 0, 0);
        char entry[3 * kEmailFieldSize + 8];
        for (const EmailUser& u : f_.users()) {
            EntryText(u, entry, sizeof entry);
            SendMessageA(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        }
        if (!f_.users().empty()) SendMessageA(List(), LB_SETCURSEL, WPARAM(f_.users().size() - 1), 0);
        ++changes_;
    }

    void Save() {
        // A failed write keeps the changes counted, so closing asks again.
        if (!f_.SaveEmailUsers()) {
            MessageBoxA(dialog(), kNotSavedText, kSavedCaption, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        changes_ = 0;
        MessageBoxA(dialog(), kSavedText, kSavedCaption, MB_OK);
    }

    INT_PTR OnCommand(int id, int notify) {
        switch (id) {
        case IDC_EMAIL_USERS:
            // The selection is read when it is needed; a double click also
            // reaches command 1010, which does nothing.
            if (notify == LBN_DBLCLK) SendMessageA(dialog(), WM_COMMAND, IDC_EMAIL_USER_DOUBLE_CLICK, 0);
            return TRUE;
        case IDC_EMAIL_NEW_USER:
            NewUser();
            return TRUE;
        case IDC_EMAIL_EDIT_USER:
            EditUser();
            return TRUE;
        case IDC_EMAIL_DELETE_USER:
            DeleteUser();
            return TRUE;
        case IDC_EMAIL_SAVE:
            Save();
            return TRUE;
        case IDC_EMAIL_SEND_SELECTED: {
            const int s = Selected();
            if (s >= 0) {
                // Copied before the call because the window keeps answering messages while
                // SendMail waits.
                const std::string to = f_.users()[size_t(s)].address;
                f_.SendMail(to.c_str(), kTestMailSubject, kTestMailText);
            }
            return TRUE;
        }
        case IDC_EMAIL_TEST:
            // Runs in the background; when a run is already going it returns false and nothing
            // happens.
            f_.StartMailAllUsers(kTestMailSubject, kTestMailText);
            return TRUE;
        case IDC_EMAIL_CLEAR:
            ClearResponses(dialog());
            return TRUE;
        case IDOK:
        case IDCANCEL:  // closes like OK, with the question about unsaved changes
            SendMessageA(dialog(), WM_CLOSE, 0, 0);
            return TRUE;
        default:
            return FALSE;
        }
    }

    void OnClose() {
        // The question appears only after unsaved changes; "No" leaves the edits in memory but
        // unwritten.
        if (changes_ != 0 && MessageBoxA(dialog(), kUnsavedQuestion, kUnsavedCaption, MB_YESNO) == IDYES) Save();
        f_.UnregisterDialog();
        EndDialog(dialog(), 1);
    }

    EmailFacility& f_;
    HINSTANCE instance_;
    int changes_ = 0;
};

}  // namespace

// Does nothing when no dialog is registered, for example after the dialog closed while a mail
// thread is still running.
void ResponseListLog::Line(const char* text) {
    HWND d = shared_->openDialog.load();
    if (d == nullptr) return;
    // The newest line stays in view, as in the other programs' line lists.
    HWND list = GetDlgItem(d, IDC_EMAIL_RESPONSES);
    AppendListLine(list, text);
    ShowNewestListLine(list);
    // Shown at once while the user-interface thread waits for the server.
    if (GetWindowThreadProcessId(list, nullptr) == GetCurrentThreadId()) UpdateWindow(list);
}

// log_ shares the same block as the threads, so lines from the facility itself and from the
// workers reach the same list.
EmailFacility::EmailFacility() : shared_(std::make_shared<MailShared>()), log_(shared_) {}

std::string EmailFacility::Path(const char* name) const { return baseFolder_ + name; }

void EmailFacility::LoadEmailSettings() {
    users_.clear();
    ReadEmailConfig();
    LoadEmailUsers();
}

void EmailFacility::ReadEmailConfig() { ReadEmailConfigFile(Path(kEmailConfigFileName).c_str(), &settings_); }

void EmailFacility::WriteEmailConfig() { WriteEmailConfigFile(Path(kEmailConfigFileName).c_str(), settings_); }

void EmailFacility::LoadEmailUsers() { LoadEmailUsersFile(Path(kEmailUsersFileName).c_str(), &users_); }

bool EmailFacility::SaveEmailUsers() { return SaveEmailUsersFile(Path(kEmailUsersFileName).c_str(), users_); }

// Built at call time, so a job keeps the host, addresses and limits as they were when it was
// started.
SmtpServer EmailFacility::Server() const {
    SmtpServer s;
    s.host = settings_.host;
    s.returnAddress = settings_.returnAddress;
    s.alias = settings_.alias;
    s.port = port_;
    s.replyTimeoutMs = replyTimeoutMs_;
    s.conversationTimeoutMs = conversationTimeoutMs_;
    return s;
}

bool EmailFacility::SendMail(const char* to, const char* subject, const char* text) {
    // The conversation runs on a thread of its own and its lines reach the
    // response list as sent messages, so the window keeps answering (and
    // repainting) while it runs; clicks wait until it ended. The sender
    // bounds the connection and the conversation; only the name lookup has
    // no limit of its own, so the wait has one.
    auto job = std::make_shared<SingleMailJob>();
    job->server = Server();
    job->to = to;
    job->subject = subject;
    job->text = text;
    job->shared = shared_;
    // The thread gets a heap copy of the shared_ptr; until release() that copy is still owned
    // here, so a failed start frees it.
    auto holder = std::make_unique<std::shared_ptr<SingleMailJob>>(job);
    const OwnedHandle thread = StartThread(SingleMailThread, holder.get());
    if (!thread) {
        log_.Line("Socket Error! Exiting.");
        return false;
    }
    holder.release();  // the thread's now
    // For example, 60000 ms gives a wait of 61000 ms; a limit of zero or below gives 1000 ms.
    const DWORD limit = DWORD(job->server.conversationTimeoutMs > 0 ? job->server.conversationTimeoutMs : 0) + 1000;
    if (!WaitAnswering(thread.get(), limit)) {
        log_.Line("No reply from the server in time.");
        return false;
    }
    // Read only after the thread has ended, so it holds SendSmtpMail's final result.
    return job->sent.load();
}

bool EmailFacility::StartMailAllUsers(const char* subject, const char* text) {
    bool expected = false;
    // Sets busy from false to true in one atomic step; if it was already true, another run is
    // going and nothing is started.
    if (!shared_->busy.compare_exchange_strong(expected, true)) return false;
    auto job = std::make_unique<MailJob>();
    // A copy, so edits made in the dialog while the thread runs do not change the run.
    job->users = users_;
    job->subject = subject;
    job->text = text;
    job->server = Server();
    job->shared = shared_;
    // The thread runs on by itself: its handle is not kept.
    if (!StartThread(MailAllUsersThread, job.get())) {
        // Cleared again because no thread is left to clear it.
        shared_->busy.store(false);
        return false;
    }
    job.release();  // the thread owns it now
    return true;
}

INT_PTR EmailFacility::ShowServerDialog(HINSTANCE instance, HWND owner) {
    EmailServerDialog dialog(*this);
    return dialog.Run(instance, "EMAILTESTDIALOG", owner);
}

INT_PTR EmailFacility::ShowUserDialog(HINSTANCE instance, HWND owner) {
    EmailUserListDialog dialog(*this, instance);
    return dialog.Run(instance, "EMAILUSERDIALOG", owner);
}

bool EditEmailUser(HINSTANCE instance, HWND owner, EmailUser* user) {
    EditFieldSpec fields[] = {
        {IDC_EMAIL_FIRST_NAME, user->firstName, sizeof user->firstName, kEmailEditChars},
        {IDC_EMAIL_LAST_NAME, user->lastName, sizeof user->lastName, kEmailEditChars},
        {IDC_EMAIL_ADDRESS, user->address, sizeof user->address, kEmailEditChars},
    };
    // Each field is limited to kEmailEditChars characters; only a result of 1 counts as "Ok".
    return RunEditFieldsDialog(instance, "EMAILUSERSETDIALOG", owner, fields, 3) == 1;
}
