// PVLK_VELT4_CL.exe, the breadth-model client.
#include <windows.h>

#include <memory>

#include "breadth_app.h"
#include "message_loop.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The program's state is large (records, palette, windows): it lives on
    // the heap for the whole run. The command line is not read.
    auto app = std::make_unique<BreadthApp>(instance);
    if (app->Start() == nullptr) return 0;
    return RunMessageLoop(app->main());
}
