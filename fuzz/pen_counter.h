// A FlatPenMaker that hands out numbered pens and checks that each is deleted
// once, while it is live.
#pragma once

#include <cstring>
#include <memory>
#include <set>

#include "flat_trendline.h"
#include "fuzz_support.h"

class PenCounter : public FlatPenMaker {
public:
    std::unique_ptr<FlatPen> CreateDotPen(uint32_t) override {
        const uintptr_t pen = next_++;
        live_.insert(pen);
        return std::make_unique<Pen>(this, pen);
    }
    size_t live() const { return live_.size(); }

private:
    class Pen : public FlatPen {
    public:
        Pen(PenCounter* counter, uintptr_t number) : counter_(counter), number_(number) {}
        ~Pen() override { FUZZ_CHECK(counter_->live_.erase(number_) == 1); }
        uintptr_t handle() const override { return number_; }

    private:
        PenCounter* counter_;
        uintptr_t number_;
    };
    uintptr_t next_ = 1;
    std::set<uintptr_t> live_;
};

// Same bits, or both no number (a signalling NaN may come back quiet).
inline bool SamePrice(float a, float b) { return (a != a && b != b) || std::memcmp(&a, &b, sizeof a) == 0; }
