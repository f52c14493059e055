#include "ui/modal_dialog.h"

#include "ui/app.h"
#include "ui/idle.h"

namespace {

constexpr const char* kEndedProperty = "VokModalEnded";

// A closed dialog waits, hidden, for an idle moment to be destroyed: that
// takes a while, and the window the user waits for next (the notice of an
// alarm of the same moment) comes first, and so does the other work that
// waits for an idle moment (the notices made ahead). One waits at most.
HWND Closed = nullptr;

void DestroyNow() {
    HWND dialog = Closed;
    Closed = nullptr;
    if (!dialog || !IsWindow(dialog)) return;  // it may have gone with its owner meanwhile
    RemovePropA(dialog, kEndedProperty);
    DestroyWindow(dialog);
}

void DestroyClosed(HWND window) {
    if (IdleWorkWaiting()) {
        WhenIdle(DestroyClosed, window);  // after the rest
        return;
    }
    DestroyNow();
}

// Ended, the dialog was hidden; a quit leaves it to go with its owner.
void DestroyWhenIdle(HWND dialog) {
    DestroyNow();
    Closed = dialog;
    WhenIdle(DestroyClosed, dialog);
}

}  // namespace

bool ModalEnded(HWND dialog) { return GetPropA(dialog, kEndedProperty) != nullptr; }

HWND PreparedDialog::Make(HWND owner) const {
    return CreateDialogParamA(AppInstance, MAKEINTRESOURCEA(templateId_), owner, procedure_, 0);
}

void PreparedDialog::Prepare(HWND owner) {
    if (ready_ && IsWindow(ready_) && GetWindow(ready_, GW_OWNER) == owner) return;
    Discard();
    ready_ = Make(owner);
}

HWND PreparedDialog::Take(HWND owner) {
    HWND dialog = ready_;
    ready_ = nullptr;
    if (dialog && IsWindow(dialog) && GetWindow(dialog, GW_OWNER) == owner) return dialog;
    if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
    return Make(owner);
}

void PreparedDialog::Forget(HWND dialog) {
    if (dialog == ready_) ready_ = nullptr;
}

void PreparedDialog::Discard() {
    HWND dialog = ready_;
    ready_ = nullptr;
    if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
}

void RunModal(HWND owner, HWND dialog, void (*open)(HWND dialog)) {
    if (!dialog) return;
    // Disabled as DialogBox disables it, and only enabled again if it was.
    const bool enableOwner = owner && IsWindowEnabled(owner);
    if (enableOwner) EnableWindow(owner, FALSE);
    RemovePropA(dialog, kEndedProperty);
    if (open) open(dialog);
    if (IsWindow(dialog) && !ModalEnded(dialog) && !IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOW);
    MSG message;
    while (IsWindow(dialog) && !ModalEnded(dialog)) {
        RunIdleWork();
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!IsDialogMessageA(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // The owner first, so that it is the window activated when the dialog goes.
    if (enableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    // Still marked ended until it is destroyed: a click queued behind the
    // answer reaches it hidden, and is no answer (ModalEnded).
    if (IsWindow(dialog)) DestroyWhenIdle(dialog);
}

void CentreOnScreen(HWND window) {
    // The screen may have changed size since the window was made: the
    // primary monitor's work area now, as DS_CENTER reads it at creation.
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    const RECT& work = monitor.rcWork;
    // Twice when the size changes on the way: a window moved onto a monitor
    // of another DPI takes that DPI's size once it is there.
    for (int pass = 0; pass < 2; ++pass) {
        RECT now = {};
        GetWindowRect(window, &now);
        const int width = now.right - now.left, height = now.bottom - now.top;
        int x = work.left + (work.right - work.left - width) / 2;
        int y = work.top + (work.bottom - work.top - height) / 2;
        // Larger than the work area: its caption stays on the screen.
        if (x < work.left) x = work.left;
        if (y < work.top) y = work.top;
        if (x == now.left && y == now.top) return;
        SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT moved = {};
        GetWindowRect(window, &moved);
        if (moved.right - moved.left == width && moved.bottom - moved.top == height) return;
    }
}

void EndModal(HWND dialog) {
    SetPropA(dialog, kEndedProperty, reinterpret_cast<HANDLE>(1));
    ShowWindow(dialog, SW_HIDE);
    // Ended from a message sent by another thread, the loop is still waiting
    // in GetMessage: a posted message wakes it to see the end.
    PostMessageA(dialog, WM_NULL, 0, 0);
}
