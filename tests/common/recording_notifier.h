// A FeedNotifier for tests of the portable feed roads: it records every send,
// with whether another thread could take the record lock at that moment (no
// send may happen with the lock held), and the status texts. onSend runs after
// a send is recorded, with the lock free, as the user-interface thread would.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "record_section.h"

class RecordingNotifier : public FeedNotifier {
public:
    struct Sent {
        CommandTarget target;
        int command;
        bool lockFree;
    };
    // Any feed road's state with a `recordLock`.
    template <typename Feed>
    explicit RecordingNotifier(Feed& feed) : lock_(feed.recordLock) {}

    void Send(CommandTarget target, int command) override {
        sent.push_back({target, command, LockIsFree()});
        if (onSend) onSend(command);
    }
    void SetStatusText(const char* text) override { statuses.push_back(text != nullptr ? text : ""); }

    int Count(int command) const {
        int n = 0;
        for (const Sent& s : sent) n += s.command == command;
        return n;
    }
    bool AllSentWithTheLockFree() const {
        for (const Sent& s : sent) {
            if (!s.lockFree) return false;
        }
        return true;
    }

    std::vector<Sent> sent;
    std::vector<std::string> statuses;
    std::function<void(int)> onSend;

private:
    bool LockIsFree() {
        bool free = false;
        std::thread probe([&] {
            if (lock_.try_lock()) {
                free = true;
                lock_.unlock();
            }
        });
        probe.join();
        return free;
    }
    std::mutex& lock_;
};
