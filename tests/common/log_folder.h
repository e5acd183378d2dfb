// A folder of its own under the temp directory, for tests that write a
// debugging log; removed at the end.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "debug_log.h"
#include "temp_folder.h"

// The lines of a text file (text mode: the same lines on every platform).
inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct TempLogFolder {
    explicit TempLogFolder(const std::string& prefix) : folder(prefix) {}
    TempFolder folder;
    const std::filesystem::path& dir = folder.path();

    // Points the log at this folder, with a clock that tells `clock`.
    void Attach(DebugLogState* log, LocalClockFn clock) const {
        std::snprintf(log->folder, sizeof log->folder, "%s%c", dir.string().c_str(), kPathSeparator);
        log->clock = clock;
    }
    std::vector<std::string> Lines(const char* debugFile) const { return ReadLines(dir / "Debugging" / debugFile); }
};
