// Cutting a text to a field's room: whole words, no dangling separator, and a
// too-long first word cut by characters.
#include <gtest/gtest.h>

#include <string>

#include "text_fit.h"

namespace {

// Six pixels a character, as a fixed-pitch font would draw it.
int Mono(std::string_view text) { return 6 * static_cast<int>(text.size()); }

TEST(TextFit, CutsAtWholeWordsToTheRoom) {
    struct Case {
        const char* text;
        int roomChars;
        const char* shown;
    } cases[] = {
        {"SPDR S&P 500 ETF Trust", 22, "SPDR S&P 500 ETF Trust"},  // exactly as wide as the room
        {"SPDR S&P 500 ETF Trust", 40, "SPDR S&P 500 ETF Trust"},
        {"SPDR S&P 500 ETF Trust", 21, "SPDR S&P 500 ETF..."},
        {"SPDR S&P 500 ETF Trust", 19, "SPDR S&P 500 ETF..."},
        {"SPDR S&P 500 ETF Trust", 18, "SPDR S&P 500..."},
        // The comma and the ampersand's blank stay behind the cut.
        {"Invesco QQQ Trust, Series 1", 22, "Invesco QQQ Trust..."},
        {"SPDR S&P MidCap 400 ETF Trust", 11, "SPDR S&P..."},
        {"SPDR & Co Trust", 10, "SPDR..."},
        // One word longer than the room.
        {"Supercalifragilistic Fund", 10, "Superca..."},
        {"Supercalifragilistic", 4, "S..."},
        {"Supercalifragilistic", 3, "..."},
        {"Supercalifragilistic", 2, ""},
        {"", 0, ""},
        {" ", 1, " "},  // what a cleared strip shows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.roomChars));
        const std::string shown = FitToRoom(c.text, 6 * c.roomChars, Mono);
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(Mono(shown), 6 * c.roomChars);
    }
}

}  // namespace
