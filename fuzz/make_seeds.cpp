// Writes the seed corpora of the fuzz targets, corpus/<target>/, with the
// programs' own encoders: a few valid files, one cut short and one too long
// for each. Run once when a format changes:
//   build/fuzz/bin/pvlk_fuzz_seeds fuzz/corpus
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "alarm_record.h"
#include "alerts.h"
#include "byte_order.h"
#include "breadth_settings.h"
#include "feed_codec.h"
#include "flat_trendline.h"
#include "settings.h"
#include "settings_files.h"
#include "trendline.h"
#include "wire.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Set once by main from its one argument before any seed function runs; every Put writes below it,
// and an empty path would put the folders under the current directory.
fs::path g_root;

// Creates corpus/<target>/ when it is missing and writes the bytes in binary mode, so no line ends
// are translated; a file of the same name in that folder is replaced.
void Put(const std::string& target, const std::string& name, const Bytes& data) {
    const fs::path dir = g_root / target;
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// Copies the characters unchanged into bytes, so "\r\n" line ends and padding reach the file as
// written.
void Put(const std::string& target, const std::string& name, const std::string& text) {
    Put(target, name, Bytes(text.begin(), text.end()));
}

// Keeps the first n bytes, or the whole buffer when n is at or past its size, so a cut never reads
// beyond the end; e.g. the list record cut at 106 stops two bytes into the left field at 104..107.
Bytes Cut(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + long(n < b.size() ? n : b.size())); }

// The added bytes are 0xA5 XOR the index, kept to 8 bits, so the tail varies rather than repeating
// one value: 0xA5, 0xA4, 0xA7 and so on.
Bytes Longer(Bytes b, size_t extra) {
    for (size_t i = 0; i < extra; ++i) b.push_back(uint8_t(0xA5 ^ i));
    return b;
}

// A valid file, the same cut inside a field, and the same with bytes after it.
void PutThree(const std::string& target, const Bytes& valid, size_t cut, size_t extra) {
    // Every target gets the same three names, so another Put of "valid", "truncated" or "overlong"
    // for that target would replace one of them.
    Put(target, "valid", valid);
    Put(target, "truncated", Cut(valid, cut));
    Put(target, "overlong", Longer(valid, extra));
}

// levels must not exceed kFlatPlaces, since places is indexed directly; places past levels stay
// zero from the initialiser, and count records how many were filled.
Bytes FlatTable(int levels) {
    FlatTrendlineTable t = {};
    for (int k = 0; k < levels; ++k) {
        // Prices fall 1.5 per level, e.g. level 2 at 450.25 - 3.0 = 447.25, and every third place
        // (k = 2, 5, ...) is marked unused.
        t.places[k].price = 450.25f - 1.5f * float(k);
        t.places[k].color = Rgb(255, 255, 0) + uint32_t(k);
        t.places[k].use = k % 3 != 2;
    }
    t.count = uint8_t(levels);
    Bytes out(kFlatTrendlineTableBytes);
    EncodeFlatTrendlineTable(t, nullptr, out.data());
    return out;
}

void Settings() {
    // The default settings come first: the full-size file, that file cut at 700 bytes and the same
    // file with 64 bytes added.
    Bytes defaults(kSettingsFileBytes);
    EncodeSettingsFile(TradeflowSettings{}, defaults.data());
    PutThree("settings_file", defaults, 700, 64);
    TradeflowSettings s;
    s.barsShown = 120;
    s.barsHeld = 5000;
    s.displayMode = 4;
    s.tradeFilter = 2;
    s.absolutePricing = 1;
    s.volumeOnPriceBins = 300;
    std::strcpy(s.jpegFolder, "C:\\Charts\\Jpeg");
    Bytes changed(kSettingsFileBytes);
    EncodeSettingsFile(s, changed.data());
    Put("settings_file", "changed", changed);
    // The changed file cut to its first 1269 bytes, so the reader meets a shorter file and the
    // fields past that point keep their defaults.
    Put("settings_file", "older_without_data_box", Cut(changed, 1269));

    Bytes symbol(kSymbolSettingsFileBytes);
    // The symbol file holds the changed settings and a three-level flat table; the cuts at 1400
    // and 1673 bytes give two shorter forms.
    EncodeSymbolSettingsFile(s, FlatTable(3).data(), symbol.data());
    PutThree("symbol_settings_file", symbol, 1400, 64);
    Put("symbol_settings_file", "without_burst_colours", Cut(symbol, 1673));

    // left and top differ from the fuzz target's 17 and 23, so a read that took them can be told
    // apart from one that kept them.
    ListReaderSettings r;
    r.left = 120;
    r.top = -4;
    std::memset(r.head, 'h', sizeof r.head);
    // The vector starts zeroed, and r.tail is never copied in, so every byte from 112 on stays
    // zero.
    Bytes list(kListReaderSettingsBytes);
    // The writer's layout: head, left and top (little-endian), tail.
    std::memcpy(list.data(), r.head, sizeof r.head);
    // Byte i of each value is its bits shifted right by 8*i; top = -4 becomes 0xFFFFFFFC, so bytes
    // 108..111 are FC FF FF FF, and left = 120 gives 78 00 00 00.
    for (int i = 0; i < 4; ++i) {
        list[104 + i] = uint8_t(uint32_t(r.left) >> (8 * i));
        list[108 + i] = uint8_t(uint32_t(r.top) >> (8 * i));
    }
    PutThree("list_reader_settings", list, 106, 72);

    // A three-level table cut at 200 bytes, and a "full" table with every place filled.
    PutThree("flat_trendlines", FlatTable(3), 200, 96);
    Put("flat_trendlines", "full", FlatTable(kFlatPlaces));
}

void WindowPosition() {
    const char* t = "window_position";
    // Eleven comma-separated numbers on one line; "truncated" stops after five with no line end,
    // "overlong" puts 300 spaces before the newline, and "beyond_32_bits" ends in 2^32.
    Put(t, "valid", std::string("0,44,-1,-1,-32000,-32000,830,40,1240,60,1\n"));
    Put(t, "crlf", std::string("2,44,-1,-1,-1,-1,600,0,900,0,3\r\n"));
    Put(t, "truncated", std::string("0,44,-1,-1,-32000"));
    Put(t, "overlong", std::string("0,44,-1,-1,-1,-1,600,0,900,0,1") + std::string(300, ' ') + "\n");
    Put(t, "beyond_32_bits", std::string("0,44,-1,-1,-1,-1,600,0,900,0,4294967296\n"));
}

// Three lines over the fuzz target's bars.
void SeedTrendlineTable(TrendlineEntry* table) {
    // Clears all kTrendlineCount entries first, so every entry after the third keeps the cleared
    // state.
    ClearTrendlines(table, kTrendlineCount);
    // Lines over the fuzz target's bars: 2024-01-05, one-minute bars from 09:31.
    auto anchor = [](int32_t* a, int bar) {
        // Bar index to clock time, as the fuzz target numbers its bars: bar 5 gives minute
        // 9*60+31+5 = 576, that is 09:36:00.
        const int t = 9 * 60 + 31 + bar;
        a[kAnchorHour] = t / 60;
        a[kAnchorSecond] = 0;
        a[kAnchorMinute] = t % 60;
        a[kAnchorDay] = 5;
        a[kAnchorMonth] = 1;
        a[kAnchorYear] = 2024;
    };
    // Three lines, one per k; slope is the price change per bar, e.g. k = 0 gives (99.75 - 100.5)
    // / (40 - 5) ≈ -0.0214.
    for (int k = 0; k < 3; ++k) {
        TrendlineEntry& e = table[k];
        e.x1 = 100 + k;
        e.y1 = 200;
        e.x2 = 300;
        e.y2 = 250 - k;
        e.bar1 = 5 + k;
        e.bar2 = 40 + k;
        e.price1 = 100.5f;
        e.price2 = 99.75f + float(k);
        e.slope = (e.price2 - e.price1) / float(e.bar2 - e.bar1);
        e.looseX = e.looseY = -1;
        e.runsPast = k == 2;
        anchor(e.anchor1, e.bar1);
        // The third line runs past its end, so its second anchor is left as ClearTrendlines set
        // it.
        if (k != 2) anchor(e.anchor2, e.bar2);
    }
    // Entry 0 holds the table's last index; 2 is the index of the third line.
    table[0].lastIndex = 2;
}

void Trendlines() {
    TrendlineEntry table[kTrendlineCount] = {};
    SeedTrendlineTable(table);
    Bytes file(kTrendlineFileBytes);
    EncodeTrendlineFile(table, file.data());
    PutThree("trendline_file", file, 1000, 104);
    // The same buffer is cleared and encoded again, giving a file whose table holds no lines.
    ClearTrendlines(table, kTrendlineCount);
    EncodeTrendlineFile(table, file.data());
    Put("trendline_file", "empty_table", file);
}

void BreadthSettingsSeeds() {
    Bytes defaults(kBreadthSettingsFileBytes);
    EncodeBreadthSettingsFile(BreadthSettings{}, defaults.data());
    // The breadth defaults are cut at 1395 bytes and extended by 64, as the trade-flow settings
    // are.
    PutThree("breadth_settings_file", defaults, 1395, 64);
    BreadthSettings s;
    s.barsShown = 300;
    s.barsHeld = 5000;
    s.workingInterval = 5;
    s.modelSelector = kShowSecondary;
    s.signalMode = kSlopeChangeMode;
    s.crossLower1 = -200;
    std::strcpy(s.jpegFolder, "C:\\Charts\\Jpeg");
    Bytes changed(kBreadthSettingsFileBytes);
    EncodeBreadthSettingsFile(s, changed.data());
    Put("breadth_settings_file", "changed", changed);
    // The changed file cut to 1362 bytes, shorter than the full file, so the later fields keep
    // their defaults.
    Put("breadth_settings_file", "older_ending_after_field_92", Cut(changed, 1362));

    TrendlineEntry table[kTrendlineCount] = {};
    SeedTrendlineTable(table);
    Bytes lines(kTrendlineFileBytes);
    EncodeTrendlineFile(table, lines.data());
    Bytes symbol(kBreadthSymbolSettingsFileBytes);
    // The breadth symbol file carries the changed settings together with the encoded three-line
    // trendline file.
    EncodeBreadthSymbolSettingsFile(s, lines.data(), symbol.data());
    // The cut is at 1419 + 208 + 40 = 1667 bytes.
    PutThree("breadth_symbol_settings_file", symbol, 1419 + 2 * 104 + 40, 104);
    // The symbol file cut to kBreadthSettingsFileBytes, so it holds none of the bytes written
    // after that length.
    Put("breadth_symbol_settings_file", "settings_only", Cut(symbol, kBreadthSettingsFileBytes));
}

void FillRecord(AlarmRecord* r, const char* path, double level, int n) {
    // "%s" with snprintf copies the path, cutting it to the field and always ending it with a NUL.
    std::snprintf(r->path, sizeof r->path, "%s", path);
    // n varies the record: loop alternates 0 and 1, email is set only for n = 3, and word1 is 570
    // + n.
    r->loop = n % 2;
    r->use = 1;
    r->email = n == 3;
    r->level = level;
    r->word1 = 570 + n;
    r->word2 = 9;
}

void Alerts() {
    TradeflowAlerts a;
    for (int k = 0; k < kSpikeSlots; ++k) {
        char path[64];
        // k % 4 + 1 cycles 1..4, e.g. k = 5 gives "...2.wav" and a level of 10000; slots before
        // kFirstSellSlot get "buy" paths, the rest "sell".
        std::snprintf(path, sizeof path, "C:\\Sounds\\%s%d.wav", k < kFirstSellSlot ? "buy" : "sell", k % 4 + 1);
        FillRecord(&a.spikes[k], path, 5000.0 * (k % 4 + 1), k);
    }
    a.spikeToFront = 1;
    Bytes alerts(kAlertsFileBytes);
    EncodeAlertsFile(a, alerts.data());
    PutThree("alerts_file", alerts, 3000, 300);

    // The limits are filled after the alerts file was encoded from the same struct, so that
    // earlier file was written before the limits were set.
    FillRecord(&a.limits[kLimitUp], "C:\\Sounds\\up.wav", 452.5, 1);
    FillRecord(&a.limits[kLimitDown], "C:\\Sounds\\down.wav", 440.0, 2);
    a.limitToFront = 1;
    Bytes limits(kLimitsFileBytes);
    EncodeLimitsFile(a, limits.data());
    PutThree("limits_file", limits, 1100, 200);

    FillRecord(&a.clock, "C:\\Sounds\\clock.wav", 3.0, 3);
    Bytes clock(kClockAlertFileBytes);
    EncodeClockAlertFile(a, clock.data());
    PutThree("clock_alert_file", clock, 500, 120);
}

// The breadth client's LimitsFile: the limit pair, then its auto-limit amount
// (its own header cannot stand beside the trade-flow client's here).
void BreadthClientLimits() {
    // Zero-initialised, so each slot other than up and down stays zero in the file.
    AlarmRecord limits[kLimitSlots] = {};
    FillRecord(&limits[kLimitUp], "C:\\Sounds\\up.wav", 350.0, 1);
    FillRecord(&limits[kLimitDown], "C:\\Sounds\\down.wav", -150.0, 2);
    Bytes file(kLimitPairBytes + 4);
    EncodeLimitPair(limits, file.data());
    // The auto-limit amount, 250, goes in four little-endian bytes right after the pair.
    le::PutI32(&file[kLimitPairBytes], 250);
    PutThree("breadth_limits_file", file, 1100, 40);
    // Stops exactly where the amount would begin.
    Put("breadth_limits_file", "no_amount", Cut(file, kLimitPairBytes));
}

void Bursts() {
    const char* t = "burst_location";
    // One folder per line; "truncated" has no line end and "overlong" is a 300-character line.
    Put(t, "valid", std::string("C:\\BurstData\r\n"));
    Put(t, "plain", std::string("/srv/bursts\n"));
    Put(t, "truncated", std::string("C:\\Burst"));
    Put(t, "overlong", std::string(300, 'd') + "\n");

    // Comma-separated lines, with a negative value, INT32_MAX, an empty line and a final
    // three-field line.
    const std::string day =
        "0931,0,1,x,1000,2000,1,2,3\n"
        "0935,1,2,x,-50,70,1,2,3\n"
        "0935,2,1,x,2147483647,1,1,2,3\n"
        "1002,7,1,x,5,5,1,2,3\n"
        "1559,0,1,x,1000,1000,1,2,3\n"
        "\n"
        "0940,0,1\n";
    t = "burst_day_file";
    Put(t, "valid", day);
    Put(t, "truncated", day + "1010,0,1,x,10");
    // A 1000-digit field, then an ordinary line, so the reader must get past the long line to
    // reach it.
    Put(t, "overlong", day + "1015," + std::string(1000, '9') + ",1,x,1,1\n0944,0,1,x,2,2,1,2,3\n");
    t = "breadth_burst_day_file";
    Put(t, "valid", day);
    // Later fields hold a negative and an 11-digit value; the second line has one field fewer.
    Put(t, "last_fields", std::string("0931,0,1,x,1,1,-7,99999999999,4\n1450,0,1,x,1,1,8,9\n"));
    Put(t, "truncated", day + "1010,0,1,x,10");
}

void Login() {
    const char* t = "login_file";
    // The fuzz target's stand-in protection: "P" + the password, in Base64.
    Put(t, "valid", std::string("trarmp\nBKOzM4YywW==\n"));  // "Psecret"
    Put(t, "crlf", std::string("trader\r\nUHNlY3JldA==\r\n"));
    Put(t, "old_plain", std::string("trader secret\n"));
    // A name longer than its field, cut where it holds two CRs.
    Put(t, "cut_name_ending_in_cr", std::string(252, 'u') + "\r\rx\nUHNlY3JldA==\n");
    // The Base64 text is cut inside a group, with no line end.
    Put(t, "truncated", std::string("trader\nUHNlY3"));
    Put(t, "overlong", std::string("trader\n") + std::string(64 * 1024, 'A') + "\n");
}

void CommandLine() {
    const char* t = "command_line";
    // Ten space-separated tokens; "extremes" uses INT32_MIN and INT32_MAX, and "overlong" a
    // 300-digit number.
    Put(t, "valid", std::string("SPY 5 2 0 3 100 50 4 600 1"));
    Put(t, "daily", std::string("QQQ 1000 4 1 0 0 0 0 0 0"));
    Put(t, "truncated", std::string("SPY 5"));
    Put(t, "overlong", std::string("SPY 5 2 0 3 ") + std::string(300, '7'));
    Put(t, "extremes", std::string("IWM 1 1 2 -2147483648 2147483647 -2147483648 -1 2147483647 1"));
}

// Bar(1) is 09:31 with open 451, high 451.5, low 450.75 and close 451.125; every filter and group
// gets flow values, and adding f makes each filter's values differ.
HistoryBar Bar(int i) {
    HistoryBar b = {};
    b.day = 5;
    b.month = 1;
    b.year = 2024;
    b.hour = 9;
    b.minute = uint8_t(30 + i);
    b.open = 450.0 + i;
    b.high = b.open + 0.5;
    b.low = b.open - 0.25;
    b.close = b.open + 0.125;
    b.volume = 120000 + i;
    for (int f = 0; f < kTradeFilters; ++f) {
        for (int g = 0; g < kFlowGroups; ++g) {
            FlowValue(b.flow[f], g) = 1.5 * g;
            FlowB(b.flow[f], g) = 100 * g + f;
            FlowC(b.flow[f], g) = 90 * g + f;
        }
    }
    return b;
}

void Feed() {
    Bytes bar(kHistoryBarBytes);
    EncodeHistoryBar(Bar(1), bar.data());
    // One encoded bar, cut after 5 bytes and extended by 120.
    PutThree("feed_codec", bar, 5, 120);
    HistoryRequest r = {};
    std::strcpy(r.symbol, "SPY");
    std::strcpy(r.interval, "1M");
    r.flags = kRequestFlagHistory;
    r.barCount = 2500;
    Bytes request(kHistoryRequestBytes);
    EncodeHistoryRequest(r, request.data());
    Put("feed_codec", "history_request", request);
    BarDataBlock h = {};
    std::strcpy(h.symbol, "SPY");
    std::strcpy(h.interval, "1");
    std::strcpy(h.description, "SPDR_S&P_500");
    h.barCount = 2;
    Bytes header(kBarDataHeaderSize);
    EncodeBarDataHeader(h, header.data());
    Put("feed_codec", "bar_data_header", header);

    // Wire streams: the first byte sets the size of the pieces.
    auto stream = [](uint8_t piece, const std::vector<Bytes>& frames) {
        // The first byte is piece; the encoded frames follow it back to back.
        Bytes out(1, piece);
        for (const Bytes& f : frames) out.insert(out.end(), f.begin(), f.end());
        return out;
    };
    wire::LoginMsg login;
    login.channel = wire::kBarDataChannel;
    login.user = "trader";
    login.password = "secret";
    login.application = "PVLK_QV_CL";
    wire::HistoryMsg history;
    history.requestId = 7;
    history.request = r;
    wire::InterestMsg interest;
    interest.symbol = "SPY";
    interest.type = 1;
    interest.arg = 1;
    // 7-byte pieces carrying login, history request, set and delete interest, and a heartbeat.
    const Bytes library = stream(7, {wire::Encode(login), wire::Encode(history), wire::EncodeSetInterest(interest),
                                     wire::EncodeDelInterest(interest), wire::EncodeEmpty(wire::kHeartbeat)});
    wire::BarDataMsg data;
    data.requestId = 7;
    data.code = 1;
    data.header = h;
    data.bars = {Bar(0), Bar(1)};
    wire::TradeMsg trade;
    trade.symbol = "SPY";
    trade.update.hour = 9;
    trade.update.minute = 45;
    trade.update.close = 451.25;
    wire::StreamEventMsg event;
    event.code = 3;
    event.symbol = "SPY";
    // 33-byte pieces carrying the service's frames, among them the two-bar data block.
    const Bytes service = stream(33, {wire::Encode(wire::AdminMsg{1}), wire::Encode(data), wire::Encode(trade),
                                      wire::Encode(DateNotice{5, 1, 2024, {0, 0}}), wire::Encode(event)});
    Put("feed_wire", "library_to_service", library);
    Put("feed_wire", "service_to_library", service);
    Put("feed_wire", "truncated", Cut(service, 300));
    // A length beyond the largest payload: the connection is dropped.
    Bytes overlong = stream(64, {wire::Encode(wire::AdminMsg{1})});
    const Bytes big = {0xFF, 0xFF, 0xFF, 0x7F, 101, 0, 0, 0};
    // The eight bytes are appended raw, after a valid admin frame, rather than through an encoder.
    overlong.insert(overlong.end(), big.begin(), big.end());
    Put("feed_wire", "overlong", overlong);
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the corpus folder; otherwise it prints usage and exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    // Each call writes its own target folders; Trendlines and BreadthSettingsSeeds both build
    // their tables with SeedTrendlineTable.
    Settings();
    BreadthSettingsSeeds();
    WindowPosition();
    Trendlines();
    Alerts();
    BreadthClientLimits();
    Bursts();
    Login();
    CommandLine();
    Feed();
    return 0;
}
