// The simulated market. Every number comes from counter-based hashes of (seed,
// symbol, day, slice or minute, field), so any day can be built on its own:
//
// - Day level: the log close of trading day t is a sum of value-noise octaves
//   (spans 1 .. 512 trading days, amplitude growing with the square root of the
//   span up to 64 days), part of it shared by the whole market; that looks like a
//   random walk of the symbol's daily volatility and stays near the base price. The open is
//   the previous close plus a small gap.
// - Intraday: 2340 ten-second slices walk from the open to the day's close (a
//   Brownian bridge in log space, U-shaped volatility), so the day's close is the
//   day-level close exactly. Minute volumes follow a U-shaped profile and the
//   day's volume; trade flow splits each minute's volume by filter and group,
//   leaning with the minute's move.
// - Breadth: advancing and declining issues follow the index fund's return since
//   the previous close plus a walk of their own; both counts of a pair come from
//   one state, so A + D + unchanged is the universe at every slice.
//
// Only +, -, *, /, sqrt and rounding are used (own exp, log and tanh), so every
// build computes the same numbers bit for bit.
#include "sim_market.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace simmarket_detail {

struct FlowCounts {
    int32_t b[kTradeFilters][kFlowGroups];
    int32_t c[kTradeFilters][kFlowGroups];
    int32_t trailing[kTradeFilters][kFlowTrailing];
};

// Bars under construction.
struct Acc {
    bool any = false;
    double open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0;
    int64_t b[kTradeFilters][kFlowGroups] = {};
    int64_t c[kTradeFilters][kFlowGroups] = {};
    int64_t trailing[kTradeFilters][kFlowTrailing] = {};
    double value[kTradeFilters][kFlowGroups] = {};
};

// Adds a later stretch to a bar: sums, extremes, the latest close and value.
void Merge(Acc& into, const Acc& x) {
    if (!x.any) return;
    if (!into.any) {
        into = x;
        return;
    }
    into.high = std::max(into.high, x.high);
    into.low = std::min(into.low, x.low);
    into.close = x.close;
    into.volume += x.volume;
    for (int f = 0; f < kTradeFilters; ++f) {
        for (int g = 0; g < kFlowGroups; ++g) {
            into.b[f][g] += x.b[f][g];
            into.c[f][g] += x.c[f][g];
            into.value[f][g] = x.value[f][g];
        }
        for (int t = 0; t < kFlowTrailing; ++t) into.trailing[f][t] += x.trailing[f][t];
    }
}

}  // namespace simmarket_detail

namespace {

using simmarket_detail::Acc;
using simmarket_detail::FlowCounts;
using simmarket_detail::Merge;

constexpr int kSlicesPerMinute = 6;
constexpr int kDaySlices = kSessionMinutes * kSlicesPerMinute;  // 2340
constexpr int kMaxCount = 20000;
constexpr int kKeepRecentDays = 5;              // history caches only the newest few days
constexpr double kMaxDayShares = 4e8;           // five of them still fit an i32 (weekly flow)
constexpr int64_t kMaxMinuteShares = 20000000;  // x100 still fits the i32 update volume
// Trade flow is counted in flow units, sized per symbol so that its typical day
// holds this many (all trades): a quiet bar of any symbol then sits far below the
// clients' default volume spike cut-off (50,000) up to hourly bars, and only
// bursts stand out.
constexpr double kDayFlowUnits = 30000.0;
// Bursts: large blocks on one side, about this many in a typical day, more of
// them near the open and the close (they follow the volume profile).
constexpr double kBurstsPerDay = 24.0;

// ---------------------------------------------------------------------------
// Hashing

uint64_t Mix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

uint64_t Hash(uint64_t key, uint64_t tag, int64_t a, int64_t b = 0) {
    uint64_t h = Mix64(key ^ (tag * 0xD6E8FEB86659FD93ULL));
    h = Mix64(h ^ static_cast<uint64_t>(a));
    return Mix64(h ^ (static_cast<uint64_t>(b) * 0x9E3779B97F4A7C15ULL));
}

// The n-th value of a per-day stream whose base came from Hash().
uint64_t At(uint64_t base, int64_t n) { return Mix64(base ^ (static_cast<uint64_t>(n) * 0xA0761D6478BD642FULL)); }

uint64_t NameHash(const std::string& text) {
    uint64_t h = 0xCBF29CE484222325ULL;  // FNV-1a
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 0x100000001B3ULL;
    }
    return h;
}

enum Tag : uint64_t {
    kTagLevel = 1,  // + octave
    kTagGap = 40,
    kTagSlice,
    kTagWiggle,
    kTagDayVolume,
    kTagMinuteVolume,
    kTagSliceVolume,
    kTagFlow,
    kTagDayFlow,
    kTagDayRange,
    kTagOwnEnds,
    kTagOwnWalk,
    kTagUnchanged,
    kTagBurst,
};

// Uniform in (0, 1) from 16 bits n (0..3) of h.
double U16(uint64_t h, int n) { return (static_cast<double>((h >> (16 * n)) & 0xFFFF) + 0.5) / 65536.0; }

// Uniform in [-1, 1).
double Signed16(uint64_t h, int n) { return U16(h, n) * 2.0 - 1.0; }

// Roughly normal (sum of four uniforms), bounded by +-3.46.
double Gauss(uint64_t h) { return (U16(h, 0) + U16(h, 1) + U16(h, 2) + U16(h, 3) - 2.0) * 1.7320508075688772; }

// ---------------------------------------------------------------------------
// Arithmetic that gives the same bits on every platform

constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kLn2 = 0.6931471805599453;

// Non-negative x to the nearest integer, halves up (inline, unlike llround).
int64_t RoundCount(double x) { return x > 0 ? static_cast<int64_t>(x + 0.5) : 0; }

// Whole part of a non-negative x.
double FloorPos(double x) { return x > 0 ? static_cast<double>(static_cast<int64_t>(x)) : 0.0; }

// Nearest integer, halves away from zero.
int64_t RoundInt(double x) { return static_cast<int64_t>(x < 0 ? x - 0.5 : x + 0.5); }

// 2^e for a normal result.
double Pow2(int e) {
    const uint64_t bits = static_cast<uint64_t>(e + 1023) << 52;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// exp with a wide reduction (Taylor to degree 12): builds the table below.
double ExpSeries(double x) {
    const int64_t k = RoundInt(x * 1.4426950408889634);
    const double r = (x - static_cast<double>(k) * kLn2Hi) - static_cast<double>(k) * kLn2Lo;
    double p = 1.0 / 479001600.0;  // 1/12!
    static const double kInvFact[12] = {
        1.0 / 39916800.0, 1.0 / 3628800.0, 1.0 / 362880.0, 1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0,
        1.0 / 120.0,      1.0 / 24.0,      1.0 / 6.0,      0.5,           1.0,          1.0};
    for (double c : kInvFact) p = p * r + c;
    return p * Pow2(static_cast<int>(k));
}

struct ExpTable {
    double v[64];  // 2^(j/64)
    ExpTable() {
        for (int j = 0; j < 64; ++j) v[j] = ExpSeries(j * (kLn2 / 64.0));
    }
};

// exp: x = (64e + j) ln2/64 + r with |r| <= ln2/128, table times a short series.
double Exp(double x) {
    static const ExpTable table;
    if (x > 700.0) x = 700.0;
    if (x < -700.0) return 0.0;
    const int64_t k = RoundInt(x * (64.0 / kLn2));
    const double r = (x - static_cast<double>(k) * (kLn2Hi / 64.0)) - static_cast<double>(k) * (kLn2Lo / 64.0);
    const int j = static_cast<int>(k & 63);
    const int e = static_cast<int>((k - j) / 64);
    const double p = 1.0 + r * (1.0 + r * (0.5 + r * (1.0 / 6.0 + r * (1.0 / 24.0 + r * (1.0 / 120.0)))));
    return table.v[j] * p * Pow2(e);
}

double Log(double x) {
    int e = 0;
    double m = std::frexp(x, &e);  // [0.5, 1)
    if (m < 0.70710678118654752) {
        m *= 2.0;
        --e;
    }
    const double f = (m - 1.0) / (m + 1.0);  // |f| <= 0.172
    const double f2 = f * f;
    double s = 1.0 / 23.0;
    for (int n = 21; n >= 1; n -= 2) s = s * f2 + 1.0 / n;
    return 2.0 * f * s + e * kLn2;
}

double Tanh(double x) {
    const double ax = x < 0 ? -x : x;
    if (ax > 20.0) return x < 0 ? -1.0 : 1.0;
    const double e = Exp(-2.0 * ax);
    const double t = (1.0 - e) / (1.0 + e);
    return x < 0 ? -t : t;
}

double Clamp(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Whole cents, never below one cent.
double RoundPrice(double x) {
    const double p = static_cast<double>(RoundCount(x * 100.0)) / 100.0;
    return p < 0.01 ? 0.01 : p;
}

int32_t Sat32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// ---------------------------------------------------------------------------
// Trading days: Monday to Friday, numbered without gaps (weekends skipped).

int64_t TradingIndexFromDays(int64_t days) {
    const int64_t shifted = days + 3;  // 1970-01-01 was a Thursday: Monday = 0
    const int64_t week = FloorDiv(shifted, 7);
    const int64_t wd = shifted - week * 7;
    return week * 5 + (wd < 5 ? wd : 4);  // Saturday and Sunday give the Friday
}

int64_t DaysFromTradingIndex(int64_t td) {
    const int64_t week = FloorDiv(td, 5);
    return week * 7 + (td - week * 5) - 3;
}

// ---------------------------------------------------------------------------
// Intraday shapes, computed once.

struct Profiles {
    double volatility[kSessionMinutes];  // relative slice volatility per minute
    double volume[kSessionMinutes];      // relative volume per minute
    double volumeSum = 0;
    double unchangedDecay[kDaySlices + 1];
    Profiles() {
        for (int j = 0; j < kSessionMinutes; ++j) {
            const double fromOpen = j;
            const double toClose = kSessionMinutes - 1 - j;
            volatility[j] = 0.75 + 0.9 * Exp(-fromOpen / 25.0) + 0.35 * Exp(-toClose / 20.0);
            volume[j] = 0.7 + 2.2 * Exp(-fromOpen / 18.0) + 1.6 * Exp(-toClose / 12.0);
            volumeSum += volume[j];
        }
        for (int i = 0; i <= kDaySlices; ++i) unchangedDecay[i] = Exp(-i / 90.0);
    }
};

const Profiles& Shapes() {
    static const Profiles profiles;
    return profiles;
}

// ---------------------------------------------------------------------------
// Default symbols

struct EquityDefault {
    const char* symbol;
    const char* description;
    double price;
    double volatility;
    double beta;
    double shares;
    double tradeSize;
};

const EquityDefault kEquities[] = {
    {"SPY", "SPDR S&P 500 ETF Trust", 600.0, 0.010, 0.97, 60e6, 150},
    {"QQQ", "Invesco QQQ Trust, Series 1", 520.0, 0.013, 0.90, 40e6, 120},
    {"IWM", "iShares Russell 2000 ETF", 230.0, 0.015, 0.80, 30e6, 150},
    {"MDY", "SPDR S&P MidCap 400 ETF Trust", 560.0, 0.012, 0.85, 1.2e6, 60},
    {"DIA", "SPDR Dow Jones Industrial Average ETF Trust", 440.0, 0.009, 0.92, 3e6, 70},
    {"AAPL", "Apple Inc. Common Stock", 230.0, 0.016, 0.70, 55e6, 110},
    {"MSFT", "Microsoft Corporation Common Stock", 430.0, 0.015, 0.70, 20e6, 90},
    {"NVDA", "NVIDIA Corporation Common Stock", 135.0, 0.030, 0.60, 200e6, 180},
    {"AMZN", "Amazon.com, Inc. Common Stock", 200.0, 0.020, 0.65, 40e6, 110},
    {"GOOGL", "Alphabet Inc. Class A Common Stock", 175.0, 0.018, 0.65, 25e6, 100},
    {"META", "Meta Platforms, Inc. Class A Common Stock", 580.0, 0.022, 0.60, 15e6, 70},
    {"TSLA", "Tesla, Inc. Common Stock", 330.0, 0.035, 0.50, 90e6, 120},
    {"JPM", "JPMorgan Chase & Co. Common Stock", 240.0, 0.014, 0.60, 9e6, 80},
    {"XOM", "Exxon Mobil Corporation Common Stock", 115.0, 0.015, 0.45, 15e6, 100},
    {"JNJ", "Johnson & Johnson Common Stock", 155.0, 0.010, 0.40, 7e6, 80},
    {"V", "Visa Inc. Class A Common Stock", 300.0, 0.012, 0.55, 6e6, 70},
    {"WMT", "Walmart Inc. Common Stock", 90.0, 0.011, 0.45, 15e6, 100},
};

// Advance/decline pairs: stem + "A" advancing, stem + "D" declining issues.
struct BreadthDefault {
    const char* stem;
    const char* market;
    int universe;
    const char* underlying;
};

const BreadthDefault kBreadth[] = {
    {"$@IIN", "NYSE", 3000, "SPY"},
    {"$@IIQ", "Nasdaq", 3300, "QQQ"},
    {"$@IIR", "Russell 2000", 2000, "IWM"},
    {"$@IIY", "S&P MidCap 400", 400, "MDY"},
    {"$@IIF", "Nasdaq-100 Top 30", 30, "QQQ"},
    {"$@IIW", "Nasdaq-100", 100, "QQQ"},
    {"$@IIB", "NYSE Net-Weighted", 3000, "SPY"},
    {"$@IIC", "Nasdaq Net-Weighted", 3300, "QQQ"},
};

const EquityDefault* FindEquityDefault(const std::string& symbol) {
    for (const EquityDefault& e : kEquities)
        if (symbol == e.symbol) return &e;
    return nullptr;
}

const BreadthDefault* FindBreadthDefault(const std::string& symbol, bool* declines) {
    if (symbol.size() != 6) return nullptr;
    const char last = symbol[5];
    if (last != 'A' && last != 'D') return nullptr;
    for (const BreadthDefault& b : kBreadth) {
        if (symbol.compare(0, 5, b.stem) == 0) {
            *declines = last == 'D';
            return &b;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Models built from the symbol's parameters

struct PriceModel {
    uint64_t key = 0;
    uint64_t marketKey = 0;
    double logBase = 0;
    double sigma = 0.02;
    double beta = 0.5;
    double idio = 0.866;  // sqrt(1 - beta^2)
    double shares = 1e6;
    double tradeSize = 100;
};

struct Model {
    PriceModel price;  // the symbol itself (equities)
    int universe = 0;  // > 0: advance/decline instrument
    bool declines = false;
    uint64_t pairKey = 0;
    PriceModel underlying;  // breadth: the index fund it follows
};

uint64_t SymbolKey(uint64_t seed, const std::string& name) { return Mix64(NameHash(name) ^ Mix64(seed)); }

PriceModel MakePriceModel(uint64_t seed, const std::string& name, double base, double sigma, double beta, double shares,
                          double tradeSize) {
    PriceModel m;
    m.key = SymbolKey(seed, name);
    m.marketKey = SymbolKey(seed, "$MARKET");
    m.logBase = Log(base);
    m.sigma = sigma;
    m.beta = Clamp(beta, 0.0, 1.0);
    m.idio = std::sqrt(1.0 - m.beta * m.beta);
    m.shares = shares;
    m.tradeSize = tradeSize;
    return m;
}

// Value noise: octave l has knots every 2^l trading days, linear in between.
double Octaves(uint64_t key, int64_t td) {
    // 0.5 * sqrt(span) up to 64 days (one deviation a day), flat above so the
    // price stays within about ten deviations of its base.
    static const double kAmplitude[10] = {
        0.5, 0.70710678118654752, 1.0, 1.4142135623730951, 2.0, 2.8284271247461903, 3.0, 3.0, 3.0, 3.0};
    double sum = 0;
    for (int l = 0; l < 10; ++l) {
        const int64_t span = int64_t{1} << l;
        const int64_t k = FloorDiv(td, span);
        const double frac = static_cast<double>(td - k * span) / static_cast<double>(span);
        const double g0 = Gauss(Hash(key, kTagLevel + l, k));
        double v = g0;
        if (frac > 0) v += (Gauss(Hash(key, kTagLevel + l, k + 1)) - g0) * frac;
        sum += kAmplitude[l] * v;
    }
    return sum;
}

double LogClose(const PriceModel& m, int64_t td) {
    return m.logBase + m.sigma * (m.beta * Octaves(m.marketKey, td) + m.idio * Octaves(m.key, td));
}

double LogOpen(const PriceModel& m, int64_t td, double logPrevClose) {
    return logPrevClose + 0.2 * m.sigma * Gauss(Hash(m.key, kTagGap, td));
}

double SliceSigma(const PriceModel& m) { return 0.8 * m.sigma / std::sqrt(static_cast<double>(kDaySlices)); }

// Log prices at slice boundaries: x[0] the open, x[i] the end of slice i-1,
// x[kDaySlices] exactly the close.
void LogPath(const PriceModel& m, int64_t td, double logOpen, double logClose, double* x) {
    const Profiles& shapes = Shapes();
    const uint64_t market = Hash(m.marketKey, kTagSlice, td);
    const uint64_t own = Hash(m.key, kTagSlice, td);
    const double sigma = SliceSigma(m);
    double w = 0;
    x[0] = 0;
    for (int i = 0; i < kDaySlices; ++i) {
        const double e = m.beta * Gauss(At(market, i)) + m.idio * Gauss(At(own, i));
        w += sigma * shapes.volatility[i / kSlicesPerMinute] * e;
        x[i + 1] = w;
    }
    const double total = w;
    const double drift = logClose - logOpen;
    for (int i = 1; i < kDaySlices; ++i) {
        const double t = static_cast<double>(i) / kDaySlices;
        x[i] = logOpen + drift * t + (x[i] - total * t);
    }
    x[0] = logOpen;
    x[kDaySlices] = logClose;
}

double DayShares(const PriceModel& m, int64_t td, double logPrevClose, double logClose) {
    double f = Exp(0.3 * Gauss(Hash(m.key, kTagDayVolume, td)));
    const double move = std::fabs(logClose - logPrevClose) / m.sigma;
    f *= 1.0 + 0.35 * (move < 3.0 ? move : 3.0);
    const double shares = FloorPos(m.shares * Clamp(f, 0.3, 3.0));
    return shares < kMaxDayShares ? shares : kMaxDayShares;
}

// ---------------------------------------------------------------------------
// Trade flow

struct GroupShape {
    double fraction;  // share of the filter's volume the group classifies
    double lean;      // how far its buy share follows the move
    double noise;     // largest random change of the buy share
};

const GroupShape kGroups[kFlowGroups] = {
    {1.00, 0.30, 0.06},   // buy/sell, flip trades counted
    {0.40, 0.18, 0.10},   // block-sized trades
    {0.60, 0.38, 0.05},   // market pressure: aggressive orders
    {0.30, -0.15, 0.08},  // liquidity: passive side leans against the move
    {0.85, 0.34, 0.05},   // buy/sell without flip trades
};

struct FilterShape {
    double share;  // of all trades
    double span;   // random extra share
    double noiseScale;
};

const FilterShape kFilters[kTradeFilters] = {
    {1.00, 0.00, 1.0},  // all trades
    {0.45, 0.20, 1.3},  // algorithmic
    {0.10, 0.12, 1.8},  // dark pool
};

// Splits `units` of flow (and `trades` trades) made while the price moved by z
// (-1 .. 1, tanh of the move in deviations) into buy and sell flow per filter and
// group, and trade counts. `noise` scales the random part of the splits (1 for a
// minute).
void SplitFlow(uint64_t base, int64_t units, double trades, double z, double noise, FlowCounts* out) {
    for (int f = 0; f < kTradeFilters; ++f) {
        const uint64_t r0 = At(base, 3 * f);
        const uint64_t r1 = At(base, 3 * f + 1);
        const uint64_t r2 = At(base, 3 * f + 2);
        const FilterShape& shape = kFilters[f];
        const double part = shape.share + shape.span * U16(r0, 0);
        const double volume = static_cast<double>(units) * part;
        const double scale = shape.noiseScale * noise;
        const double draw[kFlowGroups] = {Signed16(r0, 1), Signed16(r0, 2), Signed16(r0, 3), Signed16(r1, 0),
                                          Signed16(r1, 1)};
        for (int g = 0; g < kFlowGroups; ++g) {
            const GroupShape& gs = kGroups[g];
            const int64_t gv = RoundCount(volume * gs.fraction);
            const double buy = Clamp(0.5 + gs.lean * z + gs.noise * scale * draw[g], 0.03, 0.97);
            const int64_t b = RoundCount(static_cast<double>(gv) * buy);
            out->b[f][g] = static_cast<int32_t>(b);
            out->c[f][g] = static_cast<int32_t>(gv - b);
        }
        const int64_t count = RoundCount(trades * part);
        const double upShare = Clamp(0.5 + 0.32 * z + 0.08 * noise * Signed16(r1, 2), 0.02, 0.98);
        const int64_t up = RoundCount(static_cast<double>(count) * upShare);
        const int64_t flips = RoundCount(static_cast<double>(count) * (0.02 + 0.04 * U16(r1, 3)));
        const double flipUpShare = Clamp(0.5 + 0.2 * z + 0.1 * noise * Signed16(r2, 0), 0.05, 0.95);
        const int64_t flipUp = RoundCount(static_cast<double>(flips) * flipUpShare);
        out->trailing[f][0] = static_cast<int32_t>(up);
        out->trailing[f][1] = static_cast<int32_t>(count - up);
        out->trailing[f][2] = static_cast<int32_t>(flipUp);
        out->trailing[f][3] = static_cast<int32_t>(flips - flipUp);
    }
}

// A burst's share of each filter: blocks are mostly worked by algorithms, some
// go through dark pools.
const double kBurstFilterShare[kTradeFilters] = {1.0, 0.8, 0.3};

// Adds a burst of `units` of flow in `trades` trades on one side to *out.
void AddBurstFlow(int64_t units, double trades, bool buy, FlowCounts* out) {
    for (int f = 0; f < kTradeFilters; ++f) {
        const double volume = static_cast<double>(units) * kBurstFilterShare[f];
        for (int g = 0; g < kFlowGroups; ++g) {
            const int64_t gv = RoundCount(volume * kGroups[g].fraction);
            // The liquidity group counts the passive side, which the burst takes from.
            const bool buySide = (kGroups[g].lean >= 0) == buy;
            const int64_t main = RoundCount(static_cast<double>(gv) * 0.9);
            out->b[f][g] += static_cast<int32_t>(buySide ? main : gv - main);
            out->c[f][g] += static_cast<int32_t>(buySide ? gv - main : main);
        }
        const int64_t count = RoundCount(trades * kBurstFilterShare[f]);
        out->trailing[f][buy ? 0 : 1] += static_cast<int32_t>(count);
    }
}

void WriteFlows(const Acc& acc, FlowBlock* flows) {
    for (int f = 0; f < kTradeFilters; ++f) {
        for (int g = 0; g < kFlowGroups; ++g) {
            FlowB(flows[f], g) = Sat32(acc.b[f][g]);
            FlowC(flows[f], g) = Sat32(acc.c[f][g]);
            FlowA(flows[f], g) = Sat32(acc.b[f][g] - acc.c[f][g]);
            FlowValue(flows[f], g) = acc.value[f][g];
        }
        for (int t = 0; t < kFlowTrailing; ++t) flows[f].trailing[t] = Sat32(acc.trailing[f][t]);
    }
}

HistoryBar MakeBar(const Acc& acc, int64_t days, int minuteOfDay) {
    HistoryBar bar;
    std::memset(&bar, 0, sizeof bar);
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, &y, &m, &d);
    bar.day = static_cast<uint8_t>(d);
    bar.month = static_cast<uint8_t>(m);
    bar.year = static_cast<uint16_t>(y);
    bar.hour = static_cast<uint8_t>(minuteOfDay / 60);
    bar.minute = static_cast<uint8_t>(minuteOfDay % 60);
    bar.open = acc.open;
    bar.high = acc.high;
    bar.low = acc.low;
    bar.close = acc.close;
    bar.volume = acc.volume;
    WriteFlows(acc, bar.flow);
    return bar;
}

// Where the data ends at `now`: a trading day and the slices of it completed.
struct EndPoint {
    int64_t tradingDay;
    int slices;  // 1 .. kDaySlices
};

EndPoint LastData(const SimDateTime& now) {
    const int64_t seconds = ToSeconds(now);
    const int64_t days = FloorDiv(seconds, 86400);
    const int64_t sec = seconds - days * 86400;
    const int64_t open = int64_t{kSessionOpenMinute} * 60;
    const int64_t close = int64_t{kSessionCloseMinute} * 60;
    if (IsTradingDay(days)) {
        const int64_t td = TradingIndexFromDays(days);
        if (sec >= close) return {td, kDaySlices};
        if (sec >= open) {
            const int done = static_cast<int>((sec - open) / 10);
            if (done > 0) return {td, done};
        }
        return {td - 1, kDaySlices};
    }
    return {TradingIndexFromDays(days), kDaySlices};  // the Friday before
}

bool ValidInterval(int interval) {
    switch (interval) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 10:
    case 15:
    case 30:
    case 60:
    case 240:
    case 1000:
    case 10000:
        return true;
    default:
        return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// One trading day of one symbol

struct SimDayData {
    struct Slice {
        double close, high, low;
        int32_t volume;  // hundredths of a share
    };
    struct Minute {
        double open, high, low, close;
        int64_t volume;  // hundredths of a share
        FlowCounts flow;
        int64_t valueEnd[kTradeFilters][kFlowGroups];  // running line after the minute
    };
    static constexpr int kMaxBursts = 96;

    Slice slices[kDaySlices];
    Minute minutes[kSessionMinutes];
    // Bursts in time order, their flow (part of their minute's flow) and, per
    // minute, the burst it holds (-1 none).
    SimBurst bursts[kMaxBursts];
    FlowCounts burstFlow[kMaxBursts];
    int burstCount = 0;
    int16_t minuteBurst[kSessionMinutes];

    // The first k (1..6) slices of minute j as a bar.
    void AddMinute(Acc& acc, int j, int k) const {
        const Minute& mn = minutes[j];
        Acc x;
        x.any = true;
        x.open = mn.open;
        if (k >= kSlicesPerMinute) {
            x.high = mn.high;
            x.low = mn.low;
            x.close = mn.close;
            x.volume = mn.volume;
            for (int f = 0; f < kTradeFilters; ++f) {
                for (int g = 0; g < kFlowGroups; ++g) {
                    x.b[f][g] = mn.flow.b[f][g];
                    x.c[f][g] = mn.flow.c[f][g];
                    x.value[f][g] = static_cast<double>(mn.valueEnd[f][g]);
                }
                for (int t = 0; t < kFlowTrailing; ++t) x.trailing[f][t] = mn.flow.trailing[f][t];
            }
        } else {
            const Slice* s = slices + j * kSlicesPerMinute;
            x.high = s[0].high;
            x.low = s[0].low;
            int64_t volume = 0;
            for (int i = 0; i < k; ++i) {
                x.high = std::max(x.high, s[i].high);
                x.low = std::min(x.low, s[i].low);
                volume += s[i].volume;
            }
            x.close = s[k - 1].close;
            x.volume = volume;
            // The regular flow so far in proportion to the regular volume so far, a
            // burst's flow whole from its slice on; the whole minute at the last slice.
            const FlowCounts* burst = nullptr;
            int64_t burstVolume = 0;
            if (minuteBurst[j] >= 0) {
                const SimBurst& b = bursts[minuteBurst[j]];
                burstVolume = b.shares * 100;
                if (b.slice < k) burst = &burstFlow[minuteBurst[j]];
            }
            const int64_t regular = mn.volume - burstVolume;
            const int64_t regularSoFar = volume - (burst ? burstVolume : 0);
            static const FlowCounts kNone = {};
            const FlowCounts& bf = minuteBurst[j] >= 0 ? burstFlow[minuteBurst[j]] : kNone;
            auto part = [&](int64_t total, int32_t inBurst) {
                const int64_t soFar = regular > 0 ? (total - inBurst) * regularSoFar / regular : 0;
                return soFar + (burst ? inBurst : 0);
            };
            for (int f = 0; f < kTradeFilters; ++f) {
                for (int g = 0; g < kFlowGroups; ++g) {
                    const int64_t b = part(mn.flow.b[f][g], bf.b[f][g]);
                    const int64_t c = part(mn.flow.c[f][g], bf.c[f][g]);
                    x.b[f][g] = b;
                    x.c[f][g] = c;
                    const int64_t before = mn.valueEnd[f][g] - (int64_t{mn.flow.b[f][g]} - mn.flow.c[f][g]);
                    x.value[f][g] = static_cast<double>(before + b - c);
                }
                for (int t = 0; t < kFlowTrailing; ++t)
                    x.trailing[f][t] = part(mn.flow.trailing[f][t], bf.trailing[f][t]);
            }
        }
        Merge(acc, x);
    }

    // Slices 0 .. limit-1 of the day as one bar.
    Acc Whole(int limit) const {
        Acc acc;
        const int full = limit / kSlicesPerMinute;
        for (int j = 0; j < full; ++j) AddMinute(acc, j, kSlicesPerMinute);
        if (limit % kSlicesPerMinute) AddMinute(acc, full, limit % kSlicesPerMinute);
        return acc;
    }
};

namespace {

using DayData = SimDayData;

void FillMinutesFromSlices(DayData& day, const double* sliceOpen) {
    for (int j = 0; j < kSessionMinutes; ++j) {
        DayData::Minute& mn = day.minutes[j];
        const DayData::Slice* s = day.slices + j * kSlicesPerMinute;
        mn.open = sliceOpen[j];
        mn.high = s[0].high;
        mn.low = s[0].low;
        mn.volume = 0;
        for (int i = 0; i < kSlicesPerMinute; ++i) {
            mn.high = std::max(mn.high, s[i].high);
            mn.low = std::min(mn.low, s[i].low);
            mn.volume += s[i].volume;
        }
        mn.close = s[kSlicesPerMinute - 1].close;
    }
}

// Fills every field of *day.
void ComputeEquityDay(const PriceModel& m, int64_t td, DayData* day) {
    const Profiles& shapes = Shapes();
    const double logPrev = LogClose(m, td - 1);
    const double logClose = LogClose(m, td);
    const double logOpen = LogOpen(m, td, logPrev);
    std::vector<double> x(kDaySlices + 1);
    LogPath(m, td, logOpen, logClose, x.data());

    // Prices: each slice opens at the previous close and wiggles a little past it.
    const double sigma = SliceSigma(m);
    const uint64_t wiggle = Hash(m.key, kTagWiggle, td);
    double minuteOpen[kSessionMinutes];
    double prev = RoundPrice(Exp(logOpen));
    for (int i = 0; i < kDaySlices; ++i) {
        DayData::Slice& s = day->slices[i];
        if (i % kSlicesPerMinute == 0) minuteOpen[i / kSlicesPerMinute] = prev;
        s.close = RoundPrice(Exp(x[i + 1]));
        const double cents = s.close * sigma * shapes.volatility[i / kSlicesPerMinute] * 60.0;
        const uint64_t h = At(wiggle, i);
        const double up = FloorPos(U16(h, 0) * U16(h, 0) * 1.5 * cents);
        const double down = FloorPos(U16(h, 1) * U16(h, 1) * 1.5 * cents);
        s.high = RoundPrice(std::max(prev, s.close) + up * 0.01);
        s.low = RoundPrice(std::min(prev, s.close) - down * 0.01);
        s.volume = 0;
        prev = s.close;
    }

    // Volume: the day's shares spread over the minutes, then over their slices.
    // A burst minute takes (1 + k) times its weight, k of it in one slice.
    const double dayShares = DayShares(m, td, logPrev, logClose);
    const double minuteSigma = sigma * std::sqrt(static_cast<double>(kSlicesPerMinute));
    double z[kSessionMinutes];
    double weight[kSessionMinutes];
    double burstK[kSessionMinutes];
    double weightSum = 0;
    const uint64_t volumeBase = Hash(m.key, kTagMinuteVolume, td);
    const uint64_t burstBase = Hash(m.key, kTagBurst, td);
    day->burstCount = 0;
    for (int j = 0; j < kSessionMinutes; ++j) {
        const double move = x[(j + 1) * kSlicesPerMinute] - x[j * kSlicesPerMinute];
        z[j] = Tanh(move / (minuteSigma * shapes.volatility[j]));
        const double noise = Clamp(Exp(0.35 * Gauss(At(volumeBase, j))), 0.4, 2.5);
        weight[j] = shapes.volume[j] * noise * (1.0 + 0.6 * std::fabs(z[j]));
        day->minuteBurst[j] = -1;
        burstK[j] = 0;
        const uint64_t h = At(burstBase, j);
        if (U16(h, 0) < kBurstsPerDay * shapes.volume[j] / shapes.volumeSum && day->burstCount < DayData::kMaxBursts) {
            // Most bursts double or triple their minute, a few make it six times.
            burstK[j] = Clamp(Exp(-Log(U16(h, 1)) / 2.0), 1.0, 5.0);
            SimBurst& b = day->bursts[day->burstCount];
            b.minuteOfDay = kSessionOpenMinute + j;
            b.slice = static_cast<int>(U16(h, 2) * kSlicesPerMinute);
            b.buy = U16(h, 3) < 0.5 + 0.3 * z[j];
            b.category = burstK[j] >= 4.0 ? 0 : burstK[j] >= 3.0 ? 1 : burstK[j] >= 2.0 ? 2 : 3;
            day->minuteBurst[j] = static_cast<int16_t>(day->burstCount++);
        }
        weight[j] *= 1.0 + burstK[j];
        weightSum += weight[j];
    }
    const uint64_t sliceBase = Hash(m.key, kTagSliceVolume, td);
    const uint64_t flowBase = Hash(m.key, kTagFlow, td);
    const double unitsPerShare = kDayFlowUnits / m.shares;
    int64_t running[kTradeFilters][kFlowGroups] = {};
    for (int j = 0; j < kSessionMinutes; ++j) {
        int64_t shares = static_cast<int64_t>(FloorPos(dayShares * weight[j] / weightSum));
        if (shares > kMaxMinuteShares) shares = kMaxMinuteShares;
        const int64_t burstShares =
            static_cast<int64_t>(FloorPos(static_cast<double>(shares) * burstK[j] / (1.0 + burstK[j])));
        const int64_t regular = shares - burstShares;
        const uint64_t h = At(sliceBase, j);
        double w[kSlicesPerMinute];
        double wSum = 0;
        for (int i = 0; i < kSlicesPerMinute; ++i) {
            w[i] = 0.5 + static_cast<double>((h >> (10 * i)) & 0x3FF) / 1024.0;
            wSum += w[i];
        }
        int64_t left = regular;
        for (int i = 0; i < kSlicesPerMinute; ++i) {
            int64_t part = i + 1 < kSlicesPerMinute
                               ? static_cast<int64_t>(FloorPos(static_cast<double>(regular) * w[i] / wSum))
                               : left;
            if (part > left) part = left;
            left -= part;
            day->slices[j * kSlicesPerMinute + i].volume = static_cast<int32_t>(part * 100);
        }
        DayData::Minute& mn = day->minutes[j];
        SplitFlow(At(flowBase, j), RoundCount(static_cast<double>(regular) * unitsPerShare),
                  static_cast<double>(regular) / m.tradeSize, z[j], 1.0, &mn.flow);
        if (day->minuteBurst[j] >= 0) {
            SimBurst& b = day->bursts[day->minuteBurst[j]];
            FlowCounts& bf = day->burstFlow[day->minuteBurst[j]];
            std::memset(&bf, 0, sizeof bf);
            b.shares = burstShares;
            // Blocks trade in larger pieces than the day's typical trade.
            const double trades = std::max(1.0, FloorPos(static_cast<double>(burstShares) / (4.0 * m.tradeSize)));
            b.trades = static_cast<int32_t>(trades);
            AddBurstFlow(RoundCount(static_cast<double>(burstShares) * unitsPerShare), trades, b.buy, &bf);
            day->slices[j * kSlicesPerMinute + b.slice].volume += static_cast<int32_t>(burstShares * 100);
            for (int f = 0; f < kTradeFilters; ++f) {
                for (int g = 0; g < kFlowGroups; ++g) {
                    mn.flow.b[f][g] += bf.b[f][g];
                    mn.flow.c[f][g] += bf.c[f][g];
                }
                for (int t = 0; t < kFlowTrailing; ++t) mn.flow.trailing[f][t] += bf.trailing[f][t];
            }
        }
        for (int f = 0; f < kTradeFilters; ++f)
            for (int g = 0; g < kFlowGroups; ++g) {
                running[f][g] += int64_t{mn.flow.b[f][g]} - mn.flow.c[f][g];
                mn.valueEnd[f][g] = running[f][g];
            }
    }
    FillMinutesFromSlices(*day, minuteOpen);
}

// Breadth state: advancing share from the index fund's return since the previous
// close plus the pair's own walk; the unchanged share starts high and decays.
struct BreadthState {
    const Model& model;
    int64_t td;
    double logPrevClose;
    double unchangedOpen, unchangedClose;
    double ownOpen, ownClose;

    BreadthState(const Model& m, int64_t day) : model(m), td(day) {
        logPrevClose = LogClose(m.underlying, td - 1);
        const uint64_t u = Hash(m.pairKey, kTagUnchanged, td);
        unchangedOpen = 0.25 + 0.10 * U16(u, 0);
        unchangedClose = 0.02 + 0.05 * U16(u, 1);
        const uint64_t ends = Hash(m.pairKey, kTagOwnEnds, td);
        ownOpen = 0.2 * Gauss(Mix64(ends));
        ownClose = 0.2 * Gauss(Mix64(ends ^ 0x5851F42D4C957F2DULL));
    }
    // Issues at slice boundary i (0 = open, kDaySlices = close).
    double Count(int i, double logPrice, double own) const {
        const double n = Tanh(0.5 * (logPrice - logPrevClose) / model.underlying.sigma + own);
        const double unchangedShare = unchangedClose + (unchangedOpen - unchangedClose) * Shapes().unchangedDecay[i];
        const int64_t total = model.universe;
        const int64_t unchanged = RoundCount(static_cast<double>(total) * unchangedShare);
        const int64_t active = total - unchanged;
        const int64_t advancing = RoundCount(static_cast<double>(active) * (1.0 + n) * 0.5);
        return static_cast<double>(model.declines ? active - advancing : advancing);
    }
};

// Fills every field of *day.
void ComputeBreadthDay(const Model& m, int64_t td, DayData* day) {
    const BreadthState state(m, td);
    const PriceModel& u = m.underlying;
    std::vector<double> x(kDaySlices + 1);
    const double logClose = LogClose(u, td);
    LogPath(u, td, LogOpen(u, td, state.logPrevClose), logClose, x.data());

    // The pair's own walk, a bridge between its open and close levels.
    std::vector<double> own(kDaySlices + 1);
    const uint64_t walk = Hash(m.pairKey, kTagOwnWalk, td);
    const double step = 0.3 / std::sqrt(static_cast<double>(kDaySlices));
    double w = 0;
    own[0] = 0;
    for (int i = 0; i < kDaySlices; ++i) {
        w += step * Gauss(At(walk, i));
        own[i + 1] = w;
    }
    for (int i = 0; i <= kDaySlices; ++i) {
        const double t = static_cast<double>(i) / kDaySlices;
        own[i] = state.ownOpen + (state.ownClose - state.ownOpen) * t + (own[i] - w * t);
    }
    own[0] = state.ownOpen;
    own[kDaySlices] = state.ownClose;

    double minuteOpen[kSessionMinutes];
    double prev = state.Count(0, x[0], own[0]);
    for (int i = 0; i < kDaySlices; ++i) {
        DayData::Slice& s = day->slices[i];
        if (i % kSlicesPerMinute == 0) minuteOpen[i / kSlicesPerMinute] = prev;
        s.close = state.Count(i + 1, x[i + 1], own[i + 1]);
        s.high = std::max(prev, s.close);
        s.low = std::min(prev, s.close);
        s.volume = 0;
        prev = s.close;
    }
    FillMinutesFromSlices(*day, minuteOpen);
    day->burstCount = 0;
    for (int16_t& b : day->minuteBurst) b = -1;
    for (DayData::Minute& mn : day->minutes) {
        std::memset(&mn.flow, 0, sizeof mn.flow);
        std::memset(mn.valueEnd, 0, sizeof mn.valueEnd);
    }
}

// Days older than the intraday horizon: the same open and close, the rest from
// a day-level draw.
Acc EquityDaySummary(const PriceModel& m, int64_t td) {
    const double logPrev = LogClose(m, td - 1);
    const double logClose = LogClose(m, td);
    const double logOpen = LogOpen(m, td, logPrev);
    Acc acc;
    acc.any = true;
    acc.open = RoundPrice(Exp(logOpen));
    acc.close = RoundPrice(Exp(logClose));
    const uint64_t r = Hash(m.key, kTagDayRange, td);
    acc.high = RoundPrice(std::max(acc.open, acc.close) * Exp(m.sigma * (0.1 + 0.35 * std::fabs(Gauss(Mix64(r))))));
    acc.low = RoundPrice(std::min(acc.open, acc.close) * Exp(-m.sigma * (0.1 + 0.35 * std::fabs(Gauss(Mix64(r + 1))))));
    const int64_t shares = static_cast<int64_t>(DayShares(m, td, logPrev, logClose));
    acc.volume = shares * 100;
    // A day's flow is the sum of its minutes': their leans and their noise mostly
    // cancel, so the day leans and scatters about a tenth as much as a minute.
    FlowCounts flow;
    SplitFlow(Hash(m.key, kTagDayFlow, td), RoundCount(static_cast<double>(shares) * kDayFlowUnits / m.shares),
              static_cast<double>(shares) / m.tradeSize, 0.1 * Tanh((logClose - logOpen) / m.sigma), 0.1, &flow);
    for (int f = 0; f < kTradeFilters; ++f) {
        for (int g = 0; g < kFlowGroups; ++g) {
            acc.b[f][g] = flow.b[f][g];
            acc.c[f][g] = flow.c[f][g];
            acc.value[f][g] = static_cast<double>(int64_t{flow.b[f][g]} - flow.c[f][g]);
        }
        for (int t = 0; t < kFlowTrailing; ++t) acc.trailing[f][t] = flow.trailing[f][t];
    }
    return acc;
}

Acc BreadthDaySummary(const Model& m, int64_t td) {
    const BreadthState state(m, td);
    const PriceModel& u = m.underlying;
    Acc acc;
    acc.any = true;
    acc.open = state.Count(0, LogOpen(u, td, state.logPrevClose), state.ownOpen);
    acc.close = state.Count(kDaySlices, LogClose(u, td), state.ownClose);
    const uint64_t r = Hash(m.pairKey, kTagDayRange, td ^ (m.declines ? 1 : 0));
    const double reach = 0.05 * m.universe;
    acc.high = std::min(static_cast<double>(m.universe), std::max(acc.open, acc.close) + FloorPos(reach * U16(r, 0)));
    acc.low = std::max(0.0, std::min(acc.open, acc.close) - FloorPos(reach * U16(r, 1)));
    return acc;
}

Model MakeModel(uint64_t seed, const std::string& symbol, double base, double sigma, double beta, double shares,
                double tradeSize, int universe, bool declines, const std::string& group,
                const std::string& underlying) {
    Model model;
    model.price = MakePriceModel(seed, symbol, base, sigma, beta, shares, tradeSize);
    model.universe = universe;
    model.declines = declines;
    if (universe > 0) {
        model.pairKey = SymbolKey(seed, group);
        // The fund's own default moves, whatever the symbol table says now.
        const EquityDefault* e = FindEquityDefault(underlying);
        if (!e) e = &kEquities[0];
        model.underlying = MakePriceModel(seed, e->symbol, e->price, e->volatility, e->beta, e->shares, e->tradeSize);
    }
    return model;
}

}  // namespace

// ---------------------------------------------------------------------------

SimMarket::SimMarket(uint64_t seed) : seed_(seed) {
    for (const EquityDefault& e : kEquities) {
        SymbolInfo info;
        info.description = e.description;
        info.basePrice = e.price;
        info.dailyVolatility = e.volatility;
        info.marketBeta = e.beta;
        info.dailyShares = e.shares;
        info.tradeSize = e.tradeSize;
        symbols_[e.symbol] = info;
    }
    for (const BreadthDefault& b : kBreadth) {
        for (int side = 0; side < 2; ++side) {
            SymbolInfo info;
            info.description = std::string(b.market) + (side ? " Declining Issues" : " Advancing Issues");
            info.basePrice = b.universe / 2.0;
            info.advanceDeclineTotal = b.universe;
            info.declines = side == 1;
            info.breadthGroup = b.stem;
            info.underlying = b.underlying;
            symbols_[std::string(b.stem) + (side ? "D" : "A")] = info;
        }
    }
    cache_.reserve(kCacheDays);
}

const SimMarket::SymbolInfo* SimMarket::Find(const std::string& symbol) const {
    const auto it = symbols_.find(symbol);
    return it == symbols_.end() ? nullptr : &it->second;
}

bool SimMarket::IsKnown(const std::string& symbol) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return Find(symbol) != nullptr;
}

void SimMarket::AddSymbol(const std::string& symbol, const std::string& description, double basePrice) {
    if (symbol.empty()) return;
    SymbolInfo info;
    bool declines = false;
    if (const BreadthDefault* b = FindBreadthDefault(symbol, &declines)) {
        // Breadth instruments come back as counts; the price does not apply.
        info.description = std::string(b->market) + (declines ? " Declining Issues" : " Advancing Issues");
        info.basePrice = b->universe / 2.0;
        info.advanceDeclineTotal = b->universe;
        info.declines = declines;
        info.breadthGroup = b->stem;
        info.underlying = b->underlying;
    } else if (const EquityDefault* e = FindEquityDefault(symbol)) {
        info.description = e->description;
        info.basePrice = e->price;
        info.dailyVolatility = e->volatility;
        info.marketBeta = e->beta;
        info.dailyShares = e->shares;
        info.tradeSize = e->tradeSize;
    } else {
        info.description = symbol + " Simulated Common Stock";
        info.basePrice = 50.0;
    }
    if (!description.empty()) info.description = description;
    if (info.advanceDeclineTotal == 0) {
        // Whole cents must still mean something, and the log of the price must exist.
        if (std::isfinite(basePrice) && basePrice > 0) info.basePrice = Clamp(basePrice, 1.0, 1e6);
        if (!FindEquityDefault(symbol)) info.dailyShares = Clamp(std::floor(1e9 / info.basePrice), 2e5, 5e7);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    symbols_[symbol] = info;
    cache_.erase(std::remove_if(cache_.begin(), cache_.end(), [&](const CacheEntry& e) { return e.symbol == symbol; }),
                 cache_.end());
}

void SimMarket::RemoveSymbol(const std::string& symbol) {
    std::lock_guard<std::mutex> lock(mutex_);
    symbols_.erase(symbol);
    cache_.erase(std::remove_if(cache_.begin(), cache_.end(), [&](const CacheEntry& e) { return e.symbol == symbol; }),
                 cache_.end());
}

std::string SimMarket::Description(const std::string& symbol) const {
    std::string text;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const SymbolInfo* info = Find(symbol);
        if (!info) return std::string();
        text = info->description;
    }
    if (text.size() > 127) text.resize(127);
    for (char& ch : text)
        if (static_cast<unsigned char>(ch) <= ' ' || ch == 0x7F) ch = '_';
    return text;
}

std::shared_ptr<const SimDayData> SimMarket::Day(const std::string& symbol, const SymbolInfo& info, int64_t tradingDay,
                                                 bool keep, std::shared_ptr<SimDayData>* scratch) const {
    auto same = [&](const CacheEntry& e) {
        const SymbolInfo& a = e.info;
        return e.tradingDay == tradingDay && e.symbol == symbol && a.basePrice == info.basePrice &&
               a.advanceDeclineTotal == info.advanceDeclineTotal && a.declines == info.declines &&
               a.dailyVolatility == info.dailyVolatility && a.marketBeta == info.marketBeta &&
               a.dailyShares == info.dailyShares && a.tradeSize == info.tradeSize &&
               a.breadthGroup == info.breadthGroup && a.underlying == info.underlying;
    };
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (CacheEntry& e : cache_) {
            if (same(e)) {
                e.lastUse = ++cacheTick_;
                return e.day;
            }
        }
    }
    const Model model =
        MakeModel(seed_, symbol, info.basePrice, info.dailyVolatility, info.marketBeta, info.dailyShares,
                  info.tradeSize, info.advanceDeclineTotal, info.declines, info.breadthGroup, info.underlying);
    // A day that is not kept goes into the caller's scratch day when it has one.
    std::shared_ptr<SimDayData> fresh;
    if (!keep && scratch && *scratch && scratch->use_count() == 1)
        fresh = *scratch;
    else
        fresh = std::make_shared<SimDayData>();
    if (!keep && scratch) *scratch = fresh;
    if (model.universe > 0)
        ComputeBreadthDay(model, tradingDay, fresh.get());
    else
        ComputeEquityDay(model.price, tradingDay, fresh.get());
    std::shared_ptr<const SimDayData> day = std::move(fresh);
    if (keep) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A symbol changed meanwhile keeps its new parameters: store only if still current.
        const SymbolInfo* now = Find(symbol);
        CacheEntry entry{symbol, info, tradingDay, day, ++cacheTick_};
        if (now && same(CacheEntry{symbol, *now, tradingDay, nullptr, 0})) {
            auto it = std::find_if(cache_.begin(), cache_.end(), same);
            if (it == cache_.end() && cache_.size() < kCacheDays) {
                cache_.push_back(std::move(entry));
            } else {
                if (it == cache_.end())
                    it = std::min_element(cache_.begin(), cache_.end(), [](const CacheEntry& a, const CacheEntry& b) {
                        return a.lastUse < b.lastUse;
                    });
                *it = std::move(entry);
            }
        }
    }
    return day;
}

std::vector<HistoryBar> SimMarket::History(const std::string& symbol, int interval, int count,
                                           const SimDateTime& now) const {
    std::vector<HistoryBar> bars;
    if (count <= 0 || !ValidInterval(interval)) return bars;
    if (count > kMaxCount) count = kMaxCount;
    SymbolInfo info;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const SymbolInfo* found = Find(symbol);
        if (!found) return bars;
        info = *found;
    }
    const Model model =
        MakeModel(seed_, symbol, info.basePrice, info.dailyVolatility, info.marketBeta, info.dailyShares,
                  info.tradeSize, info.advanceDeclineTotal, info.declines, info.breadthGroup, info.underlying);
    const EndPoint end = LastData(now);
    const int64_t oldestIntraday = end.tradingDay - (kMaxIntradayDays - 1);
    auto limitOf = [&](int64_t td) { return td == end.tradingDay ? end.slices : kDaySlices; };
    auto keepOf = [&](int64_t td) { return td > end.tradingDay - kKeepRecentDays; };
    std::shared_ptr<SimDayData> scratch;  // reused for the days not kept

    if (interval < 1000) {
        // Buckets are aligned on the minute of the day (hourly bars 9:30, 10:00, ..),
        // the first one cut at the open.
        auto barsInDay = [&](int limit) {
            const int present = (limit + kSlicesPerMinute - 1) / kSlicesPerMinute;
            return (kSessionOpenMinute + present - 1) / interval - kSessionOpenMinute / interval + 1;
        };
        // Which days are needed, newest first, then fill the answer oldest first.
        std::vector<int64_t> days;
        int total = 0;
        for (int64_t td = end.tradingDay; td >= oldestIntraday && total < count; --td) {
            days.push_back(td);
            total += barsInDay(limitOf(td));
        }
        bars.resize(std::min(total, count));
        int skip = total > count ? total - count : 0;  // oldest bars of the oldest day
        size_t out = 0;
        for (auto it = days.rbegin(); it != days.rend(); ++it) {
            const int64_t td = *it;
            const auto day = Day(symbol, info, td, keepOf(td), &scratch);
            const int64_t civil = DaysFromTradingIndex(td);
            const int limit = limitOf(td);
            const int present = (limit + kSlicesPerMinute - 1) / kSlicesPerMinute;
            for (int j = 0; j < present;) {
                const int bucket = (kSessionOpenMinute + j) / interval;
                const int next = std::min(present, (bucket + 1) * interval - kSessionOpenMinute);
                if (skip > 0) {
                    --skip;
                    j = next;
                    continue;
                }
                Acc acc;
                for (; j < next; ++j) day->AddMinute(acc, j, std::min(kSlicesPerMinute, limit - j * kSlicesPerMinute));
                bars[out++] = MakeBar(acc, civil, std::max(bucket * interval, kSessionOpenMinute));
            }
        }
        return bars;
    }

    auto dayAcc = [&](int64_t td) {
        if (td < oldestIntraday)
            return model.universe > 0 ? BreadthDaySummary(model, td) : EquityDaySummary(model.price, td);
        return Day(symbol, info, td, keepOf(td), &scratch)->Whole(limitOf(td));
    };
    if (interval == 1000) {
        bars.reserve(count);
        for (int64_t td = end.tradingDay - (count - 1); td <= end.tradingDay; ++td)
            bars.push_back(MakeBar(dayAcc(td), DaysFromTradingIndex(td), kSessionOpenMinute));
        return bars;
    }
    const int64_t endWeek = FloorDiv(end.tradingDay, 5);
    bars.reserve(count);
    for (int64_t week = endWeek - (count - 1); week <= endWeek; ++week) {
        Acc acc;
        for (int64_t td = week * 5; td < week * 5 + 5 && td <= end.tradingDay; ++td) Merge(acc, dayAcc(td));
        bars.push_back(MakeBar(acc, DaysFromTradingIndex(week * 5), kSessionOpenMinute));
    }
    return bars;
}

bool SimMarket::Snapshot(const std::string& symbol, const SimDateTime& at, UpdateRecord* out) const {
    if (!out) return false;
    if (at.month < 1 || at.month > 12 || at.day < 1 || at.day > 31 || at.hour < 0 || at.hour > 23 || at.minute < 0 ||
        at.minute > 59 || at.second < 0 || at.second > 59 || at.second % 10 != 0)
        return false;
    const int64_t days = DaysFromCivil(at.year, at.month, at.day);
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, &y, &m, &d);
    if (y != at.year || m != at.month || d != at.day) return false;  // 30 February and the like
    if (!IsTradingDay(days)) return false;
    const int minuteOfDay = at.hour * 60 + at.minute;
    int j = 0;
    int k = 0;
    if (minuteOfDay == kSessionCloseMinute && at.second == 0) {
        j = kSessionMinutes - 1;
        k = kSlicesPerMinute;
    } else if (minuteOfDay >= kSessionOpenMinute && minuteOfDay < kSessionCloseMinute) {
        j = minuteOfDay - kSessionOpenMinute;
        k = at.second / 10 + 1;
    } else {
        return false;
    }
    SymbolInfo info;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const SymbolInfo* found = Find(symbol);
        if (!found) return false;
        info = *found;
    }
    const auto day = Day(symbol, info, TradingIndexFromDays(days), true);
    Acc acc;
    day->AddMinute(acc, j, k);
    std::memset(out, 0, sizeof *out);
    out->hour = static_cast<uint8_t>(at.hour);
    out->minute = static_cast<uint8_t>(at.minute);
    out->second = static_cast<uint8_t>(at.second);
    out->high = acc.high;
    out->low = acc.low;
    out->close = acc.close;
    out->open = acc.open;
    out->volume = Sat32(acc.volume);
    WriteFlows(acc, out->flow);
    return true;
}

std::vector<SimBurst> SimMarket::Bursts(const std::string& symbol, const SimDateTime& date,
                                        const SimDateTime& now) const {
    std::vector<SimBurst> out;
    const int64_t days = DaysFromCivil(date.year, date.month, date.day);
    if (!IsTradingDay(days)) return out;
    SymbolInfo info;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const SymbolInfo* found = Find(symbol);
        if (!found || found->advanceDeclineTotal > 0) return out;
        info = *found;
    }
    const int64_t td = TradingIndexFromDays(days);
    const EndPoint end = LastData(now);
    if (td > end.tradingDay || td <= end.tradingDay - kMaxIntradayDays) return out;
    const int limit = td == end.tradingDay ? end.slices : kDaySlices;
    const auto day = Day(symbol, info, td, td > end.tradingDay - kKeepRecentDays);
    for (int k = 0; k < day->burstCount; ++k) {
        const SimBurst& b = day->bursts[k];
        if ((b.minuteOfDay - kSessionOpenMinute) * kSlicesPerMinute + b.slice < limit) out.push_back(b);
    }
    return out;
}
