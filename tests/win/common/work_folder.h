// A folder of its own in the temp folder, made the current folder for the
// life of a test fixture (the programs keep their files in the current
// folder), then left again and removed when the test emptied it.
#pragma once

#include <windows.h>

#include <cstdio>

class WorkFolder {
public:
    // "<temp><name>_<process id>".
    explicit WorkFolder(const char* name) {
        GetCurrentDirectoryA(MAX_PATH, previous_);
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        std::snprintf(path_, sizeof path_, "%s%s_%lu", temp, name, GetCurrentProcessId());
        CreateDirectoryA(path_, nullptr);
        entered_ = SetCurrentDirectoryA(path_) != 0;
    }
    ~WorkFolder() {
        SetCurrentDirectoryA(previous_);
        RemoveDirectoryA(path_);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool entered() const { return entered_; }
    const char* path() const { return path_; }

private:
    char previous_[MAX_PATH] = {};
    char path_[MAX_PATH] = {};
    bool entered_ = false;
};
