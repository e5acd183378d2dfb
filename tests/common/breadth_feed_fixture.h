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
    BreadthFeedFixture(const BreadthFeedFixture&) = delete;
    BreadthFeedFixture& operator=(const BreadthFeedFixture&) = delete;

    // Inputs in both models, and the advance and decline sets marked loaded,
    // so that the model passes have something to compute.
    void LoadModelInputs() {
        for (ModelRecord& m : records.model) {
            for (int i = 0; i < m.barCount; ++i) {
                m.inputA[i] = 1000.0 + 40.0 * (i % 7);
                m.inputB[i] = 900.0 + 30.0 * (i % 5);
                m.year[i] = 2025;
                m.month[i] = 3;
                m.day[i] = 1 + i / 10;
            }
        }
        feed.adLoaded = 1;
    }

    const BarRecord& bar(int k) const { return records.bar[k]; }
    const ModelRecord& model(int k) const { return records.model[k]; }
};
