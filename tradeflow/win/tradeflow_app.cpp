/*
 * Registers the three window classes and builds the client's object graph, giving the main window
 * the features through features_ and taking the feed down before the windows.
 */
#include "tradeflow_app.h"

#include "menu_ids.h"

bool RegisterTradeflowClasses(HINSTANCE instance) {
    return RegisterWindowClasses(
        instance, {{"GENERIC", MainWindow::Procedure, "SUMBR_ICON", true, MAKEINTRESOURCEA(IDR_MAIN_MENU)},
                   {"STATCLASS", StripWindow::Procedure},
                   {"GRAPHCLASS", ChartWindow::Procedure}});
}

TradeflowApp::TradeflowApp(HINSTANCE instance)
    : instance_(instance), main_(instance, feed_, session_, features_) {
    TradeflowFeatures& f = features_;
    f.alerts = &alerts_;
    f.trendlines = &trendlines_;
    f.bursts = &bursts_;
    f.mail = &mail_;
    f.lists = &lists_;
    f.snapshots = &snapshots_;
}

TradeflowApp::~TradeflowApp() {
    // The feed stops before anything it calls back into goes.
    session_.ShutDown();
    session_.link().Detach();
    if (main_.window() != nullptr) DestroyWindow(main_.window());
}

HWND TradeflowApp::Start(const char* commandLine) {
    main_.KeepCommandLine(commandLine);
    // Registration failing returns null before any window is made.
    if (!RegisterTradeflowClasses(instance_)) return nullptr;
    return main_.Create();
}
