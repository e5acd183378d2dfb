// The trade-flow client's e-mail facility on the platform: the SMTP settings
// and the user list with their files, the dialogs EMAILTESTDIALOG,
// EMAILUSERDIALOG and EMAILUSERSETDIALOG, and the worker thread that mails
// every user. One EmailFacility per program, owned by its composition root.
//
// Threads: the dialogs run on the user-interface thread; a test mail runs on
// a thread of its own while the dialog waits for it (its window answering),
// and MailAllUsersThread runs on its own without a wait. Both have copies of
// everything they send and log to the open dialog's response list by
// SendDlgItemMessageA.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "email_files.h"
#include "smtp_sender.h"

constexpr const char* kTestMailSubject = "SUMBR TEST MAIL";
constexpr const char* kTestMailText = "This is only a test";

// What the mail thread shares with the dialogs; it may outlive the facility.
struct MailShared {
    std::atomic<HWND> openDialog{nullptr};  // its response list is the log target
    std::atomic<bool> busy{false};          // a MailAllUsersThread runs
};

// LogSmtpLine: adds a line to the response list (1097) of the open e-mail
// dialog; with no dialog open nothing is shown.
class ResponseListLog : public SmtpLog {
public:
    explicit ResponseListLog(std::shared_ptr<MailShared> shared) : shared_(std::move(shared)) {}
    void Line(const char* text) override;

private:
    std::shared_ptr<MailShared> shared_;
};

class EmailFacility {
public:
    EmailFacility();

    // The folder the two files live in, with its trailing "\".
    void SetBaseFolder(const char* folder) { baseFolder_ = folder != nullptr ? folder : ""; }
    // At start: no users, then ReadEmailConfig and LoadEmailUsers.
    void LoadEmailSettings();
    void ReadEmailConfig();
    void WriteEmailConfig();
    void LoadEmailUsers();
    bool SaveEmailUsers();  // false when the file could not be written

    EmailSettings& settings() { return settings_; }
    std::vector<EmailUser>& users() { return users_; }

    // The server's port (25), reply time limit (30 s) and conversation time
    // limit (60 s); tests change them.
    void SetServerPort(unsigned short port) { port_ = port; }
    void SetReplyTimeoutMs(int ms) { replyTimeoutMs_ = ms; }
    void SetConversationTimeoutMs(int ms) { conversationTimeoutMs_ = ms; }
    SmtpServer Server() const;

    // One mail, logged to the open dialog; returns when it ended (or its time
    // was up), the calling thread's windows answering meanwhile.
    bool SendMail(const char* to, const char* subject, const char* text);
    // Starts MailAllUsersThread with copies of the users, the subject and the
    // text, unless one runs already (false then).
    bool StartMailAllUsers(const char* subject, const char* text);
    bool busy() const { return shared_->busy.load(); }
    HWND openDialog() const { return shared_->openDialog.load(); }

    // The modal dialogs, owned by owner. Each returns the dialog's result.
    INT_PTR ShowServerDialog(HINSTANCE instance, HWND owner);
    INT_PTR ShowUserDialog(HINSTANCE instance, HWND owner);

    // Used by the dialogs.
    void RegisterDialog(HWND dialog) { shared_->openDialog.store(dialog); }
    void UnregisterDialog() { shared_->openDialog.store(nullptr); }

private:
    std::string Path(const char* name) const;

    std::string baseFolder_;
    EmailSettings settings_;
    std::vector<EmailUser> users_;
    std::shared_ptr<MailShared> shared_;
    ResponseListLog log_;
    unsigned short port_ = 25;
    int replyTimeoutMs_ = 30000;
    int conversationTimeoutMs_ = 60000;
};

// EMAILUSERSETDIALOG "Email User Entry" on one user: true on "Ok" (the three
// fields read, at most 252 characters each), false on "Cancel" (unchanged).
bool EditEmailUser(HINSTANCE instance, HWND owner, EmailUser* user);
