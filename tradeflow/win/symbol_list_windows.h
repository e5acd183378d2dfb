// The trade-flow client's symbol lists on the platform: the list editor
// LISTCREATORDIALOG with its one-symbol dialog GETLISTSYMBOLDIALOG, the file
// pickers, and the list reader LISTREADERDIALOG, a modeless dialog of the
// window class LISTREADERCLASS. What they need of the main window comes
// through ListReaderHost; each window keeps its own state object.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>

#include "class_dialog.h"
#include "settings_files.h"
#include "symbol_lists.h"

// Fills list box listId and the title edit (1099) of the dialog from a
// SymbolListFile, the last entry selected. 0, with both left as they were,
// when the file does not open; else the number of entries.
int LoadSymbolList(HWND dialog, const char* path, int listId);
// The same for a FilterListFile, with the title "Tovrin Time Filter".
int LoadFilterList(HWND dialog, const char* path, int listId);
// Writes the title and every entry of list box 1100 of the dialog. False when
// the file cannot be written.
bool SaveSymbolList(HWND dialog, const char* title, const char* path);

// The pickers (file buffers of 256 characters). The output path is emptied
// first and holds the chosen path when the user picked a file (true). The
// list folders are created first, so the pickers can start in them.
bool ChooseListFile(HWND owner, const char* baseFolder, char* path, size_t size);
bool ChooseListFileToSave(HWND owner, const char* baseFolder, char* path, size_t size);  // path in: current
bool ChooseFilterListFile(HWND owner, const char* baseFolder, char* path, size_t size);
// Creates "<base>UserLists" and "<base>KVFilter" (no error when they exist).
void CreateListFolders(const char* baseFolder);

// LISTCREATORDIALOG "User List Manager", modal.
INT_PTR ShowListCreator(HINSTANCE instance, HWND owner, const char* baseFolder);
// GETLISTSYMBOLDIALOG "New List Symbol" on a symbol: true on OK (at most four
// characters taken), false on Cancel.
bool EditListSymbol(HINSTANCE instance, HWND owner, std::string* symbol);

class ListReaderHost {
public:
    virtual ~ListReaderHost() = default;
    // The symbol picked in the reader becomes the current symbol.
    virtual void SetCurrentSymbol(const char* symbol) = 0;
    virtual void FocusMainWindow() = 0;
};

// The list reader: its state, the window while it exists, and its saved
// position (the ListReaderSettingsFile record).
class ListReader : public ClassDialog<ListReader> {
public:
    ListReader(ListReaderHost& host, HINSTANCE instance);
    ~ListReader();
    ListReader(const ListReader&) = delete;
    ListReader& operator=(const ListReader&) = delete;

    void SetBaseFolder(const char* folder) { baseFolder_ = folder != nullptr ? folder : ""; }
    // Reads "ListRead.set" of the base folder into the position record.
    void ReadSettings();
    ListReaderSettings& settings() { return settings_; }

    // Command 40119: creates the reader (registering its class once) and
    // marks it open; when it is open already, gives the keyboard focus to it
    // and then back to the main window. True when the reader is open after.
    bool Launch();
    bool isOpen() const { return window() != nullptr; }
    const std::string& file() const { return file_; }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void OnInit();
    void OnCommand(int id, int notify);

    ListReaderHost& host_;
    HINSTANCE instance_;
    std::string baseFolder_;
    ListReaderSettings settings_;
    std::string file_;
    bool loadPending_ = false;
};
