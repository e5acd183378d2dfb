#include "sound.h"

#include <mmsystem.h>

#include <atomic>

namespace {

BOOL PlatformPlaySound(const char* sound, DWORD flags) { return PlaySoundA(sound, nullptr, flags); }

std::atomic<PlaySoundFunction> g_play{&PlatformPlaySound};

}  // namespace

PlaySoundFunction SetPlaySoundFunction(PlaySoundFunction fn) {
    return g_play.exchange(fn != nullptr ? fn : &PlatformPlaySound);
}

bool PlayWaveFile(const char* path, bool loop) {
    DWORD flags = SND_FILENAME | SND_ASYNC | SND_NODEFAULT;
    if (loop) flags |= SND_LOOP;
    return g_play.load()(path != nullptr ? path : "", flags) != FALSE;
}

void StopWaveSound() { g_play.load()(nullptr, 0); }
