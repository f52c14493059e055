// What the editor's files share among themselves (and with its tests): the
// open dialog's windows and the operations behind its commands.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cstdint>

#include "platform/handles.h"
#include "ui/dpi.h"

// The open editor's windows; all null while it is closed.
struct EditorWindows {
    HWND dialog = nullptr;
    HWND toolbar = nullptr;
    HWND status = nullptr;
    HWND tips = nullptr;  // the tooltip window of the dialog's controls
    UINT dpi = kBaseDpi;  // what the status parts and toolbar images are for
    UniqueGdiObject statusFont;  // the status bar's, after a DPI change
    UniqueHook keys;  // the toolbar's keys, seen before the dialog manager sees them
};
extern EditorWindows Editor;

// The window the SearchBox posts to. The SearchBox thread reads it at every
// post, so a box left over from an earlier search reaches the editor that is
// open now, or nothing when none is.
extern std::atomic<HWND> SearchReceiver;

// Message boxes, input boxes and choosers the editor has open itself. While
// one is open the SearchBox's messages are ignored, so that an open
// "Confirm?", go-to box or chooser still concerns the alarm it was opened for.
extern int EditorBoxes;

constexpr uint32_t kStoredTextSize = 40;     // Text: 39 characters kept
constexpr uint32_t kStoredFileSize = 270;    // FilePath: 269
constexpr uint32_t kStoredParametersSize = 64;  // Parameters: 63
constexpr uint32_t kNumberDigits = 10;       // the count and the CutOff/Warn value: 32 bits

// editor_fields.cpp: controls <-> record; the pickers' date and time.
bool PickedTime(AlarmTime& time);
void LoadAlarm();
void LoadDefaults();
// False when the file refused the save (the user has been told): the caller
// stays where it is.
bool SaveAlarm();

// editor_rules.cpp: show, hide, enable and relabel for the action and the
// repeat mode; the day buttons, "Use", the chooser, dropped files.
void RegisterFixedTips(HWND dialog);
void ApplyRules();
void OnDayButton(int id);
// A day box clicked: in "Week Day of Month" it is the one day.
void OnDayBox(int id);
// After the user picks a repeat mode: a monthly one starts from the date on
// show (its week day and which of the month's it is).
void OnRepeatModeChosen();
// Which of the month's week days a day of the month is: 1 to 4, the 29th on
// the last; and the ordinal list's entries, "First" .. "Last".
uint32_t OrdinalOfDay(uint32_t day);
const char* OrdinalLabel(uint32_t index);
void OnUseClicked();
void OnChangeClicked();
void OnDropFiles(HDROP drop);
// Lets an edit that accepts files hand its drops to the dialog.
void ForwardDroppedFiles(HWND edit);

// editor_commands.cpp: the toolbar.
bool ToolEnabled(int command);
void CloseEditor();
void OnSaveAndClose();
void OnCancelAndClose();
void OnAlarmOnOff();
void OnAddNewAlarm();
void OnCopyAlarm();
void OnDeleteAlarm();
void OnTestAlarm();
void OnPreviousAlarm();
void OnNextAlarm();
void OnMouseWheel(short delta);
void OnHelp();

// search.cpp: go-to, search and the SearchBox's steps.
void OnGotoAlarm();
void OnSearchFromEditor();
void OnSearchStep(bool forward);
// Shows "No Match Found"; owner is the editor or the main window.
void ShowNoMatch(HWND owner);
// Starts the SearchBox on a thread of its own.
void StartSearchBox();

// input_box.cpp: the browse form's own modal run, for the SearchBox thread.
void RunBrowseBox();
