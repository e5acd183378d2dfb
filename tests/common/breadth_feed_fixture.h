// The breadth-model client's feed road over freshly allocated records:
// connected, at a working interval and preset, recording what it sends.
#pragma once

#include <gtest/gtest.h>

#include "breadth_feed.h"
#include "recording_notifier.h"

struct BreadthFeedFixture {
    BreadthFeed feed;
    BreadthRecords records;
    RecordingNotifier notifier{feed};

    BreadthFeedFixture(int bars, int workingInterval, int preset) {
        EXPECT_TRUE(AllocBreadthRecords(&records, bars));
        SetFeedRecords(&feed, &records);
        SetWorkingInterval(&feed, workingInterval);
        feed.preset = preset;
        feed.session.connected = 1;
        feed.notifier = &notifier;
    }
    ~BreadthFeedFixture() { FreeBreadthRecords(&records); }
    BreadthFeedFixture(const BreadthFeedFixture&) = delete;
    BreadthFeedFixture& operator=(const BreadthFeedFixture&) = delete;

    const BarRecord& bar(int k) const { return records.bar[k]; }
    const ModelRecord& model(int k) const { return records.model[k]; }
};
