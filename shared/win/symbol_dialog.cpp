/*
 * Runs the modal symbol dialog; the caller's buffer is the init parameter and is kept in DWLP_USER
 * until Enter copies the typed text into it.
 */
#include "symbol_dialog.h"

INT_PTR CALLBACK GetSymbolDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        SetFocus(GetDlgItem(dialog, IDC_GETSYM_SYMBOL));
        return FALSE;  // the focus is set
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* buffer = reinterpret_cast<SymbolDialogBuffer*>(GetWindowLongPtrA(dialog, DWLP_USER));
            if (buffer != nullptr && buffer->text != nullptr && buffer->size > 0) {
                char typed[kSymbolDialogChars + 1] = "";
                GetDlgItemTextA(dialog, IDC_GETSYM_SYMBOL, typed, sizeof typed);
                // The count is the smaller of the caller's size and the local buffer's size, and
                // lstrcpynA keeps one place for the NUL, so a size of 6 takes at most 5
                // characters.
                lstrcpynA(buffer->text, typed,
                          static_cast<int>(buffer->size < sizeof typed ? buffer->size : sizeof typed));
            }
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

bool AskForSymbol(HINSTANCE instance, HWND owner, char* symbol, size_t size) {
    SymbolDialogBuffer buffer = {symbol, size};
    // Only Enter's result of 1 gives true; 0 from Escape or -1 from a failed dialog gives false.
    return DialogBoxParamA(instance, "GETSYMBOLDIALOG", owner, GetSymbolDlgProc, reinterpret_cast<LPARAM>(&buffer)) ==
           1;
}
