// Which recurrence rules the program's own repeat modes can say, both ways:
// "Repeat Every" n units is FREQ=SECONDLY..YEARLY;INTERVAL=n, "Selected
// Days" is FREQ=WEEKLY;BYDAY=... with interval 1 (and, coming in, also
// FREQ=DAILY;BYDAY=..., Outlook's "every weekday"), "Week Day of Month" is
// FREQ=MONTHLY;INTERVAL=n;BYDAY=2TU (-1 the last), "Last Day of Month"
// FREQ=MONTHLY;INTERVAL=n;BYMONTHDAY=-1 (-k: k - 1 days before it); a yearly
// rule in one month (FREQ=YEARLY;BYMONTH=11;BYDAY=4TH) is the same every 12
// months. The program's month and
// year steps leave out the months and years that lack the day, as RFC 5545
// does, so 31 January monthly and 29 February yearly mean the same on both
// sides.
#pragma once
#include <cstdint>
#include <string>

#include "ical/recurrence.h"
#include "platform/calendar.h"
#include "store/alarm_kinds.h"
#include "store/repeat_rule.h"

namespace ics {

// The rule as "Repeat Every" or "Selected Days"; false for a rule that ends
// (COUNT, UNTIL) or that picks days or times the repeat cannot (BYSETPOS,
// BYMONTHDAY other than DTSTART's own day, ...). Parts that only restate
// DTSTART (Outlook's FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=15) are no obstacle.
bool RuleAsRepeat(const RecurrenceRule& rule, const CalendarTime& start, RepeatRule& repeat);

// The RRULE value of a repeat, empty when it has none: "Just Once", "Delete
// After" and "Set on Boot", "Selected Days" with no day ticked, a monthly
// mode whose place is damaged, and units the program does not know.
struct RuleText {
    char text[96] = {};  // the longest, seven days of the week, is 38 characters
};
RuleText RepeatAsRule(const RepeatRule& repeat);

}  // namespace ics
