// What the alert-file targets share: a sound output that checks the paths it
// is handed, and the promises every record read keeps.
#pragma once

#include <cstring>

#include "alerts.h"
#include "fuzz_support.h"

class CheckingSounds : public AlertSound, public AlertFront {
public:
    void Play(const char* path, unsigned) override {
        FUZZ_CHECK(path != nullptr && std::strlen(path) < kAlarmPathSize);
        ++plays;
    }
    void Stop() override {}
    void BringToFront() override {}
    int plays = 0;
};

// The wave file's name ends inside its field, whatever the file held.
inline void CheckRecordRead(const AlarmRecord& r) { FUZZ_CHECK(std::memchr(r.path, '\0', sizeof r.path) != nullptr); }
