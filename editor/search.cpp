// Search for Alarm, Goto Alarm and the SearchBox's steps through the matches.
#include "editor/search.h"

#include "core/state.h"
#include "editor/editor_internal.h"
#include "platform/handles.h"
#include "resources/resource.h"
#include "store/text.h"
#include "ui/app.h"
#include "ui/message_box.h"

namespace {

DWORD WINAPI SearchBoxThread(LPVOID) {
    RunBrowseBox();
    return 0;
}

void ShowFound(uint32_t record) {
    CurrentRecord = record;
    CurrentPosition = AlarmTable.LiveOrdinal(record);
    AlarmCount = AlarmTable.LiveCount();
}

}  // namespace

void ShowNoMatch(HWND owner) { ShowMessage(owner, MessagePlain, nullptr, "No Match Found"); }

void StartSearchBox() {
    // Not waited for: the box ends when the user closes it.
    UniqueKernelHandle thread(CreateThread(nullptr, 0, SearchBoxThread, nullptr, 0, nullptr));
}

bool SearchForAlarm(HWND owner) {
    InputText[0] = 0;
    if (InputBox(owner, InputForm::Search) != MessageOk) return false;
    if (TextLength(InputText) < 3) return false;
    CopyTextCut(AlarmTable.SearchText, InputText, sizeof AlarmTable.SearchText);
    uint32_t found = AlarmTable.SearchForward(0);
    if (!found) {
        ShowNoMatch(MainWindow);
        return false;
    }
    ShowFound(found);
    if (EditorOpen) StartSearchBox();
    return true;
}

void OnSearchFromEditor() {
    if (!SaveAlarm()) return;
    ++EditorBoxes;
    bool found = SearchForAlarm(Editor.dialog);
    --EditorBoxes;
    if (found) LoadAlarm();
}

void OnGotoAlarm() {
    if (!SaveAlarm()) return;
    FormatDecimal(CurrentPosition, InputText);
    ++EditorBoxes;
    uint32_t answer = InputBox(Editor.dialog, InputForm::GoTo);
    --EditorBoxes;
    if (answer != MessageOk) return;
    uint32_t record = AlarmTable.NthLive(ParseDecimal(InputText));
    if (!record) return;
    CurrentRecord = record;
    LoadAlarm();
}

void OnSearchStep(bool forward) {
    // A box of the editor's own is open, or this editor shows an alarm that
    // may not be left (an instant alarm, a template): the step is dropped.
    if (!Editor.dialog || EditorBoxes > 0 || !ToolEnabled(IDT_NEXT)) return;
    if (!SaveAlarm()) return;
    uint32_t found = forward ? AlarmTable.SearchForward(CurrentRecord)
                             : AlarmTable.SearchBackward(CurrentRecord);
    // From the file's last slot the forward search tests that slot again and
    // would find the alarm on screen: that is no further match either.
    if (found == CurrentRecord) found = 0;
    if (!found) {
        ++EditorBoxes;
        ShowNoMatch(Editor.dialog);
        --EditorBoxes;
        return;
    }
    ShowFound(found);
    LoadAlarm();
}
