// A modal dialog made ahead of its time. DialogBox creates a dialog when it
// is wanted, and for a dialog with a few controls that is most of the time
// between the moment it is wanted and the moment it is on screen. Made
// hidden beforehand, it only has to be filled and shown then.
//
//     PreparedDialog notices(IDD_ALARM_NOTICE, NoticeProc);
//     notices.Prepare(owner);                 // at leisure
//     HWND dialog = notices.Take(owner);      // when wanted: the prepared one, or one made now
//     RunModal(owner, dialog, Open);          // Open fills and shows it; returns once EndModal(dialog)
//
// WM_INITDIALOG comes when the dialog is made, not when it is shown: the
// procedure sets up only what does not depend on the moment there.
#pragma once
#include <windows.h>

class PreparedDialog {
public:
    PreparedDialog(int templateId, DLGPROC procedure) : templateId_(templateId), procedure_(procedure) {}
    PreparedDialog(const PreparedDialog&) = delete;
    PreparedDialog& operator=(const PreparedDialog&) = delete;

    // Makes the hidden dialog for owner, unless one is ready for it.
    void Prepare(HWND owner);
    // The ready dialog for owner, or one made now; it is the caller's from
    // then on. nullptr when none can be made.
    HWND Take(HWND owner);
    // The procedure's WM_DESTROY: a prepared dialog that goes with its
    // owner is no longer ready.
    void Forget(HWND dialog);
    void Discard();

private:
    HWND Make(HWND owner) const;

    int templateId_;
    DLGPROC procedure_;
    HWND ready_ = nullptr;
};

// Runs a dialog that exists (hidden) as DialogBox runs one: disables the
// owner, lets open fill the dialog and show it (shown after it if it did
// not), dispatches every message of the thread until EndModal(dialog), then
// enables the owner and leaves the dialog, hidden, to be destroyed at the
// next idle moment. A quit message ends it too, and
// is posted again for the loop outside. Work waiting for an idle moment
// (ui/idle.h) runs in it.
void RunModal(HWND owner, HWND dialog, void (*open)(HWND dialog));
void EndModal(HWND dialog);
// Whether EndModal ended the dialog: what reaches it afterwards (the second
// click of a double click, queued before it was hidden) is no answer.
bool ModalEnded(HWND dialog);
// Centres a window made ahead on the screen as it is now (it may have
// changed size or DPI since), as DS_CENTER centres it when it is made.
void CentreOnScreen(HWND window);
