// The real system calls behind the alarm actions.
#include "firing/action_calls.h"

#include <objbase.h>
#include <shellapi.h>

#include <cstring>

#include "platform/handles.h"
#include "platform/late_dlls_win.h"

namespace {

void PlayWaveFile(const char* path) {
    // Without SND_NODEFAULT a file that cannot be found plays the default
    // sound; an empty name (a random pick that found nothing) asks for it.
    if (path[0])
        late::PlaySoundA(path, nullptr, SND_FILENAME | SND_ASYNC);
    else
        late::PlaySoundA("SystemDefault", nullptr, SND_ALIAS | SND_ASYNC);
}

void OpenWithDefaultVerb(const char* path, const char* parameters) {
    // The shell may hand the file to an extension that needs COM on this
    // thread (action threads have none of their own).
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ShellExecuteA(nullptr, nullptr, path, parameters, nullptr, SW_SHOWDEFAULT);
    if (SUCCEEDED(com)) CoUninitialize();
}

void DefaultBeep() { MessageBeep(0); }

bool SetDesktopWallpaper(const char* path) {
    // Flags 0: the system neither saves its own setting nor broadcasts; the
    // program keeps the user's value itself.
    return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(path), 0) != 0;
}

void StoreWallpaperValue(const char* path) {
    HKEY raw = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &raw, nullptr) != ERROR_SUCCESS)
        return;
    UniqueKey key(raw);
    // The terminating zero is stored with the text, so that every reader gets
    // a terminated value.
    RegSetValueExA(key.Get(), "Wallpaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                   static_cast<DWORD>(std::strlen(path) + 1));
}

void EnableShutdown() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw)) return;
    UniqueKernelHandle token(raw);
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid);
    AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr);
}

void ShutDownLast() { SetProcessShutdownParameters(256, 0); }

void ExitWindowsNow(uint32_t flags) { ExitWindowsEx(flags, 0); }

uint32_t SystemTicks() { return GetTickCount(); }

const ActionCalls kSystemCalls = {
    PlayWaveFile,   OpenWithDefaultVerb, DefaultBeep,    SetDesktopWallpaper, StoreWallpaperValue,
    EnableShutdown, ShutDownLast,        ExitWindowsNow, SystemTicks,
};

ActionCalls current = kSystemCalls;

}  // namespace

const ActionCalls& SystemActionCalls() { return kSystemCalls; }
ActionCalls& CurrentActionCalls() { return current; }
void UseActionCalls(const ActionCalls& calls) { current = calls; }
void UseSystemActionCalls() { current = kSystemCalls; }

void SetExitWindowsHook(ExitWindowsHook hook) {
    current.EndSession = hook ? hook : kSystemCalls.EndSession;
}

void CallExitWindows(uint32_t flags) { current.EndSession(flags); }
