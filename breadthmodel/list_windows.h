// The text logic of the breadth-model client's list windows, without the
// platform: the data window's "To Clipboard" collector, the Debugger Window's
// CMD_DUMP_TIMES lines. (The data window's CMD_PRESET_TITLE titles:
// breadth_view.h; the stats calculator's rows: cross_slope.h.)
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "breadth_records.h"
#include "line_output.h"

// What the data window's generator (one line) and the stats calculator (one
// line in each list) say while the advance and decline sets are not all
// loaded: there is no model to replay or to solve for.
constexpr const char* kNoModelDataLine = "**No Model - Record Sets Missing**";
constexpr const char* kNoModelTableLine = "No Model - Sets Missing";

// The most text one copy collects; the lines after it are left out.
constexpr size_t kClipboardTextLimit = size_t(16) << 20;

// ClipboardBegin / ClipboardAppend / ClipboardFinish: the text collected while
// the clipboard is open, bounded. The platform side opens and empties the
// clipboard before Begin and gives it Text() with its terminator as CF_TEXT at
// Finish.
class ClipboardText {
public:
    explicit ClipboardText(size_t limit = kClipboardTextLimit) : limit_(limit) {}
    // Starts an empty text.
    void Begin();
    // While collecting: appends the text. False, taking nothing, when not
    // collecting or when the text would pass the limit (and then nothing later
    // is taken either, so the copy never holds a line with a gap before it).
    bool Append(const char* text);
    // A list line as "To Clipboard" takes it: the line and a carriage return
    // (no line feed).
    bool AppendListLine(const char* line);
    bool collecting() const { return collecting_; }
    bool cut() const { return cut_; }
    // The collected text; its size() is the collected size.
    const std::string& text() const { return text_; }
    // Stops collecting and releases the text.
    void Finish();

private:
    size_t limit_;
    bool collecting_ = false;
    bool cut_ = false;
    std::string text_;
};

// CMD_DUMP_TIMES: for bars k = 1 .. N-1, a line "--------------" where
// BarRecord 0's day of the month differs from bar k-1's, then
// "%02d/%02d\t%02d:%02d\t %02d/%02d\t%02d:%02d\t %02d/%02d\t%02d:%02d" with the
// month, day, hour and minute of bar k of BarRecords 0, 3 and 4. Each line goes
// to the sink's first list. Returns the number of lines.
int DumpTimesLines(const BreadthRecords& records, LineSink* sink);

// The data window's alarm lines run in five columns split by tabs: date and
// time, the alarm's text, price and weight, slope, SCP grade. Its list's tab
// stops (in the list's units, a quarter of the font's average character
// width) start each column a gap after the widest text the column before it
// holds, so the texts of slope-change mode ("EARLY NEG SLOPE CHG") keep the
// price, weight, slope and grade in their own columns and the grade ends
// inside the list (fixed stops of 70, 155, 245 and 290 units did neither).
constexpr int kDataWindowTabStops = 4;
// The widest texts of column k (0 .. 3), null-terminated; the fifth column's
// (the grade) for the fit of the whole line.
const char* const* DataWindowColumnSamples(int column);
const char* const* DataWindowLastColumnSamples();
// The stops from the widest text of each of the first four columns (pixels),
// the gap after the date and after the alarm's text (pixels; the price and
// slope texts end in a blank of their own) and the average character width
// (pixels).
void DataWindowTabStopsFor(const int widestPx[kDataWindowTabStops], int gapPx, int averageCharPx,
                           int stops[kDataWindowTabStops]);

// Lines kept in order while the record lock is held and handed on once it is
// let go: no list window is sent anything under the lock.
class LineCollector : public LineSink {
public:
    void AddLine(LineList list, const char* text) override;
    // Hands every line to the sink in order (none to a null sink) and forgets
    // them.
    void ReplayTo(LineSink* sink);
    size_t size() const { return lines_.size(); }

private:
    std::vector<std::pair<LineList, std::string>> lines_;
};
