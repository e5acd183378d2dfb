// What a window was asked to do while one of its loads (or log-ons) waits, kept
// to run once that load has unwound. The waits keep the window answering, so
// menus, keys and dialogs get in; a command that changes what the load relies
// on (the symbol, the records, the lines, the settings the load reads, the
// caption, the window's position) would change it in the middle of the load.
// Such a command waits for the load's end here, as a close and a log-off do.
//
// The messages run in the order they were asked for, each once. A close drops
// everything else: nothing is to run once the window has closed.
#pragma once

#include <cstddef>
#include <cstdint>

class DeferredCommands {
public:
    // More than a user asks for during one load; beyond it a message is dropped.
    static constexpr size_t kCapacity = 16;

    // Queues a message (its code and first parameter); one already queued is
    // not queued again. `closes`: it closes the window.
    void Add(uint32_t message, uintptr_t wParam, bool closes);
    bool Empty() const { return count_ == 0; }
    // The message asked for first, taken off the queue; false when none is left.
    bool Take(uint32_t* message, uintptr_t* wParam);

private:
    struct Entry {
        uint32_t message = 0;
        uintptr_t wParam = 0;
    };
    Entry entries_[kCapacity];
    size_t count_ = 0;
    bool closing_ = false;
};

// Whether `code` is among a program's `codes` (its commands that wait for a
// running load's end).
template <size_t N>
constexpr bool IsAmong(const int (&codes)[N], int code) {
    for (int c : codes)
        if (c == code) return true;
    return false;
}
