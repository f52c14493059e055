// MessageBox4: the program's only message box, dialog 1005. Four centred
// lines beside the program's icons, as a plain message ("Continue") or a
// question ("OK" / "Cancel").
//
// The caller fills in the lines it needs and MessageMode, runs the box, and
// reads the answer. Closing the box puts the lines and the mode back to
// empty and plain, so the next caller sets only what it uses. A box opened
// over another (by a timer, say) shares this state: whichever closes first
// clears it.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr uint32_t kMessageLineSize = 300;  // the status line is StatusText, 299 characters

// MessageQuestionNo: a question whose default button is Cancel.
enum MessageModes : uint32_t { MessagePlain = 0, MessageQuestion = 1, MessageQuestionNo = 2 };
enum MessageResults : uint32_t { MessageNone = 0, MessageOk = 1, MessageCancel = 2 };

// Line 1 to line 4 are MessageLine[0] to MessageLine[3]; an unset line is empty.
extern char MessageLine[4][kMessageLineSize];
extern uint32_t MessageMode;    // MessagePlain, MessageQuestion or MessageQuestionNo
extern uint32_t MessageResult;  // 1 "Continue"/"OK", 2 "Cancel" or Escape
extern bool MessageBoxOpen;     // read by the tray's "Vok Info..." and "Status..."

// Line number 1 to 4; the text is cut to fit. Other numbers are ignored.
void SetMessageLine(int line, const char* text);
// Empty lines, plain form, box not open.
void ClearMessageBox();

// Runs the box modally over owner (which may be null) with the lines and
// form set now; returns MessageResult.
uint32_t MessageBox4(HWND owner);
// Sets the form and the four lines (null for an empty line) and runs the box.
// The question of a delete is kConfirmText.
inline constexpr char kConfirmText[] = "Confirm?";
uint32_t ShowMessage(HWND owner, uint32_t mode, const char* line1, const char* line2 = nullptr,
                     const char* line3 = nullptr, const char* line4 = nullptr);
