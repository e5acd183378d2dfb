/*
 * Asks for a user name and password in a modal dialog and writes the login file from them; the
 * dialog procedure gets the data block as its init parameter and fills it on Enter.
 */
#include "username_dialog.h"

#include "login_file_win.h"

namespace {

void ReadField(HWND dialog, int id, char* buffer) {
    // At most 49 characters: GetDlgItemTextA counts the terminating NUL.
    GetDlgItemTextA(dialog, id, buffer, kLoginDialogFieldMax + 1);
}

}  // namespace

INT_PTR CALLBACK UserNameDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        // Typing is capped at kLoginDialogFieldMax characters, the same count ReadField reads
        // back.
        SendDlgItemMessageA(dialog, IDC_LOGIN_USERNAME, EM_LIMITTEXT, kLoginDialogFieldMax, 0);
        SendDlgItemMessageA(dialog, IDC_LOGIN_PASSWORD, EM_LIMITTEXT, kLoginDialogFieldMax, 0);
        SetFocus(GetDlgItem(dialog, IDC_LOGIN_USERNAME));
        return FALSE;  // the focus is set
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* data = reinterpret_cast<UserNameDialogData*>(GetWindowLongPtrA(dialog, DWLP_USER));
            if (data != nullptr) {
                ReadField(dialog, IDC_LOGIN_USERNAME, data->userName);
                ReadField(dialog, IDC_LOGIN_PASSWORD, data->password);
            }
            // The password edit keeps no copy behind the dialog.
            SetDlgItemTextA(dialog, IDC_LOGIN_PASSWORD, "");
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            // Escape clears the password edit as well.
            SetDlgItemTextA(dialog, IDC_LOGIN_PASSWORD, "");
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

bool AskForLoginFile(HINSTANCE instance, HWND owner, const char* baseFolder) {
    UserNameDialogData data = {};
    INT_PTR r = DialogBoxParamA(instance, "USERNAMEDIALOG", owner, UserNameDlgProc, reinterpret_cast<LPARAM>(&data));
    bool written = false;
    // The file is written only after Enter, and only when both fields are non-empty.
    if (r == 1 && data.userName[0] != '\0' && data.password[0] != '\0')
        written = WriteLoginFile(data.userName, data.password, baseFolder);
    // Both buffers are wiped whether or not the file was written; SecureZeroMemory is not removed
    // by the optimiser.
    SecureZeroMemory(&data, sizeof data);
    return written;
}
