// Helpers for driving the program's real windows inside the test process.
//
// The test body runs on the user-interface thread (the thread that called
// gui::Init in main). Modeless windows are driven from there directly; a
// modal dialog blocks that thread, so it is driven by a ModalDriver, whose
// script runs on a helper thread while the test's modal call pumps messages.
//
// Every action goes through window messages, as a user's input would: clicks
// and keys are posted (a click that opens another modal dialog must not
// block the script), reads are sent (the UI thread answers them from inside
// its modal loop). Waits poll; on the UI thread they pump messages meanwhile.
// Nothing waits forever: a wait that times out fails the test, a driver
// whose script failed cancels the dialogs that are still open so that the
// modal call returns, and a watchdog ends the process if one test hangs.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace gui {

constexpr DWORD kWaitMs = 5000;     // one wait for a window or a state
constexpr DWORD kScriptMs = 20000;  // a whole modal script

// Called once by main on the UI thread: common controls, the harness's own
// message window, the hang watchdog (GUI_TEST_TIMEOUT seconds per test,
// default 120; then the process ends with code 3).
//
// Under Wine, run the tests inside a virtual desktop
// (wine explorer /desktop=gui,1024x768 gui_tests.exe): without one, Wine
// waits on the X server at every window shown or hidden, and a dialog takes
// about two seconds to close instead of a few milliseconds.
void Init();
bool OnUiThread();
DWORD UiThreadId();
// True once when the UI thread's pumps have met a WM_QUIT since the last call
// (the quit message is taken off the queue, never acted on).
bool TakeQuit();

// ---- Waiting ---------------------------------------------------------------

// Dispatches this thread's messages for ms milliseconds (sleeps when called
// off the UI thread).
void Pump(DWORD ms);
// Polls done() every few milliseconds, pumping on the UI thread, until it is
// true (returns true) or the time is up (returns false).
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = kWaitMs);

// ---- Top-level windows of this process -----------------------------------

// A null caption or class matches any. The dialog class is "#32770".
// Only visible windows unless visibleOnly is false. Topmost in z-order first.
std::vector<HWND> TopWindows(const char* caption, const char* className = nullptr,
                             bool visibleOnly = true);
HWND FindTopWindow(const char* caption, const char* className = nullptr,
                   bool visibleOnly = true);
// Waits for a matching visible window; nullptr (and a test failure) on timeout.
HWND WaitForWindow(const char* caption, const char* className = nullptr,
                   DWORD timeoutMs = kWaitMs);
// Waits until the given window is gone or hidden; false (and a failure) on timeout.
bool WaitForWindowGone(HWND window, DWORD timeoutMs = kWaitMs);
// Waits until count windows match (for a box opened over another).
std::vector<HWND> WaitForWindows(size_t count, const char* caption,
                                 const char* className = nullptr, DWORD timeoutMs = kWaitMs);

// ---- Reading controls (any thread) ----------------------------------------

HWND Item(HWND dialog, int id);
std::string WindowText(HWND window);
std::string Text(HWND dialog, int id);
// A label's or a menu item's text as drawn: a single '&' only underlines the
// letter after it (the mnemonic), "&&" draws one '&'.
std::string Shown(const std::string& text);
std::string ShownText(HWND dialog, int id);
// The letter a text underlines, in lower case; 0 for none.
char Mnemonic(const std::string& text);
bool IsShown(HWND dialog, int id);    // the control and its parent chain visible
bool IsEnabled(HWND dialog, int id);
bool IsChecked(HWND dialog, int id);  // BST_CHECKED
bool IsDefaultButton(HWND dialog, int id);
DWORD Style(HWND dialog, int id);
// A control's rectangle in the dialog's client coordinates, in pixels.
RECT ClientRectOf(HWND dialog, HWND control);
RECT ClientRectOf(HWND dialog, int id);
// A template's place (x, y, width, height in dialog units) in the dialog's
// pixels, rounded as the dialog manager rounds it: compare with ClientRectOf.
RECT UnitsToPixels(HWND dialog, int x, int y, int width, int height);
// A control's rectangle in dialog units (rounded; for messages and checks
// with a tolerance).
RECT DialogUnitsRect(HWND dialog, int id);
int ComboSelection(HWND dialog, int id);        // CB_ERR when none
std::string ComboText(HWND dialog, int id);     // the selected item's text
int ComboCount(HWND dialog, int id);
int ListViewCount(HWND list);
std::string ListViewText(HWND list, int item, int subItem = 0);
int ListViewSelection(HWND list);               // first selected item, -1 none
// The window that has the keyboard focus on the window's thread.
HWND FocusOf(HWND window);
// The name the accessibility interfaces give a window (its client object's
// get_accName, through oleacc), as a screen reader would read it.
std::string AccessibleName(HWND window);
// The children of a window that a screen reader could not name, one line
// each ("<class> <id>: <why>"): an empty accessible name, or, for an edit,
// a list or a picker (whose own text is their value, not their name), no
// label with text right before it in the window order. Decorative icons
// are left out. Run it on the window's own thread (gui::OnUi).
std::vector<std::string> UnnamedControls(HWND window);

// ---- Acting (any thread; posted, so they return at once) ------------------

// A mouse click on a button: BM_CLICK, posted.
void Click(HWND dialog, int id);
// The notification a click would send, posted straight to the dialog; for
// buttons that BM_CLICK cannot reach (hidden or disabled ones never click).
void Command(HWND dialog, int id, WORD notification = BN_CLICKED);
// A key press (down and up) at the control that has the focus in the
// window's thread, or at the window itself when the focus is elsewhere.
// The dialog manager sees it as typed: Escape cancels, Enter presses the
// default button, Tab moves on.
void PressKey(HWND window, UINT virtualKey);
inline void PressEscape(HWND window) { PressKey(window, VK_ESCAPE); }
// The same with modifier keys held: the UI thread's key state has them down
// while the key is handled, and up again after it.
enum Modifier : UINT { NoModifier = 0, Ctrl = 1, Shift = 2 };
void PressKey(HWND window, UINT virtualKey, UINT modifiers);
// Alt and a letter, as the dialog manager sees it typed (WM_SYSCHAR at the
// control that has the focus): the control that letter is the mnemonic of.
void PressAlt(HWND window, char letter);
inline void PressEnter(HWND window) { PressKey(window, VK_RETURN); }
// Replaces a control's text (WM_SETTEXT, sent; no notification).
void SetText(HWND dialog, int id, const char* text);
// Types text into a control character by character (WM_CHAR, posted), so
// that the control and its parent see the edits a user would make.
void TypeText(HWND dialog, int id, const char* text);
// Selects a combo-box item and tells the parent as a user's choice would.
void SelectCombo(HWND dialog, int id, int index);
void SetChecked(HWND dialog, int id, bool checked);  // via a click when it differs

// ---- Running code on the UI thread ----------------------------------------

// Runs fn on the UI thread and waits for it (from the UI thread: at once).
// fn must not open a modal window; use Post for that.
void OnUi(const std::function<void()>& fn);
// Queues fn to run on the UI thread and returns at once. fn may open a modal
// window; it runs inside whatever message loop the UI thread is in.
void Post(std::function<void()> fn);

// ---- Modal dialogs ----------------------------------------------------------

// Runs a script on a helper thread while the test's modal call runs:
//
//     gui::ModalDriver driver([](gui::ModalDriver& d) {
//         HWND box = d.WaitFor("VokAlarm 1.22");
//         EXPECT_EQ("Continue", gui::Text(box, IDOK));
//         gui::PressEscape(box);
//     });
//     uint32_t result = MessageBox4(nullptr);   // pumps; the script closes it
//     ASSERT_TRUE(driver.Finish());
//
// Any gtest assertion may be used in the script. When a wait of the script
// times out, or the script outlives its time, the test fails and the driver
// cancels (WM_COMMAND IDCANCEL, then WM_CLOSE) every dialog still open on the
// UI thread, so the modal call returns. Finish (also run by the destructor)
// pumps until the script has ended and reports whether it ended cleanly.
class ModalDriver {
public:
    using Script = std::function<void(ModalDriver&)>;
    explicit ModalDriver(Script script, DWORD timeoutMs = kScriptMs);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    bool Finish();

    // For the script. A failed wait records the failure and ends the script.
    HWND WaitFor(const char* caption, const char* className = "#32770",
                 DWORD timeoutMs = kWaitMs);
    std::vector<HWND> WaitForCount(size_t count, const char* caption,
                                   const char* className = "#32770", DWORD timeoutMs = kWaitMs);
    void WaitGone(HWND window, DWORD timeoutMs = kWaitMs);
    void WaitFor(const std::function<bool()>& done, const char* what, DWORD timeoutMs = kWaitMs);
    // Ends the script with a failure.
    [[noreturn]] void Abort(const std::string& why);

private:
    void Run();
    void Rescue();

    Script script_;
    DWORD timeoutMs_;
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> finishing_{false};  // the test is back from its modal call
    bool finished_ = false;
    std::thread thread_;
};

// ---- Owners -----------------------------------------------------------------

// A plain top-level window standing in for the program's main window (or any
// owner a dialog needs). Hidden unless asked otherwise; destroyed with the
// object.
class OwnerWindow {
public:
    explicit OwnerWindow(bool visible = false, const char* caption = "Test Owner");
    ~OwnerWindow();
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    HWND Get() const { return window_; }
    operator HWND() const { return window_; }

private:
    HWND window_ = nullptr;
};

// ---- Looking ----------------------------------------------------------------

// When the environment variable GUI_SHOTS names a folder, saves a 24-bit BMP
// of the screen (the Wine desktop) as <folder>/<name>.bmp, and of the window
// alone as <folder>/<name>-window.bmp when a window is given. Does nothing
// otherwise, so tests may call it freely. Returns true when files were saved.
// GUI_HOLD_MS, if set, keeps the window on screen that long afterwards (call
// it from a modal script), so that scripts/screenshot can take the desktop
// from outside once the .bmp file has appeared.
bool Snapshot(const char* name, HWND window = nullptr);

}  // namespace gui
