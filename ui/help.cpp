/*
 * Builds the help page's path and hands it to a replaceable opener, by default the shell.
 */
#include "ui/help.h"

#include <shellapi.h>

#include "core/state.h"

namespace {

void OpenWithShell(HWND owner, const char* path) {
    ShellExecuteA(owner, nullptr, path, nullptr, nullptr, SW_SHOWNORMAL);
}

HelpOpener opener = OpenWithShell;

}  // namespace

void OpenHelpPage(HWND owner) {
    // Sixteen bytes beyond the folder's size, for the file name.
    char path[kProgramFolderSize + 16] = {};
    ProgramFile(kHelpFileName, path, sizeof path);
    opener(owner, path);
}

void SetHelpOpener(HelpOpener replacement) { opener = replacement ? replacement : OpenWithShell; }
