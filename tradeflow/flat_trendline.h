// Flat trend lines: up to 25 horizontal price levels, each with its colour, an
// on/off byte and a dotted pen, stored as 404 bytes inside the symbol's
// SymbolSettingsFile. The dialog edits the first ten (levels 1-10 on screen).
//
// The table keeps its file layout in memory; the platform pens are kept beside
// it (a pen handle does not fit the table's 32-bit field on 64-bit builds).
// The pen field is written to the file as the handle's low 32 bits, which is
// what a 32-bit build stores there; readers never use it.
//
// User-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "chart_record.h"
#include "trendline_geometry.h"

constexpr int kFlatPlaces = 25;
constexpr int kFlatLevels = 10;                 // places the dialog edits
constexpr uint32_t kFlatNewLevelColor = 65535;  // yellow
constexpr float kFlatMinPrice = 0.01f;
constexpr float kFlatMaxPrice = 300000.0f;

struct FlatTrendlinePlace {
    float price;
    uint32_t color;     // COLORREF
    uint32_t penField;  // the file's pen field; not used in memory
    uint8_t reserved12;
    uint8_t use;  // 1: the level is drawn
    uint8_t reserved14[2];
};
static_assert(sizeof(FlatTrendlinePlace) == 16, "FlatTrendlinePlace size");

struct FlatTrendlineTable {
    FlatTrendlinePlace places[kFlatPlaces];
    uint8_t count;  // nonzero: the chart draws the levels in use
    uint8_t reserved401[3];
};
static_assert(sizeof(FlatTrendlineTable) == 404, "FlatTrendlineTable size");
static_assert(offsetof(FlatTrendlineTable, count) == 400, "FlatTrendlineTable count");

// A level's dotted pen (PS_DOT, width 1) as the platform made it; it is
// deleted when the object goes.
class FlatPen {
public:
    virtual ~FlatPen() = default;
    // The platform's handle, opaque here; its low 32 bits are the table
    // file's pen field.
    virtual uintptr_t handle() const = 0;
};

// Makes the levels' pens; null when none could be made.
class FlatPenMaker {
public:
    virtual ~FlatPenMaker() = default;
    virtual std::unique_ptr<FlatPen> CreateDotPen(uint32_t color) = 0;
};

// The table with the pens of its places, which it owns: a pen goes when its
// place gets a new one, at DeletePens, or when the chart record drops the
// table.
class FlatTrendlines : public FlatTrendlineTableHook {
public:
    explicit FlatTrendlines(FlatPenMaker* maker = nullptr) : maker_(maker) {}
    ~FlatTrendlines() override = default;
    void SetPenMaker(FlatPenMaker* maker) { maker_ = maker; }

    FlatTrendlineTable& table() { return table_; }
    const FlatTrendlineTable& table() const { return table_; }
    // The place's pen, null when it has none.
    const FlatPen* pen(int place) const { return place >= 0 && place < kFlatPlaces ? pens_[place].get() : nullptr; }
    int livePens() const;

    // Fills the place at the count (price narrowed to f32, colour, a fresh pen)
    // and increments the count; returns the pen. A full table takes nothing and
    // returns null.
    const FlatPen* Add(uint32_t color, double price);
    // Replaces the table with one read from a file: count 0, then every place
    // rebuilt in place with its own colour and price and a fresh pen (count 25).
    void Load(const uint8_t* bytes404);
    // The 404 bytes to store, pen fields from the pens.
    void Store(uint8_t* bytes404) const;
    // Deletes every pen (main window close).
    void DeletePens();
    // The dialog's OK: count 0; for each of the ten levels a new pen of its
    // colour, counted when the level is in use.
    void ApplyLevels();
    // Places whose use byte is set and that have a pen.
    bool Drawable(int place) const { return table_.places[place].use != 0 && pens_[place] != nullptr; }

    // FlatTrendlineTableHook: the chart record is new or cleared.
    void ZeroTable() override;
    void ReleaseAndZeroTable() override;

private:
    std::unique_ptr<FlatPen> MakePen(uint32_t color);
    FlatTrendlineTable table_ = {};
    std::unique_ptr<FlatPen> pens_[kFlatPlaces];
    FlatPenMaker* maker_;
};

// The 404-byte file image, field by field.
void EncodeFlatTrendlineTable(const FlatTrendlineTable& t, const uintptr_t* pens, uint8_t* out);
void DecodeFlatTrendlineTable(const uint8_t* data, FlatTrendlineTable* t);

// The dialog's edits of the ten levels (prices, colours and use bytes travel
// together; pens stay with their places until OK makes new ones).
void SortFlatLevels(FlatTrendlineTable* t);      // highest price first, stable
void NewLowerFlatLevel(FlatTrendlineTable* t);   // level 1 dropped, new level 10
void NewHigherFlatLevel(FlatTrendlineTable* t);  // level 10 dropped, new level 1
void ClearAllFlatLevels(FlatTrendlineTable* t);  // price 0, yellow, in use
// A price typed for a level: taken only when it is a number within
// 0.01 .. 300000 (at most 14 characters), else the level keeps its price.
bool TakeFlatLevelPrice(FlatTrendlineTable* t, int level, const char* text);

// The row of a level and the end column of its line (the last visible bar),
// truncated toward zero; false when they are no pixel.
bool FlatTrendlineRow(const TrendlineGeometry& g, float price, int* y);
bool FlatTrendlineEndColumn(const TrendlineGeometry& g, int* x);
