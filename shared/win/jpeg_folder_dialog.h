// AUTOJPGDRIVEDIALOG "Auto JPG Spew Drive" of both programs: edits the folder
// the JPEG pictures go to.
#pragma once

#include <windows.h>

#include <cstddef>

// Modal to owner, from the program's resources. True on "Ok" (the folder, size
// bytes, holds the edit's text, at most 1062 characters), false on "Cancel"
// (the folder as it was).
bool EditAutoJpgFolder(HINSTANCE instance, HWND owner, char* folder, size_t size);
