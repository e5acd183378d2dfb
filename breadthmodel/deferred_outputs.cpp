/*
 * Each output goes straight to the target unless the calling thread is running a held step, in
 * which case it is recorded in said_, in order, for later replay. ToTarget replays one record and
 * keeps shownPosition_ current, which DropRepeatedPosition reads to discard repeated position
 * notices.
 */
#include "deferred_outputs.h"

#include <algorithm>

void DeferredOutputs::AddLine(LineList list, const char* text) {
    if (!Holding()) return target_->AddLine(list, text);
    // The text is copied into a std::string, so the caller's buffer need not outlive the step;
    // null becomes an empty line.
    said_.push_back({Kind::kLine, list, text != nullptr ? text : "", 0, 0});
}

void DeferredOutputs::Play(const char* path, unsigned flags) {
    if (!Holding()) return target_->Play(path, flags);
    said_.push_back({Kind::kPlay, LineList::kFirst, path != nullptr ? path : "", flags, 0});
}

void DeferredOutputs::Stop() {
    if (!Holding()) return target_->Stop();
    said_.push_back({Kind::kStop});
}

void DeferredOutputs::ArmTimer(int timerId, unsigned periodMs) {
    if (!Holding()) return target_->ArmTimer(timerId, periodMs);
    said_.push_back({Kind::kTimer, LineList::kFirst, {}, periodMs, timerId});
}

void DeferredOutputs::ShowPosition(uint8_t position) {
    // Direct position notices also pass through ToTarget, so shownPosition_ follows them and a
    // later Take drops their repeats.
    if (!Holding()) return ToTarget({Kind::kPosition, LineList::kFirst, {}, position, 0});
    said_.push_back({Kind::kPosition, LineList::kFirst, {}, position, 0});
}

void DeferredOutputs::LimitAlert() {
    if (!Holding()) return target_->LimitAlert();
    said_.push_back({Kind::kLimitAlert});
}

void DeferredOutputs::DropRepeatedPosition(Said* said) const {
    // shown starts at the position last handed on and follows each kept notice, so after a shown 3
    // the notices 3, 3, 5 leave only 5.
    int shown = shownPosition_.load();
    std::vector<Output>& outputs = said->outputs_;
    outputs.erase(std::remove_if(outputs.begin(), outputs.end(),
                                 [&shown](const Output& o) {
                                     if (o.kind != Kind::kPosition) return false;
                                     if (int(o.value) == shown) return true;
                                     shown = int(o.value);
                                     return false;
                                 }),
                  outputs.end());
}

void DeferredOutputs::HandOn(Said& said) {
    std::vector<Output> outputs;
    // Swapping empties the Said before replay, so handing the same Said on again plays nothing.
    outputs.swap(said.outputs_);
    for (const Output& o : outputs) ToTarget(o);
}

void DeferredOutputs::ToTarget(const Output& o) {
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
        shownPosition_ = int(o.value);
        target_->ShowPosition(uint8_t(o.value));
        break;
    case Kind::kLimitAlert:
        target_->LimitAlert();
        break;
    }
}
