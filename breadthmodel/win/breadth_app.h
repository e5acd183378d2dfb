// The breadth-model client's composition root: the feed road's state, the
// feed session, the sounds, the limit alarms, the list windows and the main
// window with its children, made together and handed to each other. WinMain is
//
//   BreadthApp app(instance);
//   if (app.Start() == nullptr) return 0;
//   return RunMessageLoop(app.main());
//
// and a test makes its own BreadthApp (fresh state for every test), may put
// its own list windows in before Start (the real ones by default), and pumps the messages itself.
#pragma once

#include <windows.h>

#include "breadth_features.h"
#include "breadth_list_windows.h"
#include "breadth_main_window.h"
#include "breadth_session.h"
#include "sound.h"

// Registers GENERIC, STATCLASS and GRAPHCLASS of this program; a class that
// exists already (a second start in one process) is no error.
bool RegisterBreadthClasses(HINSTANCE instance);

// The engine's and the limit alarms' outputs in this program: lines to the
// data window of the moment, sounds to the main window's sound feature, the
// alert-stop timer on the main window, the position notice to the data
// window and the limit alert to the main window.
class BreadthWindowOutputs : public BreadthOutputs {
public:
    BreadthWindowOutputs(BreadthMainWindow& main, const BreadthFeatures& features)
        : main_(main), features_(features) {}
    void AddLine(LineList list, const char* text) override;
    void Play(const char* path, unsigned flags) override;
    void Stop() override;
    void ArmTimer(int timerId, unsigned periodMs) override;
    void ShowPosition(uint8_t position) override;
    void LimitAlert() override;

private:
    BreadthMainWindow& main_;  // its window only
    const BreadthFeatures& features_;
};

class BreadthApp {
public:
    explicit BreadthApp(HINSTANCE instance);
    ~BreadthApp();
    BreadthApp(const BreadthApp&) = delete;
    BreadthApp& operator=(const BreadthApp&) = delete;

    // Features a test may replace before Start.
    BreadthFeatures& features() { return features_; }

    // Registers the classes, creates the main window at (0, 0) and shows it.
    // Null when it could not be created.
    HWND Start();

    BreadthFeed& feed() { return feed_; }
    BreadthSession& session() { return session_; }
    BreadthMainWindow& main() { return main_; }
    BreadthLimitAlarms& limits() { return limits_; }
    WaveSounds& waves() { return waves_; }

private:
    HINSTANCE instance_;
    BreadthFeed feed_;
    BreadthSession session_{feed_};
    WaveSounds waves_;
    WaveAlertSound sound_{waves_};
    BreadthFeatures features_;
    BreadthMainWindow main_;
    BreadthWindowOutputs outputs_{main_, features_};
    BreadthLimitAlarms limits_{outputs_};
    // After the main window, which they reach; their windows go with it.
    BreadthListWindowSet lists_{instance_, main_.ListHost()};
};
