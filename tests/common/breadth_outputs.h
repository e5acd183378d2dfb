// Where the breadth client's engine, alarms and limits send lines, sounds,
// timers and notices, recorded for tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "line_output.h"

struct RecordedOutputs : BreadthOutputs {
    std::vector<std::string> lines;
    std::vector<std::string> sounds;  // path, or "stop"
    std::vector<unsigned> soundFlags;
    std::vector<std::pair<int, unsigned>> timers;
    std::vector<int> positions;
    int alerts = 0;
    void AddLine(LineList list, const char* text) override {
        EXPECT_EQ(list, LineList::kFirst);
        lines.push_back(text);
    }
    void Play(const char* path, unsigned flags) override {
        sounds.push_back(path);
        soundFlags.push_back(flags);
    }
    void Stop() override { sounds.push_back("stop"); }
    void ArmTimer(int timerId, unsigned periodMs) override { timers.push_back({timerId, periodMs}); }
    void ShowPosition(uint8_t position) override { positions.push_back(position); }
    void LimitAlert() override { ++alerts; }
};
