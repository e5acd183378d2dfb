#include "list_windows.h"

#include <cstring>

void ClipboardText::Begin() {
    text_.clear();
    collecting_ = true;
    cut_ = false;
}

bool ClipboardText::Append(const char* text) {
    if (!collecting_ || cut_ || text == nullptr) return false;
    const size_t n = std::strlen(text);
    if (n > limit_ - text_.size()) {
        cut_ = true;
        return false;
    }
    text_.append(text, n);
    return true;
}

bool ClipboardText::AppendListLine(const char* line) {
    if (line == nullptr) return false;
    const size_t n = std::strlen(line);
    if (!collecting_ || cut_ || n + 1 > limit_ - text_.size()) {
        if (collecting_) cut_ = true;
        return false;
    }
    text_.append(line, n);
    text_.push_back('\r');
    return true;
}

void ClipboardText::Finish() {
    collecting_ = false;
    std::string().swap(text_);
}

void LineCollector::AddLine(LineList list, const char* text) { lines_.emplace_back(list, text != nullptr ? text : ""); }

void LineCollector::ReplayTo(LineSink* sink) {
    std::vector<std::pair<LineList, std::string>> lines;
    lines.swap(lines_);
    if (sink == nullptr) return;
    for (const auto& line : lines) sink->AddLine(line.first, line.second.c_str());
}

namespace {

bool HasTimes(const BarRecord& r) {
    return r.month != nullptr && r.day != nullptr && r.hour != nullptr && r.minute != nullptr;
}

}  // namespace

int DumpTimesLines(const BreadthRecords& records, LineSink* sink) {
    const BarRecord& a = records.bar[0];
    const BarRecord& b = records.bar[3];
    const BarRecord& c = records.bar[4];
    if (sink == nullptr || !HasTimes(a) || !HasTimes(b) || !HasTimes(c)) return 0;
    int n = a.barCount;
    if (b.barCount < n) n = b.barCount;
    if (c.barCount < n) n = c.barCount;
    int lines = 0;
    for (int k = 1; k < n; ++k) {
        if (a.day[k] != a.day[k - 1]) {
            sink->AddLine(LineList::kFirst, "--------------");
            ++lines;
        }
        LineBuffer line;
        FormatLine(&line, "%02d/%02d\t%02d:%02d\t %02d/%02d\t%02d:%02d\t %02d/%02d\t%02d:%02d", a.month[k], a.day[k],
                   a.hour[k], a.minute[k], b.month[k], b.day[k], b.hour[k], b.minute[k], c.month[k], c.day[k],
                   c.hour[k], c.minute[k]);
        sink->AddLine(LineList::kFirst, line.text);
        ++lines;
    }
    return lines;
}

namespace {

// The longest texts each column of an alarm line holds: the date and time,
// every alarm text, a price with its weight, a slope, a grade.
const char* const kDateColumn[] = {"00-00-0000  00:00", nullptr};
const char* const kTextColumn[] = {
    "POS SLOPE CHANGE",  "NEG SLOPE CHANGE",    "SLOPE CHANGE",        "ENTER LONG SIGNAL",  "ENTER SHORT SIGNAL",
    "ENTER LONG",        "ENTER SHORT",         "EARLY NEG SLOPE CHG", "EARLY POS SLOPE CHG", "EARLY SLOPE CHG",
    "EARLY ENTER LONG",  "EARLY ENTER SHORT",   "EARLY SPREAD ALARM",  "SPREAD ALARM",        "COMPRESS ALARM",
    nullptr};
// Prices of three digits, weights of four and slopes of three, with their
// signs: what the presets' figures reach (the last column has to end inside
// the list as well).
const char* const kPriceColumn[] = {"000.00  Sig Weight: -0000 ", nullptr};
const char* const kSlopeColumn[] = {"Slope: -000 ", nullptr};
const char* const kGradeColumn[] = {"SCP: VeryLow", "SCP: Low", "SCP: High", "SCP: VeryHigh", nullptr};

}  // namespace

const char* const* DataWindowColumnSamples(int column) {
    static const char* const* const kColumns[kDataWindowTabStops] = {kDateColumn, kTextColumn, kPriceColumn,
                                                                     kSlopeColumn};
    return column >= 0 && column < kDataWindowTabStops ? kColumns[column] : nullptr;
}

const char* const* DataWindowLastColumnSamples() { return kGradeColumn; }

void DataWindowTabStopsFor(const int widestPx[kDataWindowTabStops], int gapPx, int averageCharPx,
                           int stops[kDataWindowTabStops]) {
    const long long average = averageCharPx > 0 ? averageCharPx : 1;
    long long x = 0;  // pixels
    for (int k = 0; k < kDataWindowTabStops; ++k) {
        // The price and slope texts end in a blank of their own: no gap after them.
        const bool ownBlank = k == 2 || k == 3;
        x += (widestPx[k] > 0 ? widestPx[k] : 0) + (gapPx > 0 && !ownBlank ? gapPx : 0);
        long long stop = (4 * x + average - 1) / average;  // rounded up: never inside the text
        if (k > 0 && stop <= stops[k - 1]) stop = stops[k - 1] + 1;
        stops[k] = int(stop > 32000 ? 32000 : stop);
        x = stops[k] * average / 4;  // the next column starts at this stop
    }
}
