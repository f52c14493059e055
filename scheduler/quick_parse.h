// A Quick Alarm line: when and what in plain English words, in any order and
// any case ("in 10 min Tea", "tomorrow 7:30 Dentist", "every mon, wed, fri
// 9:00 Gym"); every word that names no time is the alarm's text.
//
//   after a while   in 10 min, in 1h 30m, in 2 hours, in 45 s, in 3 days,
//                   in 2 weeks (s sec second; m min minute; h hr hour;
//                   d day; w week; singular or plural); "in 3 days 14:00"
//   a clock time    14:30, 2:30pm, 2 pm, 9am, noon, midnight; at 14:30
//   a day           today, tomorrow, mon / monday (today only while the time
//                   is to come), next monday (never today); on monday
//   a date          24/12, 24/12/2027 (numbers in the short date's order),
//                   2027-12-24, 24 dec, dec 24, 24 december 2027
//   a repeat        every day / daily, every monday, every mon, wed, fri,
//                   weekdays / every weekday, weekends, every 2 hours,
//                   every 15 min, every week, every month, every year
//
// A clock time alone is its next moment (today while still to come, else
// tomorrow); a day or date alone is at 9:00; a repeat of seconds, minutes or
// hours alone starts one step from now. Times are on the local wall clock,
// as every alarm's are. A line is understood only when it names a moment
// after now and nothing in it contradicts itself or looks like a time but
// is none ("25:00", "32/13"): nothing is ever made of a guess.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/alarm_time.h"
#include "platform/date_words.h"

// The longest line a Quick Alarm box or "/add" takes.
constexpr uint32_t kQuickLineChars = 255;
// What the alarm's text field keeps (the editor's limit too).
constexpr uint32_t kQuickTextChars = 39;
constexpr uint32_t kQuickNameSize = 32;

// The user's own calendar words, read through the platform seam; the English
// names are always understood besides them. Lower case.
struct QuickWords {
    platform::DateOrder Order = platform::DateOrder::DayMonthYear;
    char Months[12][2][kQuickNameSize] = {};  // [month - 1][0 full, 1 abbreviated]
    char Days[7][2][kQuickNameSize] = {};     // [0 Sunday .. 6 Saturday]
};
// The user's words (the English ones on posix, and while the portable
// formats are in use).
void ReadQuickWords(QuickWords& words);
// Only the English names, in the given date order: what tests use.
QuickWords EnglishQuickWords(platform::DateOrder order);

struct QuickAlarm {
    AlarmTime Time = 0;
    uint32_t RepeatMode = 0;   // RepeatJustOnce, RepeatEvery or RepeatSelectedDays
    uint32_t RepeatCount = 0;  // RepeatEvery only
    uint32_t RepeatUnit = 0;
    bool Days[7] = {};  // RepeatSelectedDays only, Sunday first
    char Text[kQuickTextChars + 1] = {};
    bool TextCut = false;  // the line's text was longer than the field keeps
};

// True, with alarm filled, when line (at most kQuickLineChars are read)
// names one moment after now.
bool ParseQuickAlarm(const char* line, AlarmTime now, const QuickWords& words, QuickAlarm& alarm);

// What will happen, for the box's second line: the moment in the user's
// long date and time formats, how long until then, the repeat and the text,
// on three lines separated by "\r\n"; cut to size.
void DescribeQuickAlarm(const QuickAlarm& alarm, AlarmTime now, char* out, size_t size);
