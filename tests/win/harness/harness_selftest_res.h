// Resource ids of the harness self-test's dialogs.
#pragma once

#define IDD_HARNESS_EDIT 101
#define IDD_HARNESS_CLASSED 102

#define IDC_PROMPT 1000
#define IDC_NAME 1001
#define IDC_FLAG 1002
#define IDC_CHOICE 1003
