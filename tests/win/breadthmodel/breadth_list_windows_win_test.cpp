// The breadth-model client's list windows in the real program, in-process and
// without a feed: the records are filled by the test. The data window's
// generator and mode buttons fill it with the replay's lines and check the
// position box; "To Clipboard" copies the lines joined by carriage returns;
// the stats calculator's "ReCalc" and command 40079 list both tables; its
// limit edits take only whole numbers inside their range; the windows cannot
// be closed; the Debugger Window starts hidden and dumps times when shown.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "breadth_app.h"
#include "breadth_data_box.h"
#include "breadthmodel/list_windows_ids.h"
#include "breadthmodel/menu_ids.h"
#include "command_codes.h"
#include "list_windows.h"
#include "login_file_win.h"
#include "temp_folder.h"
#include "winharness.h"

namespace {

constexpr int N = kMinBarsHeld;  // 64
constexpr int kDeadlineMs = 5000;

// Clipboard text, or "<none>" when it holds no text.
std::string ClipboardString() {
    std::string text = "<none>";
    if (!OpenClipboard(nullptr)) return "<closed>";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(h))) {
            text = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

void PutOnClipboard(const char* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const size_t n = std::strlen(text) + 1;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), text, n);
    GlobalUnlock(h);
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
}

// A limit alarm's line as a feed thread hands it to the data window.
DWORD WINAPI AddLineFromAnotherThread(void* sink) {
    static_cast<LineSink*>(sink)->AddLine(LineList::kFirst, "from a feed thread");
    return 0;
}

// The sounds the program asks for.
struct RecordingSound : AlertSound {
    void Play(const char* path, unsigned) override { calls.push_back(std::string("play ") + path); }
    void Stop() override { calls.push_back("stop"); }
    std::vector<std::string> calls;
};

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

class BreadthListWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(winharness::EnsureGui(), "");
        folder_ = std::make_unique<TempFolder>("pvlk_breadth_lists", TempFolder::Enter::kYes);
        ASSERT_TRUE(folder_->entered());
        ASSERT_TRUE(WriteLoginFile("trader", "pw 1"));
        app_ = std::make_unique<BreadthApp>(GetModuleHandleA(nullptr));
        app_->features().sound = &sound_;
        main_ = app_->Start();
        ASSERT_NE(main_, nullptr);
        data_ = app_->features().lists->DataWindow();
        stats_ = app_->features().lists->StatsCalculator();
        debugger_ = app_->features().lists->Debugger();
        ASSERT_NE(data_, nullptr);
        ASSERT_NE(stats_, nullptr);
        ASSERT_NE(debugger_, nullptr);
        winharness::PumpPending();
    }

    void TearDown() override {
        app_.reset();
        winharness::PumpPending();
        DeleteFileA(kLoginFileName);
        folder_.reset();
    }

    BreadthMainView Main() { return app_->main().Inspect(); }

    // 64 half-hour bars, 13 a day from 10 March 2025 (10:00 .. 16:00), open
    // 100 + i, close 100.5 + i; model 1 with weight 100 and a value that
    // rises by 10 a bar up to bar 39 and falls by 10 from bar 40.
    void FillRiseThenFall() {
        Main().feed.adLoaded = 1;  // the sets the model comes from are in
        std::lock_guard<std::mutex> lock(Main().feed.recordLock);
        BreadthRecords& r = Main().records;
        ASSERT_TRUE(ReallocBreadthRecords(&r, N, true));
        BarRecord& bar = r.bar[0];
        ModelRecord& m1 = r.model[0];
        for (int i = 0; i < N; ++i) {
            const int k = i % 13;
            bar.year[i] = m1.year[i] = 2025;
            bar.month[i] = m1.month[i] = 3;
            bar.day[i] = m1.day[i] = 10 + i / 13;
            bar.hour[i] = m1.hour[i] = 10 + k / 2;
            bar.minute[i] = m1.minute[i] = (k % 2) * 30;
            bar.open[i] = 100.0 + i;
            bar.close[i] = 100.5 + i;
            m1.inputA[i] = 1100.0;
            m1.inputB[i] = 1000.0;
            m1.ownInput[i] = 1;
        }
        for (int i = 1; i < N; ++i) {
            const double step = i < 40 ? 10.0 : -10.0;
            m1.slope[i] = step;
            m1.value[i] = m1.value[i - 1] + step;
            m1.trendState[i] = i < 40 ? kTurnUp : kTurnDown;
            m1.valueTurn[i] = i == 40 ? kTurnDown : 0;
        }
    }

    std::vector<std::string> DataLines() { return winharness::ListBoxItems(GetDlgItem(data_, IDC_DATA_LIST)); }
    std::vector<std::string> StatsLines(int list) { return winharness::ListBoxItems(GetDlgItem(stats_, list)); }
    void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

    std::unique_ptr<TempFolder> folder_;
    RecordingSound sound_;
    std::unique_ptr<BreadthApp> app_;
    HWND main_ = nullptr;
    HWND data_ = nullptr;
    HWND stats_ = nullptr;
    HWND debugger_ = nullptr;
};

const std::vector<std::string> kThresholdLines = {
    "03-12-2025  11:30\tENTER LONG\t130.00  Sig Weight: 100 \tSlope: 10 ",
    "03-13-2025  10:00\tEARLY ENTER SHORT\t140.50  Sig Weight: 100 \tSlope: 10 \tSCP: VeryLow",
    "03-13-2025  10:30\tENTER SHORT\t141.00  Sig Weight: 100 \tSlope: -10 ",
    " ",
    "**End Of BackSig Generation**",
    " "};
const std::vector<std::string> kSlopeChangeLines = {
    "03-13-2025  10:30\tEARLY NEG SLOPE CHG\t140.50  Sig Weight: 100 \tSlope: 10 \tSCP: VeryLow",
    "03-13-2025  10:30\tNEG SLOPE CHANGE\t141.00  Sig Weight: 100 \tSlope: -10 ",
    " ",
    "**End Of BackSig Generation**",
    " "};

}  // namespace

TEST_F(BreadthListWindowsTest, WindowsSitOnTheChartAndStayWhenClosed) {
    EXPECT_EQ(winharness::WindowText(data_), "Data Window");
    EXPECT_EQ(winharness::ClassName(data_), "TRADEHANDLERCLASS");
    EXPECT_EQ(winharness::ClassName(stats_), "BREADTHHANDLERCLASS");
    EXPECT_EQ(winharness::ClassName(debugger_), "QUILLTAPECLASS");
    RECT chart, data, stats;
    GetWindowRect(Main().chart.handle(), &chart);
    GetWindowRect(data_, &data);
    GetWindowRect(stats_, &stats);
    EXPECT_EQ(data.left, chart.left);
    EXPECT_EQ(data.top, chart.top + 4);
    EXPECT_EQ(stats.left, chart.left + 520);
    EXPECT_EQ(stats.top, chart.top + 4);
    EXPECT_TRUE(IsWindowVisible(data_));
    EXPECT_TRUE(IsWindowVisible(stats_));
    EXPECT_FALSE(IsWindowVisible(debugger_));
    // Both stand above the main window that owns them.
    for (HWND w : {data_, stats_}) {
        HWND below = w;
        while (below != nullptr && below != main_) below = GetWindow(below, GW_HWNDNEXT);
        EXPECT_EQ(below, main_) << winharness::WindowText(w);
    }
    // Default mode: threshold ("SPY 75"); the lists stay empty until asked.
    EXPECT_TRUE(Checked(data_, IDC_DATA_THRESHOLD));
    EXPECT_FALSE(Checked(data_, IDC_DATA_SLOPE_CHANGE));
    EXPECT_TRUE(StatsLines(IDC_STATS_LIST1).empty());
    EXPECT_EQ(winharness::DlgItemText(stats_, IDC_STATS_UP1), "75");
    EXPECT_EQ(winharness::DlgItemText(stats_, IDC_STATS_DOWN2), "-75");

    for (HWND w : {data_, stats_}) {
        SendMessageA(w, WM_CLOSE, 0, 0);
        SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
        winharness::PumpPending();
        EXPECT_TRUE(IsWindow(w) && IsWindowVisible(w));
    }
}

TEST_F(BreadthListWindowsTest, GeneratorAndModeButtonsFillTheListAndCheckThePosition) {
    FillRiseThenFall();
    Click(data_, IDC_DATA_GENERATOR);
    ASSERT_TRUE(winharness::PumpUntil([&] { return DataLines().size() >= kThresholdLines.size(); }, kDeadlineMs));
    EXPECT_EQ(DataLines(), kThresholdLines);
    EXPECT_TRUE(Checked(data_, IDC_DATA_SHORT));
    EXPECT_FALSE(Checked(data_, IDC_DATA_LONG));
    EXPECT_FALSE(Checked(data_, IDC_DATA_NEUTRAL));
    EXPECT_EQ(Main().engine.backSignalsRan, 1);

    // A mode button empties the list, switches every mode and runs again.
    Click(data_, IDC_DATA_SLOPE_CHANGE);
    ASSERT_TRUE(winharness::PumpUntil([&] { return DataLines() == kSlopeChangeLines; }, kDeadlineMs))
        << ::testing::PrintToString(DataLines());
    EXPECT_TRUE(Checked(data_, IDC_DATA_SLOPE_CHANGE));
    EXPECT_FALSE(Checked(data_, IDC_DATA_THRESHOLD));
    EXPECT_EQ(Main().settings.signalMode, kSlopeChangeMode);
    EXPECT_EQ(Main().engine.signalMode, kSlopeChangeMode);

    // The same mode again clears and replays again, not appends.
    Click(data_, IDC_DATA_SLOPE_CHANGE);
    winharness::PumpPending();
    EXPECT_EQ(DataLines(), kSlopeChangeLines);

    // Position notices of the engine and "Clear Data List".
    SendMessageA(data_, WM_COMMAND, CMD_SHOW_POSITION, kFlat);
    EXPECT_TRUE(Checked(data_, IDC_DATA_NEUTRAL));
    EXPECT_FALSE(Checked(data_, IDC_DATA_SHORT));
    // Every notice leaves exactly its own box checked, a repeated one as well.
    for (uint8_t position : {kShort, kShort, kLong, kFlat, kFlat, kLong}) {
        SendMessageA(data_, WM_COMMAND, CMD_SHOW_POSITION, position);
        EXPECT_EQ(Checked(data_, IDC_DATA_LONG), position == kLong) << int(position);
        EXPECT_EQ(Checked(data_, IDC_DATA_SHORT), position == kShort) << int(position);
        EXPECT_EQ(Checked(data_, IDC_DATA_NEUTRAL), position == kFlat) << int(position);
    }
    Click(data_, IDC_DATA_CLEAR);
    EXPECT_TRUE(DataLines().empty());

    // The replay never plays; "Stop Alarm Sound" stops what plays.
    EXPECT_TRUE(sound_.calls.empty());
    Click(data_, IDC_DATA_STOP_SOUND);
    EXPECT_EQ(sound_.calls, std::vector<std::string>{"stop"});
}

// Lines added below the visible ones scroll the list: the newest line, a live
// alarm, is always in view.
TEST_F(BreadthListWindowsTest, TheNewestDataLineStaysInView) {
    HWND list = GetDlgItem(data_, IDC_DATA_LIST);
    RECT client{};
    GetClientRect(list, &client);
    const int itemHeight = int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(itemHeight, 0);
    const int visible = client.bottom / itemHeight;
    ASSERT_GT(visible, 2);
    LineSink* lines = app_->features().lists->DataLines();
    for (int k = 0; k < 3 * visible; ++k) {
        const std::string text = "alarm line " + std::to_string(k);
        lines->AddLine(LineList::kFirst, text.c_str());
        const int top = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
        ASSERT_LE(top, k) << k;
        ASSERT_LT(k, top + visible) << "line " << k << " below the view starting at " << top;
    }
    EXPECT_GT(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
}

// The tab stops hold the longest texts of each column in the list's font, the
// early texts of slope-change mode included, and the grade still ends inside
// the list.
TEST_F(BreadthListWindowsTest, DataWindowColumnsHoldTheirLongestTexts) {
    HWND list = GetDlgItem(data_, IDC_DATA_LIST);
    HFONT font = winharness::ControlFont(list);
    auto width = [font](const std::string& text) { return winharness::TextWidth(font, text); };
    const int average = (width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    const int gap = width(" ");
    int widest[kDataWindowTabStops] = {};
    for (int k = 0; k < kDataWindowTabStops; ++k) {
        for (const char* const* t = DataWindowColumnSamples(k); *t != nullptr; ++t)
            widest[k] = std::max(widest[k], width(*t));
    }
    int stops[kDataWindowTabStops];
    DataWindowTabStopsFor(widest, gap, average, stops);
    auto pixels = [average](int units) { return MulDiv(units, average, 4); };
    // A full list shows its scroll bar, which takes room from the last column.
    for (int k = 0; k < 40; ++k) SendMessageA(data_, WM_COMMAND, CMD_ADD_LINE, LPARAM("filler"));
    RECT client{};
    GetClientRect(list, &client);
    SCOPED_TRACE(::testing::Message() << "average " << average << " gap " << gap << " widest " << widest[0] << " "
                                      << widest[1] << " " << widest[2] << " " << widest[3] << " stops " << stops[0]
                                      << " " << stops[1] << " " << stops[2] << " " << stops[3]);
    // Lines as the alarms write them, with wide figures.
    const std::vector<std::string> lines = {
        "12-16-2026  13:00\tEARLY NEG SLOPE CHG\t492.81  Sig Weight: -2345 \tSlope: -42 \tSCP: VeryHigh",
        "12-16-2026  13:00\tEARLY POS SLOPE CHG\t612.40  Sig Weight: 2345 \tSlope: 123 \tSCP: VeryLow",
        "12-16-2026  13:00\tEARLY SPREAD ALARM\t492.81  Sig Weight: -2345 \tSlope: -123 \tSCP: High",
        "12-16-2026  13:00\tENTER SHORT SIGNAL\t492.81  Sig Weight: -2345 \tSlope: -123 "};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        size_t from = 0;
        for (int k = 0; k <= kDataWindowTabStops; ++k) {
            const size_t tab = line.find('\t', from);
            const std::string column = line.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
            const int start = k == 0 ? 0 : pixels(stops[k - 1]);
            if (k < kDataWindowTabStops) {
                EXPECT_LE(start + width(column), pixels(stops[k])) << column;
            } else {
                EXPECT_LE(start + width(column), client.right) << column;
            }
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
    }
}

// The data box of the chart is wide enough for an eight-digit volume after the
// widest label, measured in the box's font; its frame's right edge is found on
// a row above the first text line.
TEST_F(BreadthListWindowsTest, TheDataBoxHoldsAnEightDigitVolume) {
    FillRiseThenFall();
    BreadthMainView m = Main();
    {
        std::lock_guard<std::mutex> lock(m.feed.recordLock);
        BarRecord& bar = m.records.bar[0];
        for (int i = 0; i < N; ++i) {
            bar.volume[i] = 93222754.0;
            bar.high[i] = bar.close[i] + 1.0;
            bar.low[i] = bar.open[i] - 1.0;
        }
        bar.loaded = 1;
    }
    m.chartLoaded = 1;
    m.RecomputeShownValues();
    RECT client{};
    GetClientRect(m.chart.handle(), &client);
    ASSERT_GT(client.right, 400);
    winharness::DrawingSurface surface(client.right, client.bottom, RGB(0, 0, 0));
    ChartWindowState& w = m.chart.window().state();
    {
        std::lock_guard<std::mutex> lock(m.feed.recordLock);
        w.mouse.crosshairOn = true;
        w.mouse.crosshairX = client.right - 150;  // well right of the box
        w.mouse.crosshairY = 20;                  // upper half: the box sits at the bottom
    }
    m.chart.window().PaintInto(surface.dc(), client);  // takes the record lock itself
    {
        std::lock_guard<std::mutex> lock(m.feed.recordLock);
        w.mouse.crosshairOn = false;
    }
    const winharness::Bitmap b = surface.Capture();
    const int f = m.settings.dataBoxFontSize;
    const int row = w.chart.bottom - 12 * f + 3;
    int right = -1;
    for (int x = 0; x < client.right / 2; ++x) {
        if (b.Pixel(x, row) == m.settings.dataBoxForeColor) right = x;
    }
    ASSERT_GT(right, 0);

    HFONT font = m.gdi.fonts.dataBoxFont.get();
    auto width = [font](const char* text) { return winharness::TextWidth(font, text); };
    const int valueX = std::max(BreadthDataBoxValueX(f), 5 + width("SWeight:") + width(" "));
    const int needed = valueX + width("93,222,754");
    EXPECT_GT(right, needed) << "frame at " << right << ", the volume needs " << needed;
}

TEST_F(BreadthListWindowsTest, ToClipboardJoinsTheLinesByCarriageReturns) {
    PutOnClipboard("kept");
    // An empty list opens nothing: the clipboard keeps its text.
    Click(data_, IDC_DATA_CLIPBOARD);
    EXPECT_EQ(ClipboardString(), "kept");

    for (const char* line : {"a", "b\tc"}) SendMessageA(data_, WM_COMMAND, CMD_ADD_LINE, LPARAM(line));
    // Limit-alarm lines come from feed threads through the same sink.
    HANDLE thread =
        CreateThread(nullptr, 0, AddLineFromAnotherThread, app_->features().lists->DataLines(), 0, nullptr);
    ASSERT_TRUE(winharness::PumpUntilSignaled(thread, kDeadlineMs));
    CloseHandle(thread);
    Click(data_, IDC_DATA_CLIPBOARD);
    EXPECT_EQ(ClipboardString(), "a\rb\tc\rfrom a feed thread\r");
}

TEST_F(BreadthListWindowsTest, ReCalcListsBothTablesWithOneSignChange) {
    Main().feed.adLoaded = 1;
    {
        std::lock_guard<std::mutex> lock(Main().feed.recordLock);
        BreadthRecords& r = Main().records;
        ASSERT_TRUE(ReallocBreadthRecords(&r, N, true));
        r.model[0].slowAverage[N - 2] = 0.2;  // s(x) = 0.05 x - 0.19
    }
    Click(stats_, IDC_STATS_RECALC);
    const std::vector<std::string> first = StatsLines(IDC_STATS_LIST1);
    const std::vector<std::string> second = StatsLines(IDC_STATS_LIST2);
    ASSERT_EQ(first.size(), 150u);  // -1480 (-74.19) .. 1500 (74.81)
    EXPECT_EQ(first.front(), "-1480\t  -74.19");
    EXPECT_EQ(first.back(), "1500\t   74.81");
    EXPECT_EQ(std::count_if(first.begin(), first.end(),
                            [](const std::string& s) { return s.find("XSLOPE") != std::string::npos; }),
              1);
    EXPECT_NE(std::find(first.begin(), first.end(), "20\t    0.81\tXSLOPE"), first.end());
    // Model 2 with both averages 0: -1480 .. 1480, no sign change marked.
    ASSERT_EQ(second.size(), 149u);
    for (const std::string& row : second) EXPECT_EQ(row.find("XSLOPE"), std::string::npos) << row;

    // ReCalc empties first; command 40079 lists without emptying.
    Click(stats_, IDC_STATS_RECALC);
    EXPECT_EQ(StatsLines(IDC_STATS_LIST1).size(), 150u);
    SendMessageA(main_, WM_COMMAND, IDM_B_CROSS_SLOPE_TABLES, 0);
    EXPECT_EQ(StatsLines(IDC_STATS_LIST1).size(), 300u);
    EXPECT_EQ(StatsLines(IDC_STATS_LIST2).size(), 298u);
}

// Without every advance and decline set there is no model: the generator and
// the mode buttons say so in the data window and start no live signal step,
// the stats calculator says so in each list, and each line fits its list.
// Once the sets are in, the same buttons list the model again.
TEST_F(BreadthListWindowsTest, WithoutTheAdvanceAndDeclineSetsBothWindowsSayThereIsNoModel) {
    FillRiseThenFall();
    Main().feed.adLoaded = 0;
    const std::vector<std::string> noModel = {kNoModelDataLine};
    Click(data_, IDC_DATA_GENERATOR);
    winharness::PumpPending();
    EXPECT_EQ(DataLines(), noModel);
    Click(data_, IDC_DATA_SLOPE_CHANGE);
    winharness::PumpPending();
    EXPECT_EQ(DataLines(), noModel);
    EXPECT_EQ(Main().engine.backSignalsRan, 0);
    EXPECT_FALSE(Main().feed.signalStepWanted.load());

    const std::vector<std::string> noTable = {kNoModelTableLine};
    Click(stats_, IDC_STATS_RECALC);
    for (int list : {IDC_STATS_LIST1, IDC_STATS_LIST2}) EXPECT_EQ(StatsLines(list), noTable) << list;
    SendMessageA(main_, WM_COMMAND, IDM_B_CROSS_SLOPE_TABLES, 0);
    for (int list : {IDC_STATS_LIST1, IDC_STATS_LIST2}) EXPECT_EQ(StatsLines(list).size(), 2u) << list;

    const struct {
        HWND list;
        const char* text;
    } fits[] = {{GetDlgItem(data_, IDC_DATA_LIST), kNoModelDataLine},
                {GetDlgItem(stats_, IDC_STATS_LIST1), kNoModelTableLine},
                {GetDlgItem(stats_, IDC_STATS_LIST2), kNoModelTableLine}};
    for (const auto& f : fits) {
        RECT client{};
        GetClientRect(f.list, &client);
        EXPECT_LE(winharness::TextWidth(winharness::ControlFont(f.list), f.text), client.right) << f.text;
    }

    Main().feed.adLoaded = 1;
    Click(data_, IDC_DATA_CLEAR);
    Click(data_, IDC_DATA_THRESHOLD);
    ASSERT_TRUE(winharness::PumpUntil([&] { return DataLines() == kThresholdLines; }, kDeadlineMs))
        << ::testing::PrintToString(DataLines());
    EXPECT_TRUE(Main().feed.signalStepWanted.load());
    Click(stats_, IDC_STATS_RECALC);
    EXPECT_GT(StatsLines(IDC_STATS_LIST1).size(), 1u);
}

TEST_F(BreadthListWindowsTest, LimitEditsTakeWholeNumbersInsideTheirRange) {
    struct Case {
        int edit;
        const char* typed;
        int32_t BreadthSettings::*field;
        int32_t expected;
    } cases[] = {
        {IDC_STATS_UP1, "100", &BreadthSettings::crossUpper1, 100},
        {IDC_STATS_UP1, "5001", &BreadthSettings::crossUpper1, 100},  // above the range: kept
        {IDC_STATS_UP1, "-5", &BreadthSettings::crossUpper1, 100},  // below it: kept
        {IDC_STATS_DOWN1, "1", &BreadthSettings::crossLower1, -75},  // a lower limit is never positive
        {IDC_STATS_DOWN1, "0", &BreadthSettings::crossLower1, 0},
        {IDC_STATS_UP2, "0", &BreadthSettings::crossUpper2, 0},
        {IDC_STATS_DOWN2, "-5000", &BreadthSettings::crossLower2, -5000},
        {IDC_STATS_DOWN2, "0", &BreadthSettings::crossLower2, 0},
    };
    for (const Case& c : cases) {
        SetDlgItemTextA(stats_, c.edit, c.typed);
        EXPECT_EQ(Main().settings.*c.field, c.expected) << c.typed;
    }
    // Model 1's window reaches the engine at once (the SCP of the next alarm).
    EXPECT_EQ(Main().engine.settings.crossUpper[0], 100);
    EXPECT_EQ(Main().engine.settings.crossLower[0], 0);
    // A refused text is replaced by the limit at the next paint.
    SetDlgItemTextA(stats_, IDC_STATS_UP1, "5001");
    RedrawWindow(stats_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(winharness::DlgItemText(stats_, IDC_STATS_UP1), "100");

    // The spin control steps by 5 inside the range.
    HWND spin = GetDlgItem(stats_, IDC_STATS_UP1_SPIN);
    SendMessageA(stats_, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), LPARAM(spin));
    EXPECT_EQ(Main().settings.crossUpper1, 105);
    EXPECT_EQ(winharness::DlgItemText(stats_, IDC_STATS_UP1), "105");

    // Model 2's window of 0 .. 0 lists at most one row.
    Main().feed.adLoaded = 1;
    {
        std::lock_guard<std::mutex> lock(Main().feed.recordLock);
        ASSERT_TRUE(ReallocBreadthRecords(&Main().records, N, true));
    }
    Click(stats_, IDC_STATS_RECALC);
    EXPECT_LE(StatsLines(IDC_STATS_LIST2).size(), 1u);
}

TEST_F(BreadthListWindowsTest, PresetTitlesAndTheDebuggerWindow) {
    SendMessageA(data_, WM_COMMAND, CMD_PRESET_TITLE, 0);
    EXPECT_EQ(winharness::WindowText(data_), "Data Window");
    SendMessageA(data_, WM_COMMAND, CMD_PRESET_TITLE, 3);
    EXPECT_EQ(winharness::WindowText(data_), "IWM Data Window");

    HWND list = FindWindowExA(debugger_, nullptr, "LISTBOX", nullptr);
    ASSERT_NE(list, nullptr);
    FillRiseThenFall();
    // The time dump reaches only a Debugger Window that is shown.
    SendMessageA(main_, WM_COMMAND, IDM_B_DUMP_TIMES, 0);
    EXPECT_TRUE(winharness::ListBoxItems(list).empty());
    SendMessageA(main_, WM_COMMAND, IDM_B_DEBUGGER_SHOW, 0);
    ASSERT_TRUE(IsWindowVisible(debugger_));
    SendMessageA(main_, WM_COMMAND, IDM_B_DUMP_TIMES, 0);
    const std::vector<std::string> lines = winharness::ListBoxItems(list);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "03/10\t10:30\t 00/00\t00:00\t 00/00\t00:00");
    // Its list follows the client area; closing drops the list, not the window.
    RECT client;
    GetClientRect(debugger_, &client);
    RECT listRect;
    GetWindowRect(list, &listRect);
    EXPECT_EQ(listRect.right - listRect.left, client.right);
    SendMessageA(debugger_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_TRUE(IsWindow(debugger_));
    SendMessageA(debugger_, WM_COMMAND, CMD_ADD_LINE, LPARAM("after close"));  // no list: nothing
}
