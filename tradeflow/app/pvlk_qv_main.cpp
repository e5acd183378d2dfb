// PVLK_QV_CL.exe, the trade-flow client.
#include <windows.h>

#include "feature_wiring_mail_lists_jpeg.h"
#include "start_up.h"
#include "trendline_hooks.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    // The alerts, bursts and trend lines reach the main window through its hooks.
    InstallAlertBurstTrendlineHooks();
    // The e-mail facility, the symbol lists and the JPEG snapshots likewise.
    InstallMailListJpegHooks();
    // The show command is not used: the main window always starts shown normally.
    if (StartTradeFlowClient(instance, commandLine) == nullptr) return 0;
    return RunMessageLoop();
}
