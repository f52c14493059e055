#include "ical/ics_lines.h"

#include "ical/ics_text.h"

namespace ics {

namespace {

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// One parameter value at text[i], quoted or not; i moves past it.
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
    const size_t stop = text.find_first_of(";:,", i);
    const size_t end = stop == std::string::npos ? text.size() : stop;
    value.assign(text, i, end - i);
    i = end;
    return value;
}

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

LineResult LineReader::Next(ContentLine& line) {
    size_t begin = 0, end = 0;
    do {
        if (!PhysicalLine(begin, end)) return LineResult::End;
    } while (begin == end);  // blank lines carry nothing
    if (data_[begin] == ' ' || data_[begin] == '\t') return LineResult::Broken;
    logical_.clear();
    cut_ = false;
    for (;;) {
        const size_t room = kMaxLineOctets - logical_.size();
        const size_t length = end - begin;
        if (length > room) cut_ = true;
        logical_.append(data_ + begin, length > room ? room : length);
        if (pos_ >= size_ || (data_[pos_] != ' ' && data_[pos_] != '\t')) break;
        PhysicalLine(begin, end);
        ++begin;  // the fold's own space or tab
    }
    return Split(line) ? LineResult::Line : LineResult::Broken;
}

bool LineReader::Split(ContentLine& line) const {
    line = ContentLine();
    line.oversized = cut_;
    const std::string& text = logical_;
    size_t i = 0;
    while (i < text.size() && IsNameChar(text[i])) ++i;
    if (i == 0 || i > kMaxNameOctets) return false;
    line.name.assign(text, 0, i);
    UpperAscii(line.name);
    while (i < text.size() && text[i] == ';') {
        ++i;
        const size_t nameStart = i;
        while (i < text.size() && IsNameChar(text[i])) ++i;
        std::string name(text, nameStart, i - nameStart);
        UpperAscii(name);
        if (i >= text.size() || text[i] != '=') break;
        ++i;
        std::string first = ParamValue(text, i);
        while (i < text.size() && text[i] == ',') {
            ++i;
            ParamValue(text, i);  // further values of a list: none the program needs
        }
        if (name == "TZID") {
            line.tzid = first;
        } else if (name == "VALUE") {
            UpperAscii(first);
            line.valueType = first;
        } else if (name == "RELATED") {
            UpperAscii(first);
            line.relatedEnd = first == "END";
        }
    }
    if (i >= text.size() || text[i] != ':') {
        // A line cut inside its parameters still names itself; its value is gone.
        return line.oversized;
    }
    line.value.assign(text, i + 1, std::string::npos);
    return true;
}

}  // namespace ics
