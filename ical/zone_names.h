// The names a calendar gives a zone, turned into the names the system knows
// it by: IANA names (and their old aliases, US/Pacific, Asia/Calcutta) on
// one side, Windows' registry names ("W. Europe Standard Time") on the
// other, through the IANA-to-Windows table that calendar programs share
// (Unicode CLDR's windowsZones), for the zones in common use.
#pragma once
#include <string>

namespace ics {

struct SystemZoneNames {
    std::string iana;      // the IANA name to read, empty when none is known
    std::string fallback;  // the table's main IANA name of the same Windows zone
    std::string windows;   // the Windows name to read, empty when none is known
};

// Libical's and old Mozilla's prefixes ("/mozilla.org/20050126_1/",
// "/softwarestudio.org/Olson_20011030_5/") are passed over. A name in
// neither column is tried as it is on both sides.
SystemZoneNames SystemNamesOf(const std::string& tzid);

}  // namespace ics
