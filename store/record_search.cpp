// The record-file engine: the search for a text in live records.
#include "store/record_file.h"

#include <algorithm>
#include <cstring>

#include "store/record_file_internal.h"
#include "store/text.h"

using namespace recordfile;

// Gives the answer of the padded work text and FindText without building
// all 302 characters: past the field's own text the work text holds only
// backquotes, so every start beyond the text sees the same window as the
// start right at its end.
bool RecordFile::MatchRecord(uint32_t record, uint32_t length) {
    char work[2 * kCurrentTextSize];
    for (uint32_t f = fieldCount_; f >= 1; --f) {
        if (ReadField(record, f) < kFirstText) FormatDecimal(CurrentNumber, CurrentText);
        uint32_t t = static_cast<uint32_t>(BoundedLength(CurrentText, kCurrentTextSize - 1));
        if (t < length) continue;
        uint32_t w = std::max(t, kWorkWidth);
        if (length >= w) continue;  // FindText answers -1
        uint32_t built = std::min(w, t + length);
        for (uint32_t j = 0; j < t; ++j) {
            uint8_t c = static_cast<uint8_t>(CurrentText[j]);
            work[j] = static_cast<char>(c >= 65 && c <= 90 ? c + 32 : c);
        }
        std::memset(work + t, kPad, built - t);
        uint32_t lastStart = std::min(w - length, t);
        for (uint32_t p = 0; p <= lastStart; ++p) {
            if (work[p] == SearchText[0] && std::memcmp(work + p, SearchText, length) == 0)
                return true;
        }
    }
    return false;
}

// An empty search text finds nothing (FindText never finds an empty pattern).
uint32_t RecordFile::SearchForward(uint32_t record) {
    if (!Ready()) return 0;
    SearchText[kCurrentTextSize - 1] = '\0';
    LowerCase(SearchText);
    uint32_t length = TextLength(SearchText);
    if (length == 0) return 0;
    uint32_t from = record < capacity_ ? record + 1 : record;
    if (from == 0) from = 1;  // a table without slots
    for (uint32_t i = from; i <= capacity_; ++i)
        if (index_[i - 1].status == Live && MatchRecord(i, length)) return i;
    return 0;
}

uint32_t RecordFile::SearchBackward(uint32_t record) {
    if (!Ready() || record <= 1) return 0;
    SearchText[kCurrentTextSize - 1] = '\0';
    LowerCase(SearchText);
    uint32_t length = TextLength(SearchText);
    if (length == 0) return 0;
    for (uint32_t i = std::min(record - 1, capacity_); i >= 1; --i)
        if (index_[i - 1].status == Live && MatchRecord(i, length)) return i;
    return 0;
}
