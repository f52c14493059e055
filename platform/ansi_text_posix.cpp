// ANSI <-> UTF-8 on posix: the ANSI code page is Windows-1252. Its five
// unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of
// the same number, as Windows maps them, so every byte survives a round trip.
#include "platform/ansi_text.h"

#include <cstdint>

namespace platform {

namespace {

// U+0080..U+009F by Windows-1252 byte 0x80..0x9F.
constexpr uint16_t kHighBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

uint32_t CodePointOf(uint8_t byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighBlock[byte - 0x80] : byte;
}

// The Windows-1252 byte of a code point, 0 when it has none.
uint8_t ByteOf(uint32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<uint8_t>(code);
    for (uint32_t i = 0; i < 32; ++i)
        if (kHighBlock[i] == code) return static_cast<uint8_t>(0x80 + i);
    return 0;
}

void AppendUtf8(uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code point at text[i] of checked UTF-8; i moves past it.
uint32_t DecodeUtf8(const uint8_t* text, size_t length, size_t& i) {
    const uint8_t lead = text[i++];
    if (lead < 0x80) return lead;
    const size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    uint32_t code = lead & (0x3F >> extra);
    for (size_t k = 0; k < extra && i < length; ++k) code = (code << 6) | (text[i++] & 0x3F);
    return code;
}

}  // namespace

void AnsiToUtf8(const char* ansi, std::string& utf8) {
    utf8.clear();
    for (const char* p = ansi; *p; ++p) AppendUtf8(CodePointOf(static_cast<uint8_t>(*p)), utf8);
}

void Utf8ToAnsi(const char* utf8, size_t length, size_t maxBytes, std::string& ansi) {
    ansi.clear();
    const uint8_t* text = reinterpret_cast<const uint8_t*>(utf8);
    for (size_t i = 0; i < length && ansi.size() < maxBytes;) {
        const uint32_t code = DecodeUtf8(text, length, i);
        if (code == 0) continue;
        const uint8_t byte = ByteOf(code);
        ansi += byte ? static_cast<char>(byte) : '?';
    }
}

}  // namespace platform
