/*
 * Drives real windows of the test process through window messages and polls until they reach an
 * expected state. Init records the UI thread and creates a message window there, through which
 * OnUi and Post hand functions to that thread. Waits pump messages when made on the UI thread and
 * sleep on any other, so the same helpers serve a test body and a modal script. ModalDriver runs
 * such a script on its own thread while the UI thread sits in a modal call, and two atomic flags
 * settle which side ends first. Init has to run before the rest.
 */
#include "tests/gui/gui_harness.h"

#include <oleacc.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace gui {
namespace {

constexpr UINT kMsgRunSync = WM_APP + 101;   // lParam: const std::function<void()>*
constexpr UINT kMsgRunPosted = WM_APP + 102; // lParam: std::function<void()>*, deleted after
constexpr DWORD kPollMs = 10;

// Zero until Init runs. No thread has the id 0, so OnUiThread answers false up to then.
DWORD uiThread = 0;
HWND harnessWindow = nullptr;
bool quitSeen = false;

struct AbortScript {};

DWORD Now() { return GetTickCount(); }
// The unsigned subtraction stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
// present value of 0x10 give 0x20, so 32 ms have passed.
bool Expired(DWORD start, DWORD timeoutMs) { return Now() - start >= timeoutMs; }

LRESULT CALLBACK HarnessProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kMsgRunSync:
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 1;
    case kMsgRunPosted: {
        // Takes over the function that Post allocated. It is freed only after the call returns, so
        // a function that runs a modal loop keeps its captures until that loop ends.
        std::unique_ptr<std::function<void()>> fn(reinterpret_cast<std::function<void()>*>(lParam));
        (*fn)();
        return 1;
    }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Sends with a time limit, so that a script never hangs on a UI thread that
// stopped answering; a window that does not answer fails the test.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kWaitMs, &result)) {
        ADD_FAILURE() << "window " << window << " did not answer message " << message;
        return 0;
    }
    return static_cast<LRESULT>(result);
}

// A class name longer than the buffer is cut to 15 characters, which still cannot equal the six of
// the dialog class.
bool IsDialogWindow(HWND window) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    return std::strcmp(name, "#32770") == 0;
}

// One round of the UI thread's loop: keys for a dialog go through its
// dialog manager, as they would in the program's own loops.
void DispatchPending() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The quit is noted and swallowed, and the loop goes on, so messages queued behind it are
        // still handled and the test run continues.
        if (msg.message == WM_QUIT) {
            quitSeen = true;
            continue;
        }
        // Keys are addressed to the focused control, so the dialog is found by climbing to the
        // root. Thread messages have no window and skip the dialog step.
        HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        // When IsDialogMessageA returns true it has already processed the message; dispatching it
        // as well would handle the key twice.
        if (root && IsDialogWindow(root) && IsDialogMessageA(root, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// After posting an action from the UI thread, handle it before returning.
void SettleIfUi() {
    // On another thread the posted action is left to the UI thread's own loop. On the UI thread,
    // an action that opens a modal dialog keeps this call from returning until that dialog closes,
    // which is why such dialogs need a ModalDriver.
    if (OnUiThread()) DispatchPending();
}

std::string CaptionOf(HWND window) {
    // InternalGetWindowText reads the caption without sending a message, so
    // matching never waits on a busy thread.
    wchar_t wide[512] = {};
    InternalGetWindowText(window, wide, 512);
    // Up to 511 characters arrive from the call above. At two bytes each, plus the terminator,
    // they need 1023 bytes and fit.
    char text[1024] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// Carries the filter into the enumeration callback and the matches out of it. The strings are
// borrowed from the caller of Collect, and a null one switches its test off.
struct EnumQuery {
    const char* caption;
    const char* className;
    bool visibleOnly;
    DWORD thread;  // 0: any thread of this process
    std::vector<HWND> found;
};

// Rejected windows return TRUE too, because FALSE would end the enumeration and lose the windows
// below. Class names compare without regard to case, captions must match exactly.
BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    auto* q = reinterpret_cast<EnumQuery*>(param);
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || window == harnessWindow) return TRUE;
    if (q->thread && thread != q->thread) return TRUE;
    if (q->visibleOnly && !IsWindowVisible(window)) return TRUE;
    if (q->className) {
        char name[256] = {};
        GetClassNameA(window, name, sizeof name);
        if (lstrcmpiA(name, q->className) != 0) return TRUE;
    }
    if (q->caption && CaptionOf(window) != q->caption) return TRUE;
    q->found.push_back(window);
    return TRUE;
}

std::vector<HWND> Collect(const char* caption, const char* className, bool visibleOnly,
                          DWORD thread) {
    EnumQuery q{caption, className, visibleOnly, thread, {}};
    // EnumWindows calls back before it returns, so the query can live on the stack. It goes from
    // the top of the z-order down, and FindTopWindow and Rescue rely on the first match being the
    // topmost.
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&q));
    return q.found;
}

std::string Describe(const char* caption, const char* className) {
    std::string s = "window";
    if (caption) s += std::string(" \"") + caption + "\"";
    if (className) s += std::string(" of class ") + className;
    return s;
}

// Ends the process when one test runs far longer than any test should, so a
// hang shows up as a missing report instead of a stuck run. Its state is
// static: the watching thread outlives the listener that gtest deletes.
std::atomic<bool> testRunning{false};
std::atomic<DWORD> testStart{0};
char testName[256];
DWORD testLimitMs = 120000;

// Looks twice a second, so a hang is noticed up to half a second after the limit. It needs its own
// thread because the one running the test may be the one that is stuck.
void WatchForHangs() {
    for (;;) {
        Sleep(500);
        if (testRunning && Expired(testStart, testLimitMs)) {
            std::fprintf(stderr, "\n%s hung for %u s; ending the test run\n", testName,
                         static_cast<unsigned>(testLimitMs / 1000));
            std::fflush(stderr);
            ExitProcess(3);
        }
    }
}

// Tells the watching thread when a test begins and ends. Between tests the flag is down, so time
// spent there never counts as a hang.
class Watchdog : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo& info) override {
        std::snprintf(testName, sizeof testName, "%s.%s", info.test_suite_name(), info.name());
        // The start time is stored before the flag goes up. The other way round, the watching
        // thread could measure the new test from the previous start and end the run at once.
        testStart = Now();
        testRunning = true;
    }
    void OnTestEnd(const testing::TestInfo&) override { testRunning = false; }
};

}  // namespace

// ---- Set-up -----------------------------------------------------------------

void Init() {
    uiThread = GetCurrentThreadId();
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES |
                                                ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES |
                                                ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&icc);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = HarnessProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "GuiHarness";
    RegisterClassA(&wc);
    // A window belongs to the thread that creates it, so creating it here is what makes
    // HarnessProc, and with it each function given to OnUi or Post, run on the UI thread. As a
    // message-only window it is never shown.
    harnessWindow = CreateWindowExA(0, "GuiHarness", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    wc.hInstance, nullptr);

    const char* limit = std::getenv("GUI_TEST_TIMEOUT");
    // atoi yields 0 for text that is no number, which keeps the default; "30" gives 30000 ms. The
    // limit is a plain variable, so it is set before the watching thread starts.
    if (limit && std::atoi(limit) > 0) testLimitMs = static_cast<DWORD>(std::atoi(limit)) * 1000;
    // The listener list takes ownership of the object and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
    std::thread(WatchForHangs).detach();
}

bool OnUiThread() { return GetCurrentThreadId() == uiThread; }
DWORD UiThreadId() { return uiThread; }

// Reading clears the flag, so several quits met between two calls are reported as one.
bool TakeQuit() {
    bool seen = quitSeen;
    quitSeen = false;
    return seen;
}

// ---- Waiting ---------------------------------------------------------------

void Pump(DWORD ms) {
    if (!OnUiThread()) {
        Sleep(ms);
        return;
    }
    DWORD start = Now();
    // The body runs before the time is tested, so Pump(0) still handles what is queued. The wait
    // ends early when input arrives and otherwise after kPollMs, which keeps the loop from
    // spinning.
    do {
        DispatchPending();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    } while (!Expired(start, ms));
    // Handles what came in during the last wait.
    DispatchPending();
}

// The condition is tested before the clock, so it is checked at least once even with a timeout of
// 0, and once more after the last wait.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    DWORD start = Now();
    for (;;) {
        if (OnUiThread()) DispatchPending();
        if (done()) return true;
        if (Expired(start, timeoutMs)) return false;
        // The UI thread must wake for messages, since the state being waited for often changes
        // only when it handles them. Another thread has nothing to pump and just sleeps.
        if (OnUiThread())
            MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
        else
            Sleep(kPollMs);
    }
}

// ---- Top-level windows ---------------------------------------------------

std::vector<HWND> TopWindows(const char* caption, const char* className, bool visibleOnly) {
    return Collect(caption, className, visibleOnly, 0);
}

HWND FindTopWindow(const char* caption, const char* className, bool visibleOnly) {
    auto found = TopWindows(caption, className, visibleOnly);
    return found.empty() ? nullptr : found.front();
}

// The condition stores its latest result in found, so the window that ended the wait is the one
// returned, without a second search.
HWND WaitForWindow(const char* caption, const char* className, DWORD timeoutMs) {
    HWND found = nullptr;
    if (!WaitUntil([&] { return (found = FindTopWindow(caption, className)) != nullptr; },
                   timeoutMs))
        ADD_FAILURE() << "no " << Describe(caption, className) << " appeared";
    return found;
}

bool WaitForWindowGone(HWND window, DWORD timeoutMs) {
    bool gone = WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); },
                          timeoutMs);
    if (!gone) ADD_FAILURE() << "window \"" << CaptionOf(window) << "\" stayed open";
    return gone;
}

// Returns what the last poll saw. After a timeout that may be fewer than count, so check the size
// before indexing.
std::vector<HWND> WaitForWindows(size_t count, const char* caption, const char* className,
                                 DWORD timeoutMs) {
    std::vector<HWND> found;
    if (!WaitUntil([&] { return (found = TopWindows(caption, className)).size() >= count; },
                   timeoutMs))
        ADD_FAILURE() << "expected " << count << " of " << Describe(caption, className)
                      << ", found " << found.size();
    return found;
}

// ---- Reading controls -------------------------------------------------------

HWND Item(HWND dialog, int id) {
    // A missing control is recorded as a failure here, so callers need only avoid using the null
    // handle.
    HWND item = GetDlgItem(dialog, id);
    if (!item) ADD_FAILURE() << "no control " << id << " in window \"" << CaptionOf(dialog) << "\"";
    return item;
}

std::string WindowText(HWND window) {
    if (!window) return {};
    // Longer text is cut to 4095 characters. The buffer is zeroed first, so a window that does not
    // answer gives an empty string.
    char text[4096] = {};
    Send(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

std::string Text(HWND dialog, int id) { return WindowText(Item(dialog, id)); }

bool IsShown(HWND dialog, int id) {
    HWND item = Item(dialog, id);
    return item && IsWindowVisible(item);
}

std::string Shown(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the marker and lets the next line append whatever follows it: "&Open" gives "Open"
        // and "R&&D" gives "R&D". An '&' at the very end has nothing to mark and is kept.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

std::string ShownText(HWND dialog, int id) { return Shown(Text(dialog, id)); }

char Mnemonic(const std::string& text) {
    // Written as i + 1 < size() because size() - 1 would wrap to a huge number for an empty
    // string.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        // Steps over the second half of "&&" so that it is not taken for a marker. In "R&&D &Open"
        // the pair at 1 and 2 is passed, and the '&' at 5 yields 'o'.
        ++i;
    }
    return 0;
}

bool IsEnabled(HWND dialog, int id) {
    HWND item = Item(dialog, id);
    return item && IsWindowEnabled(item);
}

// A three-state box in its indeterminate state counts as not checked.
bool IsChecked(HWND dialog, int id) {
    HWND item = Item(dialog, id);
    return item && Send(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool IsDefaultButton(HWND dialog, int id) {
    HWND item = Item(dialog, id);
    return item && (Send(item, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
}

DWORD Style(HWND dialog, int id) {
    HWND item = Item(dialog, id);
    return item ? static_cast<DWORD>(GetWindowLongA(item, GWL_STYLE)) : 0;
}

RECT ClientRectOf(HWND dialog, HWND control) {
    RECT r = {};
    if (!control) return r;
    GetWindowRect(control, &r);
    // A RECT is laid out as two POINTs, so both corners are converted in one call; the null source
    // window stands for screen coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT ClientRectOf(HWND dialog, int id) { return ClientRectOf(dialog, Item(dialog, id)); }

RECT UnitsToPixels(HWND dialog, int x, int y, int width, int height) {
    // The dialog manager rounds the place and the size each on its own.
    RECT r = {x, y, width, height};
    // Width and height travel in the right and bottom fields, so they are scaled as lengths and
    // not as edges. With base units of 6 by 13, x = 7 gives 10.5, rounded to 11, and a width of 7
    // also gives 11. The right edge is then 22, where converting the edge 14 directly would give
    // 21.
    MapDialogRect(dialog, &r);
    return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
}

RECT DialogUnitsRect(HWND dialog, int id) {
    HWND item = Item(dialog, id);
    if (!item) return RECT{};
    RECT r = ClientRectOf(dialog, item);
    // 400 x 800 units map to exactly 100 times the base units, which keeps
    // the way back free of rounding.
    RECT scale = {0, 0, 400, 800};
    // With base units of 6 by 13 this gives 600 by 1300 pixels. A left edge at pixel 11 then comes
    // back as 11 * 400 / 600, rounded to 7 units.
    MapDialogRect(dialog, &scale);
    auto x = [&](LONG px) { return static_cast<LONG>(MulDiv(px, 400, scale.right)); };
    auto y = [&](LONG px) { return static_cast<LONG>(MulDiv(px, 800, scale.bottom)); };
    return RECT{x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

int ComboSelection(HWND dialog, int id) {
    HWND item = Item(dialog, id);
    return item ? static_cast<int>(Send(item, CB_GETCURSEL, 0, 0)) : CB_ERR;
}

std::string ComboText(HWND dialog, int id) {
    HWND item = Item(dialog, id);
    if (!item) return {};
    LRESULT sel = Send(item, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return {};
    LRESULT len = Send(item, CB_GETLBTEXTLEN, sel, 0);
    if (len == CB_ERR || len <= 0) return {};
    // One byte more than the reported length, because CB_GETLBTEXT also writes a terminator. The
    // resize below drops it again.
    std::string text(static_cast<size_t>(len) + 1, '\0');
    Send(item, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(std::strlen(text.c_str()));
    return text;
}

int ComboCount(HWND dialog, int id) {
    HWND item = Item(dialog, id);
    return item ? static_cast<int>(Send(item, CB_GETCOUNT, 0, 0)) : 0;
}

int ListViewCount(HWND list) {
    return list ? static_cast<int>(Send(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

std::string ListViewText(HWND list, int item, int subItem) {
    if (!list) return {};
    // Stays empty, and is returned so, when the message fills in nothing.
    char text[1024] = {};
    LVITEMA lv = {};
    lv.iSubItem = subItem;
    lv.pszText = text;
    lv.cchTextMax = sizeof text;
    Send(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&lv));
    return text;
}

int ListViewSelection(HWND list) {
    // An index of -1 starts the search before the first item, so item 0 can be found as well.
    return list ? static_cast<int>(Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                        LVNI_SELECTED))
                : -1;
}

// GetFocus would only know the calling thread's focus. Asking for the window's own thread lets a
// script on the helper thread see where the UI thread's focus is.
HWND FocusOf(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

// ---- Acting -----------------------------------------------------------------

void Click(HWND dialog, int id) {
    HWND item = Item(dialog, id);
    if (!item) return;
    // Posted, because a sent click that opens a modal dialog would not return before that dialog
    // closed.
    PostMessageA(item, BM_CLICK, 0, 0);
    SettleIfUi();
}

void Command(HWND dialog, int id, WORD notification) {
    HWND item = Item(dialog, id);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, notification), reinterpret_cast<LPARAM>(item));
    SettleIfUi();
}

std::string AccessibleName(HWND window) {
    // Each successful call, including the one that reports COM as already initialised, must be
    // paired with CoUninitialize. A failed one, as on a thread set up with another threading
    // model, must not be, hence the test at the end.
    const HRESULT com = CoInitialize(nullptr);
    std::string name;
    IAccessible* object = nullptr;
    if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                             reinterpret_cast<void**>(&object))) && object) {
        VARIANT self;
        VariantInit(&self);
        // The object may also speak for child elements; CHILDID_SELF asks for the name of the
        // object itself.
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR text = nullptr;
        if (object->get_accName(self, &text) == S_OK && text) {
            char narrow[512] = {};
            WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
            name = narrow;
        }
        // The caller owns the returned string, and both it and the interface are released before
        // COM is shut down below.
        if (text) SysFreeString(text);
        object->Release();
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return name;
}

// Visits direct children only, in window order, and does not descend into them. One control can
// add two lines, one for its name and one for its label.
std::vector<std::string> UnnamedControls(HWND window) {
    std::vector<std::string> faults;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        const std::string kind = name;
        const std::string which = kind + " " + std::to_string(GetDlgCtrlID(child));
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        // A decorative icon, and a static that shows nothing (an empty
        // warning line), have nothing to announce.
        if (lstrcmpiA(name, "Static") == 0 &&
            ((style & SS_TYPEMASK) == SS_ICON || WindowText(child).empty()))
            continue;
        if (AccessibleName(child).empty()) faults.push_back(which + ": no name");
        const bool valued = lstrcmpiA(name, "Edit") == 0 || lstrcmpiA(name, "ComboBox") == 0 ||
                            lstrcmpiA(name, "SysDateTimePick32") == 0;
        if (!valued) continue;
        // The label has to be the sibling immediately before the control; any other window in
        // between, or an empty static, counts as no label.
        HWND before = GetWindow(child, GW_HWNDPREV);
        char beforeClass[64] = {};
        if (before) GetClassNameA(before, beforeClass, sizeof beforeClass);
        if (!before || lstrcmpiA(beforeClass, "Static") != 0 || WindowText(before).empty())
            faults.push_back(which + ": no label before it");
    }
    return faults;
}

void PressKey(HWND window, UINT virtualKey) {
    HWND target = FocusOf(window);
    // The focus may lie in another window of the same thread, which must not receive this key.
    // IsChild also accepts deeper descendants, such as the edit inside a combo box.
    if (!target || (target != window && !IsChild(window, target))) target = window;
    UINT scan = MapVirtualKeyA(virtualKey, 0);
    // Bits 0 to 15 hold the repeat count and the scan code starts at bit 16. For the release, bit
    // 30 says the key was down and bit 31 that it is going up. Escape, with scan code 1, gives
    // 0x00010001 and then 0xC0010001.
    LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
    LPARAM up = down | (1u << 30) | (1u << 31);
    PostMessageA(target, WM_KEYDOWN, virtualKey, down);
    PostMessageA(target, WM_KEYUP, virtualKey, up);
    SettleIfUi();
}

namespace {
// Changes the key table of the calling thread only, so it has to run on the UI thread. The high
// bit, 0x80, means down. Modifiers left out of the mask are cleared, which is how NoModifier
// releases them.
void HoldModifiers(UINT modifiers) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE ctrl = (modifiers & Ctrl) ? 0x80 : 0;
    const BYTE shift = (modifiers & Shift) ? 0x80 : 0;
    keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl;
    keys[VK_SHIFT] = keys[VK_LSHIFT] = shift;
    SetKeyboardState(keys);
}
}  // namespace

void PressKey(HWND window, UINT virtualKey, UINT modifiers) {
    // Posted like the key, so that the state changes just before it and
    // just after it in the UI thread's queue.
    Post([modifiers] { HoldModifiers(modifiers); });
    PressKey(window, virtualKey);
    Post([] { HoldModifiers(NoModifier); });
    SettleIfUi();
}

void PressAlt(HWND window, char letter) {
    HWND target = FocusOf(window);
    if (!target || (target != window && !IsChild(window, target))) target = window;
    // Goes through unsigned char because tolower is undefined for negative values, which letters
    // beyond ASCII can have where char is signed.
    const WPARAM character = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(letter)));
    PostMessageA(target, WM_SYSCHAR, character, 1 | (1 << 29));  // bit 29: Alt is down
    SettleIfUi();
}

void SetText(HWND dialog, int id, const char* text) {
    HWND item = Item(dialog, id);
    if (item) Send(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void TypeText(HWND dialog, int id, const char* text) {
    HWND item = Item(dialog, id);
    if (!item) return;
    // Each character is handled before the next one is sent. The cast keeps a character above 0x7F
    // from being sign-extended into a different code.
    for (const char* c = text; *c; ++c)
        Send(item, WM_CHAR, static_cast<unsigned char>(*c), 1);
}

void SelectCombo(HWND dialog, int id, int index) {
    HWND item = Item(dialog, id);
    if (!item) return;
    Send(item, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL does not notify the parent, so the message a user's choice would cause is
    // posted separately.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(item));
    SettleIfUi();
}

void SetChecked(HWND dialog, int id, bool checked) {
    // Clicking toggles the box and notifies the dialog, which setting the state directly would not
    // do. Nothing is sent when the state already matches.
    if (IsChecked(dialog, id) != checked) Click(dialog, id);
}

// ---- Running code on the UI thread ----------------------------------------

void OnUi(const std::function<void()>& fn) {
    // Called directly, since the UI thread is already the right place and needs no message.
    if (OnUiThread()) {
        fn();
        return;
    }
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(harnessWindow, kMsgRunSync, 0, reinterpret_cast<LPARAM>(&fn),
                             SMTO_NORMAL, kScriptMs, &result))
        ADD_FAILURE() << "the UI thread did not run the call";
}

void Post(std::function<void()> fn) {
    // The copy on the heap outlives this call. Once the message is posted, HarnessProc owns it; if
    // posting fails, no one else will free it, so it is deleted here.
    auto* heap = new std::function<void()>(std::move(fn));
    if (!PostMessageA(harnessWindow, kMsgRunPosted, 0, reinterpret_cast<LPARAM>(heap))) {
        delete heap;
        ADD_FAILURE() << "could not post to the UI thread";
    }
}

// ---- Modal dialogs ----------------------------------------------------------

ModalDriver::ModalDriver(Script script, DWORD timeoutMs)
    : script_(std::move(script)), timeoutMs_(timeoutMs) {
    // Started in the body, when the other members are ready for use. The script may begin before
    // the test has made its modal call, so it should first wait for the dialog.
    thread_ = std::thread([this] { Run(); });
}

// Finish comes before join because it pumps. The script may be waiting for the UI thread to answer
// a sent message, and a bare join there would leave both waiting for each other.
ModalDriver::~ModalDriver() {
    Finish();
    if (thread_.joinable()) thread_.join();
}

void ModalDriver::Run() {
    // One time budget covers both the script and the wait for the modal call to return.
    DWORD start = Now();
    try {
        script_(*this);
    } catch (const AbortScript&) {
        // Abort has already recorded the reason, so no second failure is added.
        failed_ = true;
    } catch (...) {
        // An exception that left the thread function would terminate the whole process.
        failed_ = true;
        ADD_FAILURE() << "the modal script threw";
    }
    if (failed_) Rescue();
    // The modal call should return once the script is through. When the test
    // has not come back to Finish in time, the dialog is stuck open.
    while (!finishing_ && !Expired(start, timeoutMs_)) Sleep(kPollMs);
    if (!finishing_) {
        ADD_FAILURE() << "the modal call did not return after the script ended";
        failed_ = true;
        Rescue();
    }
    // Set last, because Finish takes it as the sign that neither the script nor a rescue is still
    // at work.
    done_ = true;
}

// Cancels the UI thread's open dialogs, topmost first, until the modal call
// of the test has returned or nothing is left to close.
void ModalDriver::Rescue() {
    DWORD start = Now();
    while (!finishing_ && !Expired(start, kWaitMs)) {
        auto open = Collect(nullptr, "#32770", true, uiThread);
        if (open.empty()) {
            // No visible dialog does not end the rescue: the modal call may not have opened its
            // dialog yet, so the search repeats until Finish is called or kWaitMs is over.
            Sleep(kPollMs);
            continue;
        }
        HWND top = open.front();
        PostMessageA(top, WM_COMMAND, IDCANCEL, 0);
        Sleep(200);
        // A dialog that is still visible after the cancel gets a close request as well. The pauses
        // give the UI thread time to react before the list is read again.
        if (IsWindow(top) && IsWindowVisible(top)) PostMessageA(top, WM_CLOSE, 0, 0);
        Sleep(200);
    }
}

bool ModalDriver::Finish() {
    // The destructor calls Finish again after a test has done so; the second call only repeats the
    // result.
    if (finished_) return !failed_;
    finished_ = true;
    // Releases Run from its wait for the modal call, and stops a rescue that is under way.
    finishing_ = true;
    // Pumps meanwhile, so a script still running can go on using the UI thread. With the default
    // time the limit is 20000 + 2 * 5000 = 30000 ms.
    if (!WaitUntil([this] { return done_.load(); }, timeoutMs_ + 2 * kWaitMs)) {
        ADD_FAILURE() << "the modal script did not end";
        failed_ = true;
    }
    return !failed_;
}

// Never returns null: on a timeout Abort throws, which unwinds the script back to Run.
HWND ModalDriver::WaitFor(const char* caption, const char* className, DWORD timeoutMs) {
    HWND found = nullptr;
    if (!WaitUntil([&] { return (found = FindTopWindow(caption, className)) != nullptr; },
                   timeoutMs))
        Abort("no " + Describe(caption, className) + " appeared");
    return found;
}

std::vector<HWND> ModalDriver::WaitForCount(size_t count, const char* caption,
                                            const char* className, DWORD timeoutMs) {
    std::vector<HWND> found;
    if (!WaitUntil([&] { return (found = TopWindows(caption, className)).size() >= count; },
                   timeoutMs))
        Abort("expected " + std::to_string(count) + " of " + Describe(caption, className) +
              ", found " + std::to_string(found.size()));
    return found;
}

void ModalDriver::WaitGone(HWND window, DWORD timeoutMs) {
    if (!WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs))
        Abort("window \"" + CaptionOf(window) + "\" stayed open");
}

void ModalDriver::WaitFor(const std::function<bool()>& done, const char* what, DWORD timeoutMs) {
    if (!WaitUntil(done, timeoutMs)) Abort(std::string("timed out waiting for ") + what);
}

void ModalDriver::Abort(const std::string& why) {
    // Recorded before the throw, while the reason is at hand; the exception itself carries none.
    ADD_FAILURE() << "modal script: " << why;
    throw AbortScript{};
}

// ---- Owners -----------------------------------------------------------------

OwnerWindow::OwnerWindow(bool visible, const char* caption) {
    // A class name can be registered only once per process, so all owners share one registration.
    // If it fails the flag stays false and the next owner tries again.
    static bool registered = false;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // A system colour is passed as its index plus one, so that index 0 is not mistaken for no
        // brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "GuiTestOwner";
        registered = RegisterClassA(&wc) != 0;
    }
    // The style does not include WS_VISIBLE, so the window stays hidden unless it is shown below.
    window_ = CreateWindowExA(0, "GuiTestOwner", caption, WS_OVERLAPPEDWINDOW, 40, 40, 320, 200,
                              nullptr, nullptr, instance, nullptr);
    if (visible) ShowWindow(window_, SW_SHOWNORMAL);
}

OwnerWindow::~OwnerWindow() {
    // Windows lets only the creating thread destroy a window, so the object must be destroyed on
    // the thread that made it.
    if (window_) DestroyWindow(window_);
}

// ---- Looking ----------------------------------------------------------------

namespace {

bool SaveScreenArea(const std::string& path, const RECT& area) {
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Copies the pixels on screen, so whatever covers the area is in the picture too.
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context, so the old one
    // goes back first.
    SelectObject(memory, old);

    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // bottom-up, as BMP files are
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // BMP rows are padded to a multiple of four bytes. For a width of 5, 15 + 3 = 18, and clearing
    // the low two bits gives 16.
    DWORD stride = ((width * 3) + 3) & ~3u;
    std::vector<BYTE> pixels(stride * height);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    // The pixels follow the two headers directly, at 14 + 40 = 54 bytes, since a 24-bit image has
    // no colour table.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::fwrite(pixels.data(), 1, pixels.size(), out);
    std::fclose(out);
    return true;
}

}  // namespace

bool Snapshot(const char* name, HWND window) {
    const char* folder = std::getenv("GUI_SHOTS");
    if (!folder || !*folder) return false;
    Pump(300);  // let a window that has just appeared paint itself
    std::string base = std::string(folder) + "\\" + name;
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    bool saved = SaveScreenArea(base + ".bmp", screen);
    if (window) {
        RECT r;
        GetWindowRect(window, &r);
        // The save stands to the left of &&, so the window's picture is attempted even when the
        // screen's failed; the result is true only if both were written.
        saved = SaveScreenArea(base + "-window.bmp", r) && saved;
    }
    const char* hold = std::getenv("GUI_HOLD_MS");
    // Pumping rather than sleeping keeps the window painted and responsive when this is called on
    // the UI thread.
    if (hold && std::atoi(hold) > 0) Pump(static_cast<DWORD>(std::atoi(hold)));
    return saved;
}

}  // namespace gui
