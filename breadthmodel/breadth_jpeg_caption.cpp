/*
 * Produces a JPEG caption in two steps. GatherBreadthCaption copies the shown bar record's newest
 * date and times, the live clock and the model's newest figures into a BreadthCaptionInput under
 * recordLock. BuildBreadthCaption then lays out the box and its lines at fixed offsets from the
 * legend origin, reading only that input and the settings, and builds the picture's path. Keeping
 * the copy separate lets the layout run without the lock.
 */
#include "breadth_jpeg_caption.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "breadth_strip.h"
#include "jpeg_caption.h"

namespace {

// The printf format attribute has the compiler check each call's arguments against argument 4.
void AddLine(BreadthCaption* out, int y, bool highlight, const char* format, ...) __attribute__((format(printf, 4, 5)));
void AddLine(BreadthCaption* out, int y, bool highlight, const char* format, ...) {
    // Lines beyond kBreadthCaptionLines are dropped, and vsnprintf cuts each text to 63
    // characters. The new legend adds seven lines and the old at most six.
    if (out->count >= kBreadthCaptionLines) return;
    BreadthCaptionLine& line = out->lines[out->count++];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line.text, sizeof line.text, format, args);
    va_end(args);
    line.y = y;
    line.highlight = highlight;
}

}  // namespace

bool GatherBreadthCaption(BreadthFeed& feed, int barRecord, int model, const char* shownSymbol,
                          BreadthCaptionInput* in) {
    // Indexes are checked before the lock is taken.
    if (barRecord < 0 || barRecord >= kBarRecordCount || model < 0 || model >= kModelRecordCount) return false;
    std::lock_guard<std::mutex> hold(feed.recordLock);
    if (feed.records == nullptr) return false;
    const BarRecord& b = feed.records->bar[barRecord];
    const int n = b.barCount;
    if (n < 1 || b.hour == nullptr) return false;
    BreadthCaptionInput got;
    // A null shown symbol gives an empty symbol, and snprintf cuts a long one to the field.
    std::snprintf(got.symbol, sizeof got.symbol, "%s", shownSymbol != nullptr ? shownSymbol : "");
    // The description is copied whole and then terminated in case it fills the field.
    std::memcpy(got.description, b.description, sizeof got.description);
    got.description[sizeof got.description - 1] = '\0';
    got.month = b.month[n - 1];
    got.day = b.day[n - 1];
    got.year = b.year[n - 1];
    got.barHour = b.hour[n - 1];
    got.barMinute = b.minute[n - 1];
    // Example: with n=1, prior is 0, so the bar before is the newest bar itself.
    const int prior = n >= 2 ? n - 2 : n - 1;
    got.priorHour = b.hour[prior];
    got.priorMinute = b.minute[prior];
    got.liveHour = feed.live.clockHour;
    got.liveMinute = feed.live.clockMinute;
    const ModelRecord& m = feed.records->model[model];
    const int k = m.barCount;
    // Without model bars, hasModelBar stays false and weight, slopes and value stay 0.
    if (k >= 1 && m.inputA != nullptr && m.slope != nullptr && m.value != nullptr) {
        got.hasModelBar = true;
        got.weight = m.inputA[k - 1] - m.inputB[k - 1];
        got.slope = m.slope[k - 1];
        got.priorSlope = k >= 2 ? m.slope[k - 2] : m.slope[k - 1];
        got.value = m.value[k - 1];
    }
    *in = got;
    return true;
}

void BuildBreadthCaption(const BreadthCaptionInput& in, const BreadthCaptionSettings& s, const char* title,
                         const char* folder, const char* baseName, BreadthCaption* out) {
    std::memset(out, 0, sizeof *out);
    const int x = s.legendX;
    const int y = s.legendY;
    out->left = x;
    out->top = y;
    // The new legend's box is 150 by 94 and the old one's 175 by 98.
    out->right = x + (s.newLegend ? 150 : 175);
    out->bottom = y + (s.newLegend ? 94 : 98);
    out->textX = x + 4;

    char titleLine[kJpgTitleLineChars + 1];
    FormatJpgTitleLine(in.symbol, in.description, titleLine, sizeof titleLine);
    AddLine(out, y + 2, false, "%s", titleLine);

    // The live trade's time where the picture is taken each minute (or with
    // the old legend); otherwise the bar's own end, of the bar before the
    // newest when bars are longer than a minute (the newest is still open).
    int hour = in.liveHour, minute = in.liveMinute;
    // Example: autoJpegMinutes 5, new legend and working interval 30 show the bar before the
    // newest; interval 1 shows the newest bar; autoJpegMinutes 1 shows the live time.
    if (s.autoJpegMinutes != 1 && s.newLegend) {
        const bool prior = s.workingInterval != 1;
        hour = prior ? in.priorHour : in.barHour;
        minute = prior ? in.priorMinute : in.barMinute;
    }
    AddLine(out, y + 14, false, "%02d-%02d-%04d  %02d:%02d", in.month, in.day, in.year, hour, minute);

    const JpgIntervalNames names = JpgIntervalNamesOf(s.workingInterval);
    if (!s.newLegend && names.caption != nullptr) AddLine(out, y + 26, false, "%s", names.caption);

    // Example: slope 12 against prior slope 9 gives a momentum of 3.
    const double change = in.slope - in.priorSlope;
    AddLine(out, y + (s.newLegend ? 26 : 38), true, "Signal Weight: %0.0f", in.weight);
    if (s.newLegend) {
        AddLine(out, y + 38, false, "Slope: %0.0f", in.slope);
        AddLine(out, y + 50, false, "Varnel Momentum: %0.0f", change);
        char ttx[32];
        FormatTtxSlope(in.slope, in.priorSlope, ttx, sizeof ttx);
        // A result of a single space is shown as an empty value.
        AddLine(out, y + 62, false, "TTXSlope: %s", std::strcmp(ttx, " ") == 0 ? "" : ttx);
        AddLine(out, y + 74, false, "Veltr Value: %0.0f", in.value);
    } else {
        AddLine(out, y + 56, false, "%s", title != nullptr ? title : "");
        AddLine(out, y + 68, false, "%s", s.advanced ? "Advanced Veltrane" : "Raw Veltrane");
    }

    // Null folder or base name count as empty; a path that does not fit is cleared.
    out->pathFits = BuildJpgPath(folder != nullptr ? folder : "", names.subFolder, baseName != nullptr ? baseName : "",
                                 out->path, sizeof out->path);
    if (!out->pathFits) out->path[0] = '\0';
}
