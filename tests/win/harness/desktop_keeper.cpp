// Holds Wine's desktop open for a whole test run.
//
// Wine closes a desktop one second after the last program using it has gone.
// A program that starts in that second opens the desktop by name and attaches
// to it in a second step; when the close comes between the two, the program
// is left on a desktop whose window is going away, and every window it makes
// afterwards is gone at once: a message box returns before anyone saw it.
// With this program attached from the start to the end of the run, the
// desktop never closes between two tests.
#include <windows.h>

#include <cstdio>

int main() {
    // Loading user32 attached this thread to the desktop; asking for its
    // window has Wine start the desktop now rather than in the first test.
    if (GetDesktopWindow() == nullptr) {
        std::fprintf(stderr, "desktop_keeper: no desktop window\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // The run ends it with the Wine server.
    Sleep(INFINITE);
    return 0;
}
