/*
 * Edits, picks and shows symbol lists stored as files: FillList and SaveSymbolList move a list
 * between a file record and a dialog's list box, and Pick drives the common open and save dialogs.
 * ListCreatorDialog is a modal editor that keeps, beside its list box, the entry count, the count
 * at the last save or load, the selection and the file path, and reads the title edit back before
 * each save. ListReader is a modeless window that loads the default list on its first paint and
 * hands a picked line's first token to its host as the current symbol. The pickers create the list
 * folders before opening, so they can start there.
 */
#include "symbol_list_windows.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>

#include "base_window.h"
#include "edit_fields_dialog.h"
#include "file_names.h"
#include "list_box.h"
#include "tradeflow/list_dialogs_ids.h"

namespace {

constexpr const char* kReaderClass = "LISTREADERCLASS";
constexpr const char* kDefaultQuestion = "Really save this file as the default list file?";
constexpr const char* kChangedQuestion =
    "The contents of the current list have changed!\nLoading a new list will delete these changes!\nAre you sure "
    "you want to do this?";
constexpr const char* kWarningCaption = "Pendrake Warning";
constexpr size_t kPickerChars = 256;

// Clears the box, sets the title edit and adds every entry in file order. Selecting after each add
// uses the index LB_ADDSTRING returns, which in a sorted box may not be the end, and leaves the
// last added entry selected. An empty list leaves the box empty with no selection. InvalidateRect
// makes the cleared box redraw even when no entry follows.
void FillList(HWND dialog, int listId, const SymbolList& list) {
    HWND box = GetDlgItem(dialog, listId);
    SendMessageA(box, LB_RESETCONTENT, 0, 0);
    InvalidateRect(box, nullptr, TRUE);
    SetDlgItemTextA(dialog, IDC_LIST_TITLE, list.title.c_str());
    for (const std::string& e : list.entries) {
        const LRESULT at = SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
        SendMessageA(box, LB_SETCURSEL, WPARAM(at), 0);
    }
}

// Builds "<base><name>\" with a trailing backslash so the result can be used as a start folder;
// Pick treats false as no start folder.
bool Folder(const char* baseFolder, const char* name, char* out, size_t size) {
    return FormatBounded(out, size, "%s%s\\", baseFolder, name);
}

enum class Picker { OpenList, SaveList, OpenFilter };

// A zero size returns false before anything is touched. For a save the caller's path seeds the
// proposed file name; for an open a wildcard pattern does.
bool Pick(Picker kind, HWND owner, const char* baseFolder, char* path, size_t size) {
    if (size == 0) return false;
    CreateListFolders(baseFolder);
    char file[kPickerChars];
    // The save case copies the caller's path here before it is cleared below; snprintf cuts
    // anything past 255 characters.
    if (kind == Picker::SaveList)
        std::snprintf(file, sizeof file, "%s", path);
    else
        std::snprintf(file, sizeof file, "%s", kind == Picker::OpenFilter ? "*.kvq" : "*.lst");
    // Cleared only after the copy above, so every false return after this point leaves the
    // caller's path empty, a cancelled Save As included.
    path[0] = '\0';
    char folder[kMaxPathChars];
    // When the folder path does not fit, lpstrInitialDir stays null and the dialog chooses its own
    // start folder.
    if (!Folder(baseFolder, kind == Picker::OpenFilter ? kFilterListsFolder : kUserListsFolder, folder, sizeof folder))
        folder[0] = '\0';
    char title[kPickerChars] = "";
    // Each filter is a description and a pattern, each NUL-terminated, with an extra NUL ending
    // the list as OPENFILENAMEA requires.
    static const char kListFilter[] = "List File (*.lst)\0*.lst\0\0";
    static const char kFilterFilter[] = "List File (*.lst)\0*.kvq\0\0";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kind == Picker::OpenFilter ? kFilterFilter : kListFilter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrInitialDir = folder[0] != '\0' ? folder : nullptr;
    // OFN_OVERWRITEPROMPT has effect only in the save dialog; OFN_PATHMUSTEXIST rejects a typed
    // name in a folder that does not exist.
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER;
    // A typed name without an extension gets ".lst" added by the save dialog.
    if (kind == Picker::SaveList) ofn.lpstrDefExt = "lst";
    const BOOL chosen = kind == Picker::SaveList ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    // The check matters when the caller's buffer is smaller than the 256-character picker buffer:
    // with size 64, a 64-character name returns false and path stays empty.
    if (!chosen || std::strlen(file) >= size) return false;
    std::snprintf(path, size, "%s", file);
    return true;
}

// Whether the list has changed is judged by count_ against saved_; saved_ moves only on a
// successful save, a load or New.
class ListCreatorDialog : public BaseDialog<ListCreatorDialog> {
public:
    ListCreatorDialog(HINSTANCE instance, const char* baseFolder) : instance_(instance), baseFolder_(baseFolder) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
        case WM_INITDIALOG:
            path_[0] = '\0';
            title_.clear();
            symbol_.clear();
            selected_ = -1;
            count_ = saved_ = 0;
            // The limit matches ReadTitle's buffer of kListTitleChars + 1, so a full title and its
            // terminator always fit.
            SendDlgItemMessageA(dialog(), IDC_LIST_TITLE, EM_LIMITTEXT, kListTitleChars, 0);
            return TRUE;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_CLOSE:
            // The dialog ends with result 1 even when count_ differs from saved_.
            EndDialog(dialog(), 1);  // unsaved changes are not asked about
            return TRUE;
        default:
            return FALSE;
        }
    }

private:
    HWND List() const { return GetDlgItem(dialog(), IDC_LIST_ENTRIES); }
    // Keeps selected_ and the list box selection in step; an index of -1 clears the box selection.
    void Select(int index) {
        selected_ = index;
        SendMessageA(List(), LB_SETCURSEL, WPARAM(index), 0);
    }
    void ReadTitle() {
        char text[kListTitleChars + 1];
        GetDlgItemTextA(dialog(), IDC_LIST_TITLE, text, sizeof text);
        title_ = text;
    }
    // True without a question when nothing is unsaved; otherwise true only on Yes.
    bool MayDropChanges() {
        return count_ == saved_ ||
               MessageBoxA(dialog(), kChangedQuestion, kWarningCaption, MB_YESNO | MB_ICONWARNING) == IDYES;
    }
    void Save() {
        // A failed write leaves saved_ behind count_, so the list still counts as changed.
        if (SaveSymbolList(dialog(), title_.c_str(), path_)) saved_ = count_;
    }

    // Starts from an empty symbol; Cancel or a symbol that normalizes to empty adds nothing and
    // leaves the counts alone.
    void NewSymbol() {
        symbol_.clear();
        if (!EditListSymbol(instance_, dialog(), &symbol_)) return;
        symbol_ = NormalizeListSymbol(symbol_.c_str());
        if (symbol_.empty()) return;  // an empty entry would not load back
        // The index LB_ADDSTRING returns is selected because it may not be the end of the box.
        const LRESULT at = SendMessageA(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(symbol_.c_str()));
        Select(int(at));
        ++count_;
    }

    // Replacing keeps count_: the entry is deleted and its new text inserted at the same index,
    // since LB_INSERTSTRING does not sort.
    void EditSymbol() {
        if (selected_ < 0 || selected_ >= count_) return;
        char text[kListLineSize];
        // Text that would not fit kListLineSize is not edited at all rather than read cut.
        if (SendMessageA(List(), LB_GETTEXTLEN, WPARAM(selected_), 0) >= LRESULT(sizeof text)) return;
        SendMessageA(List(), LB_GETTEXT, WPARAM(selected_), reinterpret_cast<LPARAM>(text));
        symbol_ = text;
        if (!EditListSymbol(instance_, dialog(), &symbol_)) return;
        symbol_ = NormalizeListSymbol(symbol_.c_str());
        if (symbol_.empty()) return;
        SendMessageA(List(), LB_DELETESTRING, WPARAM(selected_), 0);
        SendMessageA(List(), LB_INSERTSTRING, WPARAM(selected_), reinterpret_cast<LPARAM>(symbol_.c_str()));
        Select(selected_);
    }

    // After the delete the selection stays at the same index or moves to the new last one: with 3
    // entries and index 2 deleted, count_ becomes 2 and the selection 1. Deleting the only entry
    // gives -1, which clears the selection.
    void DeleteSymbol() {
        if (selected_ < 0 || selected_ >= count_) return;
        SendMessageA(List(), LB_DELETESTRING, WPARAM(selected_), 0);
        --count_;
        if (selected_ >= count_) selected_ = count_ - 1;
        Select(selected_);
    }

    void OnCommand(int id, int notify) {
        switch (id) {
        case IDC_LIST_ENTRIES:
            // The selection is read back from the box on change, focus and double click, so
            // selected_ follows mouse and keyboard; LB_ERR becomes -1.
            if (notify == LBN_SELCHANGE || notify == LBN_SETFOCUS || notify == LBN_DBLCLK) {
                const LRESULT s = SendMessageA(List(), LB_GETCURSEL, 0, 0);
                selected_ = s == LB_ERR ? -1 : int(s);
            }
            if (notify == LBN_DBLCLK) EditSymbol();
            return;
        case IDC_LIST_NEW_SYMBOL:
            NewSymbol();
            return;
        case IDC_LIST_EDIT_SYMBOL:
            EditSymbol();
            return;
        case IDC_LIST_DELETE_SYMBOL:
            DeleteSymbol();
            return;
        case IDM_LIST_SAVE:
            ReadTitle();
            // The title is read first so the file gets the edit's current text; a file is asked
            // for only when path_ is still empty.
            if (path_[0] == '\0' && !ChooseListFileToSave(dialog(), baseFolder_.c_str(), path_, sizeof path_)) return;
            Save();
            return;
        case IDM_LIST_SAVE_AS:
            ReadTitle();
            // Always asks, offering the current path as the proposed name.
            if (!ChooseListFileToSave(dialog(), baseFolder_.c_str(), path_, sizeof path_)) return;
            Save();
            return;
        case IDM_LIST_SAVE_DEFAULT:
            ReadTitle();
            if (MessageBoxA(dialog(), kDefaultQuestion, kWarningCaption, MB_YESNO | MB_ICONWARNING) != IDYES) return;
            // The file the list reader loads at its start.
            CreateListFolders(baseFolder_.c_str());
            // From here path_ names the default file, so later plain saves also write there; a
            // path that does not fit saves nothing.
            if (!FormatBounded(path_, sizeof path_, "%s%s\\%s", baseFolder_.c_str(), kUserListsFolder,
                               kDefaultListName))
                return;
            Save();
            return;
        case IDM_LIST_LOAD: {
            if (!MayDropChanges()) return;
            char chosen[kPickerChars];
            // Asked only after the changed-list question, so No keeps the current list without
            // opening the picker.
            if (!ChooseListFile(dialog(), baseFolder_.c_str(), chosen, sizeof chosen)) return;
            // The picker takes a typed name that no file has: then the list,
            // its title, counts and file stay as they were.
            SymbolList list;
            if (!ReadSymbolListFile(chosen, &list)) return;
            FillList(dialog(), IDC_LIST_ENTRIES, list);
            const int n = int(list.entries.size());
            std::snprintf(path_, sizeof path_, "%s", chosen);
            // A fresh load counts as saved, with the last entry selected as FillList left it.
            count_ = saved_ = n;
            selected_ = n - 1;
            // Reads back the title FillList put in the edit.
            ReadTitle();
            return;
        }
        case IDM_LIST_NEW:
            // Resets the box, the counts, the path, both strings and the title edit, so the next
            // Save asks for a file.
            if (!MayDropChanges()) return;
            SendMessageA(List(), LB_RESETCONTENT, 0, 0);
            selected_ = -1;
            count_ = saved_ = 0;
            path_[0] = '\0';
            title_.clear();
            symbol_.clear();
            SetDlgItemTextA(dialog(), IDC_LIST_TITLE, "");
            return;
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog(), 1);
            return;
        default:
            return;
        }
    }

    HINSTANCE instance_;
    std::string baseFolder_;
    // Empty means no file chosen yet; the size matches the picker's 256-character buffer.
    char path_[kPickerChars] = {};
    std::string title_;
    std::string symbol_;
    // -1 means no entry selected; otherwise it indexes the list box.
    int selected_ = -1;
    int count_ = 0;
    int saved_ = 0;
};

}  // namespace

// Returns 0 both for a file that does not open and for a list with no entries.
int LoadSymbolList(HWND dialog, const char* path, int listId) {
    SymbolList list;
    if (!ReadSymbolListFile(path, &list)) return 0;
    FillList(dialog, listId, list);
    return int(list.entries.size());
}

int LoadFilterList(HWND dialog, const char* path, int listId) {
    SymbolList list;
    if (!ReadFilterListFile(path, &list)) return 0;
    FillList(dialog, listId, list);
    return int(list.entries.size());
}

bool SaveSymbolList(HWND dialog, const char* title, const char* path) {
    // A null or empty path writes nothing and returns false.
    if (path == nullptr || path[0] == '\0') return false;
    SymbolList list;
    list.title = title;
    HWND box = GetDlgItem(dialog, IDC_LIST_ENTRIES);
    const LRESULT n = SendMessageA(box, LB_GETCOUNT, 0, 0);
    char text[kListLineSize];
    for (LRESULT i = 0; i < n; ++i) {
        // An entry whose text would not fit kListLineSize is left out of the file rather than cut.
        if (SendMessageA(box, LB_GETTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof text)) continue;
        SendMessageA(box, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        list.entries.push_back(text);
    }
    return WriteSymbolListFile(path, list);
}

// No trailing backslash is added here. CreateDirectoryA makes only the last level and fails
// without harm when the folder exists; the result is not checked.
void CreateListFolders(const char* baseFolder) {
    char folder[kMaxPathChars];
    for (const char* name : {kUserListsFolder, kFilterListsFolder})
        if (FormatBounded(folder, sizeof folder, "%s%s", baseFolder, name)) CreateDirectoryA(folder, nullptr);
}

bool ChooseListFile(HWND owner, const char* baseFolder, char* path, size_t size) {
    return Pick(Picker::OpenList, owner, baseFolder, path, size);
}
bool ChooseListFileToSave(HWND owner, const char* baseFolder, char* path, size_t size) {
    return Pick(Picker::SaveList, owner, baseFolder, path, size);
}
bool ChooseFilterListFile(HWND owner, const char* baseFolder, char* path, size_t size) {
    return Pick(Picker::OpenFilter, owner, baseFolder, path, size);
}

INT_PTR ShowListCreator(HINSTANCE instance, HWND owner, const char* baseFolder) {
    ListCreatorDialog dialog(instance, baseFolder);
    return dialog.Run(instance, "LISTCREATORDIALOG", owner);
}

// The incoming symbol is cut to kListSymbolChars characters, and *symbol changes only when the
// dialog returns 1.
bool EditListSymbol(HINSTANCE instance, HWND owner, std::string* symbol) {
    char text[kListSymbolChars + 1];
    std::snprintf(text, sizeof text, "%s", symbol->c_str());
    EditFieldSpec field = {IDC_LIST_SYMBOL, text, sizeof text, kListSymbolChars, true};
    if (RunEditFieldsDialog(instance, "GETLISTSYMBOLDIALOG", owner, &field, 1) != 1) return false;
    *symbol = text;
    return true;
}

// --- The list reader ---------------------------------------------------------------

ListReader::ListReader(ListReaderHost& host, HINSTANCE instance) : host_(host), instance_(instance) {}

// Destroys the reader window if it is still open when the object goes.
ListReader::~ListReader() {
    if (window() != nullptr) DestroyWindow(window());
}

// Joins the base folder and the file name with no separator, so the base folder carries its own
// trailing backslash. A path too long leaves settings_ as it was.
void ListReader::ReadSettings() {
    char path[kMaxPathChars];
    if (FormatBounded(path, sizeof path, "%s%s", baseFolder_.c_str(), kListReaderFileName))
        ReadListReaderSettings(path, &settings_);
}

// When open already, focus goes to the reader and then straight back to the main window. The class
// is registered only when GetClassInfoA does not find it, so later launches reuse it.
bool ListReader::Launch() {
    if (window() != nullptr) {
        SetFocus(window());
        host_.FocusMainWindow();
        return true;
    }
    WNDCLASSA wc = {};
    if (!GetClassInfoA(instance_, kReaderClass, &wc)) {
        wc.lpfnWndProc = Procedure;
        wc.cbWndExtra = kDialogClassExtraBytes;
        wc.hInstance = instance_;
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kReaderClass;
        if (RegisterClassA(&wc) == 0) return false;
    }
    // Created without an owner; true here means only that the window exists.
    HWND w = CreateFromTemplate(instance_, "LISTREADERDIALOG", nullptr);
    if (w == nullptr) return false;
    ShowWindow(w, SW_SHOW);
    return true;
}

void ListReader::OnInit() {
    // The default list is loaded on the first WM_PAINT, not here.
    loadPending_ = true;
    char path[kMaxPathChars];
    file_ = FormatBounded(path, sizeof path, "%s%s\\%s", baseFolder_.c_str(), kUserListsFolder, kDefaultListName) ? path
                                                                                                                  : "";
    // Tab stops lay out the columns of each reader line.
    SetListTabStops(GetDlgItem(window(), IDC_READER_LIST), {30, 140, 195, 200, 233});
    // Only the saved top-left is applied; SWP_NOSIZE keeps the template size.
    SetWindowPos(window(), nullptr, settings_.left, settings_.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ListReader::OnCommand(int id, int notify) {
    char chosen[kPickerChars];
    switch (id) {
    case IDC_READER_LIST:
        if (notify == LBN_SELCHANGE) {
            HWND list = GetDlgItem(window(), IDC_READER_LIST);
            const LRESULT s = SendMessageA(list, LB_GETCURSEL, 0, 0);
            char text[kListLineSize];
            // No selection, or a line too long for the buffer, sends nothing to the host.
            if (s == LB_ERR || SendMessageA(list, LB_GETTEXTLEN, WPARAM(s), 0) >= LRESULT(sizeof text)) return;
            SendMessageA(list, LB_GETTEXT, WPARAM(s), reinterpret_cast<LPARAM>(text));
            // Only the line's first token becomes the current symbol, then focus goes back to the
            // main window.
            host_.SetCurrentSymbol(FirstListToken(text).c_str());
            host_.FocusMainWindow();
        }
        return;
    case IDC_READER_LOAD_USER:
        if (ChooseListFile(window(), baseFolder_.c_str(), chosen, sizeof chosen)) {
            // file_ takes the chosen name before the load, even when the load finds nothing and
            // returns 0.
            file_ = chosen;
            LoadSymbolList(window(), chosen, IDC_READER_LIST);
        }
        return;
    case IDC_READER_LOAD_FILTER:
        if (ChooseFilterListFile(window(), baseFolder_.c_str(), chosen, sizeof chosen)) {
            file_ = chosen;
            LoadFilterList(window(), chosen, IDC_READER_LIST);
        }
        return;
    case IDM_LIST_SAVE_POSITION: {
        RECT r;
        // Only the in-memory position record is updated here.
        if (GetWindowRect(window(), &r)) {
            settings_.left = r.left;
            settings_.top = r.top;
        }
        return;
    }
    case IDOK:
    case IDCANCEL:
        // OK and Cancel go through WM_CLOSE so they destroy the window and refocus the main window
        // like the close button.
        SendMessageA(window(), WM_CLOSE, 0, 0);
        return;
    default:
        return;
    }
}

LRESULT ListReader::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit();
        return TRUE;
    case WM_PAINT:
        // loadPending_ makes the load happen once, on the first paint after OnInit; the break
        // still passes WM_PAINT to Default so the window paints.
        if (loadPending_) {
            loadPending_ = false;
            LoadSymbolList(window(), file_.c_str(), IDC_READER_LIST);
        }
        break;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        // A click on the dialog's background gives the list box the keyboard focus.
        SetFocus(GetDlgItem(window(), IDC_READER_LIST));
        return 0;
    case WM_CLOSE:
        DestroyWindow(window());
        host_.FocusMainWindow();
        return 0;
    default:
        break;
    }
    return Default(message, wParam, lParam);
}
