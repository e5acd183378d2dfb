// A FlatPenMaker that hands out numbered pens and checks that each is deleted
// once, while it is live.
#pragma once

#include <cstring>
#include <set>

#include "flat_trendline.h"
#include "fuzz_support.h"

class PenCounter : public FlatPenMaker {
public:
    uintptr_t CreateDotPen(uint32_t) override {
        const uintptr_t pen = next_++;
        live_.insert(pen);
        return pen;
    }
    void DeletePen(uintptr_t pen) override { FUZZ_CHECK(live_.erase(pen) == 1); }
    size_t live() const { return live_.size(); }

private:
    uintptr_t next_ = 1;
    std::set<uintptr_t> live_;
};

// Same bits, or both no number (a signalling NaN may come back quiet).
inline bool SamePrice(float a, float b) { return (a != a && b != b) || std::memcmp(&a, &b, sizeof a) == 0; }
