// The text and number routines shared by the record search, start-up and the
// windows. They keep their historic odd cases on purpose (ParseDecimal takes
// any character as a digit, FindText answers -1 and -2), because the callers
// and the saved data were shaped by them.
#include "store/text.h"

#include <cstring>

uint32_t TextLength(const char* text) {
    return static_cast<uint32_t>(std::strlen(text));
}

// An empty pattern is never found: there is nothing to search for, so a
// search with an empty search text finds no record instead of every record.
// The start is still checked first, as for any other pattern.
int32_t FindText(int32_t start, const char* text, const char* pattern) {
    int64_t t = TextLength(text);
    int64_t p = TextLength(pattern);
    if (start < 1) return -2;
    if (p == 0) return 0;
    if (p >= t) return -1;
    int64_t last = t - p;
    if (start - 1 > last) return -2;
    for (int64_t at = start - 1; at <= last; ++at) {
        if (text[at] == pattern[0] && std::memcmp(text + at, pattern, static_cast<size_t>(p)) == 0)
            return static_cast<int32_t>(at + 1);
    }
    return 0;
}

uint32_t ParseDecimal(const char* text) {
    bool negative = false;
    if (*text == '-') {
        negative = true;
        ++text;
    }
    uint32_t value = 0;
    for (; *text != '\0'; ++text) {
        uint32_t digit = static_cast<uint8_t>(static_cast<uint8_t>(*text) - 48u);
        value = value * 10u + digit;
    }
    return negative ? 0u - value : value;
}

void FormatDecimal(uint32_t value, char* buffer) {
    // The magnitude is taken in unsigned arithmetic so that the smallest
    // signed value needs no special case.
    uint32_t magnitude = value;
    char* out = buffer;
    if (value & 0x80000000u) {
        *out++ = '-';
        magnitude = 0u - value;
    }
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    while (n > 0) *out++ = digits[--n];
    *out = '\0';
}

void LowerCase(char* text) {
    for (; *text != '\0'; ++text) {
        uint8_t c = static_cast<uint8_t>(*text);
        if (c >= 65 && c <= 90) *text = static_cast<char>(c + 32);
    }
}

void CopyBytes(const char* source, char* target, uint32_t count) {
    std::memmove(target, source, static_cast<size_t>(count) + 1);
}

void MidText(const char* source, char* target, uint32_t start, uint32_t count) {
    std::memmove(target, source + start, count);
    target[count] = '\0';
}

void RightText(const char* source, char* target, uint32_t count) {
    uint32_t length = TextLength(source);
    uint32_t from = length > count ? length - count : 0;
    std::memmove(target, source + from, length - from);
    target[length - from] = '\0';
}

void CopyTextCut(char* target, const char* source, uint32_t size) {
    if (size == 0) return;
    uint32_t n = 0;
    while (n + 1 < size && source[n] != '\0') ++n;
    if (target != source) std::memmove(target, source, n);
    target[n] = '\0';
}

void AppendText(char* text, size_t size, const char* part) {
    const uint32_t used = TextLength(text);
    if (used + 1 < size) CopyTextCut(text + used, part, static_cast<uint32_t>(size - used));
}

void AppendDecimal(char* text, size_t size, uint32_t value) {
    char digits[24];
    uint32_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    char number[24];
    for (uint32_t i = 0; i < n; ++i) number[i] = digits[n - 1 - i];
    number[n] = 0;
    AppendText(text, size, number);
}
