// Outgoing effects of the trade-flow client's feed road, and its record section.
//
// The record lock, the notifier and the rules for sending from inside a section
// are those of both programs (record_section.h). Here: the alerts, which the
// decoding reaches only through AlertChecks. AlertChecks implementations are
// called inside a RecordSection and send their CMD_SPIKE_ALERT / CMD_LIMIT_ALERT
// through section.Send(); so code that goes on after any AlertChecks call reads
// the target record and its bar count again.
#pragma once

#include "feed_state.h"
#include "record_section.h"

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

// Holds the record lock of the trade-flow feed while it lives; sends release it
// around the send.
class RecordSection : public FeedSection<TradeflowFeed> {
public:
    explicit RecordSection(TradeflowFeed& feed) : FeedSection<TradeflowFeed>(feed) {}
};

// The feed's notifier and alert checks, or the silent defaults.
FeedNotifier& NotifierOf(TradeflowFeed& feed);
AlertChecks& AlertsOf(TradeflowFeed& feed);
