// Where the engine's lines and sounds leave the portable code: a line is formatted
// into a 256-byte LineBuffer and handed to a LineSink (a list window that appends a
// copy); sounds go to an AlertSound; the alert-stop timer is re-armed through a
// callback of the main window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

constexpr size_t kLineBufferSize = 256;

struct LineBuffer {
    char text[kLineBufferSize] = {};
};

// Bounded formatting into the buffer: an over-long line is cut, never overrun.
// Formats are literals of this program; outside text only ever goes in as a %s
// argument.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void FormatLine(LineBuffer* line, const char* format, ...);
// Appends text, cut at the buffer's end.
void AppendLine(LineBuffer* line, const char* text);

// The list a line goes to: the window's first list (CMD_ADD_LINE) or, in the
// stats calculator, its second list (CMD_ADD_LINE2).
enum class LineList { kFirst, kSecond };

class LineSink {
public:
    virtual ~LineSink() = default;
    // The receiver copies the text before it returns.
    virtual void AddLine(LineList list, const char* text) = 0;
};

// Sound request flags; the Win32 side maps them one to one onto SND_FILENAME,
// SND_ASYNC, SND_NODEFAULT and SND_LOOP, so an empty path never plays a default.
enum SoundFlags : unsigned {
    kSoundFileName = 1u << 0,
    kSoundAsync = 1u << 1,
    kSoundNoDefault = 1u << 2,
    kSoundLoop = 1u << 3,
};

class AlertSound {
public:
    virtual ~AlertSound() = default;
    // Plays a wave file, replacing the sound that is playing.
    virtual void Play(const char* path, unsigned flags) = 0;
    virtual void Stop() = 0;
};

// The main window's alert-stop timer: identifier 2, 30 seconds. Its tick stops
// the sound and kills the timer.
constexpr int kTimerAlertStop = 2;
constexpr unsigned kAlertStopPeriodMs = 30000;

// Asks the main window to (re)arm a timer on its own thread.
using ArmTimerFn = std::function<void(int timerId, unsigned periodMs)>;
// CMD_SHOW_POSITION to the data window with the signal record's position.
using ShowPositionFn = std::function<void(uint8_t position)>;
