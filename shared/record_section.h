// The record lock of a feed road, and the way its portable code reaches the
// windows. Both programs work the same way:
// - The portable decoding reaches the windows only through FeedNotifier, which
//   the platform side implements with synchronous sends. FeedNotifier::Send and
//   SetStatusText are never called with the record lock held by the caller.
// - Work on the records runs inside a section that holds the record lock for its
//   lifetime. LockedSection::Send releases the lock, sends, and takes the lock
//   again before it returns, so a send made from inside the decoding lets the
//   other thread in.
// - Therefore nothing read from the records before a Send may be trusted after
//   it: the records may have been cleared, reallocated or given to another
//   symbol meanwhile. Code that goes on after a Send checks again that its
//   update still belongs where it is writing (sends() tells whether a send
//   happened).
#pragma once

#include <mutex>

enum class CommandTarget {
    kNotifyWindow,  // the window given at log-on (FeedSessionState::notifyWindow)
    kMainWindow,
    kStrip,  // the statistics strip
};

class FeedNotifier {
public:
    virtual ~FeedNotifier() = default;
    // Sends WM_COMMAND `command` synchronously to the target.
    virtual void Send(CommandTarget target, int command) = 0;
    // Keeps the status text and shows it on the statistics strip.
    virtual void SetStatusText(const char* text) = 0;
};

// Sends nothing (a feed without a notifier).
class NullFeedNotifier : public FeedNotifier {
public:
    void Send(CommandTarget, int) override {}
    void SetStatusText(const char*) override {}
};

// The notifier, or one that sends nothing.
FeedNotifier& NotifierOr(FeedNotifier* notifier);

// Holds a record lock while it lives; sends release it around the send. Not
// copyable; one per stretch of work, on one thread.
class LockedSection {
public:
    LockedSection(std::mutex& lock, FeedNotifier& notifier) : notifier_(notifier), lock_(lock) {}
    LockedSection(const LockedSection&) = delete;
    LockedSection& operator=(const LockedSection&) = delete;

    // Releases the lock, sends, takes the lock again.
    void Send(CommandTarget target, int command) {
        ++sends_;
        lock_.unlock();
        notifier_.Send(target, command);
        lock_.lock();
    }
    // Number of sends so far: a change tells that the lock was let go.
    unsigned sends() const { return sends_; }

private:
    FeedNotifier& notifier_;
    std::unique_lock<std::mutex> lock_;
    unsigned sends_ = 0;
};

// A section over one program's feed road (any state with a `recordLock` and a
// `notifier`), giving its work the state it runs on.
template <typename Feed>
class FeedSection : public LockedSection {
public:
    explicit FeedSection(Feed& feed) : LockedSection(feed.recordLock, NotifierOr(feed.notifier)), feed_(feed) {}
    Feed& feed() { return feed_; }

private:
    Feed& feed_;
};
