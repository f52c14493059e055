// The fixture base of the tests that run windows in a program folder of their
// own: a fresh alarm database there with no alarm in it (the blank first
// alarm is deleted, so that added alarms take slots 1, 2, 3, ... in order),
// the settings' defaults, an owner window as the main window, a recorder in
// front of its timers, the portable formats and the fixed clock.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/timers.h"
#include "tests/gui/gui_harness.h"
#include "tests/gui/program_folder.h"
#include "tests/support/timer_recorder.h"
#include "ui/app.h"

namespace guitest {

class ProgramFolderFixture : public testing::Test {
protected:
    // tag: a word of the folder's name, to tell whose folder a leftover is.
    explicit ProgramFolderFixture(const char* tag) : tag_(tag) {}

    // A derived SetUp goes on only without a fatal failure here.
    void SetUp() override {
        ResetProgramState();
        SettingsDefaults(Settings);
        ASSERT_TRUE(MakeProgramFolder(tag_, folder_, sizeof folder_));
        MainWindow = owner_.Get();
        platform::SetTimerWindow(MainWindow);
        UseTimerRecorder();
        platform::UsePortableFormats(true);
        platform::SetFakeNow(FixedNow());
    }

    void TearDown() override {
        platform::ClearFakeClock();
        platform::UsePortableFormats(false);
        platform::ClearTimerHooks();
        platform::SetTimerWindow(nullptr);
        MainWindow = nullptr;
        RemoveProgramFolder(folder_);
        ResetProgramState();
    }

    std::string Folder() const { return folder_; }
    std::string DatabasePath() const { return std::string(folder_) + kDatabaseFileName; }
    std::string SettingsPath() const { return std::string(folder_) + kSettingsFileName; }

    gui::OwnerWindow owner_;
    char folder_[MAX_PATH] = {};

private:
    const char* tag_;
};

}  // namespace guitest
