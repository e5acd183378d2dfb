// The strip's description field on the whole client against the feed service:
// the name of each fund the presets load shows inside the field, in the font
// the field draws it with, whole or in whole words, and the field stays left
// of the figure column.
//
// Built once per program, with the program's driver, like the lifecycle table.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "history_outcome.h"
#include "program.h"
#include "symbol_dialog.h"
#include "whole_client_fixture.h"
#include "winharness.h"

namespace {

constexpr int kFigureColumn = 135;

class StripTextTest : public win_test::WholeClientFixture {
protected:
    const char* FolderPrefix() const override { return Program::kFolderPrefix; }
    void EndClient() override { program_.reset(); }

    void Show(const char* symbol) {
        winharness::DialogDriver dialogs;
        program_->IgnoreOwnDialogs(dialogs);
        dialogs.Expect("New Issue", [symbol](winharness::Dialog& d) {
            d.SetItemText(IDC_GETSYM_SYMBOL, symbol);
            d.Command(IDOK);
        });
        winharness::KeyDown(program_->main(), VK_F3);
        ASSERT_TRUE(winharness::PumpUntil([&] { return program_->ShowsLive(symbol); }, 10000))
            << ::testing::PrintToString(service_->Log());
        winharness::PumpPending();
    }

    std::unique_ptr<Program> program_;
};

TEST_F(StripTextTest, EachFundsNameShowsInWholeWordsInsideTheDescriptionField) {
    program_ = std::make_unique<Program>();
    ASSERT_TRUE(program_->StartShowingSpy()) << ::testing::PrintToString(service_->Log());
    // The funds of the presets, with the names the service gives them.
    const struct {
        const char* symbol;
        std::string name;
    } funds[] = {
        {"SPY", "SPDR S&P 500 ETF Trust"},
        {"QQQ", "Invesco QQQ Trust, Series 1"},
        {"IWM", "iShares Russell 2000 ETF"},
        {"MDY", "SPDR S&P MidCap 400 ETF Trust"},
    };
    for (const auto& fund : funds) {
        SCOPED_TRACE(std::string(Program::kName) + ": " + fund.symbol);
        if (std::string(fund.symbol) != "SPY") Show(fund.symbol);
        if (HasFatalFailure()) return;
        HWND field = program_->DescriptionField();
        const std::string shown = winharness::WindowText(field);
        EXPECT_LE(winharness::TextWidth(winharness::ControlFont(field), shown), winharness::EditTextRoom(field))
            << '"' << shown << '"';
        if (shown != fund.name) {
            // The name's first words, as many as fit, and "...".
            ASSERT_GT(shown.size(), 3u);
            ASSERT_EQ(shown.substr(shown.size() - 3), "...") << shown;
            const std::string kept = shown.substr(0, shown.size() - 3);
            EXPECT_EQ(fund.name.rfind(kept, 0), 0u) << shown;
            EXPECT_NE(kept.find(' '), std::string::npos) << "more than one word fits: " << shown;
            const char next = fund.name[kept.size()];
            EXPECT_TRUE(next == ' ' || next == ',') << "cut inside a word: " << shown;
        }
        RECT r{};
        GetWindowRect(field, &r);
        MapWindowPoints(nullptr, GetParent(field), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_LE(r.right, kFigureColumn);
    }
}

// The texts that stay in the status field, each saying why the chart shows
// what it shows, fit it whole in the field's font.
TEST_F(StripTextTest, TheStatusTextsThatStayFitTheStatusField) {
    SCOPED_TRACE(Program::kName);
    program_ = std::make_unique<Program>();
    ASSERT_TRUE(program_->StartShowingSpy()) << ::testing::PrintToString(service_->Log());
    HWND field = program_->StatusField();
    const HFONT font = winharness::ControlFont(field);
    ASSERT_NE(font, nullptr);
    const int room = winharness::EditTextRoom(field);
    for (const char* text : {kNoAnswerStatus, "Unrecognized Symbol!", "No Data For Symbol", "Service Unavailable",
                             "Service Dropped", "Reconnecting", "Offline", "Online"})
        EXPECT_LE(winharness::TextWidth(font, text), room) << '"' << text << '"';
}

}  // namespace
