#include "deferred_outputs.h"

void DeferredOutputs::AddLine(LineList list, const char* text) {
    said_.push_back({Kind::kLine, list, text != nullptr ? text : "", 0, 0});
}

void DeferredOutputs::Play(const char* path, unsigned flags) {
    said_.push_back({Kind::kPlay, LineList::kFirst, path != nullptr ? path : "", flags, 0});
}

void DeferredOutputs::Stop() { said_.push_back({Kind::kStop}); }

void DeferredOutputs::Capture(SignalEngine& engine) {
    lines_ = engine.dataWindow;
    sound_ = engine.sound;
    armTimer_ = std::move(engine.armTimer);
    showPosition_ = std::move(engine.showPosition);
    engine.dataWindow = this;
    engine.sound = this;
    engine.armTimer = [this](int timer, unsigned periodMs) {
        said_.push_back({Kind::kTimer, LineList::kFirst, {}, periodMs, timer});
    };
    engine.showPosition = [this](uint8_t position) {
        said_.push_back({Kind::kPosition, LineList::kFirst, {}, position, 0});
    };
}

void DeferredOutputs::Release(SignalEngine& engine) {
    engine.dataWindow = lines_;
    engine.sound = sound_;
    engine.armTimer = std::move(armTimer_);
    engine.showPosition = std::move(showPosition_);
    for (const Output& o : said_) {
        switch (o.kind) {
        case Kind::kLine:
            if (engine.dataWindow != nullptr) engine.dataWindow->AddLine(o.list, o.text.c_str());
            break;
        case Kind::kPlay:
            if (engine.sound != nullptr) engine.sound->Play(o.text.c_str(), o.value);
            break;
        case Kind::kStop:
            if (engine.sound != nullptr) engine.sound->Stop();
            break;
        case Kind::kTimer:
            if (engine.armTimer) engine.armTimer(o.timer, o.value);
            break;
        case Kind::kPosition:
            if (engine.showPosition) engine.showPosition(uint8_t(o.value));
            break;
        }
    }
    said_.clear();
}
