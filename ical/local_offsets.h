// The user's own clock's offset from UTC, learnt from the system once per
// stretch of time and then looked up: the check that a repeat on another
// zone's clock keeps in step with the user's asks it for every occurrence of
// two years, and the system's conversion is slow to ask that often.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace ics {

class LocalOffsets {
public:
    // Local minus universal at a universal instant, in ticks.
    int64_t At(uint64_t utc);
    // The instants of the changes after `from` up to `to`, appended.
    void ChangesBetween(uint64_t from, uint64_t to, std::vector<uint64_t>& instants);

private:
    struct Span {
        uint64_t index = 0;
        int64_t first = 0;                                // at the span's start
        std::vector<std::pair<uint64_t, int64_t>> changes;  // instant, offset from then on
    };
    const Span& SpanOf(uint64_t index);

    std::vector<Span> spans_;
};

}  // namespace ics
