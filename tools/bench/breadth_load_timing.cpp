// How long the breadth-model client takes to load a preset: the six record
// sets of 2500 bars from the feed service on this machine (run in-process on
// the real ports), from SetNewSymbolInterestFull to CMD_SETS_LOADED. Run under
// wine64 by hand:
//
//   wine64 build/win64/bin/breadth_load_timing.exe [loads]
//
// Prints the fastest, median and slowest load; asserts nothing.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "breadth_feed.h"
#include "breadth_session.h"
#include "feed_service.h"
#include "login_file_win.h"

namespace {

LRESULT CALLBACK Sink(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) return 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    const int loads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string dir = std::string(temp) + "pvlk_breadth_load_timing";
    CreateDirectoryA(dir.c_str(), nullptr);
    SetCurrentDirectoryA(dir.c_str());
    WriteLoginFile("trader", "pw 1");

    ServiceConfig config;
    config.users["trader"] = "pw 1";
    config.streaming = false;
    ParseSimDateTime("2026-12-14 10:31:45", &config.start);
    config.speed = 0;
    FeedService service(config);
    std::string error;
    if (!service.Start(&error)) {
        std::printf("feed service: %s\n", error.c_str());
        return 1;
    }

    WNDCLASSA wc = {};
    wc.lpfnWndProc = Sink;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BreadthLoadSink";
    RegisterClassA(&wc);
    HWND sink = CreateWindowA("BreadthLoadSink", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);

    BreadthFeed feed;
    BreadthRecords records;
    AllocBreadthRecords(&records, 2500);
    SetFeedRecords(&feed, &records);
    SetWorkingInterval(&feed, 30);
    feed.preset = 1;
    int result = 0;
    {
        BreadthSession session(feed);
        session.SetWindows(sink, nullptr);
        if (!session.LogIn(sink)) {
            std::printf("log-on failed\n");
            result = 1;
        } else {
            std::vector<double> ms;
            for (int k = 0; k < loads; ++k) {
                session.KillSymbolInterestFULL();  // all six sets again
                const auto start = std::chrono::steady_clock::now();
                session.SetNewSymbolInterestFull("SPY", 30, 1);
                const auto end = std::chrono::steady_clock::now();
                ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            }
            std::sort(ms.begin(), ms.end());
            std::printf(
                "preset load, six sets of 2500 bars, %d loads: fastest %.1f ms, median %.1f ms, slowest %.1f ms\n",
                loads, ms.front(), ms[ms.size() / 2], ms.back());
            session.LogOut();
        }
        session.ShutDown();
    }
    service.Stop();
    DestroyWindow(sink);
    DeleteFileA(kLoginFileName);
    return result;
}
