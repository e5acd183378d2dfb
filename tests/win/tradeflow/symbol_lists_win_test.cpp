// The list editor, its one-symbol dialog, the pickers and the list reader
// under wine64, from their real templates, driven through their controls.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tradeflow/list_dialogs_ids.h"
#include "symbol_list_windows.h"
#include "winharness.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using winharness::Dialog;
using winharness::DialogDriver;

static auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// Types a symbol into GETLISTSYMBOLDIALOG and presses OK.
winharness::DialogAction TypeSymbol(const std::string& text) {
    return [text](Dialog& d) {
        d.SetItemText(IDC_LIST_SYMBOL, text);
        d.Click(IDOK);
    };
}

winharness::DialogAction PickFile(const std::string& path) {
    return [path](Dialog& d) {
        d.SetFileName(path);
        d.Click(IDOK);
    };
}

std::vector<std::string> Entries(Dialog& d) { return winharness::ListBoxItems(d.Item(IDC_LIST_ENTRIES)); }
int Selection(Dialog& d) { return int(SendMessageA(d.Item(IDC_LIST_ENTRIES), LB_GETCURSEL, 0, 0)); }

class SymbolListsWin : public winharness::GuiTest {};

TEST_F(SymbolListsWin, EditSaveLoadAndDefaultList) {
    TempFolder folder("pvlk_lists_editor");
    const std::string base = folder.base();
    const std::string tech = base + "UserLists\\tech.lst";
    DialogDriver dialogs;
    dialogs.Expect("User List Manager", [&](Dialog& d) {
        // New symbols: typed in lower case, stored upper case, at most four.
        dialogs.Expect("New List Symbol", TypeSymbol("aapl"));
        d.Click(IDC_LIST_NEW_SYMBOL);
        dialogs.Expect("New List Symbol", TypeSymbol("msft"));
        d.Click(IDC_LIST_NEW_SYMBOL);
        dialogs.Expect("New List Symbol", TypeSymbol("googl"));
        d.Click(IDC_LIST_NEW_SYMBOL);
        EXPECT_EQ(Entries(d), (std::vector<std::string>{"AAPL", "MSFT", "GOOG"}));
        EXPECT_EQ(Selection(d), 2);
        // Edit the second: only it changes.
        d.SelectIndex(IDC_LIST_ENTRIES, 1);
        dialogs.Expect("New List Symbol", [](Dialog& s) {
            EXPECT_EQ(s.ItemText(IDC_LIST_SYMBOL), "MSFT");
            s.SetItemText(IDC_LIST_SYMBOL, "ibm");
            s.Click(IDOK);
        });
        d.Click(IDC_LIST_EDIT_SYMBOL);
        EXPECT_EQ(Entries(d), (std::vector<std::string>{"AAPL", "IBM", "GOOG"}));
        EXPECT_EQ(Selection(d), 1);
        // Cancel in the symbol dialog changes nothing.
        dialogs.Expect("New List Symbol", DialogDriver::Press(IDCANCEL));
        d.Click(IDC_LIST_NEW_SYMBOL);
        EXPECT_EQ(Entries(d).size(), 3u);
        // Delete the last: the selection moves up.
        d.SelectIndex(IDC_LIST_ENTRIES, 2);
        d.Click(IDC_LIST_DELETE_SYMBOL);
        EXPECT_EQ(Entries(d), (std::vector<std::string>{"AAPL", "IBM"}));
        EXPECT_EQ(Selection(d), 1);

        // Save with no path yet asks for one; the folder is made for it.
        d.SetItemText(IDC_LIST_TITLE, "Tech");
        dialogs.Expect("", PickFile(tech));
        d.Click(IDM_LIST_SAVE);
        EXPECT_EQ(ReadAll(tech), "Tech\r\n\rAAPL\r\n\rIBM\r\n\r");

        // A change makes New ask; No keeps the list.
        dialogs.Expect("New List Symbol", TypeSymbol("qqq"));
        d.Click(IDC_LIST_NEW_SYMBOL);
        dialogs.Expect("Pendrake Warning", DialogDriver::Press(IDNO));
        d.Click(IDM_LIST_NEW);
        EXPECT_EQ(Entries(d).size(), 3u);
        dialogs.Expect("Pendrake Warning", DialogDriver::Press(IDYES));
        d.Click(IDM_LIST_NEW);
        EXPECT_TRUE(Entries(d).empty());
        EXPECT_EQ(d.ItemText(IDC_LIST_TITLE), "");

        // Load: title, entries, the last one selected, unchanged (New asks nothing).
        dialogs.Expect("", PickFile(tech));
        d.Click(IDM_LIST_LOAD);
        EXPECT_EQ(d.ItemText(IDC_LIST_TITLE), "Tech");
        EXPECT_EQ(Entries(d), (std::vector<std::string>{"AAPL", "IBM"}));
        EXPECT_EQ(Selection(d), 1);
        // A typed name that no file has: the list, its title and its file
        // stay as they were (Edit still works on the entries, and the next
        // Save writes to the file loaded, as it was).
        dialogs.Expect("New List Symbol", TypeSymbol("spy"));
        d.Click(IDC_LIST_NEW_SYMBOL);
        dialogs.Expect("Pendrake Warning", DialogDriver::Press(IDYES));
        dialogs.Expect("", PickFile(base + "UserLists\\nosuch.lst"));
        d.Click(IDM_LIST_LOAD);
        EXPECT_EQ(d.ItemText(IDC_LIST_TITLE), "Tech");
        EXPECT_EQ(Entries(d), (std::vector<std::string>{"AAPL", "IBM", "SPY"}));
        d.SelectIndex(IDC_LIST_ENTRIES, 0);
        dialogs.Expect("New List Symbol", TypeSymbol("dia"));
        d.Click(IDC_LIST_EDIT_SYMBOL);
        EXPECT_EQ(Entries(d), (std::vector<std::string>{"DIA", "IBM", "SPY"}));
        d.Click(IDM_LIST_SAVE);
        EXPECT_FALSE(fs::exists(base + "UserLists\\nosuch.lst"));
        EXPECT_EQ(ReadAll(tech), "Tech\r\n\rDIA\r\n\rIBM\r\n\rSPY\r\n\r");
        d.Click(IDM_LIST_NEW);  // no question: the list is as saved
        EXPECT_TRUE(Entries(d).empty());

        // Save As Default writes the list reader's file.
        dialogs.Expect("New List Symbol", TypeSymbol("spy"));
        d.Click(IDC_LIST_NEW_SYMBOL);
        d.SetItemText(IDC_LIST_TITLE, "Mine");
        dialogs.Expect("Pendrake Warning", DialogDriver::Press(IDYES));
        d.Click(IDM_LIST_SAVE_DEFAULT);
        d.Click(IDOK);
    });
    EXPECT_EQ(ShowListCreator(Instance(), nullptr, base.c_str()), 1);
    EXPECT_EQ(ReadAll(base + "UserLists\\default.lst"), "Mine\r\n\rSPY\r\n\r");
    EXPECT_TRUE(fs::is_directory(base + "KVFilter"));
    for (const auto& seen : dialogs.Seen()) EXPECT_FALSE(seen.forcedClosed) << seen.caption;
}

class RecordingReaderHost : public ListReaderHost {
public:
    void SetCurrentSymbol(const char* symbol) override { symbols.push_back(symbol); }
    void FocusMainWindow() override { ++focused; }
    std::vector<std::string> symbols;
    int focused = 0;
};

TEST_F(SymbolListsWin, ReaderShowsTheDefaultListAndPicksSymbols) {
    TempFolder folder("pvlk_lists_reader");
    const std::string base = folder.base();
    fs::create_directories(base + "UserLists");
    std::ofstream(base + "UserLists\\default.lst", std::ios::binary) << "Watch\r\n\rSPY\r\n\rQQQ\r\n\r";
    std::ofstream(base + "ListRead.set", std::ios::binary)
        << std::string(104, '\0') << std::string("\x28\0\0\0\x1e\0\0\0", 8) << std::string(116, '\0');

    RecordingReaderHost host;
    ListReader reader(host, Instance());
    reader.SetBaseFolder(base.c_str());
    reader.ReadSettings();
    EXPECT_EQ(reader.settings().left, 40);
    EXPECT_EQ(reader.settings().top, 30);
    ASSERT_TRUE(reader.Launch());
    ASSERT_TRUE(reader.isOpen());
    HWND w = reader.window();
    EXPECT_EQ(winharness::ClassName(w), "LISTREADERCLASS");
    EXPECT_EQ(winharness::WindowText(w), "List Reader");
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 30);
    HWND list = GetDlgItem(w, IDC_READER_LIST);
    ASSERT_TRUE(winharness::PumpUntil([&] { return winharness::ListBoxItems(list).size() == 2; }, 5000));
    EXPECT_EQ(winharness::DlgItemText(w, IDC_READER_TITLE), "Watch");

    // Picking an entry makes its first token the current symbol.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDC_READER_LIST, LBN_SELCHANGE), LPARAM(list));
    EXPECT_EQ(host.symbols, (std::vector<std::string>{"SPY"}));
    EXPECT_EQ(host.focused, 1);

    // A second launch keeps the one window.
    EXPECT_TRUE(reader.Launch());
    EXPECT_EQ(reader.window(), w);

    // "Save Position" keeps the window's place.
    SetWindowPos(w, nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(w, WM_COMMAND, IDM_LIST_SAVE_POSITION, 0);
    EXPECT_EQ(reader.settings().left, 120);
    EXPECT_EQ(reader.settings().top, 90);

    // A filter list through its picker.
    fs::create_directories(base + "KVFilter");
    std::ofstream(base + "KVFilter\\t.kvq", std::ios::binary) << "09:30\tIBM  x\r\n10:00\tGE\r\n";
    {
        DialogDriver dialogs;
        dialogs.Ignore(w);  // the reader itself is a modeless dialog
        dialogs.Expect("", PickFile(base + "KVFilter\\t.kvq"));
        SendMessageA(w, WM_COMMAND, IDC_READER_LOAD_FILTER, 0);
    }
    EXPECT_EQ(winharness::DlgItemText(w, IDC_READER_TITLE), "Tovrin Time Filter");
    EXPECT_EQ(winharness::ListBoxItems(list).size(), 2u);

    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(reader.isOpen());
    EXPECT_FALSE(IsWindow(w));
}

}  // namespace
