// The handshake of one history request between the user-interface thread, which
// sends the request and waits, and the bar-data callback thread, which answers.
// Both programs use it.
//
// The user-interface thread polls `waiting`, `success` and `error` without a
// lock; every decision about which answer takes the request is made under the
// record lock:
// - waiting is 1 from the arming of a request until it was answered or withdrawn;
// - an answer (a matching block or an error code) takes the request only while
//   waiting is 1 and nothing took it yet (claimed 0 -> 1); a block then sets
//   success, is prepared, and waiting is cleared last;
// - the user-interface thread reads `block` only after it saw waiting == 0 with
//   success == 1.
// So a late answer, a duplicate, or an answer for another symbol or interval
// never lands in the record of a later request: it is released at once.
//
// How the platform side drives a request:
//   build and arm (program's BeginHistoryRequest), QORR_BDClient_GetBarData,
//   poll while waiting == 1 (letting sent messages through), then
//   giving up with waiting still 1: WithdrawRequest (false means an answer was
//   taken after all); success == 1: copy, then release TakeDeliveredBlock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "feed_records.h"

struct HistoryHandshake {
    HistoryRequest request = {};
    std::atomic<uint8_t> waiting{0};
    std::atomic<uint8_t> success{0};
    std::atomic<uint8_t> error{0};
    // An answer or a withdrawal took the current request. Record lock.
    uint8_t claimed = 0;
    // The delivered block of the current request, owned by the library until it
    // is released. Record lock.
    BarDataBlock* block = nullptr;
    // Counts the requests built; work that let the lock go compares it to see
    // whether a new request began meanwhile. Record lock.
    uint32_t generation = 0;
};

// What the bar-data callback does with an event's block.
enum class BarDataDisposition {
    kNoBlock,  // the event carried no block
    kKept,     // the block answers the current request; it is released after the copy
    kRelease,  // not kept: release the block at once
};

// Bar-data codes of callback kind 6 that report a bad data request (-11, -5,
// -4, 115); the others are in qorr_api.h.
bool IsBadDataRequestCode(int code);

// Longest texts a request carries (the rest of each field is its NUL).
constexpr int kRequestSymbolMax = kRequestSymbolSize - 1;      // 31
constexpr int kRequestIntervalMax = kRequestIntervalSize - 1;  // 7

// True when the text is not null and has at most maxLength characters.
bool TextFits(const char* text, int maxLength);

// The functions below run with the record lock held.

// Builds the request (all 88 bytes zero, symbol, interval text, flag bit 0, bar
// count) and arms it; counts a new generation. The texts must fit (TextFits).
void BuildAndArmRequest(HistoryHandshake* h, const char* symbol, const char* intervalCode, int barCount);
// Arms the built request again for a second sending: success and error 0,
// waiting 1, free to be taken.
void ArmRequest(HistoryHandshake* h);
// Stops the current request from taking an answer. True when it did (waiting is
// 0, nothing was taken); false when an answer had already taken it.
bool WithdrawRequest(HistoryHandshake* h);
// An answer takes the request: only while it waits and nothing took it.
bool ClaimRequest(HistoryHandshake* h);
// A block that answers the request: claims it, keeps the block and sets
// success; the caller prepares the block and then clears waiting. False when the
// block does not match or the request cannot take an answer.
bool TakeAnswerBlock(HistoryHandshake* h, BarDataBlock* block);
// An error code answers the request: success 0, error 1, waiting 0.
void TakeAnswerError(HistoryHandshake* h);
// Hands the delivered block over for release and forgets it; null when none.
BarDataBlock* TakeBlock(HistoryHandshake* h);

// True when the block's symbol and interval text equal the request's.
bool BlockMatchesRequest(const BarDataBlock* block, const HistoryRequest* request);

// The user-interface thread's steps, each under a feed road's record lock (any
// state with a `recordLock` and a HistoryHandshake `history`).

// Arms the built request again for a second sending.
template <typename Feed>
void ArmHistoryRequest(Feed* feed) {
    std::lock_guard<std::mutex> hold(feed->recordLock);
    ArmRequest(&feed->history);
}

// Stops the current request from taking an answer; any later answer is released
// at once. True when it did (waiting is 0, nothing was taken); false when an
// answer had already taken it (waiting is 0 and success or error is set).
template <typename Feed>
bool WithdrawHistoryRequest(Feed* feed) {
    std::lock_guard<std::mutex> hold(feed->recordLock);
    return WithdrawRequest(&feed->history);
}

// Hands the delivered block over for release and forgets it; null when none.
template <typename Feed>
BarDataBlock* TakeDeliveredBlock(Feed* feed) {
    std::lock_guard<std::mutex> hold(feed->recordLock);
    return TakeBlock(&feed->history);
}
