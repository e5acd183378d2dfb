/*
 * Converts the 25-place flat trend-line table to and from its 404-byte file image, field by field,
 * through kPlaceFields. FlatTrendlines keeps one owned pen per place beside the table and rebuilds
 * pens on Add, Load and ApplyLevels. The free functions apply the dialog's edits to the first ten
 * places only; pens stay in their own array, so an edit moves nothing until ApplyLevels makes new
 * pens.
 */
#include "flat_trendline.h"

#include <cstring>
#include <type_traits>

#include "field_codec.h"
#include "field_helpers.h"

namespace {

static_assert(std::is_standard_layout<FlatTrendlinePlace>::value, "addressed with offsetof");

// Field offsets match the struct layout; the pen field at offset 8 is declared external, so
// EncodeFields leaves it to PutU32.
constexpr FieldLayout kPlaceFields[] = {
    PVLK_FIELD(1, F32, 0, FlatTrendlinePlace, price),
    PVLK_FIELD(2, U32, 4, FlatTrendlinePlace, color),
    PVLK_EXTERN(3, 8, 4),  // pen field: written from the pens, never read
    PVLK_FIELD(4, U8, 12, FlatTrendlinePlace, reserved12),
    PVLK_FIELD(5, U8, 13, FlatTrendlinePlace, use),
    PVLK_FIELD(6, Bytes, 14, FlatTrendlinePlace, reserved14),
};
constexpr size_t kPlaceFieldCount = sizeof kPlaceFields / sizeof kPlaceFields[0];
static_assert(FieldTableIsSound(kPlaceFields, kPlaceFieldCount, sizeof(FlatTrendlinePlace)), "flat place layout");

constexpr size_t kPlaceBytes = sizeof(FlatTrendlinePlace);
constexpr size_t kCountOffset = kFlatPlaces * kPlaceBytes;

// Little-endian: the value 0x11223344 is written as bytes 44 33 22 11.
void PutU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Exchanges what travels with a level in the dialog: price, colour, use and the
// reserved bytes. The pen stays with its place until OK.
void SwapLevels(FlatTrendlinePlace& a, FlatTrendlinePlace& b) {
    FlatTrendlinePlace t = a;
    a = b;
    b = t;
}

FlatTrendlinePlace NewLevel() {
    FlatTrendlinePlace p = {};
    p.price = 0.0f;
    p.color = kFlatNewLevelColor;
    p.use = 1;
    return p;
}

}  // namespace

void EncodeFlatTrendlineTable(const FlatTrendlineTable& t, const uintptr_t* pens, uint8_t* out) {
    for (int k = 0; k < kFlatPlaces; ++k) {
        uint8_t* p = out + k * kPlaceBytes;
        EncodeFields(kPlaceFields, kPlaceFieldCount, &t.places[k], p);
        // Runs after EncodeFields so that the pen bytes hold the handle's low 32 bits, or 0 when
        // the place has no pen or no pens array was given.
        PutU32(p + 8, pens != nullptr ? static_cast<uint32_t>(pens[k]) : 0u);
    }
    out[kCountOffset] = t.count;
    std::memcpy(out + kCountOffset + 1, t.reserved401, sizeof t.reserved401);
}

void DecodeFlatTrendlineTable(const uint8_t* data, FlatTrendlineTable* t) {
    for (int k = 0; k < kFlatPlaces; ++k) {
        DecodeFields(kPlaceFields, kPlaceFieldCount, data + k * kPlaceBytes, kPlaceBytes, &t->places[k]);
        // The pen field read from the file is discarded because the in-memory pens live in pens_.
        t->places[k].penField = 0;
    }
    t->count = data[kCountOffset];
    std::memcpy(t->reserved401, data + kCountOffset + 1, sizeof t->reserved401);
}

int FlatTrendlines::livePens() const {
    int n = 0;
    for (const auto& p : pens_) n += p != nullptr ? 1 : 0;
    return n;
}

std::unique_ptr<FlatPen> FlatTrendlines::MakePen(uint32_t color) {
    // Without a maker every place ends up with no pen, so Drawable is false for it.
    return maker_ != nullptr ? maker_->CreateDotPen(color) : nullptr;
}

const FlatPen* FlatTrendlines::Add(uint32_t color, double price) {
    if (table_.count >= kFlatPlaces) return nullptr;
    const int k = table_.count;
    FlatTrendlinePlace& p = table_.places[k];
    p.price = static_cast<float>(price);
    p.color = color;
    // Assigning the new pen destroys any pen the place held before.
    pens_[k] = MakePen(color);
    ++table_.count;
    return pens_[k].get();
}

void FlatTrendlines::Load(const uint8_t* bytes404) {
    DecodeFlatTrendlineTable(bytes404, &table_);
    // The count is reset so the loop of Adds refills places 0 to 24 in order; the count ends at 25
    // whatever the file held, and each use byte is kept as decoded.
    table_.count = 0;
    for (int k = 0; k < kFlatPlaces; ++k) Add(table_.places[k].color, table_.places[k].price);
}

void FlatTrendlines::Store(uint8_t* bytes404) const {
    uintptr_t handles[kFlatPlaces] = {};
    for (int k = 0; k < kFlatPlaces; ++k) handles[k] = pens_[k] != nullptr ? pens_[k]->handle() : 0;
    EncodeFlatTrendlineTable(table_, handles, bytes404);
}

void FlatTrendlines::DeletePens() {
    for (auto& p : pens_) p.reset();
}

void FlatTrendlines::ApplyLevels() {
    table_.count = 0;
    for (int k = 0; k < kFlatLevels; ++k) {
        // Only the ten dialog places get new pens; the count is the number of them in use, so
        // three levels in use give a count of 3.
        pens_[k] = MakePen(table_.places[k].color);
        if (table_.places[k].use != 0) ++table_.count;
    }
}

void FlatTrendlines::ZeroTable() {
    // A record allocated anew must not leave the old pens behind.
    DeletePens();
    table_ = FlatTrendlineTable{};
}

void FlatTrendlines::ReleaseAndZeroTable() {
    DeletePens();
    table_ = FlatTrendlineTable{};
}

void SortFlatLevels(FlatTrendlineTable* t) {
    // Bubble sort with a strict comparison, so equal prices keep their order; nine passes are
    // enough for ten places.
    for (int pass = 0; pass < kFlatLevels - 1; ++pass) {
        for (int k = kFlatLevels - 1; k >= 1; --k) {
            if (t->places[k].price > t->places[k - 1].price) SwapLevels(t->places[k], t->places[k - 1]);
        }
    }
}

void NewLowerFlatLevel(FlatTrendlineTable* t) {
    // Each place moves one slot up, dropping place 0, and place 9 becomes a fresh level at price
    // 0.
    for (int k = 0; k < kFlatLevels - 1; ++k) t->places[k] = t->places[k + 1];
    t->places[kFlatLevels - 1] = NewLevel();
}

void NewHigherFlatLevel(FlatTrendlineTable* t) {
    for (int k = kFlatLevels - 1; k > 0; --k) t->places[k] = t->places[k - 1];
    t->places[0] = NewLevel();
}

void ClearAllFlatLevels(FlatTrendlineTable* t) {
    for (int k = 0; k < kFlatLevels; ++k) {
        t->places[k].price = 0.0f;
        t->places[k].color = kFlatNewLevelColor;
        t->places[k].use = 1;
    }
}

bool TakeFlatLevelPrice(FlatTrendlineTable* t, int level, const char* text) {
    // Out-of-range levels and a null text are refused before any parsing.
    if (level < 0 || level >= kFlatLevels || text == nullptr) return false;
    return ParseFloatField(text, 14, &t->places[level].price, kFlatMinPrice, kFlatMaxPrice) != 0;
}

bool FlatTrendlineRow(const TrendlineGeometry& g, float price, int* y) { return TrendlineRowOfPrice(g, price, y); }

bool FlatTrendlineEndColumn(const TrendlineGeometry& g, int* x) {
    const float p = g.pixelsPerBar;
    // With 3 pixels per bar, 100 bars shown and a scroll of 10: 300 + (1 - 3) - 30 = 268.
    const float column = static_cast<float>(g.barsShown) * p + (1.0f - p) - static_cast<float>(g.scrollOffset) * p;
    return TruncateToPixel(column, x);
}
