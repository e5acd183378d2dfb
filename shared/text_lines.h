// The one line reader of every text file the programs read (burst files and
// the burst folder file, symbol and filter lists, e-mail users, window
// positions, the login file). Lines are bounded: an over-long line is
// consumed up to its end and reported, never stored past the buffer. What
// differs between the files is the LineRule each gives.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Buffer size that the burst readers give for one line: 255 characters
// (terminator of the line included) and the NUL.
constexpr size_t kTextLineSize = 256;

// Which characters end a line.
enum class LineEnds {
    kLf,       // LF alone; a CR is text
    kCrOrLf,   // each CR and each LF (so CR LF ends a line and then an empty one)
    kAnyPair,  // LF, CR LF or a lone CR, each one end
};

struct LineRule {
    LineEnds ends = LineEnds::kAnyPair;
    // The end's characters stay at the end of the text (and need room there).
    bool keepEnd = false;
    // A NUL byte ends the line without being stored.
    bool nulEnds = false;
};

enum class TextLine {
    kLine,     // a line (possibly empty; it ends at the end of the file when no end came)
    kTooLong,  // longer than the buffer holds: consumed up to its end, text empty
    kEnd,      // the input had no character left: text empty
};

// Where the reader takes its characters from.
class LineSource {
public:
    virtual ~LineSource() = default;
    // The next byte (0-255), or EOF.
    virtual int Get() = 0;
    // Puts back c, the byte Get just returned.
    virtual void Unget(int c) = 0;
};

// One line of `in` into line (size bytes, always NUL-terminated when size >
// 0). A line that does not fit in size - 1 characters is consumed up to its
// end (or the end of the input) and reported as kTooLong.
TextLine ReadLine(LineSource& in, char* line, size_t size, const LineRule& rule);
// The same from a stream, read in the mode the caller opened it in (text mode
// reads CR LF as one LF). The stream's error and end state are cleared first.
TextLine ReadLine(std::FILE* stream, char* line, size_t size, const LineRule& rule);

// Characters of a text held in memory.
class TextLineSource : public LineSource {
public:
    explicit TextLineSource(const std::string& text) : text_(text) {}
    int Get() override { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_++]) : EOF; }
    void Unget(int c) override {
        if (c != EOF && at_ > 0) --at_;
    }

private:
    const std::string& text_;
    size_t at_ = 0;
};

// The burst files and the burst folder file: each CR and each LF ends a line
// and stays in it, and a NUL byte ends a line.
constexpr LineRule kBurstLineRule{LineEnds::kCrOrLf, true, true};
