// The alarm actions: the table, the direct steps, the action thread, the
// random pick, the wallpaper worker and the exit of Windows, all through
// recorders: nothing is played, opened or ended for real.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "firing/action_calls.h"
#include "firing/actions.h"
#include "tests/gui/firing_test_support.h"

namespace {

using namespace firingtest;
using Strings = std::vector<std::string>;

// Fixture for tests that drive the actions through the shared WorkingAlarm record. A test fills
// the record with Load, runs one step and compares the texts the recorders noted, so the order of
// calls is checked as well as their content.
class ActionsTest : public FiringFixture {
protected:
    // Starts from a fresh record, so no field of an earlier case leaks into the next one.
    // lstrcpynA cuts a text that is too long and still terminates it.
    void Load(uint32_t action, const char* path = "C:\\x.wav", const char* parameters = "") {
        WorkingAlarm = WorkingAlarmRecord();
        WorkingAlarm.Action = action;
        lstrcpynA(WorkingAlarm.FilePath, path, sizeof WorkingAlarm.FilePath);
        lstrcpynA(WorkingAlarm.Parameters, parameters, sizeof WorkingAlarm.Parameters);
    }
};

TEST(ActionTable, LabelsAndCodes) {
    const char* labels[] = {"Play Wave File", "Random Wave", "Wave Only", "Run File",
                            "Random File",    "Default Sound", "Window Only", "Wallpaper",
                            "Shutdown",       "Reboot",        "Log Off",     "Power Off"};
    const char* codes[] = {"Wave", "RWve", "WavO", "File", "RFle", "Beep",
                           "Wind", "Wall", "Shut", "Boot", "LogO", "POff"};
    // The bound comes from the program while both lists here hold twelve entries, so a thirteenth
    // action needs a new entry in each list first, or the loop reads past their ends.
    for (uint32_t a = 0; a < kActionCount; ++a) {
        EXPECT_STREQ(labels[a], ActionLabel(a)) << a;
        EXPECT_STREQ(codes[a], ActionCode(a)) << a;
    }
    // 12 is the first number past the table. It has to give an empty text, not a null pointer or
    // the bytes behind the table.
    EXPECT_STREQ("", ActionLabel(12));
    EXPECT_STREQ("", ActionCode(12));
    // Five bytes apart, each code terminated.
    EXPECT_EQ(ActionCode(0) + 5, ActionCode(1));
}

// Action 7 has no row because its work runs on a worker thread; the wallpaper tests below cover
// it. Actions 5 and 6 make no call here, and the beep of 5 belongs to the thread step.
TEST_F(ActionsTest, DirectStepOfEachAction) {
    struct Case {
        uint32_t action;
        Strings calls;
    };
    const Case cases[] = {
        {0, {"play C:\\x.wav"}},
        {1, {"play C:\\x.wav"}},
        {2, {"play C:\\x.wav"}},
        {3, {"open C:\\x.wav|/s"}},
        {4, {"open C:\\x.wav|/s"}},
        {5, {}},
        {6, {}},
        {8, {"privilege", "last", "exit 1"}},
        {9, {"privilege", "last", "exit 2"}},
        {10, {"privilege", "last", "exit 0"}},
        {11, {"privilege", "last", "exit 8"}},
        {42, {}},  // a damaged record
    };
    for (const Case& c : cases) {
        ClearCalls();
        // 99 is none of the expected flags, so a value left over from the previous case cannot
        // pass for a fresh one.
        ExitFlags = 99;
        Load(c.action, "C:\\x.wav", "/s");
        RunAlarmAction(owner_);
        EXPECT_EQ(c.calls, Calls()) << "action " << c.action;
        if (c.action >= 8 && c.action <= 11) {
            // "exit " is five characters long, so substr(5) leaves the number: "exit 8" gives 8,
            // which ExitFlags must hold too.
            EXPECT_EQ(std::stoul(c.calls.back().substr(5)), ExitFlags);
        }
    }
    // Without Force nothing follows an exit.
    EXPECT_TRUE(TimerCallTexts().empty());
}

// With Force set, an exit starts exactly one timer, TimerForceWarn with 15000. The TimerEnd entry
// closes the expected sequence.
TEST_F(ActionsTest, ExitWithForceStartsTheWarningTimer) {
    Settings.Force = 1;
    Load(8);
    RunAlarmAction(owner_);
    static const TimerStep kWarning[] = {{TimerStart, TimerForceWarn, 15000}, {TimerEnd}};
    EXPECT_TRUE(TimerSequence(kWarning));
}

TEST_F(ActionsTest, ExitHookReceivesTheFlags) {
    // The lambda captures nothing, so the list has to be static. A static outlives the test, hence
    // the clear() before a repeated run.
    static std::vector<uint32_t> hooked;
    hooked.clear();
    SetExitWindowsHook([](uint32_t flags) { hooked.push_back(flags); });
    ExitWindowsAction(2);
    ExitWindowsAction(3);
    // The kind 3 exit just before left 8 in ExitFlags, so this passes 8 | 4 = 12, the last value
    // expected. Kinds 2 and 3 themselves give 0 and 8, the flags that actions 10 and 11 show
    // above.
    CallExitWindows(ExitFlags | 4);
    ExitWindowsAction(7);  // no such kind: nothing
    // Taken out before the test ends, so that later tests do not report to this lambda.
    SetExitWindowsHook(nullptr);
    EXPECT_EQ(std::vector<uint32_t>({0, 8, 12}), hooked);
}

// On the thread the exits 8 to 11 must stay silent, while 5 beeps here and not in the direct step.
// Action 7 is left out again.
TEST_F(ActionsTest, ThreadStepOfEachActionNeverEndsWindows) {
    struct Case {
        uint32_t action;
        const char* call;  // null: nothing
    };
    const Case cases[] = {
        {0, "play C:\\x.wav"}, {1, "play C:\\x.wav"}, {2, "play C:\\x.wav"},
        {3, "open C:\\x.wav|-p"}, {4, "open C:\\x.wav|-p"}, {5, "beep"},
        {6, nullptr}, {8, nullptr}, {9, nullptr}, {10, nullptr}, {11, nullptr},
    };
    for (const Case& c : cases) {
        Load(c.action, "C:\\x.wav", "-p");
        StartActionThread(owner_);
    }
    Strings expected;
    for (const Case& c : cases)
        if (c.call) expected.push_back(c.call);
    // Six of the rows make a call. Waiting for that number first means the pause after it is spent
    // only on calls that should not come.
    WaitForCalls(expected.size());
    gui::Pump(200);  // time for a silent kind to make a call it should not
    Strings seen = Calls();
    // The threads run side by side and may report in any order, so both lists are sorted before
    // they are compared.
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, seen);
}

TEST_F(ActionsTest, ThreadKeepsItsOwnCopy) {
    // Many threads started while the working copy changes under them: each
    // plays the file it was started with.
    Strings expected;
    for (int i = 0; i < 20; ++i) {
        std::string path = "C:\\sound" + std::to_string(i) + ".wav";
        Load(0, path.c_str());
        StartActionThread(owner_);
        expected.push_back("play " + path);
    }
    // The last overwrite changes the action as well as the path: a late thread that read the
    // shared record would report an open of other.exe instead of its own sound.
    Load(3, "C:\\other.exe");
    Strings seen = WaitForCalls(expected.size());
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, seen);
}

// The draw: r = ticks mod 10000, index = r * count / 10000.
TEST_F(ActionsTest, RandomDrawOnThreeWaves) {
    std::string folder = MakeFolder("waves", {"one.wav", "two.wav", "three.wav", "notes.txt"});
    // The file system decides the order of a folder's entries, so the expected names come from a
    // listing with the same pattern and not from the order of creation. notes.txt does not match,
    // which leaves three.
    Strings listed = Listing(folder + "/*.wav");
    ASSERT_EQ(3u, listed.size());
    struct Case {
        uint32_t ticks;
        size_t index;
    };
    // The values sit on both sides of each step: 3333 * 3 / 10000 is 0 and 3334 * 3 / 10000 is 1.
    // 13334 wraps to 3334, index 1, and the largest tick count leaves 7295, where 21885 / 10000 is
    // 2.
    const Case cases[] = {{0, 0},    {3333, 0}, {3334, 1},  {6666, 1},
                          {6667, 2}, {9999, 2}, {13334, 1}, {4294967295u, 2}};  // ...7295 mod 10000
    for (const Case& c : cases) {
        Record().ticks = c.ticks;
        char path[301];
        lstrcpynA(path, folder.c_str(), sizeof path);
        // The buffer is input and output: it goes in holding the folder and comes back holding the
        // folder, a backslash and the drawn name.
        ASSERT_TRUE(PickRandomFile(path, sizeof path, "/*.wav"));
        EXPECT_EQ(folder + "\\" + listed[c.index], path) << c.ticks;
    }
}

TEST_F(ActionsTest, RandomFileDrawsFoldersAndDotEntriesToo) {
    std::string folder = MakeFolder("docs", {"a.txt", "b.doc"}, {"sub"});
    Strings listed = Listing(folder + "/*.*");
    ASSERT_GE(listed.size(), 3u);
    Strings drawn;
    // Rounding i * 10000 / count up gives the first r of each entry. With five entries, i = 1
    // gives 10004 / 5 = 2000, and 2000 * 5 / 10000 is 1 again, so the loop draws each entry once,
    // in listing order.
    for (size_t i = 0; i < listed.size(); ++i) {
        // The smallest r that draws index i.
        Record().ticks = uint32_t((i * 10000 + listed.size() - 1) / listed.size());
        Load(4, folder.c_str());
        PickAlarmFile();
        drawn.push_back(WorkingAlarm.FilePath);
    }
    Strings expected;
    for (const std::string& name : listed) expected.push_back(folder + "\\" + name);
    EXPECT_EQ(expected, drawn);
}

TEST_F(ActionsTest, NoMatchGivesNoFile) {
    std::string folder = MakeFolder("empty", {"readme.txt"});
    char path[301];
    lstrcpynA(path, folder.c_str(), sizeof path);
    EXPECT_FALSE(PickRandomFile(path, sizeof path, "/*.wav"));
    EXPECT_EQ(folder, path);  // untouched

    // A wave kind then plays the default sound (an empty name); a run kind runs nothing.
    Load(1, folder.c_str());
    PickAlarmFile();
    EXPECT_STREQ("", WorkingAlarm.FilePath);
    RunAlarmAction(owner_);
    Load(4, (folder + "\\missing").c_str());
    PickAlarmFile();
    RunAlarmAction(owner_);
    // Both runs are in this one record: the empty wave name was played, and the missing folder of
    // the run kind added nothing.
    EXPECT_EQ(Strings({"play "}), Calls());
}

TEST_F(ActionsTest, PickLeavesOtherActionsAlone) {
    std::string folder = MakeFolder("w", {"x.wav"});
    // The path here is a folder with a matching wave in it, so a pick made by mistake would show
    // as a changed path. Action 7 does its own draw later, inside ChangeWallpaper.
    for (uint32_t action : {0u, 2u, 3u, 7u}) {
        Load(action, folder.c_str());
        PickAlarmFile();
        EXPECT_EQ(folder, WorkingAlarm.FilePath) << action;
    }
}

TEST_F(ActionsTest, DrawnPathThatDoesNotFitGivesNoFile) {
    std::string folder = MakeFolder("f", {"long-name-of-a-sound.wav"});
    char path[301];
    lstrcpynA(path, folder.c_str(), sizeof path);
    // Room for the folder and a few characters only.
    uint32_t size = uint32_t(folder.size() + 6);
    EXPECT_FALSE(PickRandomFile(path, size, "/*.wav"));
    EXPECT_EQ(folder, path);
}

TEST_F(ActionsTest, WallpaperIsSetAndStoredOnlyWhenAccepted) {
    std::string folder = MakeFolder("bitmaps", {"sky.bmp"});
    std::string bitmap = folder + "\\sky.bmp";
    // Called directly, the change runs on this thread, so its calls and its report are complete
    // when it returns.
    ChangeWallpaper(owner_, folder.c_str());
    EXPECT_EQ(Strings({"wallpaper " + bitmap, "store " + bitmap}), Calls());
    MSG report = {};
    // PM_REMOVE takes the report off the queue, so each later check sees only the report of its
    // own change. wParam is 1 for a change that was accepted and 0 otherwise.
    EXPECT_TRUE(PeekMessageA(&report, owner_, MsgWallpaperDone, MsgWallpaperDone, PM_REMOVE));
    EXPECT_EQ(1u, report.wParam);

    ClearCalls();
    Record().wallpaperAccepted = false;
    ChangeWallpaper(owner_, folder.c_str());
    EXPECT_EQ(Strings({"wallpaper " + bitmap}), Calls());  // no registry value
    EXPECT_TRUE(PeekMessageA(&report, owner_, MsgWallpaperDone, MsgWallpaperDone, PM_REMOVE));
    EXPECT_EQ(0u, report.wParam);

    ClearCalls();
    ChangeWallpaper(owner_, MakeFolder("nobitmaps", {"a.txt"}).c_str());
    EXPECT_TRUE(Calls().empty());  // the wallpaper stays
    // A folder without a bitmap is reported too, as 0, and the busy flag is cleared on this path
    // as well; if it stayed set, later changes would be dropped.
    EXPECT_TRUE(PeekMessageA(&report, owner_, MsgWallpaperDone, MsgWallpaperDone, PM_REMOVE));
    EXPECT_EQ(0u, report.wParam);
    EXPECT_FALSE(WallpaperBusy);
}

TEST_F(ActionsTest, SecondWallpaperChangeIsDroppedWhileOneRuns) {
    std::string folder = MakeFolder("bitmaps", {"sky.bmp"});
    // A manual-reset event, not set at first: it holds the worker inside the recorded call until
    // SetEvent, so the overlap does not depend on timing.
    UniqueKernelHandle gate(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    Record().wallpaperGate = gate.Get();
    Load(7, folder.c_str());
    RunAlarmAction(owner_);  // on a worker, which now waits in the system call
    ASSERT_EQ(1u, WaitForCalls(1).size());
    EXPECT_TRUE(WallpaperBusy);

    ChangeWallpaper(owner_, folder.c_str());  // returns at once: dropped
    EXPECT_EQ(1u, Calls().size());

    SetEvent(gate.Get());
    // The worker has to finish before the gate is taken out of the record and before the store is
    // counted.
    WaitForWallpaperIdle();
    Record().wallpaperGate = nullptr;
    EXPECT_EQ(2u, Calls().size());  // the first change's store

    ChangeWallpaper(owner_, folder.c_str());  // free again
    // One call for the wallpaper and one for the store, added to the two of the first change. The
    // dropped change left nothing behind to run later.
    EXPECT_EQ(4u, Calls().size());
}

}  // namespace
