/* Control identifiers of EMAILTESTDIALOG, EMAILUSERDIALOG and
   EMAILUSERSETDIALOG, shared by the resource script and the dialog
   procedures. */
#ifndef PVLK_EMAIL_DIALOGS_IDS_H
#define PVLK_EMAIL_DIALOGS_IDS_H

/* Both list dialogs */
#define IDC_EMAIL_SAVE 1023
#define IDC_EMAIL_TEST 1095 /* "Test Email" / "Send Test Email To All" */
#define IDC_EMAIL_CLEAR 1096
#define IDC_EMAIL_RESPONSES 1097 /* the response list */

/* EMAILTESTDIALOG "Email Server Configuration" */
#define IDC_EMAIL_HOST 1089
#define IDC_EMAIL_RETURN 1090
#define IDC_EMAIL_ALIAS 1091
#define IDC_EMAIL_TEST_TO 1092
#define IDC_EMAIL_USERNAME 1093 /* in the template, never used */
#define IDC_EMAIL_PASSWORD 1094 /* in the template, never used */

/* EMAILUSERDIALOG "Email User-List Configuration" */
#define IDC_EMAIL_USERS 1098
#define IDC_EMAIL_SEND_SELECTED 1099
#define IDC_EMAIL_NEW_USER 1100
#define IDC_EMAIL_EDIT_USER 1101
#define IDC_EMAIL_DELETE_USER 1102
#define IDC_EMAIL_USER_DOUBLE_CLICK 1010

/* EMAILUSERSETDIALOG "Email User Entry" */
#define IDC_EMAIL_FIRST_NAME 1101
#define IDC_EMAIL_LAST_NAME 1102
#define IDC_EMAIL_ADDRESS 1103

#endif
