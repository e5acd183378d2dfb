/*
 * Supplies the silent defaults: alert checks that do nothing, and accessors that fall back when
 * the feed has no notifier or alerts.
 */
#include "feed_effects.h"

void AlertChecks::CheckLimitAlarms(RecordSection&, double) {}
void AlertChecks::CheckSpikesOnChart(RecordSection&, ChartRecord*) {}
void AlertChecks::CheckSpikesOnBarTotals(RecordSection&, const BarTotals*) {}

FeedNotifier& NotifierOf(TradeflowFeed& feed) { return NotifierOr(feed.notifier); }

AlertChecks& AlertsOf(TradeflowFeed& feed) {
    // One shared do-nothing instance stands in for every feed whose alerts pointer is null.
    static AlertChecks none;
    return feed.alerts != nullptr ? *feed.alerts : none;
}
