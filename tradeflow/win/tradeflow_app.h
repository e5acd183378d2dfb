// The trade-flow client's composition root: the feed road's state, the feed
// session, the features and the main window with its children, made together
// and handed to each other. WinMain is
//
//   TradeflowApp app(instance);
//   if (app.Start(commandLine) == nullptr) return 0;
//   return RunMessageLoop(app.main());
//
// and a test makes its own TradeflowApp (fresh state for every test), may put
// fakes in place of features before Start, and pumps the messages itself.
#pragma once

#include <windows.h>

#include "alert_dialogs.h"
#include "burst_draw.h"
#include "feed_session.h"
#include "features.h"
#include "mail_list_jpeg_features.h"
#include "main_window.h"
#include "trendline_feature.h"

// Registers GENERIC, STATCLASS and GRAPHCLASS; a class that exists already (a
// second start in one process) is no error.
bool RegisterTradeflowClasses(HINSTANCE instance);

class TradeflowApp : private FeatureHost {
public:
    explicit TradeflowApp(HINSTANCE instance);
    ~TradeflowApp() override;
    TradeflowApp(const TradeflowApp&) = delete;
    TradeflowApp& operator=(const TradeflowApp&) = delete;

    // Features a test may replace before Start (the defaults are the
    // program's own).
    TradeflowFeatures& features() { return features_; }

    // Keeps the command line, registers the classes, creates the main window
    // at its start position and shows it. Null when it could not be created.
    HWND Start(const char* commandLine);

    TradeflowFeed& feed() { return feed_; }
    TradeflowSession& session() { return session_; }
    MainWindow& main() { return main_; }
    TradeflowAlertsFeature& alerts() { return alerts_; }
    TradeflowTrendlinesFeature& trendlines() { return trendlines_; }
    TradeflowMail& mail() { return mail_; }
    TradeflowLists& lists() { return lists_; }
    TradeflowSnapshots& snapshots() { return snapshots_; }

private:
    // FeatureHost.
    HWND MainWindowHandle() override { return main_.window(); }
    const char* CurrentSymbol() override { return session_.symbols().symbol; }
    const char* BaseFolder() override { return main_.BaseFolder(); }

    HINSTANCE instance_;
    TradeflowFeed feed_;
    TradeflowSession session_{feed_};
    TradeflowFeatures features_;
    MainWindow main_;
    TradeflowAlertsFeature alerts_{feed_, *this};
    TradeflowTrendlinesFeature trendlines_{main_.TrendlinesHost()};
    TradeflowBurstsFeature bursts_{feed_, *this};
    TradeflowMail mail_{*this, instance_};
    TradeflowLists lists_{main_.ListsHost(), instance_};
    TradeflowSnapshots snapshots_{main_.SnapshotsHost()};
};
