#include "deferred_outputs.h"

void DeferredOutputs::AddLine(LineList list, const char* text) {
    if (!holding_) return target_->AddLine(list, text);
    said_.push_back({Kind::kLine, list, text != nullptr ? text : "", 0, 0});
}

void DeferredOutputs::Play(const char* path, unsigned flags) {
    if (!holding_) return target_->Play(path, flags);
    said_.push_back({Kind::kPlay, LineList::kFirst, path != nullptr ? path : "", flags, 0});
}

void DeferredOutputs::Stop() {
    if (!holding_) return target_->Stop();
    said_.push_back({Kind::kStop});
}

void DeferredOutputs::ArmTimer(int timerId, unsigned periodMs) {
    if (!holding_) return target_->ArmTimer(timerId, periodMs);
    said_.push_back({Kind::kTimer, LineList::kFirst, {}, periodMs, timerId});
}

void DeferredOutputs::ShowPosition(uint8_t position) {
    if (!holding_) return target_->ShowPosition(position);
    said_.push_back({Kind::kPosition, LineList::kFirst, {}, position, 0});
}

void DeferredOutputs::LimitAlert() {
    if (!holding_) return target_->LimitAlert();
    said_.push_back({Kind::kLimitAlert});
}

void DeferredOutputs::HandOn() {
    std::vector<Output> said;
    said.swap(said_);
    for (const Output& o : said) {
        switch (o.kind) {
        case Kind::kLine:
            target_->AddLine(o.list, o.text.c_str());
            break;
        case Kind::kPlay:
            target_->Play(o.text.c_str(), o.value);
            break;
        case Kind::kStop:
            target_->Stop();
            break;
        case Kind::kTimer:
            target_->ArmTimer(o.timer, o.value);
            break;
        case Kind::kPosition:
            target_->ShowPosition(uint8_t(o.value));
            break;
        case Kind::kLimitAlert:
            target_->LimitAlert();
            break;
        }
    }
}
