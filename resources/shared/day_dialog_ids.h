/* Control identifiers of DAYDIALOG "Data Points to View", the same in both
   programs. */
#ifndef PVLK_DAY_DIALOG_IDS_H
#define PVLK_DAY_DIALOG_IDS_H

#define IDC_DAY_BARS 1003
#define IDC_DAY_500 1005
#define IDC_DAY_300 1006
#define IDC_DAY_250 1007
#define IDC_DAY_125 1008

#endif
