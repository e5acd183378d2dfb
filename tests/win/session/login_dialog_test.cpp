// First start and a missing login file, as the user meets them: USERNAMEDIALOG
// writes the file; a log-on without one says so and touches no library.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "command_codes.h"
#include "feed_service.h"
#include "feed_session.h"
#include "login_file_win.h"
#include "username_dialog.h"
#include "winharness.h"
#include "temp_folder.h"

namespace {

// Registered once for the whole test program; gtest takes ownership of the environment, and the
// pointer is kept only so the call runs during static initialization.
auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

class LoginDialogTest : public winharness::GuiTest {
protected:
    void SetUp() override {
        // The GUI base set-up runs first, and only then is the folder checked.
        winharness::GuiTest::SetUp();
        ASSERT_TRUE(folder_.entered());
    }
    // The fixture enters this folder for each test, so every login file the tests write and look
    // for is a fresh one there.
    TempFolder folder_{"pvlk_login_dialog", TempFolder::Enter::kYes};
};

TEST_F(LoginDialogTest, OkWithBothFieldsWritesTheLoginFile) {
    winharness::DialogDriver dialogs;
    // Armed before AskForLoginFile, which blocks inside the modal dialog until the driver fills
    // both fields and presses OK.
    dialogs.Expect("Username/Password", winharness::DialogDriver::Fill(
                                            {{IDC_LOGIN_USERNAME, "trader"}, {IDC_LOGIN_PASSWORD, "pw 1"}}, IDOK));
    EXPECT_TRUE(AskForLoginFile(GetModuleHandleA(nullptr), nullptr));
    char user[255], password[255];
    ASSERT_TRUE(ReadLoginFile(user, sizeof user, password, sizeof password));
    EXPECT_STREQ(user, "trader");
    EXPECT_STREQ(password, "pw 1");
}

TEST_F(LoginDialogTest, CancelOrAnEmptyFieldWritesNothing) {
    winharness::DialogDriver dialogs;
    // The expectations are answered in order, one per call below: first OK with the password left
    // empty, then Cancel with both fields filled.
    dialogs.Expect("Username/Password", winharness::DialogDriver::Fill({{IDC_LOGIN_USERNAME, "trader"}}, IDOK));
    dialogs.Expect("Username/Password", winharness::DialogDriver::Fill(
                                            {{IDC_LOGIN_USERNAME, "trader"}, {IDC_LOGIN_PASSWORD, "x"}}, IDCANCEL));
    EXPECT_FALSE(AskForLoginFile(GetModuleHandleA(nullptr), nullptr));
    EXPECT_FALSE(AskForLoginFile(GetModuleHandleA(nullptr), nullptr));
    // Neither refused attempt left a file behind.
    EXPECT_EQ(GetFileAttributesA(kLoginFileName), INVALID_FILE_ATTRIBUTES);
}

TEST_F(LoginDialogTest, LogOnWithoutALoginFileTellsTheUserAndTouchesNoLibrary) {
    ServiceConfig config;
    config.users["trader"] = "pw 1";
    config.streaming = false;
    FeedService service(config);
    std::string error;
    ASSERT_TRUE(service.Start(&error)) << error;

    winharness::RecordingWindow notify;
    winharness::DialogDriver dialogs;
    // The empty caption matches the message box, whose caption is checked below to be empty.
    dialogs.Expect("", winharness::DialogDriver::Press(IDOK));
    TradeflowFeed feed;
    TradeflowSession session(feed);
    // The call returns true even without a login file; the user learns of it only through the
    // message box and CMD_NO_LOGIN.
    EXPECT_TRUE(session.LogIn(notify.hwnd()));
    ASSERT_EQ(dialogs.Seen().size(), 1u);
    EXPECT_TRUE(dialogs.Seen()[0].messageBox);
    EXPECT_EQ(dialogs.Seen()[0].text, "Username or Password is invalid!");
    EXPECT_EQ(dialogs.Seen()[0].caption, "");
    EXPECT_EQ(notify.Count(CMD_NO_LOGIN), 1);
    EXPECT_EQ(notify.Count(CMD_UNAVAILABLE), 0);
    // The log-on ended before any library was started: nothing is on its way.
    winharness::PumpPending();
    EXPECT_EQ(service.CountLog("login"), 0);
    EXPECT_EQ(feed.session.connected, 0);
    service.Stop();
}

}  // namespace
