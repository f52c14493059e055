// GUI tests run on this thread, which owns every window they create.
#include <windows.h>
#include <ole2.h>
#include <gtest/gtest.h>

#include "tests/gui/gui_harness.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The folder browser and dropped files need OLE on the UI thread.
    OleInitialize(nullptr);
    gui::Init();
    int result = RUN_ALL_TESTS();
    OleUninitialize();
    return result;
}
