// libFuzzer target: arbitrary bytes as a Quick Alarm line (typed, or given to
// "/add" by a script). The first bytes choose now and the date order. A line
// understood names a moment after now that the scheduler can reach, a text
// the field keeps and a repeat of the table's; its description fits.
#include <cstdint>
#include <cstring>

#include "scheduler/quick_parse.h"
#include "scheduler/schedule.h"
#include "store/alarm_table.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // Any day from 1601 to 2962 at any second.
    const uint32_t seconds = (uint32_t(data[0]) << 8 | data[1]) * 655360u;
    const AlarmTime now = (uint64_t(seconds) * 3 + data[0]) * kTicksPerSecond;
    const auto order = static_cast<platform::DateOrder>(data[2] % 3);
    char line[kQuickLineChars + 16] = {};
    const size_t length = size - 3 < sizeof line - 1 ? size - 3 : sizeof line - 1;
    std::memcpy(line, data + 3, length);

    QuickAlarm alarm;
    if (!ParseQuickAlarm(line, now, EnglishQuickWords(order), alarm)) return 0;
    CHECK(alarm.Time > now);
    CHECK(alarm.Time < kSearchLimit);
    CHECK(std::strlen(alarm.Text) <= kQuickTextChars);
    CHECK(alarm.RepeatMode == RepeatJustOnce || alarm.RepeatMode == RepeatEvery ||
          alarm.RepeatMode == RepeatSelectedDays);
    if (alarm.RepeatMode == RepeatEvery) CHECK(alarm.RepeatCount >= 1 && alarm.RepeatUnit < kRepeatUnitCount);
    if (alarm.RepeatMode == RepeatSelectedDays) {
        bool any = false;
        for (bool day : alarm.Days) any = any || day;
        CHECK(any);
    }
    char text[300];
    text[sizeof text - 1] = 'x';
    DescribeQuickAlarm(alarm, now, text, sizeof text - 1);
    CHECK(text[sizeof text - 1] == 'x' && std::strlen(text) < sizeof text - 1);
    return 0;
}
