// Live update decoding of the trade-flow client, portable half. The streaming
// callback takes each trade out of the library into an UpdateRecord and hands it
// to ApplyTradeUpdate, which sets the clock, moves the update's time to its bar
// end and applies it to the chart record: into the newest bar, or into a new bar
// after the record rolled one bar to the left.
//
// The platform side (ExtractTradeUpdate, from SClientCallback kind 1 code 4):
//   UpdateRecord u; QORR_SClient_ExtractTrade(symbol, data, &u);
//   int r = ApplyTradeUpdate(feed, symbol, &u);
//   r == 1: send CMD_NEW_BAR (then CMD_LAST_JPG); r == 0: send CMD_BAR_UPDATED.
// ApplyTradeUpdate takes the record lock itself and returns with it released.
#pragma once

#include <cstdint>

#include "bar_time.h"
#include "feed_effects.h"
#include "feed_state.h"

// Registers the symbol whose streaming interest was just set; only its updates
// are applied. False (nothing changed) for a symbol longer than 31 characters.
bool SetSymbolInterest(TradeflowFeed* feed, const char* symbol);
// The interest is dropped (with or without telling the library): updates are no
// longer applied.
void DropSymbolInterest(TradeflowFeed* feed);

// One extracted trade update of `symbol`: clock, bar end, ApplyRecordSet. Returns
// 1 when a new bar was started, else 0 (also when the update was not applied:
// not connected, outside the session, or not the symbol of the interest).
int ApplyTradeUpdate(TradeflowFeed* feed, const char* symbol, const UpdateRecord* extracted);

// The clock of an update stamped h:m:s: 10 seconds later, except for the first
// of a row of second-0 updates at intervals other than 1.
void SetClockFromUpdate(LiveUpdateState* live, int interval, int hour, int minute, int second);

// Runs inside a RecordSection (record lock held); its alert checks may send,
// letting the lock go meanwhile. Applies an update whose hour and minute already
// are its bar end; hour, minute and second are its own stamp. Returns 1 when a
// new bar was started. After every send it checks that the chart still belongs
// to `symbol` and to the same request, and stops writing when it does not.
uint8_t ApplyRecordSet(RecordSection& section, UpdateRecord* update, const char* symbol, int hour, int minute,
                       int second);

// The predicates below only answer; their callers act on the answer.

// 9:31 to 15:58 inclusive, on the update's own stamp.
bool IsInTradingSession(int hour, int minute);
// 16:00: the update that announces the day's last snapshot (CMD_LAST_JPG).
bool IsLastSnapshotTime(int hour, int minute);
// An update stamped `stamp` (bar end, session date) against the newest bar: a
// later bucket of the interval on the day (not for intervals 240 and 390), or a
// later date.
NewBarKind IsNewBar(TradeflowFeed& feed, const BarTime& stamp);
// When the stamp starts a new bar: rolls the record and stamps the new newest
// bar; a later date also marks the bar closed and a new day.
bool CheckNewBar(TradeflowFeed& feed, const BarTime& stamp);

// The quote extractors' portable half: keeps the quote in its own record with its
// time moved to the bar end. The record must carry hour, minute and second at the
// offsets of an UpdateRecord. Nothing calls them.
void StoreQuote(TradeflowFeed* feed, const UpdateRecord* extracted);
void StoreBboQuote(TradeflowFeed* feed, const UpdateRecord* extracted);
