/*
 * Registers this program's three window classes and builds the application object from its parts.
 * The application hands the main window an output sink that routes engine and limit-alarm results:
 * text lines and the position notice go to the data window, sounds go to the sound feature, and
 * the timer and limit alert go to the main window. Start must succeed before any window exists.
 */
#include "breadth_app.h"

#include "breadthmodel/menu_ids.h"
#include "command_codes.h"
#include "program_start.h"

bool RegisterBreadthClasses(HINSTANCE instance) {
    return RegisterWindowClasses(instance,
                                 {{"GENERIC", BreadthMainWindow::Procedure, "VELTR_ICON", true, "CLIENT_MENU"},
                                  {"STATCLASS", StripWindow::Procedure},
                                  {"GRAPHCLASS", ChartWindow::Procedure}});
}

// Members are built in declaration order, so main_ receives features_ while its pointers are still
// unset. The body fills them in only after every member, lists_ included, has been constructed.
BreadthApp::BreadthApp(HINSTANCE instance) : instance_(instance), main_(instance, feed_, session_, features_) {
    BreadthFeatures& f = features_;
    f.limits = &limits_;
    f.sound = &sound_;
    f.lists = &lists_;
    main_.SendEngineOutputsTo(outputs_);
    // The limit alarms watch the feed and report through outputs_, which was built before them.
    limits_.WatchFor(&feed_);
}

BreadthApp::~BreadthApp() {
    // The feed stops before anything it calls back into goes.
    session_.ShutDown();
    session_.link().Detach();
    // The main window is destroyed here only if it still exists.
    if (main_.window() != nullptr) DestroyWindow(main_.window());
}

HWND BreadthApp::Start() {
    // If registration fails, no window is created and the caller gets null.
    if (!RegisterBreadthClasses(instance_)) return nullptr;
    HWND main = main_.Create();
    // Made during the main window's creation, before it was shown: stacked
    // above it again now, as windows it owns belong.
    if (main != nullptr) lists_.RaiseShown();
    return main;
}

void BreadthWindowOutputs::AddLine(LineList list, const char* text) {
    // With no data window open at the moment, the line is dropped.
    if (LineSink* lines = features_.lists->DataLines()) lines->AddLine(list, text);
}

void BreadthWindowOutputs::Play(const char* path, unsigned flags) { features_.sound->Play(path, flags); }

void BreadthWindowOutputs::Stop() { features_.sound->Stop(); }

void BreadthWindowOutputs::ArmTimer(int timerId, unsigned periodMs) {
    // The timer is set on the main window, so its WM_TIMER arrives there with timerId. Without a
    // main window, no timer is armed.
    if (HWND main = main_.window()) SetTimer(main, UINT_PTR(timerId), periodMs, nullptr);
}

void BreadthWindowOutputs::ShowPosition(uint8_t position) {
    // The position travels as the lParam of a synchronous WM_COMMAND. Nothing is sent while no
    // data window exists.
    if (HWND data = features_.lists->DataWindow()) SendMessageA(data, WM_COMMAND, CMD_SHOW_POSITION, position);
}

void BreadthWindowOutputs::LimitAlert() {
    if (HWND main = main_.window()) SendMessageA(main, WM_COMMAND, CMD_LIMIT_ALERT, 0);
}
