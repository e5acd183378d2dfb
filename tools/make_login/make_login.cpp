// Writes the login file "QZXUSER.txt" in the current folder, as the client's
// first-start dialog does, for a scripted run. The user name and password come
// from the environment (PVLK_FEED_USER, PVLK_FEED_PASSWORD), never from the
// command line, where other users could read them.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "login_file_win.h"

int main() {
    const char* user = std::getenv("PVLK_FEED_USER");
    const char* password = std::getenv("PVLK_FEED_PASSWORD");
    if (user == nullptr || password == nullptr || user[0] == '\0' || password[0] == '\0') {
        std::fprintf(stderr, "make_login: set PVLK_FEED_USER and PVLK_FEED_PASSWORD\n");
        return 2;
    }
    if (!WriteLoginFile(user, password)) {
        std::fprintf(stderr, "make_login: could not write the login file\n");
        return 1;
    }
    std::printf("login file written for %s\n", user);
    return 0;
}
