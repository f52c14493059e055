// The editor in "Week Day of Month" and "Last Day of Month": the place in
// the month loaded and saved (Reserved3, Reserved4), one day box, the date
// the mode starts from, and the first occurrence the saved time moves to.
#include "tests/gui/editor_test_support.h"

namespace editortest {
namespace {

class EditorMonthlyTest : public EditorFixture {};

AlarmFields Monthly(uint32_t mode, AlarmTime time) {
    AlarmFields a;
    a.repeatMode = mode;
    a.repeatUnit = UnitMonths;
    a.time = time;
    return a;
}

int CheckedDays(HWND editor) {
    int mask = 0;
    for (int d = 0; d < 7; ++d) mask |= gui::IsChecked(editor, IDC_AD_SUN + d) ? 1 << d : 0;
    return mask;
}

TEST_F(EditorMonthlyTest, ChoosingWeekDayOfMonthStartsFromTheDateAndTakesOneDay) {
    // 13 January 2027 is the second Wednesday; Monday and Friday are ticked.
    AlarmFields a = Monthly(RepeatJustOnce, MakeTime(2027, 1, 13, 9, 30, 0));
    a.days[1] = a.days[5] = 1;
    a.repeatCount = 3;
    const uint32_t alarm = AddAlarm(a);
    RunEditor(alarm, Existing, [](gui::ModalDriver&, HWND editor) {
        gui::SelectCombo(editor, IDC_AD_ORDINAL, 0);  // changed by the mode's choice: the alarm has none
        Sync();
        gui::SelectCombo(editor, IDC_AD_REPEAT_MODE, RepeatWeekDayOfMonth);
        Sync();
        EXPECT_EQ("Second", gui::ComboText(editor, IDC_AD_ORDINAL));
        EXPECT_EQ(1 << 3, CheckedDays(editor));  // the date's Wednesday alone
        gui::Click(editor, IDC_AD_FRI);
        Sync();
        EXPECT_EQ(1 << 5, CheckedDays(editor));
        gui::Click(editor, IDC_AD_FRI);  // the one day stays: there is always one
        Sync();
        EXPECT_EQ(1 << 5, CheckedDays(editor));
        gui::Click(editor, IDC_AD_TUE);
        Sync();
        EXPECT_EQ(1 << 2, CheckedDays(editor));
        gui::SelectCombo(editor, IDC_AD_ORDINAL, 4);  // "Last"
        Sync();
        Do(editor, IDT_SAVE_CLOSE);
    });
    const AlarmFields saved = ReadFields(alarm);
    EXPECT_EQ(uint32_t(RepeatWeekDayOfMonth), saved.repeatMode);
    EXPECT_EQ(5u, saved.ordinal);
    EXPECT_EQ(0u, saved.daysBefore);
    EXPECT_EQ(uint32_t(UnitMonths), saved.repeatUnit);
    EXPECT_EQ(3u, saved.repeatCount);
    for (int d = 0; d < 7; ++d) EXPECT_EQ(d == 2 ? 1u : 0u, saved.days[d]) << d;
    // The last Tuesday of January 2027 is the 26th, after the 13th: the date
    // moves to it.
    EXPECT_EQ(MakeTime(2027, 1, 26, 9, 30, 0), saved.time);
}

TEST_F(EditorMonthlyTest, ThePlaceInTheMonthIsLoadedSavedAndKeptByOtherModes) {
    AlarmFields weekDay = Monthly(RepeatWeekDayOfMonth, MakeTime(2027, 2, 26, 8, 0, 0));  // last Friday
    weekDay.days[5] = 1;
    weekDay.ordinal = 5;
    weekDay.repeatCount = 12;
    const uint32_t first = AddAlarm(weekDay);
    AlarmFields lastDay = Monthly(RepeatLastDayOfMonth, MakeTime(2027, 2, 25, 8, 0, 0));  // 3 before the 28th
    lastDay.daysBefore = 3;
    const uint32_t second = AddAlarm(lastDay);
    const uint32_t third = AddAlarm(lastDay);
    RunEditor(first, Existing, [](gui::ModalDriver&, HWND editor) {
        EXPECT_EQ("Last", gui::ComboText(editor, IDC_AD_ORDINAL));
        EXPECT_EQ("12", gui::Text(editor, IDC_AD_COUNT));
        Do(editor, IDT_NEXT);
        EXPECT_EQ("3", gui::Text(editor, IDC_AD_DAYS_BEFORE));
        // More than every month has: kept as the most, 27.
        gui::SetText(editor, IDC_AD_DAYS_BEFORE, "40");
        Do(editor, IDT_NEXT);
        gui::SelectCombo(editor, IDC_AD_REPEAT_MODE, RepeatEvery);
        Sync();
        gui::SelectCombo(editor, IDC_AD_UNIT, UnitDays);
        Sync();
        Do(editor, IDT_SAVE_CLOSE);
    });
    ExpectSameFields(weekDay, ReadFields(first));
    const AlarmFields most = ReadFields(second);
    EXPECT_EQ(27u, most.daysBefore);
    EXPECT_EQ(MakeTime(2027, 3, 4, 8, 0, 0), most.time);  // 27 before 31 March
    const AlarmFields other = ReadFields(third);
    EXPECT_EQ(uint32_t(RepeatEvery), other.repeatMode);
    EXPECT_EQ(uint32_t(UnitDays), other.repeatUnit);
    // Left as the record holds it, for a return to the monthly mode.
    EXPECT_EQ(0u, other.ordinal);
    EXPECT_EQ(3u, other.daysBefore);
    EXPECT_EQ(lastDay.time, other.time);
}

TEST_F(EditorMonthlyTest, ANewAlarmSavedAsWeekDayOfMonthNeverKeepsAZeroOrdinal) {
    const uint32_t alarm = AddAlarm(Monthly(RepeatJustOnce, MakeTime(2027, 1, 30, 7, 0, 0)));  // 5th Saturday
    RunEditor(alarm, Existing, [](gui::ModalDriver&, HWND editor) {
        // The list's entry set without its notification: nothing has
        // prepared the ordinal or the day, and the save takes both from
        // the date.
        SendMessageA(GetDlgItem(editor, IDC_AD_REPEAT_MODE), CB_SETCURSEL, RepeatWeekDayOfMonth, 0);
        Do(editor, IDT_SAVE_CLOSE);
    });
    const AlarmFields saved = ReadFields(alarm);
    EXPECT_EQ(uint32_t(RepeatWeekDayOfMonth), saved.repeatMode);
    EXPECT_EQ(5u, saved.ordinal);  // the 30th is the last Saturday
    for (int d = 0; d < 7; ++d) EXPECT_EQ(d == 6 ? 1u : 0u, saved.days[d]) << d;
    EXPECT_EQ(MakeTime(2027, 1, 30, 7, 0, 0), saved.time);
}

TEST_F(EditorMonthlyTest, TheNewControlsSayWhatTheyDo) {
    RunEditor(AddAlarm(Monthly(RepeatLastDayOfMonth, MakeTime(2027, 1, 31, 7, 0, 0))), Existing,
              [](gui::ModalDriver&, HWND editor) {
                  EXPECT_EQ("First to fourth, or last", Tip(editor, IDC_AD_ORDINAL));
                  EXPECT_EQ("Days before the last day", Tip(editor, IDC_AD_DAYS_BEFORE));
                  EXPECT_EQ(5, gui::ComboCount(editor, IDC_AD_ORDINAL));
                  EXPECT_EQ("Days before the last day", gui::ShownText(editor, IDC_AD_DAYS_BEFORE_LABEL));
                  EXPECT_EQ("Last Day of Month", gui::ComboText(editor, IDC_AD_REPEAT_MODE));
              });
}

}  // namespace
}  // namespace editortest
