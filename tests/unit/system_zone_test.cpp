// The system's own zone data: the registry's TZI values with their dynamic
// years, TZif files with their closing TZ rule, the names that may reach
// neither the file system nor the registry beyond the zone data, and the
// real zones of the machine (natively the host's zoneinfo, under Wine the
// registry), read far beyond the last year of their history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ical/time_zone.h"
#include "ical_fixture.h"
#include "platform/zone_data.h"

namespace {

using namespace icaltest;

// A REG_TZI_FORMAT value: biases in minutes, then the change to winter and
// the change to summer (month, week day, week, hour).
std::vector<unsigned char> Tzi(int32_t bias, int32_t daylightBias, const uint16_t (&toStandard)[4],
                               const uint16_t (&toDaylight)[4]) {
    std::vector<unsigned char> v(44, 0);
    auto put32 = [&v](size_t at, int32_t x) {
        for (int i = 0; i < 4; ++i) v[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(x) >> (8 * i));
    };
    auto putTime = [&v](size_t at, const uint16_t (&t)[4]) {
        const uint16_t fields[8] = {0, t[0], t[1], t[2], t[3], 0, 0, 0};
        for (int i = 0; i < 8; ++i) {
            v[at + 2 * i] = static_cast<unsigned char>(fields[i]);
            v[at + 2 * i + 1] = static_cast<unsigned char>(fields[i] >> 8);
        }
    };
    put32(0, bias);
    put32(8, daylightBias);
    putTime(12, toStandard);
    putTime(28, toDaylight);
    return v;
}

std::vector<std::string> Changes(const platform::SystemZone& zone, uint32_t from, uint32_t to) {
    std::vector<platform::ZoneChange> changes;
    platform::ExpandZone(zone, 1970, to, 1000, changes);
    std::vector<std::string> shown;
    for (const platform::ZoneChange& c : changes) {
        if (c.utc < At(from, 1, 1)) continue;
        shown.push_back(Show(c.utc) + " " + std::to_string(c.after / int64_t(kMinute)));
    }
    return shown;
}

TEST(SystemZone, RegistryRulesFollowTheirDynamicYears) {
    // Eastern Standard Time as the registry has it: until 2006 from the first
    // Sunday of April to the last of October, from 2007 the second Sunday of
    // March to the first of November.
    platform::SystemZone zone;
    platform::YearRule old, now;
    const auto before2007 = Tzi(300, -60, {10, 0, 5, 2}, {4, 0, 1, 2});
    const auto from2007 = Tzi(300, -60, {11, 0, 1, 2}, {3, 0, 2, 2});
    ASSERT_TRUE(platform::ReadTziValue(before2007.data(), before2007.size(), 0, old));
    ASSERT_TRUE(platform::ReadTziValue(from2007.data(), from2007.size(), 2007, now));
    zone.rules = {old, now};
    zone.firstOffset = old.standard;
    EXPECT_EQ((std::vector<std::string>{"2006-04-02 07:00:00 -240", "2006-10-29 06:00:00 -300",
                                        "2007-03-11 07:00:00 -240", "2007-11-04 06:00:00 -300"}),
              Changes(zone, 2006, 2007));
    // Sydney: summer over New Year, so the year begins on summer time.
    platform::YearRule south;
    const auto sydney = Tzi(-600, -60, {4, 0, 1, 3}, {10, 0, 1, 2});
    ASSERT_TRUE(platform::ReadTziValue(sydney.data(), sydney.size(), 0, south));
    platform::SystemZone australia;
    australia.rules = {south};
    australia.firstOffset = south.daylight;
    EXPECT_EQ((std::vector<std::string>{"2041-04-06 16:00:00 600", "2041-10-05 16:00:00 660"}),
              Changes(australia, 2041, 2041));
    // A value that is no TZI is refused, not read.
    platform::YearRule refused;
    EXPECT_FALSE(platform::ReadTziValue(from2007.data(), 40, 0, refused));
    EXPECT_FALSE(platform::ReadTziValue(Tzi(100000, 0, {}, {}).data(), 44, 0, refused));
}

// A TZif file of version 2 with the given changes (Unix seconds, offset
// after) and closing rule.
std::string Tzif(const std::vector<std::pair<int64_t, int32_t>>& changes, int32_t first, const std::string& rule) {
    auto be32 = [](std::string& s, uint32_t x) {
        for (int i = 3; i >= 0; --i) s += static_cast<char>(x >> (8 * i));
    };
    std::vector<int32_t> types{first};
    std::string body, header;
    auto block = [&](bool wide) {
        std::string b;
        for (const auto& c : changes) {
            if (wide) be32(b, static_cast<uint32_t>(static_cast<uint64_t>(c.first) >> 32));
            be32(b, static_cast<uint32_t>(c.first));
        }
        for (size_t i = 0; i < changes.size(); ++i) b += static_cast<char>(i + 1);
        std::vector<int32_t> all{first};
        for (const auto& c : changes) all.push_back(c.second);
        for (int32_t off : all) {
            be32(b, static_cast<uint32_t>(off));
            b += '\0';
            b += '\0';
        }
        b += "X";
        b += '\0';
        return b;
    };
    auto head = [&](char version) {
        std::string h = "TZif";
        h += version;
        h += std::string(15, '\0');
        be32(h, 0);
        be32(h, 0);
        be32(h, 0);
        be32(h, static_cast<uint32_t>(changes.size()));
        be32(h, static_cast<uint32_t>(changes.size() + 1));
        be32(h, 2);
        return h;
    };
    return head('2') + block(false) + head('2') + block(true) + "\n" + rule + "\n";
}

TEST(SystemZone, TzifHistoryThenItsRule) {
    // New York's last two changes of 2037, then its rule for ever after.
    const std::string file = Tzif({{2120108400, -4 * 3600}, {2140668000, -5 * 3600}}, -5 * 3600,
                                  "EST5EDT,M3.2.0,M11.1.0");
    platform::SystemZone zone;
    ASSERT_TRUE(platform::ReadTzifBytes(reinterpret_cast<const unsigned char*>(file.data()), file.size(), zone));
    EXPECT_EQ((std::vector<std::string>{"2037-03-08 07:00:00 -240", "2037-11-01 06:00:00 -300",
                                        "2038-03-14 07:00:00 -240", "2038-11-07 06:00:00 -300"}),
              Changes(zone, 2037, 2038));
    // Rules with their own summer offset and times past midnight.
    const std::string other = Tzif({}, 3600, "<+01>-1<+02>-2,M3.5.0/-1,M10.5.0/25");
    ASSERT_TRUE(platform::ReadTzifBytes(reinterpret_cast<const unsigned char*>(other.data()), other.size(), zone));
    EXPECT_EQ((std::vector<std::string>{"2041-03-30 22:00:00 120", "2041-10-27 23:00:00 60"}),
              Changes(zone, 2041, 2041));
}

TEST(SystemZone, DamagedFilesAndNamesThatReachOutAreRefused) {
    const std::string good = Tzif({{2120108400, -4 * 3600}}, -5 * 3600, "EST5EDT,M3.2.0,M11.1.0");
    platform::SystemZone zone;
    for (size_t cut : {size_t(0), size_t(20), size_t(44), size_t(60), good.size() / 2})
        EXPECT_FALSE(platform::ReadTzifBytes(reinterpret_cast<const unsigned char*>(good.data()), cut, zone)) << cut;
    std::string huge = good;
    huge[44 - 4 * 3] = '\x7F';  // a count of changes beyond the file
    EXPECT_FALSE(platform::ReadTzifBytes(reinterpret_cast<const unsigned char*>(huge.data()), huge.size(), zone));

    const struct {
        const char* name;
        bool iana, windows;
    } names[] = {
        {"America/New_York", true, false},
        {"W. Europe Standard Time", false, true},
        {"../../etc/passwd", false, false},
        {"America/../../../etc/passwd", false, false},
        {"/etc/passwd", false, false},
        {"America/", false, false},
        {"Eastern Standard Time\\..\\..\\Run", false, false},
        {"Zone\x01", false, false},
        {"", false, false},
        {"A123456789012345678901234567890123456789012345678901234567890123456789", false, false},
    };
    for (const auto& n : names) {
        EXPECT_EQ(n.iana, platform::IsPlainZoneName(n.name, true, false)) << n.name;
        EXPECT_EQ(n.windows, platform::IsPlainZoneName(n.name, false, true)) << n.name;
    }
    EXPECT_FALSE(platform::ReadSystemZone("../../../../etc/passwd", "..\\..\\Run", zone));
}

// The machine's own zones by name, natively from zoneinfo and under Wine
// from the registry, in 2041: years no history of them reaches.
TEST(SystemZone, TheMachinesZonesAreReadByEitherName) {
    const struct {
        const char* iana;
        const char* windows;
        uint64_t utc;
        int64_t offsetMinutes;
    } cases[] = {
        {"America/New_York", "Eastern Standard Time", At(2041, 7, 1, 12), -240},
        {"America/New_York", "Eastern Standard Time", At(2041, 3, 10, 6), -300},  // the day before the change
        {"Europe/Budapest", "Central Europe Standard Time", At(2041, 7, 1, 12), 120},
        {"Australia/Sydney", "AUS Eastern Standard Time", At(2041, 1, 10, 12), 660},
        {"Asia/Kolkata", "India Standard Time", At(2041, 1, 10, 12), 330},
    };
    for (const auto& c : cases) {
        platform::SystemZone zone;
        ASSERT_TRUE(platform::ReadSystemZone(c.iana, c.windows, zone)) << c.iana;
        ics::ZoneRules rules;
        ASSERT_TRUE(rules.Build(zone));
        EXPECT_EQ(Show(c.utc + uint64_t(c.offsetMinutes * int64_t(kMinute))), Show(rules.UtcToWall(c.utc)))
            << c.iana;
    }
    platform::SystemZone none;
    EXPECT_FALSE(platform::ReadSystemZone("Mars/Olympus_Mons", "Olympus Mons Standard Time", none));
}

}  // namespace
