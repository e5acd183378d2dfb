// What the timing programs of the Windows builds share: a timed loop that
// prints median and mean, and a screen-format back buffer of any size.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

struct Figures {
    double median = 0.0;
    double mean = 0.0;
};

inline Figures Time(int iterations, const std::function<void()>& body) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> ms;
    ms.reserve(iterations);
    body();  // warm up
    for (int k = 0; k < iterations; ++k) {
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        body();
        GdiFlush();
        QueryPerformanceCounter(&b);
        ms.push_back(1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(frequency.QuadPart));
    }
    Figures f;
    for (double v : ms) f.mean += v;
    f.mean /= ms.empty() ? 1 : ms.size();
    std::sort(ms.begin(), ms.end());
    f.median = ms.empty() ? 0.0 : ms[ms.size() / 2];
    return f;
}

inline void Report(const char* name, const Figures& f) {
    std::printf("%-58s median %8.3f ms   mean %8.3f ms\n", name, f.median, f.mean);
}

// A screen-format back buffer of any size (a window's client area cannot be
// 1920 x 1080 on a smaller screen, but the memory DC draws the same way).
struct Buffer {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    Buffer(int w, int h) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(dc, bitmap);
    }
    ~Buffer() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};
