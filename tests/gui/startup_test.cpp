// The start-up steps that can run inside a test program: the folder, the
// window classes, the switches and the timers they start.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "list/list_window.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "tests/gui/firing_test_support.h"

namespace {

using namespace firingtest;

TEST(ProgramFolder, FromTheModuleWhenTheProgramHasAnotherName) {
    // This program is not called VokAlarm.exe: the search fails and the
    // folder comes from the module's own file name.
    char module[MAX_PATH];
    GetModuleFileNameA(nullptr, module, sizeof module);
    // Copies up to and including the last backslash, so C:\t\gui.exe would give C:\t\, with the
    // separator that ProgramFolder must end with.
    std::string expected(module, std::strrchr(module, '\\') + 1);
    ASSERT_TRUE(FindProgramFolder());
    EXPECT_EQ(expected, ProgramFolder);
    // Emptied again, because the folder is global and would carry over into later tests.
    ProgramFolder[0] = 0;
}

TEST(WindowClasses, AsRegisteredAtStart) {
    RegisterMainClass(AppInstance);
    RegisterListClass(AppInstance);
    WNDCLASSEXA main = {};
    main.cbSize = sizeof main;
    // Fails when no such class is registered, and needs cbSize set beforehand.
    ASSERT_TRUE(GetClassInfoExA(AppInstance, "VOKADLG", &main));
    EXPECT_EQ(UINT(CS_HREDRAW | CS_VREDRAW), main.style);
    EXPECT_EQ(DLGWINDOWEXTRA, main.cbWndExtra);
    EXPECT_EQ(&MainWindowProc, main.lpfnWndProc);
    EXPECT_EQ(nullptr, main.hIcon);
    EXPECT_EQ(nullptr, main.hCursor);
    EXPECT_EQ(nullptr, main.hbrBackground);

    WNDCLASSEXA list = {};
    list.cbSize = sizeof list;
    ASSERT_TRUE(GetClassInfoExA(AppInstance, "AlarmBox", &list));
    EXPECT_EQ(UINT(CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW), list.style);
    EXPECT_EQ(&ListWindowProc, list.lpfnWndProc);
    // Win32 takes a system colour as a class brush only when 1 is added to its number.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(COLOR_MENU + 1), list.hbrBackground);
    EXPECT_NE(nullptr, list.hIcon);
    EXPECT_NE(nullptr, list.hIconSm);
    EXPECT_NE(nullptr, list.hCursor);
}

class SwitchesTest : public FiringFixture {};

TEST_F(SwitchesTest, TimersAndTheListRequestBySwitch) {
    struct Case {
        StartSwitches switches;
        bool listRequested;
        const char* timers;
    };
    // Each switch is tried alone, then none and all. The first and the third both start timer 2,
    // but the last row expects it just once.
    const Case cases[] = {
        {{false, false, false}, true, ""},
        {{true, false, false}, false, "start 2 10000;"},
        {{false, false, true}, true, "start 2 10000;"},
        {{false, true, false}, true, "start 3 20000;"},
        {{true, true, true}, false, "start 2 10000;start 3 20000;"},
    };
    for (const Case& c : cases) {
        // The recorded calls and the request are cleared for each case, or those of the previous
        // one would be counted again.
        ClearTimerCalls();
        WindowRequest = 0;
        ApplySwitches(c.switches);
        std::string timers;
        for (const std::string& call : TimerCallTexts()) timers += call + ";";
        EXPECT_EQ(c.timers, timers);
        EXPECT_EQ(c.listRequested ? RequestList : 0u, WindowRequest);
        MSG request;
        // The request must also be posted as a message. PM_REMOVE takes it off the queue, so that
        // the next case cannot find it.
        EXPECT_EQ(c.listRequested,
                  PeekMessageA(&request, MainWindow, MsgWindowRequest, MsgWindowRequest, PM_REMOVE) != 0);
        // These three are not reset between cases, so a switch that is off must actively clear
        // what an earlier case set.
        EXPECT_EQ(c.switches.Quiet, QuietStart);
        EXPECT_EQ(c.switches.RunOnce ? 1u : 0u, Settings.RunOnce);
        EXPECT_EQ(c.switches.Silent ? 1u : 0u, Settings.SilentRun);
    }
}

}  // namespace
