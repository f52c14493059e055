#include "platform/late_dlls_win.h"

namespace {

enum Library : unsigned char { Comdlg32, Winmm, LibraryCount };
// Each a file of the system folder. (Kept with the other tables of this file
// in the program's writable data, where there is room.)
char LibraryFile[LibraryCount][14] = {"\\comdlg32.dll", "\\winmm.dll"};

// Loaded once and kept: their functions are called again. Two threads that
// load one at the same moment each hold a reference to the same module, and
// store the same addresses.
HMODULE volatile Loaded[LibraryCount] = {};

FARPROC Find(Library library, const char* name) {
    HMODULE module = Loaded[library];
    if (!module) {
        char path[MAX_PATH + 16];
        const UINT length = GetSystemDirectoryA(path, MAX_PATH);
        if (length - 1 >= MAX_PATH - 1) return nullptr;  // none (0), or longer than the room
        lstrcpyA(path + length, LibraryFile[library]);
        module = LoadLibraryA(path);
        if (!module) return nullptr;
        Loaded[library] = module;
    }
    return GetProcAddress(module, name);
}

// What a call gets when its library or function cannot be had: nothing
// done, 0 returned. One for each number of arguments, as the called
// function takes them off the stack.
LONG_PTR WINAPI Fails1(LONG_PTR) { return 0; }
LONG_PTR WINAPI Fails3(LONG_PTR, LONG_PTR, LONG_PTR) { return 0; }

struct LateFunction {
    Library library;
    char name[17];
    FARPROC fails;
    FARPROC volatile address;
};

// The function's address, looked up on its first call.
FARPROC Bound(LateFunction& function) {
    FARPROC address = function.address;
    if (!address) {
        address = Find(function.library, function.name);
        function.address = address = address ? address : function.fails;
    }
    return address;
}

#define LATE_FUNCTION(library, name, arguments) \
    LateFunction Late##name{library, #name, reinterpret_cast<FARPROC>(reinterpret_cast<void*>(Fails##arguments)), nullptr}

LATE_FUNCTION(Comdlg32, GetOpenFileNameA, 1);
LATE_FUNCTION(Comdlg32, GetSaveFileNameA, 1);
LATE_FUNCTION(Winmm, PlaySoundA, 3);

// The call, handed on with the caller's arguments where they are.
#define LATE_CALL(name) reinterpret_cast<decltype(&::name)>(reinterpret_cast<void*>(Bound(Late##name)))

}  // namespace

namespace late {

BOOL WINAPI GetOpenFileNameA(OPENFILENAMEA* dialog) { return LATE_CALL(GetOpenFileNameA)(dialog); }
BOOL WINAPI GetSaveFileNameA(OPENFILENAMEA* dialog) { return LATE_CALL(GetSaveFileNameA)(dialog); }

BOOL WINAPI PlaySoundA(const char* sound, HMODULE module, DWORD flags) {
    return LATE_CALL(PlaySoundA)(sound, module, flags);
}

}  // namespace late
