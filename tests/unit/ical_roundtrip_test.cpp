// The export and the import over real alarm databases: an export imported
// into an empty database gives the same records field for field, the export
// is well-formed iCalendar, and the import adds nothing twice, nothing from a
// file that breaks, nothing from a file too large, and stops when full.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/alarm_uid.h"
#include "core/state.h"
#include "ical/calendar_files.h"
#include "ical/import_paths.h"
#include "ical/export.h"
#include "ical/ics_text.h"
#include "ical_fixture.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "store/alarm_table.h"

namespace {

using namespace icaltest;

struct Record {
    uint32_t mode, enabled, count, unit, action, flags, sound, cutOff;
    const char* days;  // "SMTWTFS" with '-' for unticked; other digits stand for themselves
    uint64_t time;
    const char* text;
    const char* file;
    const char* parameters;
};

class IcalRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        // Floating times need no zone; a fixed now keeps "past" fixed.
        platform::SetFakeUniversalOffset(0);
        now_ = At(2031, 1, 1, 12);
        platform::SetFakeNow(now_);
        const std::string folder = testing::TempDir();
        const std::string tag = testing::UnitTest::GetInstance()->current_test_info()->name();
        source_ = folder + "ical_source_" + tag + ".dat";
        target_ = folder + "ical_target_" + tag + ".dat";
        ics_ = folder + "ical_" + tag + ".ics";
        for (const std::string& f : {source_, target_, ics_}) platform::DeleteFileAt(f.c_str());
        ASSERT_NE(0, OpenAlarmTable(AlarmTable, target_.c_str()));
    }
    void TearDown() override {
        AlarmTable.CloseRecordFile();
        for (const std::string& f : {source_, target_, ics_}) platform::DeleteFileAt(f.c_str());
        platform::ClearFakeClock();
        ResetProgramState();
    }

    static void Put(RecordFile& table, uint32_t r, const Record& a) {
        table.WriteNumber(r, Field::RepeatMode, a.mode);
        table.WriteNumber(r, Field::Enabled, a.enabled);
        table.WriteNumber(r, Field::RepeatCount, a.count);
        table.WriteNumber(r, Field::RepeatUnit, a.unit);
        table.WriteNumber(r, Field::Action, a.action);
        table.WriteNumber(r, Field::Flags, a.flags);
        table.WriteNumber(r, Field::RepeatSound, a.sound);
        table.WriteNumber(r, Field::CutOffWarn, a.cutOff);
        for (uint32_t d = 0; d < 7; ++d) {
            const char c = a.days[d];
            table.WriteNumber(r, Field::Sun + d, c == '-' ? 0 : (c >= '0' && c <= '9') ? uint32_t(c - '0') : 1);
        }
        table.WriteText(r, Field::Text, a.text);
        table.WriteText(r, Field::FilePath, a.file);
        table.WriteText(r, Field::Parameters, a.parameters);
        WriteAlarmTime(table, r, a.time);
    }

    // Every field of every live record after the first (the new database's
    // blank alarm), as text.
    static std::vector<std::string> Dump(RecordFile& table) {
        std::vector<std::string> rows;
        for (uint32_t r = table.NextLive(table.FirstLive()); r != 0;) {
            std::string row;
            for (uint32_t f = 1; f <= kAlarmFieldCount; ++f) {
                const bool text = f == Field::Text || f == Field::FilePath || f == Field::Parameters;
                row += text ? std::string("\"") + table.ReadText(r, f) + "\" " : std::to_string(table.ReadNumber(r, f)) + " ";
            }
            rows.push_back(row);
            const uint32_t next = table.NextLive(r);
            if (next <= r) break;
            r = next;
        }
        return rows;
    }

    std::string ExportOf(const std::vector<Record>& records) {
        RecordFile table;
        EXPECT_NE(0, OpenAlarmTable(table, source_.c_str()));
        for (const Record& a : records) Put(table, table.AddRecord(), a);
        for (uint32_t r : LiveRecords(table)) EXPECT_EQ(0u, AlarmUidOf(table, r));  // written the old way
        EXPECT_TRUE(ics::ExportCalendarFile(table, ics_.c_str()));
        // The first export gives every alarm its own number, which the
        // import brings back with the rest of the record.
        std::set<uint32_t> numbers;
        size_t live = 0;
        for (uint32_t r : LiveRecords(table)) {
            ++live;
            if (AlarmUidOf(table, r) != 0) numbers.insert(AlarmUidOf(table, r));
        }
        EXPECT_EQ(live, numbers.size());
        dumped_ = Dump(table);
        std::string text;
        ics::ExportCalendar(table, At(2031, 1, 1, 12), text);
        return text;
    }

    void WriteFile(const std::string& text) {
        platform::File file;
        ASSERT_TRUE(file.Open(ics_.c_str(), platform::FileMode::CreateReplace));
        ASSERT_EQ(text.size(), file.WriteAt(0, text.data(), static_cast<uint32_t>(text.size())));
    }

    AlarmTime now_ = 0;
    std::string source_, target_, ics_;
    std::vector<std::string> dumped_;
};

const uint64_t kSoon = At(2031, 2, 3, 7, 30, 15) + 1234567;  // ticks below the second too

// Every repeat mode, every unit, every action, both flags, odd texts, and
// values only a damaged file holds.
const std::vector<Record> kEveryKind = {
    {0, 1, 10, 0, 0, 0, 1, 10, "-------", kSoon, "Just once", "C:\\Sounds\\bell, loud; long.wav", ""},
    {1, 1, 10, 0, 1, 1, 0, 0, "-------", kSoon + kDay, "Delete after", "C:\\Sounds\\", ""},
    {2, 1, 30, 0, 2, 2, 1, 5, "-------", kSoon, "Every 30 seconds", "", ""},
    {2, 1, 15, 1, 3, 3, 1, 30, "-------", kSoon, "Every 15 minutes", "C:\\Tools\\app.exe", "/x \"a b\""},
    {2, 0, 2, 2, 4, 0, 1, 10, "-------", kSoon, "Every 2 hours, off", "C:\\Docs\\", "-p"},
    {2, 1, 1, 3, 5, 0, 1, 10, "-------", kSoon, "Daily", "", ""},
    {2, 1, 2, 4, 6, 0, 1, 0, "-------", kSoon, "Fortnightly", "", ""},
    {2, 1, 1, 5, 7, 0, 1, 10, "-------", At(2031, 1, 31, 8), "Monthly on the 31st", "C:\\Pictures\\", ""},
    {2, 1, 1, 6, 8, 0, 1, 30, "-------", At(2032, 2, 29, 8), "Yearly on 29 February", "", ""},
    {3, 1, 10, 1, 9, 0, 1, 60, "-------", kSoon, "Set on boot", "", ""},
    {3, 1, 5, 2, 10, 0, 0, 0, "-------", At(2030, 6, 1), "Set on boot, past", "", ""},
    {4, 1, 10, 0, 11, 0, 1, 10, "-MTWTF-", kSoon, "Work days", "", ""},
    {4, 1, 10, 0, 6, 0, 1, 10, "-------", kSoon, "Selected days, none", "", ""},
    {4, 1, 10, 0, 6, 0, 1, 10, "2-----3", kSoon, "Damaged day values", "", ""},
    {0, 1, 10, 0, 6, 4, 1, 10, "-------", kSoon, "Caf\xE9 \x80 5 \x93quoted\x94", "", ""},
    {7, 3, 0, 9, 15, 255, 2, 4000000000u, "-------", kSoon, "Damaged mode, action, unit", "", ""},
    {0, 1, 10, 0, 6, 0, 1, 10, "-------", kSoon, "", "", ""},
    {0, 1, 10, 0, 6, 0, 1, 10, "-------", kSoon, "Two\r\nlines", "", ""},
};

uint32_t ProgramAlarmsOf(const std::vector<Record>& records) {
    uint32_t count = 0;
    for (const Record& r : records) count += StartsProgramOrEndsSession(r.action) ? 1 : 0;
    return count;
}

// The alarms that come in only with the user's word: programs and paths.
uint32_t AskedForOf(const std::vector<Record>& records) {
    uint32_t count = 0;
    for (const Record& r : records) count += StartsProgramOrEndsSession(r.action) || *r.file ? 1 : 0;
    return count;
}

uint32_t programAlarmsAsked = 0;
std::vector<std::string> pathsAsked;
void Asked(const ics::PathQuestion& q) {
    programAlarmsAsked = q.programs;
    pathsAsked.assign(q.paths, q.paths + q.shown);
}
bool Allowing(const ics::PathQuestion& q) {
    Asked(q);
    return true;
}
bool Refusing(const ics::PathQuestion& q) {
    Asked(q);
    return false;
}
const ics::ImportQuestions Allow{nullptr, Allowing};
const ics::ImportQuestions Refuse{nullptr, Refusing};

TEST_F(IcalRoundTrip, AnExportImportedGivesTheSameRecords) {
    ExportOf(kEveryKind);
    programAlarmsAsked = 0;
    const ics::ImportResult result = ics::ImportCalendarFile(ics_.c_str(), Allow);
    ASSERT_EQ(ics::ImportStatus::Imported, result.status);
    EXPECT_EQ(kEveryKind.size(), result.counts.imported);
    EXPECT_EQ(0u, result.counts.oneOff);
    EXPECT_EQ(0u, result.counts.skipped);  // the new database's blank alarm is no event
    EXPECT_EQ(dumped_, Dump(AlarmTable));
    EXPECT_EQ(6u, ProgramAlarmsOf(kEveryKind));  // the two file runs and the four exits
    EXPECT_EQ(6u, programAlarmsAsked);
    EXPECT_EQ((std::vector<std::string>{"C:\\Sounds\\bell, loud; long.wav", "C:\\Sounds\\", "C:\\Tools\\app.exe",
                                        "C:\\Docs\\", "C:\\Pictures\\"}),
              pathsAsked);
}

// A new database holds one blank record with no time: its export is an
// empty calendar, not an untitled event of 1601.
TEST_F(IcalRoundTrip, ANewDatabaseExportsNoEvent) {
    const std::string text = ExportOf({});
    EXPECT_EQ(std::string::npos, text.find("BEGIN:VEVENT"));
    EXPECT_EQ(std::string::npos, text.find("1601"));
    RecordFile table;
    ASSERT_NE(0, OpenAlarmTable(table, source_.c_str()));
    uint32_t written = 99;
    EXPECT_TRUE(ics::ExportCalendarFile(table, ics_.c_str(), &written));
    EXPECT_EQ(0u, written);
    EXPECT_EQ(1u, table.LiveCount()) << "the blank record is there all the same";
}

// A calendar may come from anyone: alarms that would use a file, run a
// program or end the session come in only when the user says so; refused,
// or with nobody to ask, they are skipped and the rest come in.
TEST_F(IcalRoundTrip, AlarmsThatRunProgramsNeedTheUsersWord) {
    const std::string text = ExportOf(kEveryKind);
    for (bool ask : {true, false}) {
        SCOPED_TRACE(ask ? "refused" : "nobody to ask");
        TearDown();
        SetUp();
        WriteFile(text);
        const uint32_t before = AlarmTable.LiveCount();
        programAlarmsAsked = 0;
        const ics::ImportResult result =
            ask ? ics::ImportCalendarFile(ics_.c_str(), Refuse) : ics::ImportCalendarFile(ics_.c_str());
        const uint32_t programs = AskedForOf(kEveryKind);
        EXPECT_EQ(ask ? ProgramAlarmsOf(kEveryKind) : 0u, programAlarmsAsked);
        EXPECT_EQ(kEveryKind.size() - programs, result.counts.imported);
        EXPECT_EQ(programs, result.counts.skipped);  // the blank record is no event to skip
        EXPECT_EQ(before + kEveryKind.size() - programs, AlarmTable.LiveCount());
        for (uint32_t r = AlarmTable.FirstLive(), last = 0; r != last; last = r, r = AlarmTable.NextLive(r))
            EXPECT_FALSE(StartsProgramOrEndsSession(AlarmTable.ReadNumber(r, Field::Action)) ||
                         *AlarmTable.ReadText(r, Field::FilePath))
                << r;
    }
}

TEST_F(IcalRoundTrip, TheExportIsWellFormed) {
    const std::string text = ExportOf(kEveryKind);
    ASSERT_EQ(0u, text.find("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:"));
    EXPECT_TRUE(ics::IsValidUtf8(text.data(), text.size()));
    size_t lines = 0;
    for (size_t start = 0; start < text.size(); ++lines) {
        const size_t end = text.find("\r\n", start);
        ASSERT_NE(std::string::npos, end);
        EXPECT_LE(end - start, 75u) << text.substr(start, end - start);
        EXPECT_EQ(std::string::npos, text.substr(start, end - start).find('\n'));
        start = end + 2;
    }
    EXPECT_GT(lines, 100u);
    const char* expected[] = {
        "DTSTART:20310203T073015\r\n",
        "RRULE:FREQ=SECONDLY;INTERVAL=30\r\n",
        "RRULE:FREQ=MINUTELY;INTERVAL=15\r\n",
        "RRULE:FREQ=HOURLY;INTERVAL=2\r\n",
        "RRULE:FREQ=DAILY;INTERVAL=1\r\n",
        "RRULE:FREQ=WEEKLY;INTERVAL=2\r\n",
        "RRULE:FREQ=MONTHLY;INTERVAL=1\r\n",
        "RRULE:FREQ=YEARLY;INTERVAL=1\r\n",
        "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\r\n",
        "RRULE:FREQ=WEEKLY;BYDAY=SU,SA\r\n",
        "SUMMARY:Caf\xC3\xA9 \xE2\x82\xAC 5 \xE2\x80\x9Cquoted\xE2\x80\x9D\r\n",
        "SUMMARY:Every 2 hours\\, off\r\n",
        "X-VOKALARM-FILE:C:\\\\Sounds\\\\bell\\, loud\\; long.wav\r\n",
        "X-VOKALARM-DAYS:2 0 0 0 0 0 3\r\n",
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:PT0S\r\nDESCRIPTION:Just once\r\nEND:VALARM\r\n",
        "DTSTAMP:20310101T120000Z\r\n",
    };
    for (const char* line : expected) EXPECT_NE(std::string::npos, text.find(line)) << line;
    // Set on Boot, Just Once, Delete After, and Selected Days with no day
    // ticked say no rule: 18 alarms, 9 rules.
    size_t rules = 0;
    for (size_t at = 0; (at = text.find("\r\nRRULE:", at)) != std::string::npos; ++at) ++rules;
    EXPECT_EQ(9u, rules);
}

std::vector<std::string> Uids(const std::string& text) {
    std::vector<std::string> uids;
    for (size_t at = 0; (at = text.find("\r\nUID:", at)) != std::string::npos; at += 6)
        uids.push_back(text.substr(at + 6, text.find("\r\n", at + 6) - at - 6));
    return uids;
}

// A calendar that imports the export again must know each alarm for the
// same one however it has moved on; a snooze copy (copied whole, its number
// and all) gives the number up, wherever it lies; and an alarm switched off
// reminds of nothing.
TEST_F(IcalRoundTrip, EachAlarmKeepsItsUidForItsWholeLife) {
    RecordFile table;
    ASSERT_NE(0, OpenAlarmTable(table, source_.c_str()));
    const uint32_t hole = table.AddRecord();
    const uint32_t once = table.AddRecord(), off = table.AddRecord();
    Put(table, hole, kEveryKind[0]);
    Put(table, once, kEveryKind[0]);
    Put(table, off, kEveryKind[4]);  // "Every 2 hours, off"
    GiveMissingAlarmUids(table);
    std::string first, later;
    ics::ExportCalendar(table, At(2031, 1, 1, 12), first);
    WriteAlarmTime(table, once, kSoon + 7 * kDay);  // it fired and moved on
    table.WriteText(off, Field::Text, "Renamed");
    ics::ExportCalendar(table, At(2031, 1, 9, 12), later);
    const std::vector<std::string> uids = Uids(first);
    ASSERT_EQ(3u, uids.size());  // the blank alarm of 1601 is left out
    EXPECT_EQ(uids, Uids(later));
    EXPECT_EQ(0u, uids[1].find("VOK-"));
    EXPECT_NE(uids[1], uids[2]);
    // The alarm that is off: its event has no VALARM.
    size_t reminders = 0;
    for (size_t at = 0; (at = first.find("BEGIN:VALARM", at)) != std::string::npos; ++at) ++reminders;
    EXPECT_EQ(2u, reminders);  // the two "Just once"
    EXPECT_NE(std::string::npos, first.find("X-VOKALARM-ENABLED:0\r\n"));

    // The snooze copy lands in the hole below its alarm.
    ASSERT_TRUE(table.DeleteRecord(hole));
    const uint32_t copy = table.AddRecord();
    ASSERT_LT(copy, once);
    ASSERT_TRUE(table.CopyRecord(once, copy));
    table.WriteNumber(copy, Field::RepeatMode, RepeatDeleteAfter);
    const uint32_t number = AlarmUidOf(table, once);
    EXPECT_EQ(number, AlarmUidOf(table, copy));
    GiveMissingAlarmUids(table);
    EXPECT_EQ(number, AlarmUidOf(table, once));
    EXPECT_NE(number, AlarmUidOf(table, copy));
    EXPECT_NE(0u, AlarmUidOf(table, copy));
}

// Beside a running instance the file is only read: alarms without a number
// keep none, and the export names them by time and place for now.
TEST_F(IcalRoundTrip, AFileOnlyReadGivesNoNumbers) {
    {
        RecordFile table;
        ASSERT_NE(0, OpenAlarmTable(table, source_.c_str()));
        Put(table, table.AddRecord(), kEveryKind[0]);
        Put(table, table.AddRecord(), kEveryKind[2]);
    }
    RecordFile table;
    ASSERT_NE(0, table.OpenRecordFile(source_.c_str(), true));
    GiveMissingAlarmUids(table);
    for (uint32_t r : LiveRecords(table)) EXPECT_EQ(0u, AlarmUidOf(table, r));
    std::string text;
    ics::ExportCalendar(table, At(2031, 1, 1, 12), text);
    const std::vector<std::string> uids = Uids(text);
    ASSERT_EQ(2u, uids.size());
    for (const std::string& uid : uids) EXPECT_EQ(std::string::npos, uid.find("VOK-")) << uid;
    EXPECT_NE(uids[0], uids[1]);
}

TEST_F(IcalRoundTrip, ImportingTheSameFileTwiceAddsNothing) {
    WriteFile(Calendar(Lines({"BEGIN:VEVENT", "DTSTART:20310201T090000", "SUMMARY:Dentist", "END:VEVENT",
                              "BEGIN:VEVENT", "DTSTART:20300201T090000", "RRULE:FREQ=DAILY", "SUMMARY:Pills",
                              "END:VEVENT", "BEGIN:VEVENT", "DTSTART:20310201T090000", "SUMMARY:Dentist",
                              "END:VEVENT"})));
    const uint32_t before = AlarmTable.LiveCount();
    ics::ImportResult first = ics::ImportCalendarFile(ics_.c_str());
    EXPECT_EQ(2u, first.counts.imported);
    EXPECT_EQ(1u, first.counts.skipped);  // the second dentist: the same alarm
    ics::ImportResult second = ics::ImportCalendarFile(ics_.c_str());
    EXPECT_EQ(0u, second.counts.imported);
    EXPECT_EQ(3u, second.counts.skipped);
    EXPECT_EQ(before + 2, AlarmTable.LiveCount());
}

TEST_F(IcalRoundTrip, AFileThatBreaksAddsNothing) {
    const uint32_t before = AlarmTable.LiveCount();
    const struct {
        std::string text;
        ics::ImportStatus status;
    } cases[] = {
        // Good events first; the break comes at the end.
        {"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20310201T090000\r\nEND:VEVENT\r\n"
         "BEGIN:VEVENT\r\nDTSTART:20310202T090000\r\nEND:VTODO\r\nEND:VCALENDAR\r\n",
         ics::ImportStatus::Broken},
        {"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20310201T090000\r\nEND:VEVENT\r\n",
         ics::ImportStatus::Broken},
        {"Subject,Start Date,Start Time\r\nDentist,02/01/2031,09:00\r\n", ics::ImportStatus::NotCalendar},
    };
    for (const auto& c : cases) {
        WriteFile(c.text);
        EXPECT_EQ(c.status, ics::ImportCalendarFile(ics_.c_str()).status);
    }
    EXPECT_EQ(ics::ImportStatus::CannotOpen, ics::ImportCalendarFile((ics_ + ".missing").c_str()).status);
    EXPECT_EQ(before, AlarmTable.LiveCount());
}

TEST_F(IcalRoundTrip, AFileTooLargeIsRefusedBeforeItIsRead) {
    {
        platform::File file;
        ASSERT_TRUE(file.Open(ics_.c_str(), platform::FileMode::CreateReplace));
        const std::string head = Calendar("");
        file.WriteAt(0, head.data(), static_cast<uint32_t>(head.size()));
        ASSERT_TRUE(file.SetEnd(ics::kMaxCalendarBytes + 1));  // sparse where the system allows
    }
    EXPECT_EQ(ics::ImportStatus::TooLarge, ics::ImportCalendarFile(ics_.c_str()).status);
}

// One calendar cannot fill the database: the last free slots stay the
// user's. What was added before the stop stays.
TEST_F(IcalRoundTrip, AnImportStopsShortOfTheLastFreeSlotsKeepingWhatWasAdded) {
    // The largest table the format holds, live but for the kept slots, the
    // two templates' worth, and one more: room for one imported alarm.
    constexpr uint32_t kFullCapacity = 65530;
    constexpr uint32_t kLive = kFullCapacity - ics::kImportKeepsFree - 2 - 1;
    constexpr uint64_t kRecordArea = 1454, kRecordSize = 754;
    AlarmTable.CloseRecordFile();
    std::vector<uint8_t> bytes(static_cast<size_t>(kRecordArea + kFullCapacity * kRecordSize), 0);
    {
        platform::File file;
        ASSERT_TRUE(file.Open(target_.c_str(), platform::FileMode::ReadWriteShareRead));
        ASSERT_EQ(kRecordArea, file.ReadAt(0, bytes.data(), uint32_t(kRecordArea)));
        bytes[1280] = kFullCapacity & 0xFF;
        bytes[1281] = kFullCapacity >> 8;
        for (uint64_t slot = 0; slot < kLive; ++slot) bytes[kRecordArea + slot * kRecordSize] = Live;
        ASSERT_EQ(bytes.size(), file.WriteAt(0, bytes.data(), uint32_t(bytes.size())));
    }
    ASSERT_NE(0, OpenAlarmTable(AlarmTable, target_.c_str()));
    std::string body;
    for (int i = 0; i < 3; ++i)
        body += "BEGIN:VEVENT\r\nDTSTART:2031020" + std::to_string(i + 1) + "T090000\r\nEND:VEVENT\r\n";
    WriteFile(Calendar(body));
    const ics::ImportResult result = ics::ImportCalendarFile(ics_.c_str());
    EXPECT_TRUE(result.counts.keptRoom);
    EXPECT_FALSE(result.counts.full);
    EXPECT_EQ(1u, result.counts.imported);
    EXPECT_EQ(2u, result.counts.skipped);
    EXPECT_EQ(kLive + 1, AlarmTable.LiveCount());
    EXPECT_EQ(At(2031, 2, 1, 9), ReadAlarmTime(AlarmTable, kLive + 1));
}

// More than 500 new alarms come in only when the user says so; nobody to
// ask is a no.
TEST_F(IcalRoundTrip, ManyAlarmsAreAskedFor) {
    std::string body;
    for (uint32_t i = 0; i <= ics::kAskAboveAlarms; ++i)
        body += "BEGIN:VEVENT\r\nDTSTART:20310201T090000\r\nSUMMARY:event " + std::to_string(i) +
                "\r\nEND:VEVENT\r\n";
    WriteFile(Calendar(body));
    const uint32_t before = AlarmTable.LiveCount();
    static uint32_t asked = 0;
    for (bool yes : {false, true}) {
        ics::ImportQuestions ask;
        ask.manyAlarms = yes ? +[](uint32_t n) { asked = n; return true; } : +[](uint32_t n) { asked = n; return false; };
        const ics::ImportResult result = ics::ImportCalendarFile(ics_.c_str(), ask);
        EXPECT_EQ(ics::kAskAboveAlarms + 1, asked);
        EXPECT_EQ(yes ? ics::kAskAboveAlarms + 1 : 0u, result.counts.imported);
    }
    EXPECT_EQ(before + ics::kAskAboveAlarms + 1, AlarmTable.LiveCount());
}

// A path to another computer never comes in: the alarm rings with the
// default sound instead, and the count says so.
TEST_F(IcalRoundTrip, PathsToOtherComputersAreLeftOut) {
    const char* remote[] = {"\\\\server\\share\\chime.wav", "//server/share/", "\\\\?\\UNC\\server\\x.wav",
                            "http://host/x.wav", "file:///c:/x.wav", " \\\\server\\x.bmp", "\\\\.\\pipe\\x"};
    for (const char* path : remote) EXPECT_TRUE(ics::NamesAnotherMachine(path)) << path;
    for (const char* path : {"C:\\Sounds\\bell.wav", "\\\\?\\C:\\Sounds\\", "bell.wav", "C:/x.wav", ""})
        EXPECT_FALSE(ics::NamesAnotherMachine(path)) << path;
    WriteFile(Calendar("BEGIN:VEVENT\r\nDTSTART:20310201T090000\r\nSUMMARY:chime\r\n"
                       "X-VOKALARM-ACTION:0\r\nX-VOKALARM-FILE:\\\\\\\\server\\\\share\\\\chime.wav\r\nEND:VEVENT\r\n"
                       "BEGIN:VEVENT\r\nDTSTART:20310202T090000\r\nSUMMARY:paper\r\n"
                       "X-VOKALARM-ACTION:7\r\nX-VOKALARM-FILE://server/pictures/\r\nEND:VEVENT\r\n"));
    const ics::ImportResult result = ics::ImportCalendarFile(ics_.c_str(), Refuse);
    EXPECT_EQ(2u, result.counts.imported);
    EXPECT_EQ(2u, result.counts.remotePaths);
    for (uint32_t r = AlarmTable.FirstLive(), last = 0; r != last; last = r, r = AlarmTable.NextLive(r)) {
        EXPECT_STREQ("", AlarmTable.ReadText(r, Field::FilePath)) << r;
        if (ReadAlarmTime(AlarmTable, r) != 0) {
            EXPECT_EQ(ActionDefaultSound, AlarmTable.ReadNumber(r, Field::Action));
        }
    }
}

}  // namespace

namespace {

std::string Events(uint32_t count) {
    std::string body;
    for (uint32_t i = 0; i < count; ++i)
        body += "BEGIN:VEVENT\r\nDTSTART:20310201T090000\r\nSUMMARY:event " + std::to_string(i) +
                "\r\nEND:VEVENT\r\n";
    return Calendar(body);
}

}  // namespace

// An import is one change to the file: its flushes do not grow with its
// alarms, and whichever write the file refuses, what the import says it
// stored is what the next start finds: all of it or none.
TEST_F(IcalRoundTrip, AnImportIsOneChange) {
    uint64_t flushes[2] = {}, writes = 0;
    const uint32_t sizes[2] = {30, 400};
    for (int i = 0; i < 2; ++i) {
        AlarmTable.CloseRecordFile();
        platform::DeleteFileAt(target_.c_str());
        ASSERT_NE(0, OpenAlarmTable(AlarmTable, target_.c_str()));
        WriteFile(Events(sizes[i]));
        platform::ResetFaults();
        const ics::ImportResult result = ics::ImportCalendarFile(ics_.c_str());
        flushes[i] = platform::Faults().flushes;
        if (i == 0) writes = platform::Faults().writes;
        platform::ResetFaults();
        EXPECT_EQ(sizes[i], result.counts.imported);
    }
    // The larger grows the table past 256 slots first, a change of its own
    // to the header word through the journal.
    EXPECT_LE(flushes[0], 4u);
    EXPECT_LE(flushes[1], flushes[0] + 3);

    WriteFile(Events(30));
    for (uint64_t n = 1; n <= writes + 1; ++n) {
        AlarmTable.CloseRecordFile();
        platform::DeleteFileAt(target_.c_str());
        ASSERT_NE(0, OpenAlarmTable(AlarmTable, target_.c_str()));
        const uint32_t before = AlarmTable.LiveCount();
        platform::ResetFaults();
        platform::Faults().failWrite = n;
        const ics::ImportResult result = ics::ImportCalendarFile(ics_.c_str());
        platform::ResetFaults();
        AlarmTable.CloseRecordFile();
        ASSERT_NE(0, OpenAlarmTable(AlarmTable, target_.c_str()));
        EXPECT_TRUE(result.counts.imported == 0 || result.counts.imported == 30) << "write " << n;
        EXPECT_EQ(result.counts.imported == 0, result.counts.writeFailed || result.counts.full) << "write " << n;
        EXPECT_EQ(before + result.counts.imported, AlarmTable.LiveCount()) << "write " << n;
    }
}
