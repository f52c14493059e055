/*
 * Turns text into TEXT values and back, folds finished lines, checks UTF-8 and splits lists,
 * working octet by octet with no state between calls. When writing, a value is escaped before its
 * line is folded, since the fold counts the octets that escaping adds. When reading, the order is
 * reversed: LineReader joins the folds before UnescapeText sees a value.
 */
#include "ical/ics_text.h"

#include <cstdint>

namespace ics {

namespace {

constexpr size_t kFoldOctets = 75;

// Continuation octets have 10 as their top two bits.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

void EscapeText(const std::string& text, std::string& out) {
    // out is emptied before text is read, so the two must not be the same string.
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ';': out += "\\;"; break;
        case ',': out += "\\,"; break;
        case '\n': out += "\\n"; break;
        case '\r':
            out += "\\n";
            // CR LF is one line break, so its LF is skipped and a single \n is written.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            break;
        default:
            out += (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F ? ' ' : c;
            break;
        }
    }
}

void UnescapeText(const std::string& value, std::string& out) {
    out.clear();
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const char next = value[++i];
        out += next == 'n' || next == 'N' ? '\n' : next;
    }
}

void AppendContentLine(const std::string& line, std::string& out) {
    size_t pos = 0;
    size_t room = kFoldOctets;  // the first line has 75 octets, the others a space and 74
    while (line.size() - pos > room) {
        // line[cut] exists because more than room octets remain. If a two-octet character fills
        // positions 74 and 75, line[75] is a continuation and the cut moves back to 74.
        size_t cut = pos + room;
        while (cut > pos && IsContinuation(static_cast<unsigned char>(line[cut]))) --cut;
        if (cut == pos) cut = pos + room;  // not UTF-8 after all: cut where it falls
        out.append(line, pos, cut - pos);
        out += "\r\n ";
        pos = cut;
        room = kFoldOctets - 1;
    }
    out.append(line, pos, std::string::npos);
    out += "\r\n";
}

bool IsValidUtf8(const char* text, size_t length) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < length;) {
        const unsigned char lead = p[i];
        if (lead == 0) return false;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t code;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;  // a continuation byte, an overlong lead, or beyond U+10FFFF
        }
        // The lead and its extra octets must all lie inside length before they are read.
        if (length - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if (!IsContinuation(p[i + k])) return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        // Catches overlong forms the lead alone does not show: E0 80 80 decodes to 0. Two-octet
        // forms need no test, as C2 already starts at 0x80.
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        if (code >= 0xD800 && code <= 0xDFFF) return false;
        i += extra + 1;
    }
    return true;
}

std::vector<std::string> SplitCommas(const std::string& value, size_t maxItems) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t comma = value.find(',', start);
        items.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // With maxItems 2, "a,b,c,d" returns a, b and c. An empty value returns one empty item.
        if (comma == std::string::npos || items.size() > maxItems) return items;
        start = comma + 1;
    }
}

void UpperAscii(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace ics
