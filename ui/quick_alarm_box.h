// The "Quick Alarm" box (dialog 1040): one line of when and what in plain
// words, under it what will happen, and OK to add the alarm. Opened by the
// system-wide key, the tray menu and the list window; "/add" adds a line the
// same way without the box.
#pragma once
#include <windows.h>
#include <cstdint>

inline constexpr char kQuickAlarmCaption[] = "Quick Alarm";
constexpr const char* kQuickAlarmHint = "Type when and what, for example: in 10 min Tea";
// What a second start says when the running instance did not take what it
// handed over in time.
inline constexpr char kRunningDidNotAnswer[] = "The running VokAlarm did not answer";

// Runs the box modally over owner, centred on the screen and in the
// foreground; true when it added an alarm. While the box is open already it
// is brought to the foreground instead (false).
bool RunQuickAlarmBox(HWND owner);
// The open box, or null.
HWND QuickAlarmBox();

// Busy: the running instance has a window open that works on the alarms.
enum class QuickAddResult : uint32_t { Added = 1, NotUnderstood, DatabaseFull, NotAdded, Busy, NoAnswer };
// Adds the alarm of a line as "Add Alarm" adds one, and says nothing (the
// running instance adds the lines of "/add" while the sender waits).
// Nothing is added from a line that is not understood.
QuickAddResult AddQuickAlarmLine(const char* line);
// What went wrong, in the message box over owner (which may be null): the
// database-full message every add uses, or why the line was not added.
void TellQuickAddResult(HWND owner, QuickAddResult result, const char* line);
