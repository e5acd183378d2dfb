#include "tradeflow_app.h"

#include "menu_ids.h"

namespace {

constexpr UINT kClassStyle = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;

bool Register(const WNDCLASSA& wc) { return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS; }

TradeflowFeatures NoFeaturesYet() { return TradeflowFeatures{}; }

}  // namespace

bool RegisterTradeflowClasses(HINSTANCE instance) {
    WNDCLASSA wc = {};
    wc.style = kClassStyle;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));

    wc.lpfnWndProc = MainWindow::Procedure;
    wc.hIcon = LoadIconA(instance, "SUMBR_ICON");
    wc.hbrBackground = reinterpret_cast<HBRUSH>(INT_PTR(COLOR_WINDOWFRAME + 1));  // the value 12
    wc.lpszMenuName = MAKEINTRESOURCEA(IDR_MAIN_MENU);
    wc.lpszClassName = "GENERIC";
    if (!Register(wc)) return false;

    wc.hIcon = nullptr;
    wc.hbrBackground = nullptr;
    wc.lpszMenuName = nullptr;
    wc.lpfnWndProc = StripWindow::Procedure;
    wc.lpszClassName = "STATCLASS";
    if (!Register(wc)) return false;

    wc.lpfnWndProc = ChartWindow::Procedure;
    wc.lpszClassName = "GRAPHCLASS";
    return Register(wc);
}

TradeflowApp::TradeflowApp(HINSTANCE instance)
    : instance_(instance), main_(instance, feed_, session_, NoFeaturesYet()) {
    TradeflowFeatures& f = main_.features;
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
    if (!RegisterTradeflowClasses(instance_)) return nullptr;
    return main_.Create();
}
