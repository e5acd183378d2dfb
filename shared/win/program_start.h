// Start-up pieces of both programs' main windows: the window classes, the
// base folder, the folders the program keeps its files in, the log-in file
// and the menu's check marks.
#pragma once

#include <windows.h>

#include <cstddef>
#include <initializer_list>

// The current folder, before its "\" (a longer one is not used).
constexpr size_t kBaseFolderChars = 1022;

// One window class of a program; all take the class style 0x23 and the arrow
// cursor.
struct WindowClassSpec {
    const char* name;
    WNDPROC procedure;
    const char* icon = nullptr;  // icon resource name, null for none
    bool frameBrush = false;     // the background brush value 12, else none
    const char* menu = nullptr;  // menu resource, null for none
    int windowExtraBytes = 0;    // DLGWINDOWEXTRA for a dialog template's class
};
// A class that exists already (a second start in one process) is no error.
bool RegisterWindowClasses(HINSTANCE instance, std::initializer_list<WindowClassSpec> classes);

// The current folder with its "\" appended into out (empty when it does not
// fit: the files are then named from the current folder).
void CurrentFolderWithSeparator(char* out, size_t size);
// Folders in the base folder (ending in its separator); one that exists is no
// error.
void CreateFolders(const char* baseFolder, std::initializer_list<const char*> names);
// The base folder, without its closing separator, into `folder` when it is
// empty (left empty when it does not fit).
void FillWithBaseFolderWhenEmpty(char* folder, size_t size, const char* baseFolder);
// Without "QZXUSER.txt" in the base folder: USERNAMEDIALOG asks for the user
// name and password and writes it there.
void AskForLoginFileWhenMissing(HINSTANCE instance, HWND owner, const char* baseFolder);
// Menu check mark of a command (no menu: nothing).
void MarkMenuItem(HMENU menu, UINT id, bool checked);
