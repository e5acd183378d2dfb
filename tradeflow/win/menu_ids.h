/* Menu command ids of the trade-flow client's main window. Plain #defines:
   the resource script includes this file too. */
#ifndef PVLK_TRADEFLOW_MENU_IDS_H
#define PVLK_TRADEFLOW_MENU_IDS_H

/* Menu 123, the main window's menu. */
#define IDM_LOG_ON 40001
#define IDM_LOG_OFF 40002
#define IDM_SYMBOL 40003
#define IDM_NUM_BARS 40004
#define IDM_GRID 40005
#define IDM_SEPARATORS 40007
#define IDM_COLORS 40008
#define IDM_SAVE_DEFAULT 40009
#define IDM_PARAMETERS 40017
#define IDM_CLEAR_LAST_TRENDLINE 40018
#define IDM_CLEAR_ALL_TRENDLINES 40019
#define IDM_SUMBROOK 40021
#define IDM_FLIP_TRADES_REMOVE 40055
#define IDM_FLIP_TRADES_COUNT 40056
#define IDM_FLIP_COLORS 40058
#define IDM_SPIKE_ALERTS 40067
#define IDM_STOP_SOUNDS 40068
#define IDM_LIMITS 40072
#define IDM_RESET_LIMITS 40073
#define IDM_SAVE_FOR_SYMBOL 40078
#define IDM_TRENDLINE_MODE_ON 40085
#define IDM_FLAT_TRENDLINES 40086
#define IDM_SAVE_WINDOW_POSITION 40087
#define IDM_VOLUME_ON_PRICE 40093

/* Only in menu 101, which the program holds but never loads. */
#define IDM_SPIKER 40020
#define IDM_MANUAL_JPG 40063
#define IDM_AUTO_JPG_ON 40064
#define IDM_AUTO_JPG_DRIVE 40065
#define IDM_EMAIL_SERVER 40074
#define IDM_EMAIL_USERS 40075
#define IDM_LIST_CREATOR 40118
#define IDM_LIST_READER 40119

/* Handled by the main window, offered by no menu. */
#define IDM_UP_DOWN_BARS 40006
#define IDM_DISPLAY_MODE_3 40023
#define IDM_RECOMPUTE 40025

/* Menu resources and the icon. */
#define IDR_MAIN_MENU 123
#define IDR_FULL_MENU 101

#endif
