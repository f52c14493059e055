#include "ical/local_offsets.h"

#include <algorithm>

#include "platform/clock.h"

namespace ics {

namespace {

constexpr uint64_t kSpanDays = 366;
constexpr uint64_t kSampleDays = 4;
// Only so many stretches are learnt in one import; beyond them the system
// is asked each time.
constexpr size_t kMaxSpans = 16;

int64_t SystemOffset(uint64_t utc) {
    uint64_t local = 0;
    if (!platform::UniversalToLocal(utc, local)) return 0;
    return static_cast<int64_t>(local - utc);
}

}  // namespace

// Four days apart, a change of offset shows: no zone changes and changes
// back within four days. The instant of each change is then found to the
// second.
const LocalOffsets::Span& LocalOffsets::SpanOf(uint64_t index) {
    for (const Span& span : spans_)
        if (span.index == index) return span;
    if (spans_.size() >= kMaxSpans) spans_.erase(spans_.begin());
    spans_.emplace_back();
    Span& span = spans_.back();
    span.index = index;
    const uint64_t start = index * kSpanDays * kTicksPerDay;
    span.first = SystemOffset(start);
    int64_t current = span.first;
    for (uint64_t day = kSampleDays; day < kSpanDays + kSampleDays; day += kSampleDays) {
        uint64_t high = start + day * kTicksPerDay;
        const int64_t offset = SystemOffset(high);
        if (offset == current) continue;
        uint64_t low = high - kSampleDays * kTicksPerDay;
        while (high - low > kTicksPerSecond) {
            const uint64_t middle = low + (high - low) / 2;
            if (SystemOffset(middle) == current) low = middle;
            else high = middle;
        }
        span.changes.emplace_back(low - low % kTicksPerSecond + kTicksPerSecond, offset);
        current = offset;
    }
    return span;
}

int64_t LocalOffsets::At(uint64_t utc) {
    const Span& span = SpanOf(utc / (kSpanDays * kTicksPerDay));
    const auto after = std::upper_bound(span.changes.begin(), span.changes.end(), utc,
                                        [](uint64_t t, const std::pair<uint64_t, int64_t>& c) { return t < c.first; });
    return after == span.changes.begin() ? span.first : (after - 1)->second;
}

void LocalOffsets::ChangesBetween(uint64_t from, uint64_t to, std::vector<uint64_t>& instants) {
    const uint64_t span = kSpanDays * kTicksPerDay;
    for (uint64_t index = from / span; index <= to / span; ++index)
        for (const auto& change : SpanOf(index).changes)
            if (change.first > from && change.first <= to) instants.push_back(change.first);
}

}  // namespace ics
