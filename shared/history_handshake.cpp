/*
 * Carries out the handshake steps over one HistoryHandshake, each called with the record lock
 * held. A request is built and armed. Then exactly one of an answer block, an error or a
 * withdrawal claims it, by setting claimed from 0 to 1. The block kept is later handed over by
 * TakeBlock.
 */
#include "history_handshake.h"

#include <cstring>

bool IsBadDataRequestCode(int code) { return code == -11 || code == -5 || code == -4 || code == 115; }

bool TextFits(const char* text, int maxLength) { return text != nullptr && std::strlen(text) <= size_t(maxLength); }

void BuildAndArmRequest(HistoryHandshake* h, const char* symbol, const char* intervalCode, int barCount) {
    h->request = HistoryRequest{};
    // No terminator is copied: the zeroed request supplies it, and the caller must have checked
    // the lengths with TextFits.
    std::memcpy(h->request.symbol, symbol, std::strlen(symbol));
    std::memcpy(h->request.interval, intervalCode, std::strlen(intervalCode));
    h->request.flags = kRequestFlagHistory;
    h->request.barCount = barCount;
    ++h->generation;
    ArmRequest(h);
}

void ArmRequest(HistoryHandshake* h) {
    h->success.store(0);
    h->error.store(0);
    h->claimed = 0;
    // waiting is set last, after the other flags are cleared.
    h->waiting.store(1);
}

bool WithdrawRequest(HistoryHandshake* h) {
    // Once an answer has claimed the request, withdrawing fails and the answer stands.
    if (h->claimed != 0) return false;
    h->claimed = 1;
    h->waiting.store(0);
    return true;
}

bool ClaimRequest(HistoryHandshake* h) {
    if (h->waiting.load() != 1 || h->claimed != 0) return false;
    h->claimed = 1;
    return true;
}

bool TakeAnswerBlock(HistoryHandshake* h, BarDataBlock* block) {
    // The match is tested before the claim, so a block for another symbol or interval leaves the
    // request free for its real answer.
    if (!BlockMatchesRequest(block, &h->request) || !ClaimRequest(h)) return false;
    h->success.store(1);
    h->block = block;
    return true;
}

void TakeAnswerError(HistoryHandshake* h) {
    if (!ClaimRequest(h)) return;
    h->success.store(0);
    h->error.store(1);
    h->waiting.store(0);
}

BarDataBlock* TakeBlock(HistoryHandshake* h) {
    BarDataBlock* block = h->block;
    h->block = nullptr;
    return block;
}

bool BlockMatchesRequest(const BarDataBlock* block, const HistoryRequest* request) {
    const size_t symbolLength = strnlen(block->symbol, sizeof block->symbol);
    const size_t intervalLength = strnlen(block->interval, sizeof block->interval);
    // Lengths are compared first, so "AB" does not match "ABC".
    return symbolLength == strnlen(request->symbol, sizeof request->symbol) &&
           std::memcmp(block->symbol, request->symbol, symbolLength) == 0 &&
           intervalLength == strnlen(request->interval, sizeof request->interval) &&
           std::memcmp(block->interval, request->interval, intervalLength) == 0;
}
