/*
 * Moves one alarm record between its dialog controls: the show step fills them from a copy, the
 * read step returns the edits as text, and a button click flips a box, stores a browsed wave file
 * or plays the stored path. Record changes and the copy before a play happen under the optional
 * lock; the dialog calls and the play run after it is released.
 */
#include "alarm_rows.h"

#include <cstring>

#include "dialog_fields.h"
#include "wave_picker.h"

namespace {

// Holds the lock when there is one.
class MaybeLocked {
public:
    explicit MaybeLocked(std::mutex* lock) : lock_(lock) {
        if (lock_ != nullptr) lock_->lock();
    }
    ~MaybeLocked() {
        if (lock_ != nullptr) lock_->unlock();
    }
    MaybeLocked(const MaybeLocked&) = delete;
    MaybeLocked& operator=(const MaybeLocked&) = delete;

private:
    std::mutex* lock_;
};

void CheckBox(HWND dialog, int id, uint8_t on) {
    // Id 0 means the dialog has no such box, so nothing is touched.
    if (id != 0) CheckDlgButton(dialog, id, on != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void BrowseInto(HWND dialog, int pathId, AlarmRecord* r, std::mutex* lock) {
    char chosen[kAlarmPathSize];
    if (!ChooseWaveFile(dialog, chosen, sizeof chosen)) return;
    {
        MaybeLocked held(lock);
        std::memset(r->path, 0, sizeof r->path);
        // Zeroing first and copying at most size - 1 bytes keeps the stored path terminated even
        // when the chosen name fills the buffer.
        std::memcpy(r->path, chosen, strnlen(chosen, sizeof r->path - 1));
    }
    SetDlgItemTextA(dialog, pathId, chosen);
}

void PlayStored(const AlarmRecord& r, std::mutex* lock, const PlayTestFn& playTest) {
    char path[kAlarmPathSize];
    {
        MaybeLocked held(lock);
        std::memcpy(path, r.path, sizeof path);
    }
    // The stored bytes may lack a terminator, so the local copy gets one before it is played.
    path[sizeof path - 1] = '\0';
    if (playTest) playTest(path);
}

}  // namespace

void ShowAlarmRow(HWND dialog, const AlarmRecord& r, const AlarmControls& c, const char* levelFormat) {
    char path[kAlarmPathSize];
    std::memcpy(path, r.path, sizeof path);
    path[sizeof path - 1] = '\0';
    SetDlgItemTextA(dialog, c.path, path);
    SetDlgItemFloat(dialog, c.level, r.level, levelFormat);
    CheckBox(dialog, c.email, r.email);
    CheckBox(dialog, c.use, r.use);
    CheckBox(dialog, c.loop, r.loop);
}

void ReadAlarmRowTexts(HWND dialog, const AlarmControls& c, int levelMaxChars, AlarmRowTexts* out) {
    out->path[0] = '\0';
    GetDlgItemTextA(dialog, c.path, out->path, sizeof out->path);
    out->level[0] = '\0';
    GetDlgItemTextA(dialog, c.level, out->level, FieldReadCapacity(levelMaxChars));
}

void ToggleAlarmByte(HWND dialog, int id, uint8_t* byte, std::mutex* lock) {
    uint8_t now;
    {
        MaybeLocked held(lock);
        *byte = *byte != 0 ? 0 : 1;
        // Read while the lock is still held, so the box shows the value this call wrote rather
        // than a later change.
        now = *byte;
    }
    CheckBox(dialog, id, now);
}

bool AlarmRowButton(HWND dialog, int id, const AlarmControls& c, AlarmRecord& r, std::mutex* lock,
                    const PlayTestFn& playTest) {
    // Rejected up front because every missing control of the row also carries 0 and would
    // otherwise match.
    if (id == 0) return false;
    if (id == c.use)
        ToggleAlarmByte(dialog, id, &r.use, lock);
    else if (id == c.loop)
        ToggleAlarmByte(dialog, id, &r.loop, lock);
    else if (id == c.email)
        ToggleAlarmByte(dialog, id, &r.email, lock);
    else if (id == c.browse)
        BrowseInto(dialog, c.path, &r, lock);
    else if (id == c.play)
        PlayStored(r, lock, playTest);
    else
        return false;
    return true;
}
