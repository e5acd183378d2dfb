/*
 * Reads one bounded line from a LineSource under a LineRule, with a stream-backed source so that
 * files and in-memory text share one reader. Characters are stored until an end character, a NUL
 * when the rule asks for it, or EOF; an over-long line is read on to its end and returned without
 * text.
 */
#include "text_lines.h"

namespace {

class FileLineSource : public LineSource {
public:
    explicit FileLineSource(std::FILE* stream) : stream_(stream) {}
    int Get() override { return std::fgetc(stream_); }
    void Unget(int c) override {
        if (c != EOF) std::ungetc(c, stream_);
    }

private:
    std::FILE* stream_;
};

bool EndsLine(int c, LineEnds ends) {
    if (c == '\n') return true;
    return c == '\r' && ends != LineEnds::kLf;
}

}  // namespace

TextLine ReadLine(LineSource& in, char* line, size_t size, const LineRule& rule) {
    // With no room even for the terminator, the call reports kTooLong before reading anything.
    if (size == 0) return TextLine::kTooLong;
    line[0] = '\0';
    size_t n = 0;
    bool any = false;
    bool tooLong = false;
    // Stores c when it fits; an over-long line keeps being consumed.
    const auto store = [&](int c) {
        // n + 1 < size keeps the last byte free for the NUL.
        if (n + 1 < size) {
            line[n++] = static_cast<char>(c);
        } else {
            tooLong = true;
        }
    };
    for (;;) {
        const int c = in.Get();
        if (c == EOF) break;
        any = true;
        if (c == '\0' && rule.nulEnds) break;
        if (!EndsLine(c, rule.ends)) {
            store(c);
            continue;
        }
        if (rule.keepEnd) store(c);
        // Under kAnyPair a CR followed by another byte puts that byte back for the next call.
        if (c == '\r' && rule.ends == LineEnds::kAnyPair) {
            // CR LF is one end.
            const int next = in.Get();
            if (next == '\n') {
                if (rule.keepEnd) store(next);
            } else {
                in.Unget(next);
            }
        }
        break;
    }
    if (tooLong) {
        line[0] = '\0';
        return TextLine::kTooLong;
    }
    line[n] = '\0';
    return any ? TextLine::kLine : TextLine::kEnd;
}

TextLine ReadLine(std::FILE* stream, char* line, size_t size, const LineRule& rule) {
    if (size > 0) line[0] = '\0';
    if (stream == nullptr) return size == 0 ? TextLine::kTooLong : TextLine::kEnd;
    // Clearing the state lets a stream that hit EOF or an error earlier be read again.
    std::clearerr(stream);
    FileLineSource in(stream);
    return ReadLine(in, line, size, rule);
}
