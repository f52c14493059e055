// Reads an iCalendar stream as content lines: unfolds continuation lines,
// splits each into its name, the few parameters the program uses and its
// value, and holds every part to a fixed size, so that a line of megabytes
// costs one pass over it and no more memory than the cap.
//
// Tolerant as the widely used parsers are: blank lines between a line and
// its fold are passed over, and a line that cannot begin a content line (no
// name followed by ';' or ':', as an Outlook invite's unfolded description
// writes) continues the one before it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace ics {

// A logical line is kept up to this many octets; the rest of it is read past.
constexpr size_t kMaxLineOctets = 64 * 1024;
constexpr size_t kMaxNameOctets = 128;

struct ContentLine {
    std::string name;       // upper case
    std::string value;      // as written, escapes and all
    std::string tzid;       // the TZID parameter, unquoted and unescaped
    std::string valueType;  // the VALUE parameter, upper case
    bool relatedEnd = false;  // RELATED=END
    bool thisAndFuture = false;  // RANGE=THISANDFUTURE
    bool oversized = false;   // the line was longer than kMaxLineOctets: value cut
};

// Unreadable: the line names itself but its parameters do not hold
// together (an unclosed quote, a parameter without '='); name is set, the
// rest is not.
enum class LineResult { Line, End, Broken, Unreadable };

class LineReader {
public:
    LineReader(const char* data, size_t size);
    // The next content line; End after the last; Broken for a continuation
    // with no line to continue, a first line with no name or no colon.
    LineResult Next(ContentLine& line);

private:
    bool PhysicalLine(size_t& begin, size_t& end);
    bool Continues(size_t& begin, size_t& end);
    bool Split(ContentLine& line) const;

    const char* data_;
    size_t size_;
    size_t pos_ = 0;
    std::string logical_;
    bool cut_ = false;
    bool sawLine_ = false;
};

}  // namespace ics
