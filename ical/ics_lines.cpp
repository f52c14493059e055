#include "ical/ics_lines.h"

#include "ical/ics_text.h"

namespace ics {

namespace {

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// One parameter value at text[i], quoted or not; i moves past it. Outlook
// writes a zone's name unquoted with its comma escaped ("Kuala Lumpur\,
// Singapore"), as the TZID property has it: an escaped comma does not end
// the value.
std::string ParamValue(const std::string& text, size_t& i) {
    std::string value;
    if (i < text.size() && text[i] == '"') {
        const size_t close = text.find('"', i + 1);
        if (close == std::string::npos) {
            i = text.size();
            return value;
        }
        value.assign(text, i + 1, close - i - 1);
        i = close + 1;
        return value;
    }
    size_t end = i;
    while (end < text.size() && text[end] != ';' && text[end] != ':' &&
           !(text[end] == ',' && (end == i || text[end - 1] != '\\')))
        ++end;
    value.assign(text, i, end - i);
    i = end;
    return value;
}

// Whether a physical line can begin a content line: a name, then ';' or
// ':', or a name alone, whose rest comes in folds (old Mozilla programs
// wrote "DTSTART" and " ;TZID=...:..." so).
bool StartsContentLine(const char* line, size_t length) {
    size_t i = 0;
    while (i < length && i <= kMaxNameOctets && IsNameChar(line[i])) ++i;
    return i > 0 && (i == length || line[i] == ';' || line[i] == ':' || line[i] == '\r' || line[i] == '\n');
}

bool IsFoldStart(char c) { return c == ' ' || c == '\t'; }

}  // namespace

LineReader::LineReader(const char* data, size_t size) : data_(data), size_(size) {
    // A byte-order mark is what some programs put before the first line.
    if (size_ >= 3 && static_cast<unsigned char>(data_[0]) == 0xEF &&
        static_cast<unsigned char>(data_[1]) == 0xBB && static_cast<unsigned char>(data_[2]) == 0xBF)
        pos_ = 3;
}

// The next physical line, without its line end (CR LF, LF or a lone CR).
bool LineReader::PhysicalLine(size_t& begin, size_t& end) {
    if (pos_ >= size_) return false;
    begin = pos_;
    size_t i = pos_;
    while (i < size_ && data_[i] != '\n' && data_[i] != '\r') ++i;
    end = i;
    if (i < size_ && data_[i] == '\r') ++i;
    if (i < size_ && data_[i] == '\n' && (i == end || data_[i - 1] == '\r')) ++i;
    pos_ = i;
    return true;
}

// Whether the physical line after the one just read continues it: a fold,
// a fold after blank lines, or a line that cannot begin a content line of
// its own. Moves past it (and the blank lines) only when it does; begin and
// end then hold the text to append.
bool LineReader::Continues(size_t& begin, size_t& end) {
    size_t at = pos_;
    while (at < size_ && (data_[at] == '\r' || data_[at] == '\n')) ++at;  // blank lines
    if (at >= size_) return false;
    const bool fold = IsFoldStart(data_[at]);
    if (!fold && (at != pos_ || StartsContentLine(data_ + at, size_ - at))) return false;
    pos_ = at;
    PhysicalLine(begin, end);
    if (fold) ++begin;  // the fold's own space or tab
    return true;
}

LineResult LineReader::Next(ContentLine& line) {
    size_t begin = 0, end = 0;
    do {
        if (!PhysicalLine(begin, end)) return LineResult::End;
    } while (begin == end);  // blank lines carry nothing
    if (IsFoldStart(data_[begin])) return LineResult::Broken;
    if (!sawLine_ && !StartsContentLine(data_ + begin, end - begin)) return LineResult::Broken;
    sawLine_ = true;
    logical_.clear();
    cut_ = false;
    do {
        const size_t room = kMaxLineOctets - logical_.size();
        const size_t length = end - begin;
        if (length > room) cut_ = true;
        logical_.append(data_ + begin, length > room ? room : length);
    } while (Continues(begin, end));
    if (Split(line)) return LineResult::Line;
    return line.name.empty() ? LineResult::Broken : LineResult::Unreadable;
}

bool LineReader::Split(ContentLine& line) const {
    line = ContentLine();
    line.oversized = cut_;
    const std::string& text = logical_;
    size_t i = 0;
    while (i < text.size() && IsNameChar(text[i])) ++i;
    if (i == 0 || i > kMaxNameOctets) return false;
    std::string name(text, 0, i);
    UpperAscii(name);
    while (i < text.size() && text[i] == ';') {
        ++i;
        const size_t nameStart = i;
        while (i < text.size() && IsNameChar(text[i])) ++i;
        std::string parameter(text, nameStart, i - nameStart);
        UpperAscii(parameter);
        if (i >= text.size() || text[i] != '=') break;
        ++i;
        std::string first = ParamValue(text, i);
        while (i < text.size() && text[i] == ',') {
            ++i;
            ParamValue(text, i);  // further values of a list: none the program needs
        }
        if (parameter == "TZID") {
            UnescapeText(first, line.tzid);
        } else if (parameter == "VALUE") {
            UpperAscii(first);
            line.valueType = first;
        } else if (parameter == "RELATED") {
            UpperAscii(first);
            line.relatedEnd = first == "END";
        } else if (parameter == "RANGE") {
            UpperAscii(first);
            line.thisAndFuture = first == "THISANDFUTURE";
        }
    }
    if (i >= text.size() || text[i] != ':') {
        // A line cut inside its parameters still names itself; its value is
        // gone. Any other is unreadable, and says its name for the caller to
        // judge whether it mattered.
        if (!line.oversized) line = ContentLine();
        line.name = name;
        return line.oversized;
    }
    line.name = name;
    line.value.assign(text, i + 1, std::string::npos);
    return true;
}

}  // namespace ics
