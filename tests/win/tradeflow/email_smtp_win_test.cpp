// The SMTP sender and the e-mail dialogs under wine64 against real local SMTP
// servers (smtp_test_servers.py runs this program between them and gives
// their ports): a good conversation, a refusing server, a silent one, an
// unknown host, fields with line breaks, and the dialogs with the mail
// thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tradeflow/email_dialogs_ids.h"
#include "email_dialogs.h"
#include "smtp_sender.h"
#include "winharness.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using winharness::Dialog;
using winharness::DialogDriver;

static auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

namespace {

// Reads a port that smtp_test_servers.py puts in the environment. An unset variable gives 0, and
// so does text that atoi cannot read. SmtpTest::SetUp skips on 0.
unsigned short Port(const char* which) {
    const char* v = std::getenv(which);
    return v != nullptr ? static_cast<unsigned short>(std::atoi(v)) : 0;
}

// The record folder is a Unix path: Wine maps it through drive Z:.
fs::path RecordFile(const char* name) {
    // Without the variable the path is just "Z:" joined with the name, so the reads find no file
    // and come back empty.
    const char* dir = std::getenv("PVLK_SMTP_RECORD_DIR");
    return fs::path(std::string("Z:") + (dir != nullptr ? dir : "")) / name;
}

// A file that cannot be opened gives an empty vector. The tests compare counts taken before and
// after a call, so a missing record reads as zero lines.
std::vector<std::string> Lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Keeps every line the sender logs, in order, so that tests can look for a part of a line or check
// the last lines.
class RecordingLog : public SmtpLog {
public:
    void Line(const char* text) override { lines.push_back(text); }
    bool Has(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// Every test starts from this loopback server with a 5 s reply limit. The whole-conversation limit
// is left at the type's default unless a test sets it.
SmtpServer Server(unsigned short port) {
    SmtpServer s;
    s.host = "127.0.0.1";
    s.returnAddress = "alerts@pvlk.test";
    s.alias = "PVLK Alerts";
    s.port = port;
    s.replyTimeoutMs = 5000;
    return s;
}

class SmtpTest : public winharness::GuiTest {
protected:
    void SetUp() override {
        winharness::GuiTest::SetUp();
        // Without the accept port the servers are not running, so every SMTP and dialog test is
        // skipped rather than failed.
        if (Port("PVLK_SMTP_ACCEPT_PORT") == 0) GTEST_SKIP() << "run through smtp_test_servers.py";
    }
};

TEST_F(SmtpTest, GoodConversationDeliversTheMailWithItsHeaders) {
    // The record file gathers mail from every test in the run, so only the one line this call adds
    // is checked.
    const size_t before = Lines(RecordFile("accepted.jsonl")).size();
    RecordingLog log;
    EXPECT_TRUE(SendSmtpMail(Server(Port("PVLK_SMTP_ACCEPT_PORT")), "trader@pvlk.test", "SUMBR TEST MAIL",
                             "This is only a test", &log));
    const std::vector<std::string> mails = Lines(RecordFile("accepted.jsonl"));
    ASSERT_EQ(mails.size(), before + 1);
    const std::string& m = mails.back();
    EXPECT_NE(m.find("\"mail_from\": \"alerts@pvlk.test\""), std::string::npos) << m;
    EXPECT_NE(m.find("\"rcpt_tos\": [\"trader@pvlk.test\"]"), std::string::npos) << m;
    // The record stores the message with CR LF escaped as \r\n. This checks the header order, the
    // blank line after the headers, and the "Signal: " prefix in front of the text.
    EXPECT_NE(m.find("From: PVLK Alerts <alerts@pvlk.test>\\r\\nTo: trader@pvlk.test\\r\\nSubject: SUMBR TEST "
                     "MAIL\\r\\n\\r\\nSignal: This is only a test"),
              std::string::npos)
        << m;
    EXPECT_TRUE(log.Has("SMTP Session started"));
    EXPECT_TRUE(log.Has("Connecting to 127.0.0.1"));
    EXPECT_TRUE(log.Has("Connected to 127.0.0.1"));
    EXPECT_TRUE(log.Has("received: 220"));
    EXPECT_TRUE(log.Has("received: 221"));
    // No logged line may carry a CR or LF. The server's reply terminators must be stripped before
    // logging.
    for (const std::string& l : log.lines) EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos);
}

TEST_F(SmtpTest, RefusedRecipientEndsWithQuitAndFalse) {
    RecordingLog log;
    // The refusing server answers the recipient with 550, so the call must fail.
    EXPECT_FALSE(SendSmtpMail(Server(Port("PVLK_SMTP_REFUSE_PORT")), "nobody@pvlk.test", "s", "t", &log));
    EXPECT_TRUE(log.Has("received: 550"));
    EXPECT_TRUE(log.Has("The server refused the mail."));
    // The refusing server writes each command it receives to refused_commands.log. After the
    // refusal the sender must still say QUIT and must never reach DATA.
    const std::vector<std::string> commands = Lines(RecordFile("refused_commands.log"));
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), "QUIT");
    for (const std::string& c : commands) EXPECT_NE(c, "DATA");
}

TEST_F(SmtpTest, SilentServerRunsIntoTheTimeLimit) {
    SmtpServer s = Server(Port("PVLK_SMTP_SILENT_PORT"));
    // A short reply limit makes the silent server's timeout show up quickly. The 20 s bound only
    // proves the call did not hang.
    s.replyTimeoutMs = 300;
    RecordingLog log;
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(SendSmtpMail(s, "a@pvlk.test", "s", "t", &log));
    EXPECT_TRUE(log.Has("No reply from the server in time."));
    EXPECT_LT(GetTickCount64() - start, 20000u);  // not stuck
}

// The sender's time limits, each against a server that would otherwise hold
// the call: one that drops the connection attempt (bounded by the reply
// limit), and one that answers every step just inside the reply limit but
// takes longer than the whole conversation may. The call ends in time; the
// test's own wait only keeps a hung call from stalling the run.
TEST_F(SmtpTest, ConnectionAttemptAndWholeConversationAreBounded) {
    struct Case {
        const char* what;
        const char* port;
        int replyMs;
        int conversationMs;
        const char* logged;
    };
    // The drop case relies on the 500 ms reply limit with a generous conversation limit. The slow
    // case reverses this: each reply fits in 5 s but the whole conversation gets only 1 s.
    const Case cases[] = {
        {"connection attempts dropped", "PVLK_SMTP_DROP_PORT", 500, 60000,
         "Attempt timed out without establishing a connection."},
        {"every reply slow", "PVLK_SMTP_SLOW_PORT", 5000, 1000, "No reply from the server in time."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The call's data sits behind a shared_ptr that the thread also holds. A detached sender
        // can then still write to it after this loop step has moved on.
        struct Call {
            SmtpServer server;
            RecordingLog log;
            std::atomic<bool> sent{true};
            std::atomic<bool> done{false};
        };
        auto call = std::make_shared<Call>();
        call->server = Server(Port(c.port));
        call->server.replyTimeoutMs = c.replyMs;
        call->server.conversationTimeoutMs = c.conversationMs;
        std::thread sender([call] {
            call->sent = SendSmtpMail(call->server, "a@pvlk.test", "s", "t", &call->log);
            call->done = true;
        });
        // Messages are pumped while waiting for up to 30 s. If the call is still running, the
        // thread is detached so that the remaining cases can run.
        if (!winharness::PumpUntil([&] { return call->done.load(); }, 30000)) {
            sender.detach();  // the process ends it
            ADD_FAILURE() << "the mail still runs";
            continue;
        }
        sender.join();
        EXPECT_FALSE(call->sent.load());
        EXPECT_TRUE(call->log.Has(c.logged)) << ::testing::PrintToString(call->log.lines);
    }
}

TEST_F(SmtpTest, UnknownHostAndRefusedConnection) {
    SmtpServer s = Server(Port("PVLK_SMTP_ACCEPT_PORT"));
    // A name under .invalid never resolves, so the failure comes from the lookup, before any
    // connection.
    s.host = "no-such-host.invalid";
    RecordingLog log;
    EXPECT_FALSE(SendSmtpMail(s, "a@pvlk.test", "s", "t", &log));
    ASSERT_GE(log.lines.size(), 2u);
    // Not found (11001), or no name server to ask (11002) where there is no network.
    const std::string& reason = log.lines[log.lines.size() - 2];
    EXPECT_TRUE(reason == "Authoritative Answer Host not found." ||
                reason == "Non-Authoritative Host not found or SERVERFAIL.")
        << reason;
    EXPECT_STREQ(SocketErrorText(11001), "Authoritative Answer Host not found.");
    EXPECT_EQ(log.lines.back(), "Exiting Email Service.");
    // 10061 is the Winsock connection-refused code. 12345 stands for any code the table does not
    // know.
    EXPECT_STREQ(SocketErrorText(10061), "The attempt to connect was forcefully rejected.");
    EXPECT_STREQ(SocketErrorText(12345), "Unknown error.");
}

TEST_F(SmtpTest, LineBreaksInAnyFieldAreRefusedBeforeConnecting) {
    // commands.log records every command the accepting server gets. Its length must not change,
    // which proves no case reached the server.
    const size_t before = Lines(RecordFile("commands.log")).size();
    struct Case {
        const char* what;
        SmtpServer server;
        std::string to, subject, text;
    };
    const SmtpServer good = Server(Port("PVLK_SMTP_ACCEPT_PORT"));
    std::vector<Case> cases = {
        {"to", good, "a@pvlk.test\r\nRCPT TO: b@evil.test", "s", "t"},
        {"subject", good, "a@pvlk.test", "s\r\nBcc: b@evil.test", "t"},
        {"text", good, "a@pvlk.test", "s", "t\r\n.\r\nMAIL FROM: x"},
        {"host", good, "a@pvlk.test", "s", "t"},
        {"return", good, "a@pvlk.test", "s", "t"},
        {"alias", good, "a@pvlk.test", "s", "t"},
    };
    // The three server-field cases copy the good server and then break one field each.
    cases[3].server.host = "127.0.0.1\n";
    cases[4].server.returnAddress = "a@b\r\nRSET";
    cases[5].server.alias = "Name\nBcc: x";
    for (const Case& c : cases) {
        RecordingLog log;
        EXPECT_FALSE(SendSmtpMail(c.server, c.to.c_str(), c.subject.c_str(), c.text.c_str(), &log)) << c.what;
        // No "Connecting" line means the field check ran before any socket was opened.
        EXPECT_FALSE(log.Has("Connecting")) << c.what;
    }
    EXPECT_EQ(Lines(RecordFile("commands.log")).size(), before);
}

// The facility with its files in a folder of its own, aimed at the local server.
class EmailDialogs : public SmtpTest {
protected:
    // The base folder must be set before the settings are loaded so that they come from this
    // test's folder. Then host, return address and test recipient are overwritten, each truncated
    // to its array's size by snprintf.
    void UseServer(EmailFacility& f, const char* portVariable) {
        f.SetBaseFolder(base_.c_str());
        f.LoadEmailSettings();
        std::snprintf(f.settings().host, sizeof f.settings().host, "127.0.0.1");
        std::snprintf(f.settings().returnAddress, sizeof f.settings().returnAddress, "alerts@pvlk.test");
        std::snprintf(f.settings().testTo, sizeof f.settings().testTo, "tester@pvlk.test");
        f.SetServerPort(Port(portVariable));
        f.SetReplyTimeoutMs(5000);
    }
    // Written in binary mode so the text reaches the file exactly as given, with no CR LF
    // translation.
    void WriteUsers(const std::string& text) { std::ofstream(dir_ / kEmailUsersFileName, std::ios::binary) << text; }
    // One folder per test, named after the test. dir_ and base_ are initialised after folder_
    // because they are declared after it, and dir_ refers into folder_.
    TempFolder folder_{"pvlk_email_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    const fs::path& dir_ = folder_.path();
    const std::string base_ = folder_.base();
};

TEST_F(EmailDialogs, SendTestEmailToAllReachesEveryUserAndClearsTheBusyFlag) {
    // Each users line is "first last address". The list shows it as "Last,\tFirst\taddress", as
    // the first item checked below shows.
    WriteUsers("Ann Lee ann@pvlk.test\nBob Ray bob@pvlk.test\nCid Roe cid@pvlk.test");  // last line without end
    EmailFacility f;
    UseServer(f, "PVLK_SMTP_ACCEPT_PORT");
    ASSERT_EQ(f.users().size(), 3u);
    const size_t before = Lines(RecordFile("accepted.jsonl")).size();
    DialogDriver dialogs;
    dialogs.Expect("Email User-List Configuration", [&](Dialog& d) {
        EXPECT_EQ(winharness::ListBoxItems(d.Item(IDC_EMAIL_USERS)).front(), "Lee,\tAnn\tann@pvlk.test");
        d.Click(IDC_EMAIL_TEST);
        // The busy flag is up while the mail thread runs. The second click must not start another
        // run, so exactly three mails arrive.
        EXPECT_TRUE(f.busy());
        d.Click(IDC_EMAIL_TEST);  // a second click while it runs does nothing
        EXPECT_TRUE(winharness::PumpUntil([&] { return !f.busy(); }, 30000));
        // The thread logged into the response list.
        const std::vector<std::string> responses = winharness::ListBoxItems(d.Item(IDC_EMAIL_RESPONSES));
        EXPECT_FALSE(responses.empty());
        d.Click(IDC_EMAIL_CLEAR);
        EXPECT_TRUE(winharness::ListBoxItems(d.Item(IDC_EMAIL_RESPONSES)).empty());
        d.Click(IDOK);
    });
    // ShowUserDialog returns 1 after OK, and no dialog stays recorded as open afterwards.
    EXPECT_EQ(f.ShowUserDialog(GetModuleHandleA(nullptr), nullptr), 1);
    EXPECT_EQ(f.openDialog(), nullptr);
    const std::vector<std::string> mails = Lines(RecordFile("accepted.jsonl"));
    ASSERT_EQ(mails.size(), before + 3);
    // The mails arrive in the order of the users file: Ann first, Cid third.
    EXPECT_NE(mails[before].find("ann@pvlk.test"), std::string::npos);
    EXPECT_NE(mails[before + 2].find("cid@pvlk.test"), std::string::npos);

    // With no users file the thread sends nothing and still clears the flag.
    fs::remove(dir_ / kEmailUsersFileName);
    f.LoadEmailUsers();
    EXPECT_TRUE(f.users().empty());
    // Even with an empty user list the start succeeds, and the thread must still lower the busy
    // flag.
    ASSERT_TRUE(f.StartMailAllUsers(kTestMailSubject, kTestMailText));
    EXPECT_TRUE(winharness::PumpUntil([&] { return !f.busy(); }, 10000));
    EXPECT_EQ(Lines(RecordFile("accepted.jsonl")).size(), before + 3);
}

TEST_F(EmailDialogs, UserListNewEditDeleteSaveAndTheCloseQuestion) {
    WriteUsers("Ann Lee ann@x\nBob Ray bob@x\nCid Roe cid@x\n");
    EmailFacility f;
    UseServer(f, "PVLK_SMTP_ACCEPT_PORT");
    DialogDriver dialogs;
    dialogs.Expect("Email User-List Configuration", [&](Dialog& d) {
        HWND list = d.Item(IDC_EMAIL_USERS);
        // Edit the second: only its entry changes.
        d.SelectIndex(IDC_EMAIL_USERS, 1);
        dialogs.Expect("Email User Entry", [](Dialog& e) {
            EXPECT_EQ(e.ItemText(IDC_EMAIL_FIRST_NAME), "Bob");
            e.SetItemText(IDC_EMAIL_ADDRESS, "robert@x");
            e.Click(IDOK);
        });
        d.Click(IDC_EMAIL_EDIT_USER);
        EXPECT_EQ(winharness::ListBoxItems(list),
                  (std::vector<std::string>{"Lee,\tAnn\tann@x", "Ray,\tBob\trobert@x", "Roe,\tCid\tcid@x"}));
        // After the edit the list is rebuilt, and the edited entry stays selected.
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
        // A new user cancelled leaves three.
        dialogs.Expect("Email User Entry", DialogDriver::Press(IDCANCEL));
        d.Click(IDC_EMAIL_NEW_USER);
        EXPECT_EQ(f.users().size(), 3u);
        // Delete the second: two left, the last selected.
        d.SelectIndex(IDC_EMAIL_USERS, 1);
        d.Click(IDC_EMAIL_DELETE_USER);
        EXPECT_EQ(winharness::ListBoxItems(list).size(), 2u);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
        // A new user taken.
        dialogs.Expect("Email User Entry", DialogDriver::Fill({{IDC_EMAIL_FIRST_NAME, "Dee"},
                                                               {IDC_EMAIL_LAST_NAME, "Fox"},
                                                               {IDC_EMAIL_ADDRESS, "dee@x"}}));
        d.Click(IDC_EMAIL_NEW_USER);
        EXPECT_EQ(winharness::ListBoxItems(list).back(), "Fox,\tDee\tdee@x");
        // A new entry is appended at the end and selected.
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
        // Closing with changes asks; Yes saves and says so.
        dialogs.Expect("Quillstape Message", DialogDriver::Press(IDYES));
        dialogs.Expect("Quilltape Message", DialogDriver::Press(IDOK));
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(f.ShowUserDialog(GetModuleHandleA(nullptr), nullptr), 1);
    std::vector<EmailUser> saved;
    ASSERT_TRUE(LoadEmailUsersFile((dir_ / kEmailUsersFileName).string().c_str(), &saved));
    ASSERT_EQ(saved.size(), 3u);
    // Bob was deleted, so the saved order is Ann, Cid, Dee.
    EXPECT_STREQ(saved[1].address, "cid@x");
    EXPECT_STREQ(saved[2].firstName, "Dee");
    // Six boxes are seen in order: the list dialog, three entry boxes, the question, and the save
    // notice.
    ASSERT_EQ(dialogs.Seen().size(), 6u);
    EXPECT_EQ(dialogs.Seen()[4].text,
              "You have made changes to the file! Do you want to save these changes before exiting?");
    EXPECT_EQ(dialogs.Seen()[5].text, "Email Users Saved!");
}

// A save that cannot write the file says so and keeps the changes counted,
// so that closing still asks about them.
TEST_F(EmailDialogs, FailedSaveSaysSoAndClosingStillAsks) {
    EmailFacility f;
    UseServer(f, "PVLK_SMTP_ACCEPT_PORT");
    // The base folder is pointed at a folder that does not exist after the settings are loaded, so
    // only the save fails.
    f.SetBaseFolder((base_ + "no_such_folder\\").c_str());
    DialogDriver dialogs;
    dialogs.Expect("Email User-List Configuration", [&](Dialog& d) {
        dialogs.Expect("Email User Entry", DialogDriver::Fill({{IDC_EMAIL_FIRST_NAME, "Dee"},
                                                               {IDC_EMAIL_LAST_NAME, "Fox"},
                                                               {IDC_EMAIL_ADDRESS, "dee@x"}}));
        d.Click(IDC_EMAIL_NEW_USER);
        dialogs.Expect("Quilltape Message", DialogDriver::Press(IDOK));
        d.Click(IDC_EMAIL_SAVE);
        dialogs.Expect("Quillstape Message", DialogDriver::Press(IDNO));
        d.Click(IDOK);
    });
    EXPECT_EQ(f.ShowUserDialog(GetModuleHandleA(nullptr), nullptr), 1);
    // Four boxes are seen: the list dialog, one entry box, the failure notice, and the close
    // question.
    ASSERT_EQ(dialogs.Seen().size(), 4u);
    EXPECT_EQ(dialogs.Seen()[2].text, "Email Users NOT Saved!");
    EXPECT_EQ(dialogs.Seen()[3].text,
              "You have made changes to the file! Do you want to save these changes before exiting?");
}

// "Test Email" to a host that drops the connection attempt: the click ends
// once the attempt's time limit is up, and meanwhile the dialog answers
// messages sent to it from another thread (its response list already shows
// the start of the session).
TEST_F(EmailDialogs, TestMailKeepsTheDialogAnsweringUntilItsTimeLimit) {
    EmailFacility f;
    UseServer(f, "PVLK_SMTP_DROP_PORT");
    // The dropped connection attempt is bounded by this 3 s reply limit. The click on this thread
    // therefore returns after about that long.
    f.SetReplyTimeoutMs(3000);
    DialogDriver dialogs;
    dialogs.Expect("Email Server Configuration", [&](Dialog& d) {
        HWND list = d.Item(IDC_EMAIL_RESPONSES);
        std::atomic<bool> clickReturned{false};
        std::atomic<bool> answeredDuringMail{false};
        std::atomic<bool> hung{false};
        // This thread asks the list for its count with a 10 s limit while the click runs.
        // SendMessageTimeoutA returns 0 if the dialog does not answer within the limit, which
        // counts as hung.
        std::thread asker([&] {
            for (;;) {
                DWORD_PTR lines = 0;
                if (SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_NORMAL, 10000, &lines) == 0) {
                    hung = true;
                    return;
                }
                // An answer that came after the click returned does not prove the dialog answered
                // during the mail, so the asker stops without setting the flag.
                if (clickReturned.load()) return;
                if (lines >= 1) {
                    answeredDuringMail = true;
                    return;
                }
                Sleep(10);  // the mail has not logged its first line yet
            }
        });
        d.Click(IDC_EMAIL_TEST);
        clickReturned = true;
        // The thread captures locals by reference and is joined before they go out of scope.
        asker.join();
        EXPECT_FALSE(hung.load()) << "the dialog did not answer within 10 s";
        EXPECT_TRUE(answeredDuringMail.load());
        const std::vector<std::string> responses = winharness::ListBoxItems(list);
        EXPECT_NE(std::find(responses.begin(), responses.end(), "Attempt timed out without establishing a connection."),
                  responses.end())
            << ::testing::PrintToString(responses);
        d.Click(IDOK);
    });
    f.ShowServerDialog(GetModuleHandleA(nullptr), nullptr);
}

TEST_F(EmailDialogs, ServerDialogSavesTestsAndCancelRestores) {
    EmailFacility f;
    UseServer(f, "PVLK_SMTP_ACCEPT_PORT");
    const size_t before = Lines(RecordFile("accepted.jsonl")).size();
    DialogDriver dialogs;
    dialogs.Expect("Email Server Configuration", [&](Dialog& d) {
        EXPECT_EQ(d.ItemText(IDC_EMAIL_HOST), "127.0.0.1");
        EXPECT_EQ(d.ItemText(IDC_EMAIL_PASSWORD), "");
        d.SetItemText(IDC_EMAIL_ALIAS, "Desk");
        d.Click(IDC_EMAIL_SAVE);
        // Here the test mail runs on the dialog's own thread, so every response line is in the
        // list once Click returns.
        d.Click(IDC_EMAIL_TEST);  // on this thread: done when the click returns
        const std::vector<std::string> responses = winharness::ListBoxItems(d.Item(IDC_EMAIL_RESPONSES));
        ASSERT_FALSE(responses.empty());
        EXPECT_NE(responses.back().find("received: 221"), std::string::npos);
        // The conversation is longer than the list shows: its newest line is in view.
        HWND list = d.Item(IDC_EMAIL_RESPONSES);
        RECT client{};
        GetClientRect(list, &client);
        const int itemHeight = int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(itemHeight, 0);
        // The number of whole rows visible is the client height divided by the item height. The
        // last item is in view when the top index plus those rows reaches the item count.
        const int rows = client.bottom / itemHeight;
        ASSERT_GT(int(responses.size()), rows);
        EXPECT_GE(int(SendMessageA(list, LB_GETTOPINDEX, 0, 0)) + rows, int(responses.size()));
        d.Click(IDOK);
    });
    f.ShowServerDialog(GetModuleHandleA(nullptr), nullptr);
    EXPECT_STREQ(f.settings().alias, "Desk");
    EXPECT_EQ(fs::file_size(dir_ / kEmailConfigFileName), 1530u);
    const std::vector<std::string> mails = Lines(RecordFile("accepted.jsonl"));
    ASSERT_EQ(mails.size(), before + 1);
    // The saved alias "Desk" is used in the From header of the test mail.
    EXPECT_NE(mails.back().find("From: Desk <alerts@pvlk.test>"), std::string::npos);

    dialogs.Expect("Email Server Configuration", [](Dialog& d) {
        d.SetItemText(IDC_EMAIL_HOST, "changed.test");
        d.SetItemText(IDC_EMAIL_ALIAS, "Other");
        // Save takes the edits, but Cancel then puts back the values the dialog kept when it
        // opened. Host and alias therefore read as before this second opening.
        d.Click(IDC_EMAIL_SAVE);  // taken, then Cancel puts the kept copies back
        d.Click(IDCANCEL);
    });
    f.ShowServerDialog(GetModuleHandleA(nullptr), nullptr);
    EXPECT_STREQ(f.settings().host, "127.0.0.1");
    EXPECT_STREQ(f.settings().alias, "Desk");
}

}  // namespace
