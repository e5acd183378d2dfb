// PVLK_QV_CL.exe, the trade-flow client.
#include <windows.h>

#include <memory>

#include "message_loop.h"
#include "tradeflow_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    // The program's state is large (records, palette, features): it lives on
    // the heap for the whole run.
    auto app = std::make_unique<TradeflowApp>(instance);
    // The show command is not used: the main window always starts shown normally.
    if (app->Start(commandLine) == nullptr) return 0;
    return RunMessageLoop(app->main());
}
