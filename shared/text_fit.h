// A text cut to the room a field gives it, in pixels: whole words first, so
// a field too narrow for its text never ends in a piece of a letter.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The width of a text in pixels, in the font that will draw it.
using TextWidthFn = std::function<int(std::string_view)>;

// The text itself when it fits the room. Else its longest run of whole words
// that fits with "..." after it, with the blanks and separators before the cut
// dropped; a first word too long for the room is cut by characters. "" when
// not even "..." fits.
std::string FitToRoom(std::string_view text, int room, const TextWidthFn& width);
