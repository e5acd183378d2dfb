// Prints the clock of every running trade-flow client on this Wine desktop, one
// line each: "clock HH:MM:SS" (or "clock busy" when the client did not answer
// within two seconds). The scale benchmark compares them with the service's
// clock to see how far each copy lags.
//
//   pvlk_clock_peek.exe
//
// The clock is the strip's text field that holds a time; it is read with
// WM_GETTEXT, which the client's user-interface thread answers between the
// messages it is working through, so a copy that is behind shows an old time.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

bool LooksLikeClock(const char* text) { return std::strlen(text) == 8 && text[2] == ':' && text[5] == ':'; }

struct Search {
    char clock[64];
    bool found;
    bool busy;
};

BOOL CALLBACK VisitField(HWND field, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    char cls[32] = {};
    GetClassNameA(field, cls, sizeof cls);
    if (lstrcmpiA(cls, "Edit") != 0) return TRUE;
    char text[64] = {};
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000,
                             &copied)) {
        search->busy = true;
        return FALSE;
    }
    text[sizeof text - 1] = '\0';
    if (!LooksLikeClock(text)) return TRUE;
    std::memcpy(search->clock, text, sizeof text);
    search->found = true;
    return FALSE;
}

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM) {
    char cls[32] = {};
    GetClassNameA(window, cls, sizeof cls);
    if (std::strcmp(cls, "GENERIC") != 0) return TRUE;
    HWND strip = FindWindowExA(window, nullptr, "STATCLASS", nullptr);
    if (strip == nullptr) return TRUE;
    Search search = {};
    EnumChildWindows(strip, VisitField, reinterpret_cast<LPARAM>(&search));
    if (search.found)
        std::printf("clock %s\n", search.clock);
    else if (search.busy)
        std::printf("clock busy\n");
    return TRUE;
}

}  // namespace

int main() {
    EnumWindows(VisitTopLevel, 0);
    std::fflush(stdout);
    return 0;
}
