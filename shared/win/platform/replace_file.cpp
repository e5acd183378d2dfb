// Built into the portable helpers on Windows only: the one call of theirs that
// needs the Windows API.
#include <windows.h>

#include "replace_file.h"

bool ReplaceFileWith(const char* temp, const char* path) {
    // Both names go through the narrow API, as fopen took them: the bytes mean
    // the same (ANSI code page) in both steps whatever characters the folder has.
    return MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
