// The platform's colour chooser, as every colour button of both programs
// uses it.
#pragma once

#include <windows.h>

#include <cstdint>

// Shows the colour chooser owned by owner, with *colour (0x00BBGGRR)
// preselected and the custom-colour part open. 1 with the chosen colour
// stored, or 0 with *colour unchanged when the user cancels.
int PickColor(HWND owner, uint32_t* colour);
