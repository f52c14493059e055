// Where Windows starts the program, in place of the MinGW runtime's start.
//
// The runtime's start prepares what a C program may use: argc and argv, a
// copy of the environment, stdio's file modes, the math error hook, a
// directory of thread-local storage, the fix-ups of data imported from a
// DLL, and a filter for crashes that hands them to C signal handlers. This
// program uses none of them: it reads its command line from Windows, keeps
// no thread-local data, imports no data (the link is told to fail should
// it ever need a fix-up), and sets no signal handler; a crash goes to the
// system's own filter, as it went through the runtime's. That start is
// 10 KB of the program file. What the program does need is here, in the
// runtime's order.
//
// Only the program links this file (with -nostartfiles); the tests keep the
// runtime's start.
#include <windows.h>

#include <cstdlib>

extern "C" {
void __cdecl __set_app_type(int type);  // msvcrt's
void __main();                          // the static constructors, once
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show);

// The static objects' destructors are registered here; msvcrt's table runs
// them at exit. (The runtime's start brings this one along; msvcrt's import
// library has none.)
extern "C" int __cdecl atexit(void (__cdecl* function)()) {
    return _onexit(reinterpret_cast<_onexit_t>(function)) ? 0 : -1;
}

// Windows starts a program with its stack aligned to 4 bytes; the code is
// compiled for 16, as the runtime's start leaves it.
extern "C" __attribute__((force_align_arg_pointer)) int WinMainCRTStartup() {
    // A window program: msvcrt shows its messages (abort's) in a box.
    constexpr int kGuiApp = 2;
    __set_app_type(kGuiApp);
    // The x87 unit as the runtime's _fpreset leaves it: reset, 64-bit
    // precision.
    __asm__ __volatile__("fninit");
    __main();
    // WinMain asks Windows for its instance and command line itself, and
    // ends the process; were it to return, exit would end it as the
    // runtime's start does.
    std::exit(WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWDEFAULT));
}
