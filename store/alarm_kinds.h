// What the numbers in an alarm's Action, RepeatMode and RepeatUnit fields
// mean: one table each, one row per number, in the order of the editor's
// lists (the rows are in alarm_kinds.cpp, laid out as tables). The windows
// and steps ask a number's row instead of testing ranges of numbers: a new
// action is its number here, its row and its step in firing/actions.cpp; a
// new repeat unit its number and its row; a new repeat mode its number, its
// row and its step in NextOccurrence.
#pragma once
#include <cstdint>

// Field 18: what the alarm does.
enum AlarmAction : uint32_t {
    ActionPlayWave = 0,
    ActionRandomWave = 1,
    ActionWaveOnly = 2,
    ActionRunFile = 3,
    ActionRandomFile = 4,
    ActionDefaultSound = 5,
    ActionWindowOnly = 6,
    ActionWallpaper = 7,
    ActionShutdown = 8,
    ActionReboot = 9,
    ActionLogOff = 10,
    ActionPowerOff = 11,
};
constexpr uint32_t kActionCount = 12;

// How the alarm notice carries an action out: a sound started at once, the
// window alone, or a warning countdown after which the action runs.
enum class NoticeKind : uint8_t { Sound, Window, Warning };
// When the firing step shows the notice rather than acting at once.
enum class NoticeUse : uint8_t { Always, WithCutOff, Never };
// What FilePath names, and so what "Change" chooses.
enum class FileUse : uint8_t { None, Wave, Program, Folder };
// The unit of CutOffWarn: a cut-off of an ignored notice, or a warning.
enum class CutOffUnit : uint8_t { Minutes, Seconds };

struct ActionKind {
    const char* label;          // the editor's list
    const char* code;           // four letters, the list window's column
    NoticeKind notice;
    const char* warningLine;    // the warning's first words; null for the other kinds
    NoticeUse shown;
    FileUse file;
    const char* randomPattern;  // a file drawn from the folder at each firing; null for none
    bool parameters;            // the editor offers "Parameters"
    CutOffUnit cutOff;
    bool repeatsSound;          // the editor offers "Repeat Sound"
    bool startsProgram;         // opens a program or document
    bool endsSession;           // shuts down, reboots, logs off or powers off
};

// The row of an action; a number no action has (a damaged record) gets a
// row that does nothing: no label or code, a notice that is the window
// alone, no file.
const ActionKind& ActionOf(uint32_t action);

// Field 1: what happens after the alarm fires.
enum AlarmRepeatMode : uint32_t {
    RepeatJustOnce = 0,
    RepeatDeleteAfter = 1,   // deleted once fired; snoozed and postponed copies
    RepeatEvery = 2,         // RepeatCount x RepeatUnit
    RepeatSetOnBoot = 3,     // from each start on, every RepeatCount x RepeatUnit
    RepeatSelectedDays = 4,  // the next week day whose day field is 1
    RepeatWeekDayOfMonth = 5,  // every RepeatCount months, the Reserved3-th of one week day
    RepeatLastDayOfMonth = 6,  // every RepeatCount months, Reserved4 days before the last day
};
constexpr uint32_t kRepeatModeCount = 7;

// Where in a month a monthly mode falls.
enum class MonthPlace : uint8_t {
    None,     // not a monthly mode
    WeekDay,  // the first .. fourth or last of one week day (Ordinal, one day field)
    LastDay,  // the last day, or DaysBefore days before it
};

struct RepeatModeKind {
    const char* label;
    bool countAndUnit;  // steps by RepeatCount x RepeatUnit
    bool days;          // goes by the week-day fields, any number of them
    bool fromEachStart; // re-based on every start: the stored date and time are not the user's
    MonthPlace month;   // every RepeatCount months, at this place in the month
};
const RepeatModeKind& RepeatModeOf(uint32_t mode);  // an empty row for other numbers

// Field 22: the unit of "Repeat Every".
enum AlarmRepeatUnit : uint32_t {
    UnitSeconds = 0, UnitMinutes = 1, UnitHours = 2, UnitDays = 3, UnitWeeks = 4,
    UnitMonths = 5, UnitYears = 6,
};
constexpr uint32_t kRepeatUnitCount = 7;

// A unit is either a fixed number of ticks or a number of calendar months
// (which never clips a day: a step to a month that lacks it skips that month).
struct RepeatUnitKind {
    const char* label;
    uint64_t ticks;    // 0 for a calendar unit
    uint32_t months;   // 0 for a fixed one
    const char* freq;  // iCalendar FREQ of n of it, INTERVAL=n
};
// A number no unit has gets an empty row: no label, no length, no FREQ.
const RepeatUnitKind& RepeatUnitOf(uint32_t unit);
// The unit whose FREQ is freq; kRepeatUnitCount when none is.
uint32_t RepeatUnitWithFreq(const char* freq);

// The texts the windows show for them; "" outside the lists.
const char* ActionLabel(uint32_t action);      // "Play Wave File" .. "Power Off"
// "Wave" .. "POff", five bytes apart (the codes are kept as one block).
const char* ActionCode(uint32_t action);
const char* RepeatModeLabel(uint32_t mode);    // "Just Once" .. "Last Day of Month"
const char* RepeatUnitLabel(uint32_t unit);    // "Seconds" .. "Years"

// "Random Wave" and "Random File" draw their file from a folder at each firing.
inline bool PicksRandomFile(uint32_t action) { return ActionOf(action).randomPattern != nullptr; }

// The actions that reach beyond a notice, a sound or the wallpaper.
inline bool StartsProgramOrEndsSession(uint32_t action) {
    const ActionKind& kind = ActionOf(action);
    return kind.startsProgram || kind.endsSession;
}
