// Wave-file sounds of both programs, through one seam over PlaySoundA so that
// tests see every call (there is no audio device under Xvfb).
//
// A sound is always named by file (SND_FILENAME), played asynchronously
// (SND_ASYNC) and never replaced by the system's default sound when the file
// is missing or the path is empty (SND_NODEFAULT); SND_LOOP when looping.
#pragma once

#include <windows.h>

// The call every sound goes through: PlaySoundA(sound, no module, flags).
using PlaySoundFunction = BOOL (*)(const char* sound, DWORD flags);

class WaveSounds {
public:
    WaveSounds() = default;
    // Replaces the call (tests); null puts the platform's PlaySoundA back.
    void SetPlayFunction(PlaySoundFunction fn);
    // Plays a wave file asynchronously, looping when asked; a new sound
    // replaces the one playing. False when the platform refused it (not
    // reported).
    bool Play(const char* path, bool loop);
    // Stops the sound playing, if any.
    void Stop();

private:
    PlaySoundFunction play_ = nullptr;  // null: PlaySoundA
};
