// What the firing tests share: a program folder of their own with a fresh
// alarm database, a fixed clock, recorders in place of the system calls
// behind the actions and in front of the main window's timers.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "core/alarm_time.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/working_alarm.h"
#include "firing/action_calls.h"
#include "firing/fired_alarm.h"
#include "platform/clock.h"
#include "platform/handles.h"
#include "platform/timers.h"
#include "store/alarm_table.h"
#include "tests/gui/gui_harness.h"
#include "tests/gui/program_fixture.h"
#include "tests/gui/program_folder.h"
#include "tests/support/timer_recorder.h"
#include "ui/app.h"

namespace firingtest {

// Every call the actions made of the system, in order, as text:
// "play <path>", "open <path>|<parameters>", "beep", "wallpaper <path>",
// "store <path>", "privilege", "last", "exit <flags>".
struct Recorder {
    std::mutex lock;
    std::vector<std::string> calls;
    uint32_t ticks = 0;
    bool wallpaperAccepted = true;
    HANDLE wallpaperGate = nullptr;  // set: the wallpaper call waits for it
};
inline Recorder& Record() {
    static Recorder recorder;
    return recorder;
}
inline void Add(const std::string& call) {
    std::lock_guard<std::mutex> hold(Record().lock);
    Record().calls.push_back(call);
}
inline std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> hold(Record().lock);
    return Record().calls;
}
inline void ClearCalls() {
    std::lock_guard<std::mutex> hold(Record().lock);
    Record().calls.clear();
}
// Waits (pumping) until at least count calls were made; the calls then.
// Threads that Wine starts while it is still busy with a fresh prefix can
// take seconds to run, so the wait is long; it ends as soon as they report.
inline std::vector<std::string> WaitForCalls(size_t count) {
    gui::WaitUntil([&] { return Calls().size() >= count; }, 4 * gui::kWaitMs);
    return Calls();
}

inline void RecordPlay(const char* path) { Add(std::string("play ") + path); }
inline void RecordOpen(const char* path, const char* parameters) {
    Add(std::string("open ") + path + "|" + parameters);
}
inline void RecordBeep() { Add("beep"); }
inline bool RecordSetWallpaper(const char* path) {
    Add(std::string("wallpaper ") + path);
    if (Record().wallpaperGate) WaitForSingleObject(Record().wallpaperGate, gui::kWaitMs);
    return Record().wallpaperAccepted;
}
inline void RecordStore(const char* path) { Add(std::string("store ") + path); }
inline void RecordPrivilege() { Add("privilege"); }
inline void RecordLast() { Add("last"); }
inline void RecordExit(uint32_t flags) { Add("exit " + std::to_string(flags)); }
inline uint32_t RecordTicks() { return Record().ticks; }

inline ActionCalls RecorderCalls() {
    return ActionCalls{RecordPlay,      RecordOpen, RecordBeep, RecordSetWallpaper, RecordStore,
                       RecordPrivilege, RecordLast, RecordExit, RecordTicks};
}

using guitest::FixedNow;

// A folder of its own under %TEMP% as ProgramFolder, with a fresh database
// whose blank first alarm is deleted, so that added alarms take slots 1, 2,
// ... in order.
class FiringFixture : public guitest::ProgramFolderFixture {
protected:
    FiringFixture() : ProgramFolderFixture("fire") {}

    void SetUp() override {
        ProgramFolderFixture::SetUp();
        if (HasFatalFailure()) return;
        ClearCalls();
        Record().ticks = 0;
        Record().wallpaperAccepted = true;
        Record().wallpaperGate = nullptr;
        UseActionCalls(RecorderCalls());
        ReleaseFiredAlarm();
    }

    void TearDown() override {
        WaitForWallpaperIdle();
        UseSystemActionCalls();
        ReleaseFiredAlarm();
        ProgramFolderFixture::TearDown();
    }

    static void WaitForWallpaperIdle() {
        gui::WaitUntil([] { return !WallpaperBusy; });
    }


    // A sub-folder of the program folder holding empty files of these names.
    std::string MakeFolder(const char* name, const std::vector<std::string>& files,
                           const std::vector<std::string>& folders = {}) {
        std::string path = std::string(folder_) + name;
        CreateDirectoryA(path.c_str(), nullptr);
        for (const std::string& file : files) {
            UniqueFile created(CreateFileA((path + "\\" + file).c_str(), GENERIC_WRITE, 0, nullptr,
                                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        }
        for (const std::string& sub : folders) CreateDirectoryA((path + "\\" + sub).c_str(), nullptr);
        return path;
    }

    struct AlarmFields {
        AlarmTime time = 0;
        const char* text = "Alarm";
        uint32_t action = 5;
        uint32_t cutOffWarn = 0;
        uint32_t repeatMode = 0;
        const char* filePath = "";
        const char* parameters = "";
        uint32_t repeatSound = 0;
        uint32_t repeatCount = 1;
        uint32_t repeatUnit = 1;  // minutes
    };

    uint32_t AddAlarm(const AlarmFields& fields) {
        uint32_t record = AlarmTable.AddRecord();
        EXPECT_NE(0u, record);
        for (uint32_t field = 1; field <= kAlarmFieldCount; ++field) {
            if (AlarmFieldType(field) < 10)
                AlarmTable.WriteNumber(record, field, 0);
            else
                AlarmTable.WriteText(record, field, "");
        }
        AlarmTable.SetRecordStatus(record, Live);
        AlarmTable.WriteNumber(record, Field::Enabled, 1);
        AlarmTable.WriteNumber(record, Field::Action, fields.action);
        AlarmTable.WriteNumber(record, Field::CutOffWarn, fields.cutOffWarn);
        AlarmTable.WriteNumber(record, Field::RepeatMode, fields.repeatMode);
        AlarmTable.WriteNumber(record, Field::RepeatSound, fields.repeatSound);
        AlarmTable.WriteNumber(record, Field::RepeatCount, fields.repeatCount);
        AlarmTable.WriteNumber(record, Field::RepeatUnit, fields.repeatUnit);
        AlarmTable.WriteText(record, Field::Text, fields.text);
        AlarmTable.WriteText(record, Field::FilePath, fields.filePath);
        AlarmTable.WriteText(record, Field::Parameters, fields.parameters);
        WriteAlarmTime(AlarmTable, record, fields.time ? fields.time : FixedNow());
        return record;
    }

    // Loads record into WorkingAlarm as the firing step does, and holds it
    // as the fired alarm.
    void LoadAsFired(uint32_t record) {
        NextAlarm = record;
        CurrentRecord = record;
        LoadWorkingAlarm();
        HoldFiredAlarm(record);
    }
};

// The live records in slot order.
inline std::vector<uint32_t> LiveRecordList() {
    std::vector<uint32_t> records;
    for (uint32_t r : LiveRecords(AlarmTable)) records.push_back(r);
    return records;
}

// The names FindFirstFileA lists for a search, in its order.
inline std::vector<std::string> Listing(const std::string& search) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    UniqueFind find(FindFirstFileA(search.c_str(), &found));
    if (!find) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileA(find.Get(), &found));
    return names;
}

}  // namespace firingtest
