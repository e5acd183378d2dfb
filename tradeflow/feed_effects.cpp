#include "feed_effects.h"

void AlertChecks::CheckLimitAlarms(RecordSection&, double) {}
void AlertChecks::CheckSpikesOnChart(RecordSection&, ChartRecord*) {}
void AlertChecks::CheckSpikesOnBarTotals(RecordSection&, const BarTotals*) {}

RecordSection::RecordSection(TradeFlowFeed& feed) : feed_(feed), lock_(feed.recordLock) {}

RecordSection::~RecordSection() = default;

void RecordSection::Send(CommandTarget target, int command) {
    ++sends_;
    lock_.unlock();
    NotifierOf(feed_).Send(target, command);
    lock_.lock();
}

FeedNotifier& NotifierOf(TradeFlowFeed& feed) {
    static NullFeedNotifier silent;
    return feed.notifier != nullptr ? *feed.notifier : silent;
}

AlertChecks& AlertsOf(TradeFlowFeed& feed) {
    static AlertChecks none;
    return feed.alerts != nullptr ? *feed.alerts : none;
}
