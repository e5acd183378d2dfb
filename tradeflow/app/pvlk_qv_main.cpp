// PVLK_QV_CL.exe, the trade-flow client.
#include <windows.h>

#include "start_up.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    // The show command is not used: the main window always starts shown normally.
    if (StartTradeFlowClient(instance, commandLine) == nullptr) return 0;
    return RunMessageLoop();
}
