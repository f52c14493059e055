// The export: every live alarm (templates are not alarms, nor is the blank
// record of a new database, which has no time) as one VEVENT of an
// iCalendar stream.
//
//   UID from the alarm's own number (core/alarm_uid.h), DTSTAMP, SUMMARY =
//   Text, DTSTART as a floating local time (an alarm time is a wall-clock
//   time wherever the user is, which is what floating means), RRULE from the
//   repeat where it has one, a VALARM that reminds at the start unless the
//   alarm is switched off, and X-VOKALARM- properties for the fields
//   iCalendar has no word for (ical/vokalarm_fields.h).
//
// UTF-8, TEXT escaped, lines folded at 75 octets, CRLF line ends.
#pragma once
#include <cstdint>
#include <string>

#include "store/record_file.h"

namespace ics {

inline constexpr char kProductId[] = "-//VokAlarm//VokAlarm 1.22//EN";
// The UID of an alarm's event: kUidPrefix, its number in 8 hexadecimal
// digits, kUidSuffix.
inline constexpr char kUidPrefix[] = "VOK-";
inline constexpr char kUidSuffix[] = "@VokAlarm";

// stampUtc: the universal time of the export, for DTSTAMP. Returns the
// number of alarms written. The alarms' numbers are read as they are; give
// the missing ones first (GiveMissingAlarmUids) where the table may be
// written.
uint32_t ExportCalendar(RecordFile& table, uint64_t stampUtc, std::string& out);

}  // namespace ics
