// Process set-up for window tests and the fixture that cleans up after them.
#include "winharness.h"

#include <commctrl.h>

#include <cstdio>
#include <sstream>

namespace winharness {

DisplayInfo QueryDisplay() {
    DisplayInfo info;
    info.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    info.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (HDC screen = GetDC(nullptr)) {
        info.bitsPerPixel = GetDeviceCaps(screen, BITSPIXEL);
        info.dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    LOGFONTA font = {};
    if (GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font)) info.guiFontFace = font.lfFaceName;
    char display[256] = {};
    if (GetEnvironmentVariableA("DISPLAY", display, sizeof(display)) < sizeof(display)) info.display = display;

    using WineVersionFn = const char*(__cdecl*)();
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    auto wineVersion =
        ntdll ? reinterpret_cast<WineVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version")))
              : nullptr;
    if (wineVersion) {
        info.wineVersion = wineVersion();
        char managed[16] = {};
        DWORD size = sizeof(managed);
        const bool set = RegGetValueA(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", "Managed", RRF_RT_REG_SZ,
                                      nullptr, managed, &size) == ERROR_SUCCESS;
        // Wine reads the option as true when it starts with y, t or 1; unset is true.
        const char c = managed[0];
        info.wineWaitsForWindowManager = !set || c == 'y' || c == 'Y' || c == 't' || c == 'T' || c == '1';
    }
    return info;
}

std::string EnsureGui() {
    static const std::string problem = [] {
        // A crash must end the run, not wait behind an error box; a missing drive
        // or file must not ask the user.
        SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
        // Pixel sizes as the program asks for them, never scaled behind its back.
        SetProcessDPIAware();
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&icc);

        const DisplayInfo d = QueryDisplay();
        std::ostringstream out;
        if (!d.wineVersion.empty() && d.display.empty()) {
            out << "DISPLAY is not set: Wine has no X server to draw on; run under Xvfb. ";
        } else if (d.screenWidth < 800 || d.screenHeight < 600) {
            out << "no usable display (screen " << d.screenWidth << "x" << d.screenHeight << ", DISPLAY=\"" << d.display
                << "\"): run under Xvfb. ";
        }
        if (d.bitsPerPixel != 24 && d.bitsPerPixel != 32) {
            out << "display has " << d.bitsPerPixel << " bits per pixel; colours need 24 or 32. ";
        }
        if (d.dpi != 96) out << "display is " << d.dpi << " DPI; pixel positions assume 96. ";
        return out.str();
    }();
    return problem;
}

void GuiEnvironment::SetUp() {
    const std::string problem = EnsureGui();
    ASSERT_TRUE(problem.empty()) << problem;
    const DisplayInfo d = QueryDisplay();
    std::printf("winharness: display \"%s\" %dx%d, %d bits, %d DPI, GUI font \"%s\"%s%s\n", d.display.c_str(),
                d.screenWidth, d.screenHeight, d.bitsPerPixel, d.dpi, d.guiFontFace.c_str(),
                d.wineVersion.empty() ? "" : ", Wine ", d.wineVersion.c_str());
    if (d.wineWaitsForWindowManager) {
        std::printf(
            "note: Wine %s manages windows for a window manager (prefix lacks "
            "HKCU\\Software\\Wine\\X11 Driver Managed=N): every hidden or destroyed "
            "window costs two seconds under Xvfb.\n",
            d.wineVersion.c_str());
        std::fflush(stdout);
    }
}

void GuiTest::SetUp() {
    const std::string problem = EnsureGui();
    ASSERT_TRUE(problem.empty()) << problem;
    windowsBefore_.clear();
    for (HWND hwnd : ThreadWindows()) windowsBefore_.insert(hwnd);
    ClearQuit();
}

void GuiTest::TearDown() {
    SetMessageFilter(nullptr);
    for (HWND hwnd : ThreadWindows()) {
        RemoveDialogForPump(hwnd);
        // The input-method windows belong to the system, not to the test.
        const std::string cls = ClassName(hwnd);
        if (cls == "IME" || cls == "MSCTFIME UI") continue;
        // Owned windows may already have gone with their owner.
        if (!windowsBefore_.count(hwnd) && IsWindow(hwnd)) DestroyWindow(hwnd);
    }
    PumpPending();
    ClearQuit();
}

}  // namespace winharness
