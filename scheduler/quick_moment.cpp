// The moment and the repeat that a Quick Alarm line's parts name, and the
// words that tell the user what will happen.
#include <cstring>
#include <initializer_list>

#include "platform/clock.h"
#include "scheduler/quick_parse_internal.h"
#include "scheduler/schedule.h"
#include "scheduler/status.h"
#include "store/alarm_table.h"
#include "store/text.h"

namespace quick {

namespace {

constexpr uint64_t kDefaultHour = 9;  // a day without a time
constexpr uint32_t kYearsAhead = 8;   // to find the next 29 February

// Midnight of the given day, on the local wall clock (0 when there is none).
AlarmTime Midnight(uint32_t year, uint32_t month, uint32_t day) {
    CalendarTime c;
    c.Year = static_cast<uint16_t>(year);
    c.Month = static_cast<uint16_t>(month);
    c.Day = static_cast<uint16_t>(day);
    AlarmTime time = 0;
    return year <= 0xFFFF && CalendarToTime(c, time) ? time : 0;
}

uint64_t TimeOfDay(const Parts& parts) {
    if (!parts.hasClock) return kDefaultHour * kTicksPerHour;
    return parts.hour * kTicksPerHour + parts.minute * kTicksPerMinute + parts.second * kTicksPerSecond;
}

// The day d days after today at the time of day; a wall time stays the wall
// time whatever the clock's offset does in between.
AlarmTime DaysAhead(AlarmTime today, uint32_t days, uint64_t timeOfDay) {
    return today + days * kTicksPerDay + timeOfDay;
}

AlarmTime OnDate(const Parts& parts, const CalendarTime& now, AlarmTime nowTime, uint64_t timeOfDay) {
    if (parts.year != 0) {
        const AlarmTime day = Midnight(parts.year, parts.month, parts.dayOfMonth);
        return day ? day + timeOfDay : 0;
    }
    for (uint32_t year = now.Year; year <= now.Year + kYearsAhead; ++year) {
        const AlarmTime day = Midnight(year, parts.month, parts.dayOfMonth);
        if (day && day + timeOfDay > nowTime) return day + timeOfDay;
    }
    return 0;
}

// The first of the set of week days (bit 0 Sunday) at the time of day,
// today only while it is to come.
AlarmTime OnDaySet(uint8_t days, const CalendarTime& now, AlarmTime today, AlarmTime nowTime, uint64_t timeOfDay) {
    for (uint32_t k = 0; k <= 7; ++k) {
        const AlarmTime at = DaysAhead(today, k, timeOfDay);
        if ((days >> ((now.DayOfWeek + k) % 7) & 1) && at > nowTime) return at;
    }
    return 0;
}

// The first moment, 0 when the parts name none or contradict each other.
AlarmTime FirstMoment(const Parts& parts, AlarmTime nowTime) {
    CalendarTime now;
    if (!TimeToCalendar(nowTime, now)) return 0;
    const AlarmTime today = Midnight(now.Year, now.Month, now.Day);
    if (!today) return 0;
    const uint64_t timeOfDay = TimeOfDay(parts);
    const bool daySet = parts.hasEvery && parts.days != 0;

    if (parts.hasOffset) {
        if (daySet || parts.day != DayNone) return 0;
        if (!parts.hasClock) return nowTime - nowTime % kTicksPerSecond + parts.offset;
        // "in 3 days 14:00"; "in 10 min 14:00" says two times.
        if (parts.offsetWithinDay) return 0;
        return today + parts.offset + timeOfDay;
    }
    if (daySet) return parts.day == DayNone ? OnDaySet(parts.days, now, today, nowTime, timeOfDay) : 0;

    const uint32_t toWeekday = (parts.weekday + 7 - now.DayOfWeek) % 7;
    switch (parts.day) {
    case DayToday: return DaysAhead(today, 0, timeOfDay);
    case DayTomorrow: return DaysAhead(today, 1, timeOfDay);
    case DayWeekday: {
        const AlarmTime at = DaysAhead(today, toWeekday, timeOfDay);
        return at > nowTime ? at : at + 7 * kTicksPerDay;
    }
    case DayNextWeekday: return DaysAhead(today, toWeekday == 0 ? 7 : toWeekday, timeOfDay);
    case DayDate: return OnDate(parts, now, nowTime, timeOfDay);
    case DayNone: break;
    }
    // A repeat of seconds, minutes or hours alone starts one step from now.
    const uint64_t step = RepeatUnitTicks(parts.unit);
    if (!parts.hasClock && parts.hasEvery && !parts.days && step != 0 && step < kTicksPerDay)
        return nowTime - nowTime % kTicksPerSecond + parts.count * step;
    if (!parts.hasClock && !parts.hasEvery) return 0;  // no time named at all
    const AlarmTime at = DaysAhead(today, 0, timeOfDay);
    return at > nowTime ? at : at + kTicksPerDay;
}

}  // namespace

bool MomentOf(const Parts& parts, AlarmTime now, QuickAlarm& alarm) {
    const AlarmTime first = FirstMoment(parts, now);
    CalendarTime check;
    if (first <= now || first >= kSearchLimit || !TimeToCalendar(first, check)) return false;
    alarm.Time = first;
    alarm.RepeatMode = RepeatJustOnce;
    if (!parts.hasEvery) return true;
    if (parts.days) {
        alarm.RepeatMode = RepeatSelectedDays;
        for (uint32_t d = 0; d < 7; ++d) alarm.Days[d] = (parts.days >> d & 1) != 0;
    } else {
        alarm.RepeatMode = RepeatEvery;
        alarm.RepeatCount = parts.count;
        alarm.RepeatUnit = parts.unit;
    }
    return true;
}

}  // namespace quick

namespace {

const char* const kShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

void Append(char* out, size_t size, const char* text) {
    const size_t used = std::strlen(out);
    if (used + 1 < size) CopyTextCut(out + used, text, static_cast<uint32_t>(size - used));
}

// "every 2 Hours", "every Day", "every Mon, Wed, Fri".
void RepeatText(const QuickAlarm& alarm, char* out, size_t size) {
    out[0] = 0;
    if (alarm.RepeatMode == RepeatEvery) {
        char unit[16];
        CopyTextCut(unit, RepeatUnitLabel(alarm.RepeatUnit), sizeof unit);
        const size_t length = std::strlen(unit);
        if (alarm.RepeatCount == 1 && length > 0) unit[length - 1] = 0;  // "Hours" -> "Hour"
        Append(out, size, "every ");
        if (alarm.RepeatCount != 1) {
            char count[12];
            FormatDecimal(alarm.RepeatCount, count);
            Append(out, size, count);
            Append(out, size, " ");
        }
        Append(out, size, unit);
    } else if (alarm.RepeatMode == RepeatSelectedDays) {
        Append(out, size, "every ");
        bool first = true;
        // Monday first, as a week is read.
        for (uint32_t k = 1; k <= 7; ++k) {
            if (!alarm.Days[k % 7]) continue;
            if (!first) Append(out, size, ", ");
            Append(out, size, kShortDays[k % 7]);
            first = false;
        }
    }
}

}  // namespace

void DescribeQuickAlarm(const QuickAlarm& alarm, AlarmTime now, char* out, size_t size) {
    if (size == 0) return;
    out[0] = 0;
    CalendarTime at;
    if (!TimeToCalendar(alarm.Time, at)) return;
    char date[256], time[256], duration[64], repeat[96];
    platform::FormatLongDateText(at, date, sizeof date);
    platform::FormatTimeText(at, time, sizeof time);
    const uint64_t ahead = alarm.Time > now ? (alarm.Time - now + kTicksPerSecond - 1) / kTicksPerSecond : 0;
    DurationText(ahead > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(ahead), duration, sizeof duration);
    RepeatText(alarm, repeat, sizeof repeat);
    for (const char* part : std::initializer_list<const char*>{date, " ", time, "\r\nin ", duration, repeat[0] ? ", then " : "", repeat, "\r\n"})
        Append(out, size, part);
    if (alarm.TextCut) {
        char kept[12];
        FormatDecimal(kQuickTextChars, kept);
        for (const char* part : std::initializer_list<const char*>{"Text (cut to ", kept, " characters): "}) Append(out, size, part);
    } else {
        Append(out, size, "Text: ");
    }
    Append(out, size, alarm.Text);
}
