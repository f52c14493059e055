// The status text of the tray tip and the duration text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/alarm_time.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "scheduler/status.h"
#include "store/alarm_table.h"
#include "tests/support/ticks.h"

namespace {

// Returning a std::string makes EXPECT_EQ compare the characters; two const char pointers would be
// compared by address.
std::string Duration(uint32_t seconds) {
    char text[64];
    DurationText(seconds, text, sizeof text);
    return text;
}

// Units that come to zero are left out, so 86460 (86400 + 60) has no hours or seconds and 0 gives
// an empty text. The last row is the largest uint32_t.
TEST(DurationText, Table) {
    struct Case {
        uint32_t seconds;
        const char* text;
    } cases[] = {
        {90061, "1 Dys, 1 Hrs, 1 Mns, 1 Scs"},
        {3600, "1 Hrs"},
        {86460, "1 Dys, 1 Mns"},
        {59, "59 Scs"},
        {0, ""},
        {3850, "1 Hrs, 4 Mns, 10 Scs"},
        {7503, "2 Hrs, 5 Mns, 3 Scs"},
        {86401, "1 Dys, 1 Scs"},
        {60, "1 Mns"},
        {4294967295u, "49710 Dys, 6 Hrs, 28 Mns, 15 Scs"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, Duration(c.seconds)) << c.seconds;
}

TEST(DurationText, CutToTheBufferNeverOverrun) {
    char text[12];
    std::memset(text, 'x', sizeof text);
    // Size 8 leaves room for seven characters and the terminator, so the cut falls just after "1
    // Dys, "; text[8] to text[11] must keep their 'x'.
    DurationText(90061, text, 8);
    EXPECT_STREQ("1 Dys, ", text);
    for (size_t i = 8; i < sizeof text; ++i) EXPECT_EQ('x', text[i]) << i;
    DurationText(90061, text, 1);
    EXPECT_STREQ("", text);
}

// 17 December 2002, 10:00:00 local.
AlarmTime TenOClock() {
    bool valid = false;
    const AlarmTime t = TicksAt(2002, 12, 17, 10, 0, 0, 0, &valid);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(valid);
    return t;
}


// Each test starts with one enabled alarm, "Wake up" in record 1, and a clock standing at
// 10:00:00, so countdowns come out exact to the second. Tests then change only the globals they
// are about.
class ComputeStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        path_ = ::testing::TempDir() + "status_test_alarms.dat";
        platform::DeleteFileAt(path_.c_str());
        ASSERT_NE(0, OpenAlarmTable(AlarmTable, path_.c_str()));
        AlarmTable.WriteText(1, Field::Text, "Wake up");
        now_ = TenOClock();
        platform::SetFakeNow(now_);
        Settings.TrayTip = 2;
        Settings.AlarmsOn = 1;
        AlarmCount = 1;
        TipRecord = 1;
        // 11:04:10 is 3850 seconds after the fake now. ComputeStatus has to replace this text,
        // except where a test expects it to stay.
        std::strcpy(StatusText, "Next alarm at 11:04:10 on 17/12/2002 -\"Wake up\"");
    }
    void TearDown() override {
        platform::ClearFakeClock();
        // The table is closed before its file is deleted, as an open file may refuse deletion.
        AlarmTable.CloseRecordFile();
        platform::DeleteFileAt(path_.c_str());
        ResetProgramState();
    }
    // The result arrives in the global StatusText; the returned copy stays unchanged by later
    // calls.
    std::string Status() {
        ComputeStatus();
        return StatusText;
    }

    std::string path_;
    AlarmTime now_ = 0;
};

TEST_F(ComputeStatusTest, CountdownToTheTipAlarmForMagicTenAndCountdown) {
    WorkingAlarm.Time = now_ + 3850 * kSecond;
    for (uint32_t tip : {1u, 2u}) {
        Settings.TrayTip = tip;
        EXPECT_EQ("1 Hrs, 4 Mns, 10 Scs until Wake up", Status()) << tip;
    }
    // The fraction of a second is dropped, not rounded.
    WorkingAlarm.Time = now_ + 59 * kSecond + kSecond - 1;
    // The target is one tick short of 60 seconds, so rounding would give "1 Mns".
    EXPECT_EQ("59 Scs until Wake up", Status());
}

TEST_F(ComputeStatusTest, AlarmTimeLeavesTheSchedulersText) {
    Settings.TrayTip = 0;
    const std::string before = StatusText;
    for (uint32_t on : {1u, 0u}) {
        // The second pass is switched off, paused and without alarms at once, and the text must
        // still stay.
        Settings.AlarmsOn = on;
        Paused = on == 0;
        AlarmCount = on;
        EXPECT_EQ(before, Status());
    }
}

TEST_F(ComputeStatusTest, StatesInTheirOrder) {
    struct Case {
        uint32_t alarmsOn;
        uint32_t count;
        bool paused;
        const char* text;
    } cases[] = {
        {0, 1, false, "Alarms Disabled"},
        {0, 0, false, "Alarms Disabled"},  // off is said before the count
        {0, 1, true, "Alarms Disabled"},
        {1, 0, false, "No alarms set!"},
        {1, 0, true, "No alarms set!"},
    };
    // Both targets lie a minute ahead, so a state tested too late would show up as a countdown.
    WorkingAlarm.Time = now_ + 60 * kSecond;
    PauseEnd = now_ + 60 * kSecond;
    for (const Case& c : cases) {
        Settings.AlarmsOn = c.alarmsOn;
        AlarmCount = c.count;
        Paused = c.paused;
        EXPECT_EQ(c.text, Status()) << c.alarmsOn << c.count << c.paused;
    }
}

TEST_F(ComputeStatusTest, PauseCountsDownToThePauseEnd) {
    Paused = true;
    PauseEnd = now_ + 30 * 60 * kSecond;
    // The editor or the test alarm may have reused the working copy meanwhile.
    WorkingAlarm.Time = now_ - kSecond;
    EXPECT_EQ("30 Mns until Alarms Resume", Status());
    platform::AdvanceFakeClock(kSecond);
    EXPECT_EQ("29 Mns, 59 Scs until Alarms Resume", Status());
    // Zero time left already counts as reached, and the resume wording is dropped.
    platform::SetFakeNow(PauseEnd);
    EXPECT_EQ("Time has happened", Status());
}

TEST_F(ComputeStatusTest, TimeHasHappenedOnceTheTimeIsReached) {
    // Covers no difference, one tick overdue and a full hour overdue.
    for (AlarmTime t : {now_, now_ - 1, now_ - 3600 * kSecond}) {
        WorkingAlarm.Time = t;
        EXPECT_EQ("Time has happened", Status());
    }
}

// The recompute found nothing to come: the countdown must not run to a stale
// tip time (a fired alarm's, or one the editor loaded), nor name a stale text.
TEST_F(ComputeStatusTest, NothingToComeSaysNoAlarmsSet) {
    AlarmTable.ReadField(1, Field::Text);  // leaves "Wake up" in the engine
    TipRecord = 0;
    for (AlarmTime t : {now_ + 60 * kSecond, now_ - kSecond}) {
        WorkingAlarm.Time = t;
        EXPECT_EQ("No alarms set!", Status());
    }
    // Before the first recompute nothing is known yet; a pause still counts down.
    StartupCatchUp = true;
    WorkingAlarm.Time = now_ + 60 * kSecond;
    // With StartupCatchUp set, TipRecord 0 no longer means "No alarms set!", but the name stays
    // blank despite the text read above.
    EXPECT_EQ("1 Mns until ", Status());
    StartupCatchUp = false;
    Paused = true;
    PauseEnd = now_ + 60 * kSecond;
    EXPECT_EQ("1 Mns until Alarms Resume", Status());
}

TEST_F(ComputeStatusTest, LongAlarmTextIsCutToTheStatusText) {
    std::string text(299, 'a');
    AlarmTable.WriteText(1, Field::Text, text.c_str());
    WorkingAlarm.Time = now_ + 90061 * kSecond;
    std::string status = Status();
    // Uncut, the 33 characters up to "until " plus 299 letters would make 332; one place in the
    // buffer goes to the terminator.
    EXPECT_EQ(kStatusTextSize - 1, status.size());
    EXPECT_EQ(0u, status.find("1 Dys, 1 Hrs, 1 Mns, 1 Scs until aaa"));
}

TEST_F(ComputeStatusTest, BeyondThirtyTwoBitsOfSecondsShowsTheLongestCountdown) {
    // Kept in 32 bits, this count of seconds would wrap to 5. It is held at 4294967295 instead,
    // the last row of the duration table.
    WorkingAlarm.Time = now_ + (uint64_t(1) << 32) * kSecond + 5 * kSecond;
    EXPECT_EQ("49710 Dys, 6 Hrs, 28 Mns, 15 Scs until Wake up", Status());
}

}  // namespace
