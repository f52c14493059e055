/*
 * Measures programs from the outside: it starts one, polls the desktop for a window of that
 * process, and stops the clock when the window is drawn. StartCommand chooses between a series of
 * starts, the bare window used as their yardstick, and one timed import. The series runs this same
 * executable again with "barewindow", so measured and measuring code meet only through the
 * window's class and caption. Both timings end the started process before they return, by force if
 * it does not go by itself.
 */
#include "tests/e2e/probe_timing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Matched whole and with case by TakeProcessWindow. BareWindow creates its window with the first
// two and Starts looks for them from another process, so both sides must use the same constants.
constexpr const char* kBareWindowCaption = "Bare Window";
constexpr const char* kBareWindowClass = "ProbeBareWindow";
constexpr const char* kListCaption = "Next Alarms";
constexpr const char* kListClass = "AlarmBox";
constexpr const char* kMainClass = "VOKADLG";
constexpr const char* kBoxCaption = "VokAlarm 1.22";
// The class Windows itself gives to dialog boxes; the caption has to tell the program's box from
// others.
constexpr const char* kDialogClass = "#32770";

// Returning FALSE ends the enumeration at the first visible child still waiting for paint; the
// finding travels through the bool behind the LPARAM. Hidden children are passed over, as they get
// no paint that would empty their region.
BOOL CALLBACK ChildDrawn(HWND child, LPARAM undrawn) {
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(undrawn) = true;
        return FALSE;
    }
    return TRUE;
}

bool Drawn(HWND window) {
    if (!IsWindowVisible(window) || GetUpdateRect(window, nullptr, FALSE)) return false;
    bool undrawn = false;
    EnumChildWindows(window, ChildDrawn, reinterpret_cast<LPARAM>(&undrawn));
    return !undrawn;
}

// Carries the search into the EnumWindows callback and the result out. The window stays null when
// nothing matches.
struct Found {
    DWORD process;
    const char* className;
    const char* caption;
    HWND window;
};

BOOL CALLBACK TakeProcessWindow(HWND window, LPARAM param) {
    Found& f = *reinterpret_cast<Found*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != f.process) return TRUE;
    char text[64] = {};
    GetClassNameA(window, text, sizeof text);
    if (std::strcmp(text, f.className) != 0) return TRUE;
    // A search with a caption also demands a visible window. Without one, a hidden window of the
    // class is accepted, which lets TimeStart close a main window that is not on screen.
    if (f.caption) {
        GetWindowTextA(window, text, sizeof text);
        if (std::strcmp(text, f.caption) != 0 || !IsWindowVisible(window)) return TRUE;
    }
    f.window = window;
    return FALSE;
}

HWND WindowOf(DWORD process, const char* className, const char* caption) {
    Found f{process, className, caption, nullptr};
    EnumWindows(TakeProcessWindow, reinterpret_cast<LPARAM>(&f));
    return f.window;
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

// Starts command in folder, waits for its window drawn, closes the program
// as a user would (its main window, or the window itself) and waits for it
// to end. The time in ms, or a negative value when the window never came.
double TimeStart(const std::string& command, const std::string& folder, const char* caption,
                 const char* className, const char* mainClass) {
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    LARGE_INTEGER began, drawn;
    // The clock starts before CreateProcessA, so the cost of creating the process is part of the
    // figure.
    QueryPerformanceCounter(&began);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &start, &process))
        return -1;
    double ms = -1;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    const DWORD startTick = GetTickCount();
    HWND window = nullptr;
    while (!window && GetTickCount() - startTick < 20000) {
        window = WindowOf(process.dwProcessId, className, caption);
        if (!window) Sleep(1);
    }
    // Without a drawn window ms stays -1, but the program is still closed and its handles released
    // below.
    if (window && WaitPainted(window, 10000)) {
        QueryPerformanceCounter(&drawn);
        ms = Seconds(began, drawn) * 1000;
    }
    HWND main = mainClass ? WindowOf(process.dwProcessId, mainClass, nullptr) : window;
    if (main) PostMessageA(main, WM_CLOSE, 0, 0);
    // Waiting for the end keeps one run from overlapping the next; a program still there after ten
    // seconds is ended by force.
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ms;
}

// Keeps the last separator, so a file name can be appended directly. A path without a separator
// gives an empty string, which TimeStart takes as "use the current folder".
std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

int Starts(int count, const char* exe, const char* option) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string folder = FolderOf(exe);
    std::string program = std::string("\"") + exe + "\"";
    if (option) program += std::string(" ") + option;
    std::vector<double> bare, list;
    // By turns, so that a slower moment of the machine falls on both.
    for (int i = 0; i < count; ++i) {
        const double b = TimeStart(std::string("\"") + self + "\" barewindow", "", kBareWindowCaption,
                                   kBareWindowClass, nullptr);
        const double l = TimeStart(program, folder, kListCaption, kListClass, kMainClass);
        // One failed start drops the whole series: nothing is reported and the exit code is 1.
        if (b < 0 || l < 0) return 1;
        bare.push_back(b);
        list.push_back(l);
    }
    Report("start_bare_window", bare);
    Report("start_list_window", list);
    return 0;
}

// DefWindowProcA answers WM_CLOSE by destroying the window; WM_DESTROY then posts the quit message
// that ends the loop in BareWindow. It also handles WM_PAINT, which empties the update region that
// Drawn looks at.
LRESULT CALLBACK BareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

// The simplest program that shows a window of the list window's size.
int BareWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BareWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    // A system colour is given as its index plus one, so that colour 0 differs from no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
    wc.lpszClassName = kBareWindowClass;
    RegisterClassA(&wc);
    // Centred on the primary screen: at 1920 by 1080 the corner is 735, 390.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - 450) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - 300) / 2;
    HWND window = CreateWindowExA(0, kBareWindowClass, kBareWindowCaption, WS_OVERLAPPEDWINDOW, x, y, 450, 300,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}

// Sends WM_GETTEXT because GetWindowText does not read a control's text in another process. The
// wait is limited to two seconds, and without an answer the text stays empty.
std::string LineOf(HWND box) {
    char text[256] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutA(GetDlgItem(box, kBoxFirstLine), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, &length);
    return text;
}

int ImportTime(const char* exe, const char* calendar) {
    const std::string folder = FolderOf(exe);
    // Removed before the clock starts, so that the import meets no earlier alarms and the deletion
    // is not timed.
    for (const char* name : {"sVokAlm.dat", "sVokAlm.jnl", "dVokAlm.dat"}) DeleteFileA((folder + name).c_str());
    std::string command = std::string("\"") + exe + "\" /import \"" + calendar + "\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {};
    LARGE_INTEGER began, told;
    QueryPerformanceCounter(&began);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &start,
                        &process))
        return 1;
    int result = 1;
    for (int boxes = 0; boxes < 4; ++boxes) {
        HWND box = nullptr;
        // The wait of 1 ms on the process is also the pause between looks. If the program ends
        // without a box, box stays null and the loop below is left with result 1.
        while (!box && WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT)
            box = WindowOf(process.dwProcessId, kDialogClass, kBoxCaption);
        if (!box || !WaitPainted(box, 10000)) break;
        QueryPerformanceCounter(&told);
        // Read before the click, which closes the box. The click is posted, so this process does
        // not wait on the other's handling of it.
        const std::string said = LineOf(box);
        PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        if (said.find(" imported") == std::string::npos) {
            std::printf("question_ms %.1f\n", Seconds(began, told) * 1000);
            // The answered box must be gone before the next round, or WindowOf could find it again
            // and count it as a new one. Times stay cumulative from the start of the program.
            WaitHidden(box, 30000);
            QueryPerformanceCounter(&told);
            std::printf("answered_ms %.1f\n", Seconds(began, told) * 1000);
            continue;  // a question: yes, and on
        }
        std::printf("import_ms %.1f\nimport_said %s\n", Seconds(began, told) * 1000, said.c_str());
        result = 0;
        break;
    }
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

}  // namespace

// Takes a copy to sort, so Report's values keep the order of the runs. Of 4, 1, 3, 2 it gives 2.5;
// an empty series gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Report(const char* what, const std::vector<double>& values) {
    for (double ms : values) std::printf("%s_ms %.1f\n", what, ms);
    std::printf("%s_median_ms %.1f\n", what, Median(values));
}

bool WaitPainted(HWND window, DWORD ms) {
    const DWORD start = GetTickCount();
    while (IsWindow(window) && !Drawn(window)) {
        // Checked after a look at the window, so even a limit of 0 accepts one that is already
        // drawn.
        if (GetTickCount() - start >= ms) return false;
        Sleep(1);
    }
    // The loop also ends when the window is destroyed, which must not count as painted.
    return IsWindow(window);
}

bool WaitHidden(HWND window, DWORD ms) {
    const DWORD start = GetTickCount();
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (GetTickCount() - start >= ms) return false;
        Sleep(1);
    }
    return true;
}

// Needs argv[1] to exist. Returns 2 for an unknown command or too few arguments.
int StartCommand(int argc, char** argv) {
    const std::string command = argv[1];
    if (command == "starts" && argc >= 4) return Starts(std::atoi(argv[2]), argv[3], argc > 4 ? argv[4] : nullptr);
    if (command == "barewindow") return BareWindow();
    if (command == "importtime" && argc >= 4) return ImportTime(argv[2], argv[3]);
    return 2;
}
