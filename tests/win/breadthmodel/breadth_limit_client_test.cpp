// The breadth client started in the test's own process against the feed
// service on the real ports: a live trade of the advancing issues lifts the
// signal weight over the up limit, which sounds once; further trades above it
// stay silent until the menu's "&Reset-Limits" re-arms it; "&Auto-Limits"
// sets both levels around the newest weight. The resets write their lines
// into the data window. The picture commands set their settings.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "breadth_app.h"
#include "breadth_outputs.h"
#include "breadth_view.h"
#include "breadthmodel/menu_ids.h"
#include "feed_service.h"
#include "login_file_win.h"
#include "shared/jpeg_folder_dialog_ids.h"
#include "winharness.h"
#include "../common/whole_client_fixture.h"

static auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

namespace {

std::vector<std::string> g_played;  // PlaySoundA's file names; "(stop)" for a stop

BOOL FakePlaySound(const char* sound, DWORD) {
    g_played.push_back(sound != nullptr ? sound : "(stop)");
    return TRUE;
}

int Played(const char* name) {
    int n = 0;
    for (const std::string& s : g_played) n += s == name ? 1 : 0;
    return n;
}

// Only the data window's lines, recorded.
class RecordedLists : public NoListWindows {
public:
    LineSink* DataLines() override { return &lines; }
    struct Lines : LineSink {
        std::vector<std::string> text;
        void AddLine(LineList, const char* line) override { text.push_back(line); }
    } lines;
};

class BreadthLimitClientTest : public win_test::WholeClientFixture {
protected:
    void SetUp() override {
        WholeClientFixture::SetUp();
        if (HasFatalFailure()) return;
        g_played.clear();
        app_ = std::make_unique<BreadthApp>(GetModuleHandleA(nullptr));
        app_->features().lists = &lists_;
        app_->waves().SetPlayFunction(FakePlaySound);
        app_->session().waits().connectPolls = 200;  // 2 s
        app_->session().waits().historyPolls = 60;   // 3 s
    }

    const char* FolderPrefix() const override { return "pvlk_breadth_limits"; }

    void EndClient() override {
        if (app_ != nullptr && main_ != nullptr && IsWindow(main_) && app_->main().Inspect().closed == 0)
            SendMessageA(main_, WM_CLOSE, 0, 0);
        app_.reset();
    }

    void Command(int code) { SendMessageA(main_, WM_COMMAND, WPARAM(code), 0); }

    // Log-on, then preset 1 (SPY with its advancing and declining issues)
    // loaded and watched.
    void StartLoaded() {
        main_ = app_->Start();
        ASSERT_NE(main_, nullptr);
        Command(IDM_B_LOG_ON);
        ASSERT_TRUE(winharness::PumpUntil([&] { return app_->main().Inspect().online == 1; }, 5000));
        Command(PresetCommand(1));
        ASSERT_TRUE(winharness::PumpUntil(
            [&] { return app_->main().Inspect().AdLoaded() && app_->main().Inspect().chartLoaded == 1; }, 10000));
        ASSERT_TRUE(service_->WaitForLog("interest-set symbol=$@IINA", 5000));
    }

    // The newest inputs of model 1, as the strip reads them.
    void NewestInputs(double* a, double* b) {
        std::lock_guard<std::mutex> lock(app_->feed().recordLock);
        const ModelRecord& m = app_->main().Inspect().records.model[0];
        *a = m.inputA[m.barCount - 1];
        *b = m.inputB[m.barCount - 1];
    }

    // A trade of the advancing issues at close, and the strip showing the
    // weight it makes (the limit check runs as the strip shows it).
    void AdvanceTrade(const char* time, double close) {
        char line[96];
        std::snprintf(line, sizeof line, "trade $@IINA %s close=%0.2f", time, close);
        ASSERT_EQ(service_->Command(line).rfind("OK", 0), 0u) << line;
        double a = 0, b = 0;
        ASSERT_TRUE(winharness::PumpUntil(
            [&] {
                NewestInputs(&a, &b);
                char shown[32];
                std::snprintf(shown, sizeof shown, "%0.0f", a - b);
                return a == close &&
                       winharness::WindowText(app_->main().Inspect().strip.window().field(kBSignalWeightField)) == shown;
            },
            5000))
            << line;
    }

    AlarmRecord& Limit(int slot) { return app_->limits().limits().limits[slot]; }

    RecordedLists lists_;
    std::unique_ptr<BreadthApp> app_;
    HWND main_ = nullptr;
};

}  // namespace

TEST_F(BreadthLimitClientTest, ALiveUpdateFiresTheLimitOnceUntilTheMenuResetRearmsIt) {
    winharness::DialogDriver boxes;  // a box here would be a fault: counted, dismissed
    StartLoaded();
    double a0 = 0, b0 = 0;
    NewestInputs(&a0, &b0);
    const double w0 = a0 - b0;
    // Up limit 500 above the weight with its sound; the down limit far below.
    std::snprintf(Limit(kLimitUp).path, sizeof Limit(kLimitUp).path, "up.wav");
    Limit(kLimitUp).level = w0 + 500;
    Limit(kLimitUp).use = 1;
    Limit(kLimitDown).level = w0 - 100000;
    Limit(kLimitDown).use = 1;
    Command(IDM_B_RESET_LIMITS);
    EXPECT_EQ(lists_.lines.text.back(), "SWEIGHT LIMITS RESET");

    AdvanceTrade("10:32:00", a0 + 400);
    EXPECT_EQ(Played("up.wav"), 0);
    EXPECT_EQ(Limit(kLimitUp).word1, 0);

    AdvanceTrade("10:32:05", a0 + 600);
    ASSERT_TRUE(winharness::PumpUntil([] { return Played("up.wav") == 1; }, 3000));
    EXPECT_EQ(Limit(kLimitUp).word1, 1);
    AdvanceTrade("10:32:10", a0 + 700);
    EXPECT_EQ(Played("up.wav"), 1);

    // The menu's reset re-arms it: the next update above the level sounds again.
    Command(IDM_B_RESET_LIMITS);
    EXPECT_EQ(Limit(kLimitUp).word1, 0);
    EXPECT_EQ(g_played.back(), "(stop)");
    AdvanceTrade("10:32:15", a0 + 800);
    ASSERT_TRUE(winharness::PumpUntil([] { return Played("up.wav") == 2; }, 3000));
    EXPECT_EQ(Played("down.wav"), 0);

    // "&Auto-Limits": both levels around the newest weight by the amount.
    app_->limits().limits().autoLimitAmount = 150;
    Command(IDM_B_AUTO_LIMITS);
    double a = 0, b = 0;
    NewestInputs(&a, &b);
    EXPECT_EQ(Limit(kLimitUp).level, a - b + 150);
    EXPECT_EQ(Limit(kLimitDown).level, a - b - 150);
    EXPECT_EQ(Limit(kLimitUp).word1, 0);
    const std::vector<std::string> resets = {"SWEIGHT LIMITS RESET", "SWEIGHT LIMITS RESET",
                                             "SWEIGHT LIMITS AUTO RESET"};
    std::vector<std::string> seen;
    for (const std::string& line : lists_.lines.text)
        if (line.find("SWEIGHT LIMITS") != std::string::npos) seen.push_back(line);
    // The preset's own reset comes first.
    ASSERT_GE(seen.size(), resets.size());
    EXPECT_EQ(std::vector<std::string>(seen.end() - 3, seen.end()), resets);
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(BreadthLimitClientTest, PictureCommandsSetTheirSettingsAndTheFolderDialogIsTheSharedOne) {
    main_ = app_->Start();
    ASSERT_NE(main_, nullptr);
    BreadthSettings& s = app_->main().Inspect().settings;
    const uint8_t autoJpeg = s.autoJpegOn;
    Command(IDM_B_AUTO_JPG);
    EXPECT_EQ(s.autoJpegOn, autoJpeg != 0 ? 0 : 1);
    Command(IDM_B_AUTO_JPG);
    EXPECT_EQ(s.autoJpegOn, autoJpeg);
    const struct {
        int command, minutes;
    } frames[] = {{IDM_B_TIME_FRAME_5, 5}, {IDM_B_TIME_FRAME_15, 15}, {IDM_B_TIME_FRAME_1, 1}};
    for (const auto& f : frames) {
        Command(f.command);
        EXPECT_EQ(s.autoJpegMinutes, f.minutes) << f.command;
    }

    winharness::DialogDriver driver;
    driver.Expect("Auto JPG Spew Drive", winharness::DialogDriver::Fill({{IDC_AUTO_JPG_DRIVE, "D:\\pics\\"}}));
    driver.Expect("Auto JPG Spew Drive", winharness::DialogDriver::Fill({{IDC_AUTO_JPG_DRIVE, "E:\\"}}, IDCANCEL));
    Command(IDM_B_AUTO_JPG_DRIVE);
    EXPECT_STREQ(s.jpegFolder, "D:\\pics\\");
    Command(IDM_B_AUTO_JPG_DRIVE);
    EXPECT_STREQ(s.jpegFolder, "D:\\pics\\");
    EXPECT_EQ(driver.Seen().size(), 2u);
}
