// The trade-flow client's alert dialogs and the platform side of its alerts:
// SOUNDSETDIALOG "Sound Alert Settings" (the eight spike levels) and
// PLIMSETDIALOG "Limit Settings" (the two price limits), and the sound output
// over PlaySoundA that the alert handlers play through.
#pragma once

#include <windows.h>

// Installs the program's alerts: the spike and limit checks on the feed road
// (with the main window's display mode, flip-trades setting and trade filter),
// the sounds (wave files through sound.h; the main window is brought to the
// front when a record asks for it) and the alert members of the main window's
// command hooks. Call before the main window is created.
void InstallAlertHooks();

INT_PTR CALLBACK SpikeAlertSettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK LimitSettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The dialogs from the program's resources, modal to owner (menu 40067,
// menu 40072 and F12). The result of DialogBoxA.
INT_PTR ShowSpikeAlertSettings(HWND owner);
INT_PTR ShowLimitSettings(HWND owner);
