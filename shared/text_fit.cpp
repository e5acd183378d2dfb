#include "text_fit.h"

#include <algorithm>

namespace {

constexpr std::string_view kDots = "...";

// A cut ends on a letter or a figure, never on the blank or the comma before
// the dropped words.
std::string_view TrimCut(std::string_view cut) {
    while (!cut.empty() && std::string_view(" ,;:-/&").find(cut.back()) != std::string_view::npos) cut.remove_suffix(1);
    return cut;
}

bool FitsWithDots(std::string_view cut, int room, const TextWidthFn& width, std::string* out) {
    if (cut.empty()) return false;
    std::string candidate(cut);
    candidate += kDots;
    if (width(candidate) > room) return false;
    *out = std::move(candidate);
    return true;
}

}  // namespace

std::string FitToRoom(std::string_view text, int room, const TextWidthFn& width) {
    if (width(text) <= room) return std::string(text);
    std::string fitted;
    // Whole words, the longest first.
    for (size_t blank = text.rfind(' '); blank != std::string_view::npos && blank > 0;
         blank = text.rfind(' ', blank - 1)) {
        if (FitsWithDots(TrimCut(text.substr(0, blank)), room, width, &fitted)) return fitted;
    }
    // Not even the first word: cut it by characters.
    const size_t firstEnd = std::min(text.find(' '), text.size());
    for (size_t n = firstEnd; n > 0; --n) {
        if (FitsWithDots(TrimCut(text.substr(0, n)), room, width, &fitted)) return fitted;
    }
    return width(kDots) <= room ? std::string(kDots) : std::string();
}
