#include "ical/zone_names.h"

#include <cstring>

namespace ics {

namespace {

struct ZoneName {
    const char* windows;
    const char* iana;
};

// One row per IANA name; a Windows zone's first row is its main zone (the
// table's territory "001"). The aliases of the old tz names follow.
const ZoneName kZones[] = {
    {"Dateline Standard Time", "Etc/GMT+12"},
    {"UTC-11", "Etc/GMT+11"}, {"UTC-11", "Pacific/Pago_Pago"}, {"UTC-11", "Pacific/Midway"},
    {"Hawaiian Standard Time", "Pacific/Honolulu"}, {"Hawaiian Standard Time", "US/Hawaii"},
    {"Alaskan Standard Time", "America/Anchorage"}, {"Alaskan Standard Time", "America/Juneau"},
    {"Alaskan Standard Time", "US/Alaska"},
    {"Pacific Standard Time (Mexico)", "America/Tijuana"}, {"Pacific Standard Time (Mexico)", "Mexico/BajaNorte"},
    {"Pacific Standard Time", "America/Los_Angeles"}, {"Pacific Standard Time", "America/Vancouver"},
    {"Pacific Standard Time", "US/Pacific"}, {"Pacific Standard Time", "Canada/Pacific"},
    {"Pacific Standard Time", "PST8PDT"},
    {"US Mountain Standard Time", "America/Phoenix"}, {"US Mountain Standard Time", "US/Arizona"},
    {"Mountain Standard Time (Mexico)", "America/Mazatlan"},
    {"Mountain Standard Time", "America/Denver"}, {"Mountain Standard Time", "America/Edmonton"},
    {"Mountain Standard Time", "America/Boise"}, {"Mountain Standard Time", "US/Mountain"},
    {"Mountain Standard Time", "Canada/Mountain"}, {"Mountain Standard Time", "MST7MDT"},
    {"Central America Standard Time", "America/Guatemala"}, {"Central America Standard Time", "America/Costa_Rica"},
    {"Central America Standard Time", "America/El_Salvador"},
    {"Central Standard Time", "America/Chicago"}, {"Central Standard Time", "America/Winnipeg"},
    {"Central Standard Time", "America/Indiana/Knox"}, {"Central Standard Time", "US/Central"},
    {"Central Standard Time", "Canada/Central"}, {"Central Standard Time", "CST6CDT"},
    {"Central Standard Time (Mexico)", "America/Mexico_City"},
    {"Central Standard Time (Mexico)", "America/Monterrey"}, {"Central Standard Time (Mexico)", "Mexico/General"},
    {"Canada Central Standard Time", "America/Regina"}, {"Canada Central Standard Time", "Canada/Saskatchewan"},
    {"SA Pacific Standard Time", "America/Bogota"}, {"SA Pacific Standard Time", "America/Lima"},
    {"SA Pacific Standard Time", "America/Panama"}, {"SA Pacific Standard Time", "America/Jamaica"},
    {"Eastern Standard Time (Mexico)", "America/Cancun"},
    {"Eastern Standard Time", "America/New_York"}, {"Eastern Standard Time", "America/Toronto"},
    {"Eastern Standard Time", "America/Detroit"}, {"Eastern Standard Time", "America/Montreal"},
    {"Eastern Standard Time", "America/Kentucky/Louisville"}, {"Eastern Standard Time", "America/Louisville"},
    {"Eastern Standard Time", "America/Nassau"}, {"Eastern Standard Time", "US/Eastern"},
    {"Eastern Standard Time", "US/Michigan"}, {"Eastern Standard Time", "Canada/Eastern"},
    {"Eastern Standard Time", "EST5EDT"},
    {"US Eastern Standard Time", "America/Indianapolis"}, {"US Eastern Standard Time", "America/Indiana/Indianapolis"},
    {"US Eastern Standard Time", "US/East-Indiana"},
    {"Cuba Standard Time", "America/Havana"}, {"Cuba Standard Time", "Cuba"},
    {"Paraguay Standard Time", "America/Asuncion"},
    {"Atlantic Standard Time", "America/Halifax"}, {"Atlantic Standard Time", "Atlantic/Bermuda"},
    {"Atlantic Standard Time", "Canada/Atlantic"},
    {"Venezuela Standard Time", "America/Caracas"},
    {"SA Western Standard Time", "America/La_Paz"}, {"SA Western Standard Time", "America/Puerto_Rico"},
    {"SA Western Standard Time", "America/Santo_Domingo"}, {"SA Western Standard Time", "America/Port_of_Spain"},
    {"SA Western Standard Time", "America/Manaus"},
    {"Pacific SA Standard Time", "America/Santiago"}, {"Pacific SA Standard Time", "Chile/Continental"},
    {"Newfoundland Standard Time", "America/St_Johns"}, {"Newfoundland Standard Time", "Canada/Newfoundland"},
    {"E. South America Standard Time", "America/Sao_Paulo"}, {"E. South America Standard Time", "Brazil/East"},
    {"SA Eastern Standard Time", "America/Cayenne"}, {"SA Eastern Standard Time", "America/Fortaleza"},
    {"SA Eastern Standard Time", "America/Paramaribo"},
    {"Argentina Standard Time", "America/Buenos_Aires"},
    {"Argentina Standard Time", "America/Argentina/Buenos_Aires"},
    {"Montevideo Standard Time", "America/Montevideo"},
    {"Greenland Standard Time", "America/Godthab"}, {"Greenland Standard Time", "America/Nuuk"},
    {"UTC-02", "Etc/GMT+2"}, {"UTC-02", "America/Noronha"},
    {"Azores Standard Time", "Atlantic/Azores"},
    {"Cape Verde Standard Time", "Atlantic/Cape_Verde"},
    {"UTC", "Etc/UTC"},
    {"GMT Standard Time", "Europe/London"}, {"GMT Standard Time", "Europe/Dublin"},
    {"GMT Standard Time", "Europe/Lisbon"}, {"GMT Standard Time", "Atlantic/Canary"},
    {"GMT Standard Time", "Atlantic/Madeira"}, {"GMT Standard Time", "Europe/Guernsey"},
    {"GMT Standard Time", "Europe/Isle_of_Man"}, {"GMT Standard Time", "Europe/Jersey"},
    {"GMT Standard Time", "Europe/Belfast"}, {"GMT Standard Time", "GB"}, {"GMT Standard Time", "Eire"},
    {"GMT Standard Time", "Portugal"},
    {"Greenwich Standard Time", "Atlantic/Reykjavik"}, {"Greenwich Standard Time", "Africa/Abidjan"},
    {"Greenwich Standard Time", "Africa/Accra"}, {"Greenwich Standard Time", "Iceland"},
    {"Morocco Standard Time", "Africa/Casablanca"},
    {"W. Europe Standard Time", "Europe/Berlin"}, {"W. Europe Standard Time", "Europe/Amsterdam"},
    {"W. Europe Standard Time", "Europe/Andorra"}, {"W. Europe Standard Time", "Europe/Rome"},
    {"W. Europe Standard Time", "Europe/Stockholm"}, {"W. Europe Standard Time", "Europe/Vienna"},
    {"W. Europe Standard Time", "Europe/Zurich"}, {"W. Europe Standard Time", "Europe/Oslo"},
    {"W. Europe Standard Time", "Europe/Luxembourg"}, {"W. Europe Standard Time", "Europe/Monaco"},
    {"W. Europe Standard Time", "Europe/Malta"}, {"W. Europe Standard Time", "Europe/Vaduz"},
    {"W. Europe Standard Time", "Europe/Gibraltar"}, {"W. Europe Standard Time", "Arctic/Longyearbyen"},
    {"Central Europe Standard Time", "Europe/Budapest"}, {"Central Europe Standard Time", "Europe/Prague"},
    {"Central Europe Standard Time", "Europe/Belgrade"}, {"Central Europe Standard Time", "Europe/Bratislava"},
    {"Central Europe Standard Time", "Europe/Ljubljana"}, {"Central Europe Standard Time", "Europe/Tirane"},
    {"Romance Standard Time", "Europe/Paris"}, {"Romance Standard Time", "Europe/Brussels"},
    {"Romance Standard Time", "Europe/Copenhagen"}, {"Romance Standard Time", "Europe/Madrid"},
    {"Central European Standard Time", "Europe/Warsaw"}, {"Central European Standard Time", "Europe/Zagreb"},
    {"Central European Standard Time", "Europe/Sarajevo"}, {"Central European Standard Time", "Europe/Skopje"},
    {"Central European Standard Time", "Poland"},
    {"W. Central Africa Standard Time", "Africa/Lagos"}, {"W. Central Africa Standard Time", "Africa/Algiers"},
    {"Jordan Standard Time", "Asia/Amman"},
    {"GTB Standard Time", "Europe/Bucharest"}, {"GTB Standard Time", "Europe/Athens"},
    {"GTB Standard Time", "Asia/Nicosia"}, {"GTB Standard Time", "Europe/Nicosia"},
    {"Middle East Standard Time", "Asia/Beirut"},
    {"Egypt Standard Time", "Africa/Cairo"}, {"Egypt Standard Time", "Egypt"},
    {"E. Europe Standard Time", "Europe/Chisinau"},
    {"Syria Standard Time", "Asia/Damascus"},
    {"South Africa Standard Time", "Africa/Johannesburg"}, {"South Africa Standard Time", "Africa/Maputo"},
    {"South Africa Standard Time", "Africa/Harare"},
    {"FLE Standard Time", "Europe/Kiev"}, {"FLE Standard Time", "Europe/Kyiv"},
    {"FLE Standard Time", "Europe/Helsinki"}, {"FLE Standard Time", "Europe/Riga"},
    {"FLE Standard Time", "Europe/Sofia"}, {"FLE Standard Time", "Europe/Tallinn"},
    {"FLE Standard Time", "Europe/Vilnius"},
    {"Israel Standard Time", "Asia/Jerusalem"}, {"Israel Standard Time", "Asia/Tel_Aviv"},
    {"Israel Standard Time", "Israel"},
    {"Kaliningrad Standard Time", "Europe/Kaliningrad"},
    {"Namibia Standard Time", "Africa/Windhoek"},
    {"Arabic Standard Time", "Asia/Baghdad"},
    {"Turkey Standard Time", "Europe/Istanbul"}, {"Turkey Standard Time", "Asia/Istanbul"},
    {"Turkey Standard Time", "Turkey"},
    {"Arab Standard Time", "Asia/Riyadh"}, {"Arab Standard Time", "Asia/Kuwait"},
    {"Arab Standard Time", "Asia/Qatar"}, {"Arab Standard Time", "Asia/Bahrain"},
    {"Belarus Standard Time", "Europe/Minsk"},
    {"Russian Standard Time", "Europe/Moscow"}, {"Russian Standard Time", "Europe/Simferopol"},
    {"Russian Standard Time", "W-SU"},
    {"E. Africa Standard Time", "Africa/Nairobi"}, {"E. Africa Standard Time", "Africa/Addis_Ababa"},
    {"Iran Standard Time", "Asia/Tehran"}, {"Iran Standard Time", "Iran"},
    {"Arabian Standard Time", "Asia/Dubai"}, {"Arabian Standard Time", "Asia/Muscat"},
    {"Azerbaijan Standard Time", "Asia/Baku"},
    {"Georgian Standard Time", "Asia/Tbilisi"},
    {"Caucasus Standard Time", "Asia/Yerevan"},
    {"Afghanistan Standard Time", "Asia/Kabul"},
    {"West Asia Standard Time", "Asia/Tashkent"},
    {"Ekaterinburg Standard Time", "Asia/Yekaterinburg"},
    {"Pakistan Standard Time", "Asia/Karachi"},
    {"India Standard Time", "Asia/Calcutta"}, {"India Standard Time", "Asia/Kolkata"},
    {"Sri Lanka Standard Time", "Asia/Colombo"},
    {"Nepal Standard Time", "Asia/Katmandu"}, {"Nepal Standard Time", "Asia/Kathmandu"},
    {"Central Asia Standard Time", "Asia/Almaty"}, {"Central Asia Standard Time", "Asia/Bishkek"},
    {"Bangladesh Standard Time", "Asia/Dhaka"},
    {"Myanmar Standard Time", "Asia/Rangoon"}, {"Myanmar Standard Time", "Asia/Yangon"},
    {"SE Asia Standard Time", "Asia/Bangkok"}, {"SE Asia Standard Time", "Asia/Jakarta"},
    {"SE Asia Standard Time", "Asia/Saigon"}, {"SE Asia Standard Time", "Asia/Ho_Chi_Minh"},
    {"N. Central Asia Standard Time", "Asia/Novosibirsk"},
    {"North Asia Standard Time", "Asia/Krasnoyarsk"},
    {"China Standard Time", "Asia/Shanghai"}, {"China Standard Time", "Asia/Hong_Kong"},
    {"China Standard Time", "Asia/Macau"}, {"China Standard Time", "Asia/Chongqing"},
    {"China Standard Time", "PRC"},
    {"North Asia East Standard Time", "Asia/Irkutsk"},
    {"Singapore Standard Time", "Asia/Singapore"}, {"Singapore Standard Time", "Asia/Kuala_Lumpur"},
    {"Singapore Standard Time", "Asia/Manila"}, {"Singapore Standard Time", "Singapore"},
    {"W. Australia Standard Time", "Australia/Perth"}, {"W. Australia Standard Time", "Australia/West"},
    {"Taipei Standard Time", "Asia/Taipei"}, {"Taipei Standard Time", "ROC"},
    {"Ulaanbaatar Standard Time", "Asia/Ulaanbaatar"},
    {"Tokyo Standard Time", "Asia/Tokyo"}, {"Tokyo Standard Time", "Japan"},
    {"Korea Standard Time", "Asia/Seoul"}, {"Korea Standard Time", "ROK"},
    {"Yakutsk Standard Time", "Asia/Yakutsk"},
    {"Cen. Australia Standard Time", "Australia/Adelaide"}, {"Cen. Australia Standard Time", "Australia/South"},
    {"AUS Central Standard Time", "Australia/Darwin"}, {"AUS Central Standard Time", "Australia/North"},
    {"E. Australia Standard Time", "Australia/Brisbane"}, {"E. Australia Standard Time", "Australia/Queensland"},
    {"AUS Eastern Standard Time", "Australia/Sydney"}, {"AUS Eastern Standard Time", "Australia/Melbourne"},
    {"AUS Eastern Standard Time", "Australia/Canberra"}, {"AUS Eastern Standard Time", "Australia/ACT"},
    {"AUS Eastern Standard Time", "Australia/NSW"}, {"AUS Eastern Standard Time", "Australia/Victoria"},
    {"West Pacific Standard Time", "Pacific/Port_Moresby"}, {"West Pacific Standard Time", "Pacific/Guam"},
    {"Tasmania Standard Time", "Australia/Hobart"}, {"Tasmania Standard Time", "Australia/Tasmania"},
    {"Vladivostok Standard Time", "Asia/Vladivostok"},
    {"Magadan Standard Time", "Asia/Magadan"},
    {"Central Pacific Standard Time", "Pacific/Guadalcanal"}, {"Central Pacific Standard Time", "Pacific/Noumea"},
    {"New Zealand Standard Time", "Pacific/Auckland"}, {"New Zealand Standard Time", "Antarctica/McMurdo"},
    {"New Zealand Standard Time", "NZ"},
    {"Fiji Standard Time", "Pacific/Fiji"},
    {"Tonga Standard Time", "Pacific/Tongatapu"},
    {"Samoa Standard Time", "Pacific/Apia"},
    {"Line Islands Standard Time", "Pacific/Kiritimati"},
};

// The IANA areas a prefixed name may hold after its prefix.
const char* const kAreas[] = {"Africa/", "America/", "Antarctica/", "Arctic/", "Asia/", "Atlantic/",
                              "Australia/", "Europe/", "Indian/", "Pacific/", "Etc/", "US/", "Canada/"};

std::string WithoutPrefix(const std::string& tzid) {
    if (tzid.empty() || tzid[0] != '/') return tzid;
    for (const char* area : kAreas) {
        const size_t at = tzid.find(std::string("/") + area);
        if (at != std::string::npos) return tzid.substr(at + 1);
    }
    return tzid;
}

const char* MainZoneOf(const char* windows) {
    for (const ZoneName& row : kZones)
        if (std::strcmp(row.windows, windows) == 0) return row.iana;
    return "";
}

}  // namespace

SystemZoneNames SystemNamesOf(const std::string& tzid) {
    const std::string name = WithoutPrefix(tzid);
    SystemZoneNames names;
    for (const ZoneName& row : kZones) {
        if (name == row.iana) {
            names.iana = name;
            names.windows = row.windows;
            names.fallback = MainZoneOf(row.windows);
            return names;
        }
    }
    for (const ZoneName& row : kZones) {
        if (name == row.windows) {
            names.iana = row.iana;
            names.windows = name;
            return names;
        }
    }
    names.iana = names.windows = name;
    return names;
}

}  // namespace ics
