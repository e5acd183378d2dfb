// GETSYMBOLDIALOG "New Issue", the symbol dialog of both programs: Enter takes
// what was typed (at most kSymbolDialogChars characters), Escape leaves the
// symbol as it was.
#pragma once

#include <windows.h>

#include <cstddef>

#include "shared/symbol_dialog_ids.h"

constexpr int kSymbolDialogChars = 9;

// The dialog procedure; its init parameter is a SymbolDialogBuffer*.
struct SymbolDialogBuffer {
    char* text;
    size_t size;
};
INT_PTR CALLBACK GetSymbolDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// True, with the typed symbol in symbol, on Enter; false, with symbol
// untouched, on Escape.
bool AskForSymbol(HINSTANCE instance, HWND owner, char* symbol, size_t size);
