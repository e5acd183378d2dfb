// Where both programs' alert sounds go: wave files played asynchronously,
// replacing the sound that is playing. The Win32 side maps the flags one to
// one onto SND_FILENAME, SND_ASYNC, SND_NODEFAULT and SND_LOOP, so an empty
// path never plays a default sound.
#pragma once

enum SoundFlags : unsigned {
    kSoundFileName = 1u << 0,
    kSoundAsync = 1u << 1,
    kSoundNoDefault = 1u << 2,
    kSoundLoop = 1u << 3,
};

// A wave file, asynchronously, never a default sound.
constexpr unsigned kWaveFileSoundFlags = kSoundFileName | kSoundAsync | kSoundNoDefault;

class AlertSound {
public:
    virtual ~AlertSound() = default;
    virtual void Play(const char* path, unsigned flags) = 0;
    virtual void Stop() = 0;
};
