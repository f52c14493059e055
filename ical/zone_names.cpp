/*
 * Looks a calendar's zone name up in a packed text table and gives back the names to try on the
 * system. SystemNamesOf first strips a vendor prefix with WithoutPrefix, then walks kZones line by
 * line, unpacking each name with Expand just before comparing it. A match among the IANA names
 * ends the walk at once, while a match on the Windows name is kept until the whole table has been
 * passed. Nothing is cached or changed between calls.
 */
#include "ical/zone_names.h"

namespace ics {

namespace {

// One line per Windows zone: its name, '|', then its IANA names, the first
// its main zone (the table's territory "001"), the old aliases among them.
// Written short, as one string: '~' stands for " Standard Time", a leading
// digit of an IANA name for its area (kAreas).
const char kZones[] =
    "Dateline~|Etc/GMT+12\n"
    "UTC-11|Etc/GMT+11 5Pago_Pago 5Midway\n"
    "Hawaiian~|5Honolulu 8Hawaii\n"
    "Alaskan~|1Anchorage 1Juneau 8Alaska\n"
    "Pacific~ (Mexico)|1Tijuana Mexico/BajaNorte\n"
    "Pacific~|1Los_Angeles 1Vancouver 8Pacific 9Pacific PST8PDT\n"
    "US Mountain~|1Phoenix 8Arizona\n"
    "Mountain~ (Mexico)|1Mazatlan\n"
    "Mountain~|1Denver 1Edmonton 1Boise 8Mountain 9Mountain MST7MDT\n"
    "Central America~|1Guatemala 1Costa_Rica 1El_Salvador\n"
    "Central~|1Chicago 1Winnipeg 1Indiana/Knox 8Central 9Central CST6CDT\n"
    "Central~ (Mexico)|1Mexico_City 1Monterrey Mexico/General\n"
    "Canada Central~|1Regina 9Saskatchewan\n"
    "SA Pacific~|1Bogota 1Lima 1Panama 1Jamaica\n"
    "Eastern~ (Mexico)|1Cancun\n"
    "Eastern~|1New_York 1Toronto 1Detroit 1Montreal 1Kentucky/Louisville 1Louisville 1Nassau 8Eastern "
    "8Michigan 9Eastern EST5EDT\n"
    "US Eastern~|1Indianapolis 1Indiana/Indianapolis 8East-Indiana\n"
    "Cuba~|1Havana Cuba\n"
    "Paraguay~|1Asuncion\n"
    "Atlantic~|1Halifax 7Bermuda 9Atlantic\n"
    "Venezuela~|1Caracas\n"
    "SA Western~|1La_Paz 1Puerto_Rico 1Santo_Domingo 1Port_of_Spain 1Manaus\n"
    "Pacific SA~|1Santiago Chile/Continental\n"
    "Newfoundland~|1St_Johns 9Newfoundland\n"
    "E. South America~|1Sao_Paulo Brazil/East\n"
    "SA Eastern~|1Cayenne 1Fortaleza 1Paramaribo\n"
    "Argentina~|1Buenos_Aires 1Argentina/Buenos_Aires\n"
    "Montevideo~|1Montevideo\n"
    "Greenland~|1Godthab 1Nuuk\n"
    "UTC-02|Etc/GMT+2 1Noronha\n"
    "Azores~|7Azores\n"
    "Cape Verde~|7Cape_Verde\n"
    "UTC|Etc/UTC\n"
    "GMT~|2London 2Dublin 2Lisbon 7Canary 7Madeira 2Guernsey 2Isle_of_Man 2Jersey 2Belfast GB Eire Portugal\n"
    "Greenwich~|7Reykjavik 6Abidjan 6Accra Iceland\n"
    "Morocco~|6Casablanca\n"
    "W. Europe~|2Berlin 2Amsterdam 2Andorra 2Rome 2Stockholm 2Vienna 2Zurich 2Oslo 2Luxembourg 2Monaco "
    "2Malta 2Vaduz 2Gibraltar Arctic/Longyearbyen\n"
    "Central Europe~|2Budapest 2Prague 2Belgrade 2Bratislava 2Ljubljana 2Tirane\n"
    "Romance~|2Paris 2Brussels 2Copenhagen 2Madrid\n"
    "Central European~|2Warsaw 2Zagreb 2Sarajevo 2Skopje Poland\n"
    "W. Central Africa~|6Lagos 6Algiers\n"
    "Jordan~|3Amman\n"
    "GTB~|2Bucharest 2Athens 3Nicosia 2Nicosia\n"
    "Middle East~|3Beirut\n"
    "Egypt~|6Cairo Egypt\n"
    "E. Europe~|2Chisinau\n"
    "Syria~|3Damascus\n"
    "South Africa~|6Johannesburg 6Maputo 6Harare\n"
    "FLE~|2Kiev 2Kyiv 2Helsinki 2Riga 2Sofia 2Tallinn 2Vilnius\n"
    "Israel~|3Jerusalem 3Tel_Aviv Israel\n"
    "Kaliningrad~|2Kaliningrad\n"
    "Namibia~|6Windhoek\n"
    "Arabic~|3Baghdad\n"
    "Turkey~|2Istanbul 3Istanbul Turkey\n"
    "Arab~|3Riyadh 3Kuwait 3Qatar 3Bahrain\n"
    "Belarus~|2Minsk\n"
    "Russian~|2Moscow 2Simferopol W-SU\n"
    "E. Africa~|6Nairobi 6Addis_Ababa\n"
    "Iran~|3Tehran Iran\n"
    "Arabian~|3Dubai 3Muscat\n"
    "Azerbaijan~|3Baku\n"
    "Georgian~|3Tbilisi\n"
    "Caucasus~|3Yerevan\n"
    "Afghanistan~|3Kabul\n"
    "West Asia~|3Tashkent\n"
    "Ekaterinburg~|3Yekaterinburg\n"
    "Pakistan~|3Karachi\n"
    "India~|3Calcutta 3Kolkata\n"
    "Sri Lanka~|3Colombo\n"
    "Nepal~|3Katmandu 3Kathmandu\n"
    "Central Asia~|3Almaty 3Bishkek\n"
    "Bangladesh~|3Dhaka\n"
    "Myanmar~|3Rangoon 3Yangon\n"
    "SE Asia~|3Bangkok 3Jakarta 3Saigon 3Ho_Chi_Minh\n"
    "N. Central Asia~|3Novosibirsk\n"
    "North Asia~|3Krasnoyarsk\n"
    "China~|3Shanghai 3Hong_Kong 3Macau 3Chongqing PRC\n"
    "North Asia East~|3Irkutsk\n"
    "Singapore~|3Singapore 3Kuala_Lumpur 3Manila Singapore\n"
    "W. Australia~|4Perth 4West\n"
    "Taipei~|3Taipei ROC\n"
    "Ulaanbaatar~|3Ulaanbaatar\n"
    "Tokyo~|3Tokyo Japan\n"
    "Korea~|3Seoul ROK\n"
    "Yakutsk~|3Yakutsk\n"
    "Cen. Australia~|4Adelaide 4South\n"
    "AUS Central~|4Darwin 4North\n"
    "E. Australia~|4Brisbane 4Queensland\n"
    "AUS Eastern~|4Sydney 4Melbourne 4Canberra 4ACT 4NSW 4Victoria\n"
    "West Pacific~|5Port_Moresby 5Guam\n"
    "Tasmania~|4Hobart 4Tasmania\n"
    "Vladivostok~|3Vladivostok\n"
    "Magadan~|3Magadan\n"
    "Central Pacific~|5Guadalcanal 5Noumea\n"
    "New Zealand~|5Auckland Antarctica/McMurdo NZ\n"
    "Fiji~|5Fiji\n"
    "Tonga~|5Tongatapu\n"
    "Samoa~|5Apia\n"
    "Line Islands~|5Kiritimati\n";

// The digit that opens a packed IANA name, less one, is the index here: '1' gives "America/" and
// '9' gives "Canada/". Reordering the entries changes the meaning of every digit in kZones, and
// one digit leaves no room for a tenth area. WithoutPrefix searches for the same strings.
const char* const kAreas[] = {"America/", "Europe/", "Asia/", "Australia/", "Pacific/",
                              "Africa/", "Atlantic/", "US/", "Canada/"};

// Libical's and old Mozilla's prefixes end where an IANA area begins.
std::string WithoutPrefix(const std::string& tzid) {
    // Only a name with a leading slash can carry a prefix; all others, Windows names included,
    // pass unchanged.
    if (tzid.empty() || tzid[0] != '/') return tzid;
    // Areas are tried in the order of kAreas, not by their place in the name. A hit counts only at
    // the start of a path part: in "/x/BUS/US/Pacific" the "US/" inside "BUS/" is skipped and the
    // result is "US/Pacific".
    for (const char* area : kAreas) {
        // The first "/" + area (the name begins with '/', so an area is
        // never its first character).
        size_t at = tzid.find(area);
        while (at != std::string::npos && tzid[at - 1] != '/') at = tzid.find(area, at + 1);
        if (at != std::string::npos) return tzid.substr(at);
    }
    // "Etc/" has no digit in kAreas, so it needs its own search; the + 1 drops the slash in front.
    // A prefixed name with no area at all, such as "/x/UTC", comes back whole.
    const size_t etc = tzid.find("/Etc/");
    return etc == std::string::npos ? tzid : tzid.substr(etc + 1);
}

// Unpacks the characters from from up to, but not including, to: "2Berlin" becomes "Europe/Berlin"
// and "W. Europe~" becomes "W. Europe Standard Time". The tilde may stand anywhere, as in
// "Pacific~ (Mexico)". Only a leading digit is an area code, and only when iana is set, so the
// digits in "Etc/GMT+12" stay as they are.
std::string Expand(const char* from, const char* to, bool iana) {
    std::string name;
    if (iana && from < to && *from >= '1' && *from <= '9') name = kAreas[*from++ - '1'];
    for (; from < to; ++from) {
        if (*from == '~') name += " Standard Time";
        else name += *from;
    }
    return name;
}

}  // namespace

// Names are compared exactly, case included. "Asia/Kolkata" gives itself, the fallback
// "Asia/Calcutta" and "India Standard Time"; "India Standard Time" gives "Asia/Calcutta", no
// fallback and itself.
SystemZoneNames SystemNamesOf(const std::string& tzid) {
    const std::string name = WithoutPrefix(tzid);
    SystemZoneNames byWindows;
    // The scans below stop only at their separators, so each line of kZones needs its '|', single
    // spaces between names and a closing newline. Two spaces in a row would make an empty name,
    // which an empty tzid would then match.
    for (const char* line = kZones; *line;) {
        const char* bar = line;
        while (*bar != '|') ++bar;
        const std::string windows = Expand(line, bar, false);
        std::string main;
        const char* item = bar + 1;
        for (;;) {
            const char* end = item;
            while (*end != ' ' && *end != '\n') ++end;
            const std::string iana = Expand(item, end, true);
            // Set before the comparison, so a zone's main name, when asked for, is returned as its
            // own fallback.
            if (main.empty()) main = iana;
            if (iana == name) return SystemZoneNames{name, main, windows};
            item = end + 1;
            if (*end == '\n') break;
        }
        // Kept rather than returned, so that an IANA match on a later line would still win.
        if (windows == name) byWindows = SystemZoneNames{main, "", windows};
        // By now item is just past the newline: at the next line, or at the string's terminating
        // zero, which ends the loop.
        line = item;
    }
    if (!byWindows.windows.empty()) return byWindows;
    // The name goes out without its prefix, if one was found. An empty tzid ends here too, with
    // all three names empty.
    return SystemZoneNames{name, "", name};
}

}  // namespace ics
