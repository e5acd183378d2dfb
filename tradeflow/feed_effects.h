// Outgoing effects of the trade-flow client's feed road, and the record lock.
//
// The portable decoding reaches the windows only through FeedNotifier, which
// the platform side implements with synchronous sends, and the alerts only
// through AlertChecks. Contract:
// - FeedNotifier::Send and SetStatusText are never called with the record lock
//   held by the calling thread.
// - Work on the records runs inside a RecordSection, which holds the record lock
//   for its lifetime. RecordSection::Send releases the lock, sends, and takes the
//   lock again before it returns, so a send made from inside the decoding (the
//   16:00 CMD_LAST_JPG, an alert raised by a check) lets the other thread in.
// - Therefore nothing read from the records before a Send may be trusted after
//   it: the chart may have been cleared or reallocated meanwhile. Code that goes
//   on after a Send (or after any AlertChecks call, which may send) reads the
//   target record and its bar count again.
// - AlertChecks implementations are called inside a RecordSection and send their
//   CMD_SPIKE_ALERT / CMD_LIMIT_ALERT through section.Send().
#pragma once

#include <mutex>

#include "feed_state.h"

enum class CommandTarget {
    kNotifyWindow,  // the window given at log-on (FeedSessionState::notifyWindow)
    kMainWindow,
    kStrip,  // the statistics strip
};

class FeedNotifier {
public:
    virtual ~FeedNotifier() = default;
    // Sends WM_COMMAND `command` synchronously to the target.
    virtual void Send(CommandTarget target, int command) = 0;
    // Keeps the status text and shows it on the statistics strip.
    virtual void SetStatusText(const char* text) = 0;
};

// Sends nothing (a feed without a notifier).
class NullFeedNotifier : public FeedNotifier {
public:
    void Send(CommandTarget, int) override {}
    void SetStatusText(const char*) override {}
};

class RecordSection;

// The spike and limit checks of the alerts code. The defaults check nothing.
class AlertChecks {
public:
    virtual ~AlertChecks() = default;
    // A price reached by a load or a live update, after the limit gate passed.
    virtual void CheckLimitAlarms(RecordSection& section, double price);
    // The newest bar of the chart (intervals 1 and 390).
    virtual void CheckSpikesOnChart(RecordSection& section, ChartRecord* chart);
    // The running sums of the current bar at a second-50 update.
    virtual void CheckSpikesOnBarTotals(RecordSection& section, const BarTotals* totals);
};

// Holds the record lock of a feed while it lives; sends release it around the
// send. Not copyable; one per stretch of work, on one thread.
class RecordSection {
public:
    explicit RecordSection(TradeFlowFeed& feed);
    ~RecordSection();
    RecordSection(const RecordSection&) = delete;
    RecordSection& operator=(const RecordSection&) = delete;

    TradeFlowFeed& feed() { return feed_; }
    // Releases the lock, sends, takes the lock again.
    void Send(CommandTarget target, int command);
    // Number of sends so far: a change tells that the lock was let go.
    unsigned sends() const { return sends_; }

private:
    TradeFlowFeed& feed_;
    std::unique_lock<std::mutex> lock_;
    unsigned sends_ = 0;
};

// The feed's notifier and alert checks, or the silent defaults.
FeedNotifier& NotifierOf(TradeFlowFeed& feed);
AlertChecks& AlertsOf(TradeFlowFeed& feed);
