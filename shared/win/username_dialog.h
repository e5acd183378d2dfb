// USERNAMEDIALOG: asks for the feed user name and password at first start.
#pragma once

#include <windows.h>

#include "username_dialog_ids.h"

constexpr int kLoginDialogFieldMax = 49;  // characters taken from each edit

struct UserNameDialogData {
    char userName[kLoginDialogFieldMax + 1];
    char password[kLoginDialogFieldMax + 1];
};

// Dialog procedure; the WM_INITDIALOG parameter is the UserNameDialogData to fill.
INT_PTR CALLBACK UserNameDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// When the login file is missing: shows USERNAMEDIALOG and, on OK with both
// fields filled, writes the login file in the base folder (empty: the current
// folder). The collected values are wiped after. Returns true when a login
// file was written.
bool AskForLoginFile(HINSTANCE instance, HWND owner, const char* baseFolder = "");
