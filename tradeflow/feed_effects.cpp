#include "feed_effects.h"

void AlertChecks::CheckLimitAlarms(RecordSection&, double) {}
void AlertChecks::CheckSpikesOnChart(RecordSection&, ChartRecord*) {}
void AlertChecks::CheckSpikesOnBarTotals(RecordSection&, const BarTotals*) {}

FeedNotifier& NotifierOf(TradeFlowFeed& feed) { return NotifierOr(feed.notifier); }

AlertChecks& AlertsOf(TradeFlowFeed& feed) {
    static AlertChecks none;
    return feed.alerts != nullptr ? *feed.alerts : none;
}
