/*
 * Every play and stop goes through the replaceable function, or PlaySoundA when none is set.
 */
#include "sound.h"

#include <mmsystem.h>

namespace {

BOOL PlatformPlaySound(const char* sound, DWORD flags) { return PlaySoundA(sound, nullptr, flags); }

}  // namespace

void WaveSounds::SetPlayFunction(PlaySoundFunction fn) { play_ = fn; }

bool WaveSounds::Play(const char* path, bool loop) {
    DWORD flags = SND_FILENAME | SND_ASYNC | SND_NODEFAULT;
    if (loop) flags |= SND_LOOP;
    const PlaySoundFunction play = play_ != nullptr ? play_ : &PlatformPlaySound;
    return play(path != nullptr ? path : "", flags) != FALSE;
}

void WaveSounds::Stop() {
    const PlaySoundFunction play = play_ != nullptr ? play_ : &PlatformPlaySound;
    // PlaySoundA with a null sound stops whatever sound is playing.
    play(nullptr, 0);
}
