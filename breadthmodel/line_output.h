// Where the engine's lines and sounds leave the portable code: a line is formatted
// into a 256-byte LineBuffer and handed to a LineSink (a list window that appends a
// copy); lines, sounds, the alert-stop timer and the notices all go through one
// BreadthOutputs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "alert_sound.h"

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

// The main window's alert-stop timer: identifier 2, 30 seconds. Its tick stops
// the sound and kills the timer.
constexpr int kTimerAlertStop = 2;
constexpr unsigned kAlertStopPeriodMs = 30000;

// Everything the signal engine and the limit alarms say to the rest of the
// program: lines to the data window, alert sounds, the alert-stop timer
// (re)armed on the main window's thread, the position notice to the data
// window and the limit alert to the main window. The composition root owns
// the program's implementation; NoBreadthOutputs says nothing.
class BreadthOutputs : public LineSink, public AlertSound {
public:
    // Asks the main window to (re)arm a timer on its own thread.
    virtual void ArmTimer(int timerId, unsigned periodMs) = 0;
    // CMD_SHOW_POSITION to the data window with the signal record's position.
    virtual void ShowPosition(uint8_t position) = 0;
    // CMD_LIMIT_ALERT to the main window; its handler plays the limit's sound.
    virtual void LimitAlert() = 0;
};

class NoBreadthOutputs : public BreadthOutputs {
public:
    void AddLine(LineList, const char*) override {}
    void Play(const char*, unsigned) override {}
    void Stop() override {}
    void ArmTimer(int, unsigned) override {}
    void ShowPosition(uint8_t) override {}
    void LimitAlert() override {}
};
