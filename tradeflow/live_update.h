// Live update decoding of the trade-flow client, portable half. The streaming
// callback takes each trade out of the library into an UpdateRecord and hands it
// to ApplyTradeUpdate, which sets the clock, moves the update's time to its bar
// end and applies it to the chart record: into the newest bar, or into a new bar
// after the record rolled one bar to the left.
//
// The platform side (SClientCallback, kind 1 code 4):
//   UpdateRecord u; QORR_SClient_ExtractTrade(symbol, data, &u);
//   int r = ApplyTradeUpdate(feed, symbol, &u);
//   r == 1: send CMD_NEW_BAR (then CMD_LAST_JPG); r == 0: send CMD_BAR_UPDATED.
// ApplyTradeUpdate takes the record lock itself and returns with it released.
#pragma once

#include <cstdint>

#include "feed_effects.h"
#include "feed_state.h"

// Registers the symbol whose streaming interest was just set; only its updates
// are applied. False (nothing changed) for a symbol longer than 31 characters.
bool SetSymbolInterest(TradeFlowFeed* feed, const char* symbol);
// The interest is dropped (with or without telling the library): updates are no
// longer applied.
void DropSymbolInterest(TradeFlowFeed* feed);

// One extracted trade update of `symbol`: clock, bar end, ApplyRecordSet. Returns
// 1 when a new bar was started, else 0 (also when the update was not applied:
// not connected, outside the session, or not the symbol of the interest).
int ApplyTradeUpdate(TradeFlowFeed* feed, const char* symbol, const UpdateRecord* extracted);

// The clock of an update stamped h:m:s: 10 seconds later, except for the first
// of a row of second-0 updates at intervals other than 1.
void SetClockFromUpdate(LiveUpdateState* live, int interval, int hour, int minute, int second);

// Functions below run inside a RecordSection (record lock held). Those taking
// the section may send, letting the lock go meanwhile.

// Applies an update whose hour and minute already are its bar end; hour, minute
// and second are its own stamp. Returns 1 when a new bar was started.
uint8_t ApplyRecordSet(RecordSection& section, UpdateRecord* update, const char* symbol, int hour, int minute,
                       int second);
// 9:31 to 15:58 inclusive (and then the last-snapshot flag is cleared). At 16:00
// sends CMD_LAST_JPG to the main window once a day.
bool IsInTradingSession(RecordSection& section, int hour, int minute);
// When the stamp starts a new bar: rolls the record and stamps the new newest bar.
bool CheckNewBar(TradeFlowFeed& feed, int day, int month, int year, int minute, int hour, int second);
// A later bucket of the interval on the same day (not for intervals 240 and 390),
// or a later date (then also bar closed and new day).
bool IsNewBar(TradeFlowFeed& feed, int minute, int hour, int second, int year, int month, int day);

// The quote extractors' portable half: keeps the quote in its own record with its
// time moved to the bar end. The record must carry hour, minute and second at the
// offsets of an UpdateRecord. Nothing calls them.
void StoreQuote(TradeFlowFeed* feed, const UpdateRecord* extracted);
void StoreBboQuote(TradeFlowFeed* feed, const UpdateRecord* extracted);
