/* Control identifiers of USERNAMEDIALOG (shared by the resource scripts). */
#ifndef PVLK_USERNAME_DIALOG_IDS_H
#define PVLK_USERNAME_DIALOG_IDS_H
#define IDC_LOGIN_USERNAME 1104
#define IDC_LOGIN_PASSWORD 1105
#endif
