// Alarms across a change of daylight-saving time (London, 2024): armed
// before the change, they fire at their local wall-clock time, never an hour
// off and never twice in the repeated hour; a local time that the change
// skips fires as soon as the clock has jumped past it. Each case runs with a
// fake zone and, where the system's zone is London's, with the system's own
// conversions (natively TZ is set here; under Wine run with TZ=Europe/London).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "london_tz.h"
#include "schedule_fixture.h"

namespace {

using namespace schedtest;

enum class Zone { Fake, System };

class DstTest : public ScheduleTest, public ::testing::WithParamInterface<Zone> {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        londonTz_.Set();
        spring_ = At(2024, 3, 31, 1);
        fall_ = At(2024, 10, 27, 1);
        if (GetParam() == Zone::System && !SystemZoneIsLondon())
            GTEST_SKIP() << "the system's time zone is not Europe/London";
    }
    void TearDown() override {
        ScheduleTest::TearDown();
        londonTz_.Restore();
    }
    bool SystemZoneIsLondon() {
        uint64_t winter = 0, summer = 0;
        return platform::os::UniversalToLocal(At(2024, 1, 15, 12), winter) && winter == At(2024, 1, 15, 12) &&
               platform::os::UniversalToLocal(At(2024, 7, 15, 12), summer) && summer == At(2024, 7, 15, 13) &&
               platform::os::UniversalToLocal(spring_ - kMs, summer) && summer == spring_ - kMs &&
               platform::os::UniversalToLocal(spring_, summer) && summer == spring_ + kHour;
    }
    // The zone for a run around one change; universal now is set by the test.
    void UseZone(bool springForward) {
        platform::FakeZone zone;
        if (GetParam() == Zone::System) {
            zone.system = true;
        } else {
            zone.offsetBefore = springForward ? 0 : int64_t(kHour);
            zone.offsetAfter = springForward ? int64_t(kHour) : 0;
            zone.changeAt = springForward ? spring_ : fall_;
        }
        platform::SetFakeZone(zone);
    }
    Alarm Daily(AlarmTime t) {
        Alarm a;
        a.time = t;
        a.mode = 2;
        a.count = 1;
        a.unit = 3;
        return a;
    }

    // The universal instants of the two changes in 2024: 01:00 UTC each time.
    AlarmTime spring_ = 0, fall_ = 0;
    LondonTz londonTz_;
};

TEST_P(DstTest, DailyNineOClockArmedTheEveningBeforeTheClocksGoForward) {
    UseZone(true);
    platform::SetFakeUniversalNow(At(2024, 3, 30, 20));  // 20:00 GMT on Saturday
    ASSERT_EQ(At(2024, 3, 30, 20), Now());
    const uint32_t r = Add(Daily(At(2024, 3, 31, 9)));
    RecomputeSchedule();
    EXPECT_EQ(12u * 3600000u, RunningMs(TimerAlarm));  // 13 wall-clock hours, 12 real ones
    ASSERT_TRUE(RunUntil(At(2024, 4, 1, 12)));
    ASSERT_EQ(2u, fired_.size());
    EXPECT_EQ(Show(At(2024, 3, 31, 9)), Show(fired_[0].at));
    EXPECT_EQ(Show(At(2024, 3, 31, 8)), Show(fired_[0].universal));
    EXPECT_EQ(Show(At(2024, 4, 1, 9)), Show(fired_[1].at));
    EXPECT_EQ(At(2024, 4, 2, 9), TimeOf(r));
}

TEST_P(DstTest, ATimeTheClocksSkipFiresTheMomentTheyJumpPastIt) {
    UseZone(true);
    platform::SetFakeUniversalNow(At(2024, 3, 30, 23));
    Add(Once(At(2024, 3, 31, 1, 30)));  // never shown: 00:59:59.999 GMT, then 02:00 BST
    Add(Once(At(2024, 3, 31, 2, 15)));
    RecomputeSchedule();
    EXPECT_EQ(2u * 3600000u, RunningMs(TimerAlarm));
    ASSERT_TRUE(RunUntil(At(2024, 3, 31, 6)));
    ASSERT_EQ(2u, fired_.size());
    EXPECT_EQ(Show(spring_), Show(fired_[0].universal));
    EXPECT_EQ(Show(At(2024, 3, 31, 2)), Show(fired_[0].at));
    EXPECT_EQ(Show(At(2024, 3, 31, 2, 15)), Show(fired_[1].at));
    EXPECT_EQ(Show(At(2024, 3, 31, 1, 15)), Show(fired_[1].universal));
}

TEST_P(DstTest, DailyNineOClockArmedTheEveningBeforeTheClocksGoBack) {
    UseZone(false);
    platform::SetFakeUniversalNow(At(2024, 10, 26, 19));  // 20:00 BST on Saturday
    ASSERT_EQ(At(2024, 10, 26, 20), Now());
    Add(Daily(At(2024, 10, 27, 9)));
    RecomputeSchedule();
    EXPECT_EQ(14u * 3600000u, RunningMs(TimerAlarm));
    ASSERT_TRUE(RunUntil(At(2024, 10, 28, 12)));
    ASSERT_EQ(2u, fired_.size());
    EXPECT_EQ(Show(At(2024, 10, 27, 9)), Show(fired_[0].at));
    EXPECT_EQ(Show(At(2024, 10, 27, 9)), Show(fired_[0].universal));
    EXPECT_EQ(Show(At(2024, 10, 28, 9)), Show(fired_[1].at));
}

// 01:00 to 02:00 local comes twice. A daily 01:30 fires at the first 01:30
// only; a half-hourly alarm fires once per wall-clock time, so it keeps
// silent while the hour repeats.
TEST_P(DstTest, NeverTwiceInTheRepeatedHour) {
    UseZone(false);
    platform::SetFakeUniversalNow(At(2024, 10, 26, 23));  // 00:00 BST
    const uint32_t daily = Add(Daily(At(2024, 10, 27, 1, 30)));
    Alarm half = Daily(At(2024, 10, 27, 0, 30));
    half.unit = 1;
    half.count = 30;
    const uint32_t halfHourly = Add(half);
    RecomputeSchedule();
    ASSERT_TRUE(RunUntil(At(2024, 10, 27, 3, 1)));
    std::vector<std::string> dailyAt, halfAt;
    for (const Fired& f : fired_) {
        EXPECT_EQ(f.scheduled, f.at);
        (f.record == daily ? dailyAt : halfAt).push_back(Show(f.universal).substr(11, 5));
    }
    EXPECT_EQ((std::vector<std::string>{"00:30"}), dailyAt);
    // 00:30, 01:00 and 01:30 BST; then 02:00 and 03:00 GMT.
    EXPECT_EQ((std::vector<std::string>{"23:30", "00:00", "00:30", "02:00", "02:30", "03:00"}), halfAt);
    (void)halfHourly;
}

// An alarm due a month later is armed through the re-check; the change in
// between moves nothing.
TEST_P(DstTest, FarAlarmAcrossTheChange) {
    UseZone(true);
    platform::SetFakeUniversalNow(At(2024, 3, 1, 9));
    Add(Once(At(2024, 4, 10, 9)));
    RecomputeSchedule();
    EXPECT_TRUE(Running(TimerRecheck));
    ASSERT_TRUE(RunUntil(At(2024, 4, 11)));
    ASSERT_EQ(1u, fired_.size());
    EXPECT_EQ(Show(At(2024, 4, 10, 9)), Show(fired_[0].at));
    EXPECT_EQ(Show(At(2024, 4, 10, 8)), Show(fired_[0].universal));
}

INSTANTIATE_TEST_SUITE_P(Zones, DstTest, ::testing::Values(Zone::Fake, Zone::System),
                         [](const ::testing::TestParamInfo<Zone>& info) {
                             return std::string(info.param == Zone::Fake ? "FakeZone" : "SystemZone");
                         });

}  // namespace
