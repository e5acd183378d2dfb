// Where the breadth client's engine, alarms and limits send lines and sounds,
// recorded for tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_output.h"

struct RecordedOutputs : LineSink, AlertSound {
    std::vector<std::string> lines;
    std::vector<std::string> sounds;  // path, or "stop"
    std::vector<unsigned> soundFlags;
    void AddLine(LineList list, const char* text) override {
        EXPECT_EQ(list, LineList::kFirst);
        lines.push_back(text);
    }
    void Play(const char* path, unsigned flags) override {
        sounds.push_back(path);
        soundFlags.push_back(flags);
    }
    void Stop() override { sounds.push_back("stop"); }
};
