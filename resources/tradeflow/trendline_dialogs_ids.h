/* Control identifiers of TRENDLINE2DIALOG "Flat Trendline Settings", shared by
   the resource script and the dialog procedure. Level k (1 to 10) has its
   "Price:" edit 1100 + 2k, its "Set" button 1000 + k and its "Use" box
   1101 + 2k. */
#ifndef PVLK_TRENDLINE_DIALOGS_IDS_H
#define PVLK_TRENDLINE_DIALOGS_IDS_H

#define IDC_FLATTL_SET_FIRST 1001
#define IDC_FLATTL_SET_LAST 1010
#define IDC_FLATTL_PRICE_FIRST 1102
#define IDC_FLATTL_USE_FIRST 1103
#define IDC_FLATTL_PRICE_LAST 1120
#define IDC_FLATTL_USE_LAST 1121
#define IDC_FLATTL_CLEAR_ALL 1122
#define IDC_FLATTL_SORT 1123
#define IDC_FLATTL_NEW_LOWER 1124
#define IDC_FLATTL_NEW_HIGHER 1125
#define IDC_FLATTL_SAVE_SYMBOL 1126

#define IDC_FLATTL_PRICE(k) (1100 + 2 * (k))
#define IDC_FLATTL_USE(k) (1101 + 2 * (k))
#define IDC_FLATTL_SET(k) (1000 + (k))

#endif
