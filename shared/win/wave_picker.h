// The open-file dialog through which the alert dialogs of both programs pick
// a sound.
#pragma once

#include <windows.h>

#include <cstddef>

// The size of an alarm record's sound path, terminator included.
constexpr size_t kWavePathChars = 1064;

// Shows the open-file dialog for "*.wav" files, owned by owner. True with the
// chosen file's full path in path (cut to pathSize - 1 characters); false,
// with path empty, when the user cancels or the dialog fails. The current
// folder is the same afterwards as before, since files are named relative
// to it.
bool ChooseWaveFile(HWND owner, char* path, size_t pathSize = kWavePathChars);
