// The harness itself: its reads and actions reach real controls, and a
// script that goes wrong fails the test instead of hanging it.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gui/gui_harness.h"
#include "ui/message_box.h"

namespace {

// Tests the harness against real controls and real modal boxes. The first test builds a window of
// standard controls, acts on it through the gui:: calls, then checks both what they read back and
// the WM_COMMAND notifications that PanelProc gathers in a shared list. The others open a message
// box with ShowMessage, which holds the test until the box closes, so the ModalDriver with its
// script has to exist before that call and Finish comes after it. Two of them pass only when the
// script's failure is reported.
enum { kEdit = 10, kCheck = 11, kCombo = 12, kList = 13, kButton = 14 };

// Global because PanelProc gets no pointer to a Panel; it keeps growing until somebody clears it.
std::vector<std::pair<int, int>> commands;  // (id, notification) seen by the panel

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A control packs its id in the low word and the notification in the high word, so typing in
    // the edit box is kept as (10, EN_CHANGE).
    if (message == WM_COMMAND) commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window with one control of each kind the harness reads.
class Panel {
public:
    Panel() {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PanelProc;
        wc.hInstance = instance;
        wc.lpszClassName = "HarnessPanel";
        RegisterClassA(&wc);
        // Must come before the Child calls, which use this handle as their parent.
        window = CreateWindowExA(0, "HarnessPanel", "Harness Panel", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 50, 50, 400, 300, nullptr, nullptr, instance, nullptr);
        Child(WC_EDITA, "", WS_BORDER | ES_AUTOHSCROLL, kEdit, 10);
        Child(WC_BUTTONA, "Check", BS_AUTOCHECKBOX, kCheck, 40);
        // The height of a drop-down combo box includes its opened list, hence 100 instead of the
        // default 24.
        HWND combo = Child(WC_COMBOBOXA, "", CBS_DROPDOWNLIST, kCombo, 70, 100);
        // Without CBS_SORT the items keep this order, so index 2 is "15 Mn".
        for (const char* item : {"5 Mn", "10 Mn", "15 Mn"})
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        HWND list = Child(WC_LISTVIEWA, "", LVS_REPORT, kList, 100, 100);
        LVCOLUMNA column = {};
        column.mask = LVCF_WIDTH;
        column.cx = 80;
        SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
        SendMessageA(list, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
        for (int row = 0; row < 2; ++row) {
            char first[16], second[16];
            wsprintfA(first, "row %d", row);
            wsprintfA(second, "cell %d", row);
            LVITEMA item = {};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.pszText = first;
            // Inserting takes only the first column's text; the second column's needs the separate
            // message below, with iSubItem set to 1.
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
            item.iSubItem = 1;
            item.pszText = second;
            SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        }
        Child(WC_BUTTONA, "Press", BS_PUSHBUTTON, kButton, 210);
        // Drops whatever the controls sent while being built, so that Saw answers only for the
        // test's own actions.
        commands.clear();
    }
    ~Panel() { DestroyWindow(window); }
    HWND window;

private:
    // For a child window the menu parameter carries the control id, widened to pointer size first.
    HWND Child(const char* cls, const char* text, DWORD style, int id, int y, int height = 24) {
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, y, 200,
                               height, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleA(nullptr), nullptr);
    }
};

// Ignores order and repeats: one match since the last clear is enough.
bool Saw(int id, int notification) {
    for (auto& c : commands)
        if (c.first == id && c.second == notification) return true;
    return false;
}

TEST(Harness, ReadsAndDrivesControls) {
    Panel panel;
    HWND w = panel.window;
    EXPECT_EQ(w, gui::WaitForWindow("Harness Panel", "HarnessPanel"));

    gui::TypeText(w, kEdit, "abc");
    EXPECT_EQ("abc", gui::Text(w, kEdit));
    // Checked before SetText, so the notification can only come from the typing.
    EXPECT_TRUE(Saw(kEdit, EN_CHANGE));
    gui::SetText(w, kEdit, "replaced");
    EXPECT_EQ("replaced", gui::Text(w, kEdit));

    gui::SetChecked(w, kCheck, true);
    EXPECT_TRUE(gui::IsChecked(w, kCheck));
    EXPECT_TRUE(Saw(kCheck, BN_CLICKED));
    gui::SetChecked(w, kCheck, false);
    EXPECT_FALSE(gui::IsChecked(w, kCheck));

    EXPECT_EQ(3, gui::ComboCount(w, kCombo));
    // Adding strings selects nothing, so the later 2 is SelectCombo's doing.
    EXPECT_EQ(CB_ERR, gui::ComboSelection(w, kCombo));
    gui::SelectCombo(w, kCombo, 2);
    EXPECT_EQ(2, gui::ComboSelection(w, kCombo));
    EXPECT_EQ("15 Mn", gui::ComboText(w, kCombo));
    EXPECT_TRUE(Saw(kCombo, CBN_SELCHANGE));

    HWND list = gui::Item(w, kList);
    EXPECT_EQ(2, gui::ListViewCount(list));
    EXPECT_EQ("row 1", gui::ListViewText(list, 1));
    EXPECT_EQ("cell 0", gui::ListViewText(list, 0, 1));
    EXPECT_EQ(-1, gui::ListViewSelection(list));

    commands.clear();
    gui::Click(w, kButton);
    EXPECT_TRUE(Saw(kButton, BN_CLICKED));

    // Left to the end, as the steps above need the button enabled and the edit box visible.
    EnableWindow(gui::Item(w, kButton), FALSE);
    ShowWindow(gui::Item(w, kEdit), SW_HIDE);
    EXPECT_FALSE(gui::IsEnabled(w, kButton));
    EXPECT_FALSE(gui::IsShown(w, kEdit));
    EXPECT_TRUE(gui::IsShown(w, kCheck));
}

TEST(Harness, OnUiRunsOnTheUiThreadAndPostRunsLater) {
    DWORD ranOn = 0;
    bool posted = false;
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND box = d.WaitFor("VokAlarm 1.22");
        gui::OnUi([&] { ranOn = GetCurrentThreadId(); });
        gui::Post([&] { posted = true; });
        // Waits with the box still open, so the posted call has to run during ShowMessage, not
        // after it.
        d.WaitFor([&] { return posted; }, "the posted call");
        gui::PressEnter(box);
    });
    ShowMessage(nullptr, MessagePlain, "harness");
    // Stops here on failure, since ranOn and posted mean little if the script did not finish.
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(gui::UiThreadId(), ranOn);
    EXPECT_TRUE(posted);
}

TEST(Harness, ScriptThatLeavesTheDialogOpenFailsAndIsRescued) {
    uint32_t result = MessageNone;
    // The plain macro sees only this thread's failures; this one also catches those from other
    // threads. It wants exactly one, containing the given text.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
            gui::ModalDriver driver([](gui::ModalDriver& d) { d.WaitFor("VokAlarm 1.22"); }, 2000);
            result = ShowMessage(nullptr, MessagePlain, "left open");
            EXPECT_FALSE(driver.Finish());
        },
        "did not return");
    EXPECT_EQ(MessageCancel, result);  // the rescue cancelled it
    EXPECT_EQ(nullptr, gui::FindTopWindow("VokAlarm 1.22"));
}

TEST(Harness, WaitForAWindowThatNeverComesFails) {
    // The one failure allowed must name the missing window, so the box that the script leaves open
    // must not add a second.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
            gui::ModalDriver driver(
                [](gui::ModalDriver& d) { d.WaitFor("No Such Window", "#32770", 500); });
            ShowMessage(nullptr, MessagePlain, "nobody looks");
            driver.Finish();
        },
        "No Such Window");
    EXPECT_EQ(nullptr, gui::FindTopWindow("VokAlarm 1.22"));
}

}  // namespace
