// A small tool for the end-to-end tests: looks at the program's windows from
// outside, clicks them, makes alarm databases, and measures how late the
// notices of a series of alarms appear beside a bare timer's window.
//
//   probe count   <caption> <class> [hidden]       number of matching top windows
//   probe wait    <caption> <class> <ms>           a visible one appears (exit 1: timeout)
//   probe gone    <caption> <class> <ms>           none is visible any more
//   probe text    <caption> <class> <id>           a control's text (-1: the caption)
//   probe waittext <caption> <class> <id> <text> <ms>  a visible one whose control holds
//                 that text appears (exit 1: timeout); its time, as "wait" gives it
//   probe clickwith <caption> <class> <id> <text> <button>  a button click in the one
//                 whose control holds that text, among several alike
//   probe click   <caption> <class> <id>           a button click (posted)
//   probe answer  <ms> [timed]                     the program's message box (not a notice
//                 beside it): prints its four lines, each followed by "|",
//                 presses its first button and waits for that box to close;
//                 timed: the moment it was found first, on a line of its own
//   probe rect    <caption> <class>                left, top, width, height of a window
//   probe close   <class>                          WM_CLOSE to the first window of a class
//   probe command <caption> <class> <id>           WM_COMMAND id to a window (hidden ones too),
//                 as a toolbar button or a menu item sends it
//   probe settext <caption> <class> <id> <text>    a control's text, as typed
//   probe send    <caption> <class> <id> <msg> <w> <l>  a message to a control (sent), its answer
//   probe hotkey  <modifiers> <key>                "taken" when another program holds the
//                 system-wide key (this one cannot register it), else "free"
//   probe lock    <file> <ms>                      holds the file open, shared with nobody,
//                 for that long ("locked" once it is held)
//   probe screen [width height]                    the screen's size and its work area (left,
//                 top, right, bottom), the size set first when given
//   probe now                                      local now, in 100 ns ticks
//   probe addalarm <db> <seconds> <text> [action] [count] [spacing s] [per moment]
//                 alarms due from now + seconds on, [per moment] of them (1)
//                 due together; "%T" in the text becomes the alarm's due time
//                 in ticks
//   probe settingskill <folder> <n>               writes the program's settings in folder
//                 (read first, then changed) with the program's own writer, and
//                 ends the process at once after the nth change that reaches
//                 the disk, as a kill or a crash there would
//   probe makealarms, dump, local, walk             alarm databases (probe_alarms.h)
//   probe notices <count> <ms>                     the lateness of each notice, seen
//                 visible and drawn; a notice due with the one before it: the
//                 time from that one's dismissal (hidden), and from its click,
//                 to this one drawn
//   probe resources <exe>                          what the file tells about itself: its
//                 manifest, its version resource and the sizes of its icons
//   probe baretimer <count> <spacing ms> [exe|msgbox] the lateness of a bare timer's window;
//                 with exe, the window is that program's notice dialog (1006)
//                 made from its resources, so that only the program's own
//                 work differs from the notice runs; with msgbox, a plain
//                 MessageBox, as the simplest program that shows one would;
//                 with msgbox2, a second box right after each, timed from the
//                 first one's dismissal (hidden), and from its close, to the
//                 second drawn
//   probe starts, barewindow, importtime           the time to a first window or to an
//                 import's result (probe_timing.h)
//
// "-" stands for any caption or class.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/alarm_time.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "platform/file.h"
#include "store/alarm_table.h"
#include "store/text.h"
#include "tests/e2e/probe_alarms.h"
#include "tests/e2e/probe_timing.h"

namespace {

constexpr const char* kNoticeCaption = "VokAlarm 1.22";
constexpr int kNoticeText = 851;

struct Search {
    const char* caption;
    const char* className;
    bool hidden;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND window, LPARAM param) {
    Search& s = *reinterpret_cast<Search*>(param);
    if (!s.hidden && !IsWindowVisible(window)) return TRUE;
    char text[256] = {};
    if (s.className) {
        GetClassNameA(window, text, sizeof text);
        if (std::strcmp(text, s.className) != 0) return TRUE;
    }
    if (s.caption) {
        DWORD_PTR length = 0;
        text[0] = 0;
        SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                            SMTO_ABORTIFHUNG, 1000, &length);
        if (std::strcmp(text, s.caption) != 0) return TRUE;
    }
    s.found.push_back(window);
    return TRUE;
}

const char* Arg(const char* a) { return std::strcmp(a, "-") == 0 ? nullptr : a; }

std::vector<HWND> Find(const char* caption, const char* className, bool hidden = false) {
    Search s{caption, className, hidden, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND WaitFor(const char* caption, const char* className, DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        std::vector<HWND> found = Find(caption, className);
        if (!found.empty()) return found[0];
        if (GetTickCount() - start >= ms) return nullptr;
        Sleep(1);
    }
}

bool WaitGone(const char* caption, const char* className, DWORD ms) {
    DWORD start = GetTickCount();
    while (!Find(caption, className).empty()) {
        if (GetTickCount() - start >= ms) return false;
        Sleep(5);
    }
    return true;
}

std::string TextOf(HWND window) {
    char text[1024] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, &length);
    return text;
}

HWND Control(HWND window, int id) { return id == -1 ? window : GetDlgItem(window, id); }

// The program's own message box, told from a notice of the same caption by
// its first line.
int AnswerBox(DWORD ms, bool timed) {
    HWND box = nullptr;
    const DWORD start = GetTickCount();
    while (!box) {
        for (HWND window : Find(kNoticeCaption, "#32770"))
            if (GetDlgItem(window, kBoxFirstLine)) box = window;
        if (box) break;
        if (GetTickCount() - start >= ms) return 1;
        Sleep(1);
    }
    const AlarmTime found = Now();
    std::string lines;
    for (int id = kBoxFirstLine; id < kBoxFirstLine + 4; ++id) lines += TextOf(GetDlgItem(box, id)) + "|";
    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    if (!WaitHidden(box, 10000)) return 1;
    if (timed) std::printf("%llu\n", static_cast<unsigned long long>(found));
    std::printf("%s\n", lines.c_str());
    return 0;
}

HWND FindWithText(const char* caption, const char* className, int id, const char* text) {
    for (HWND window : Find(caption, className)) {
        HWND control = Control(window, id);
        if (control && TextOf(control) == text) return window;
    }
    return nullptr;
}

int AddAlarms(int argc, char** argv) {
    if (argc < 5) return 2;
    RecordFile table;
    if (!OpenAlarmTable(table, argv[2])) return 1;
    const AlarmTime first = Now() + AlarmTime(std::atoll(argv[3])) * kTicksPerSecond;
    const std::string pattern = argv[4];
    const uint32_t action = argc > 5 ? uint32_t(std::atoi(argv[5])) : 6;
    const int count = argc > 6 ? std::atoi(argv[6]) : 1;
    const AlarmTime spacing = (argc > 7 ? AlarmTime(std::atoll(argv[7])) : 0) * kTicksPerSecond;
    const int together = argc > 8 && std::atoi(argv[8]) > 1 ? std::atoi(argv[8]) : 1;
    for (int i = 0; i < count * together; ++i) {
        // A fresh database's blank first alarm is used for the first one.
        uint32_t record = table.LiveCount() == 1 && table.ReadNumber(1, Field::Enabled) == 0 &&
                                  ReadAlarmTime(table, 1) == 0
                              ? 1
                              : table.AddRecord();
        if (!record) return 1;
        AlarmTime due = first + AlarmTime(i / together) * spacing;
        std::string text = pattern;
        size_t at = text.find("%T");
        if (at != std::string::npos) text.replace(at, 2, std::to_string(due));
        table.WriteNumber(record, Field::Enabled, 1);
        table.WriteNumber(record, Field::Action, action);
        table.WriteNumber(record, Field::RepeatMode, 0);
        table.WriteText(record, Field::Text, text.c_str());
        WriteAlarmTime(table, record, due);
        std::printf("%llu\n", static_cast<unsigned long long>(due));
    }
    return 0;
}

uint64_t KillAt = 0;
void KillHere(uint64_t change) {
    if (change == KillAt) TerminateProcess(GetCurrentProcess(), 9);
}

// Another tray tip and a later last alarm, so that the old file and the new
// one differ; exit 0 when the writer finished before the nth change.
int SettingsKill(const char* folder, uint64_t n) {
    CopyTextCut(ProgramFolder, folder, kProgramFolderSize);
    const uint32_t used = TextLength(ProgramFolder);
    if (used == 0 || used + 2 > kProgramFolderSize) return 2;
    if (ProgramFolder[used - 1] != '\\') CopyTextCut(ProgramFolder + used, "\\", kProgramFolderSize - used);
    if (ReadSettings() == SettingsResult::Refused) return 1;
    Settings.TrayTip = (Settings.TrayTip + 1) % 3;
    Settings.LastAlarmTime += 1;
    KillAt = n;
    platform::Faults().afterChange = KillHere;
    WriteSettings();
    return 0;
}

double MsBetween(AlarmTime from, AlarmTime to) {
    return to >= from ? double(to - from) / 10000.0 : -double(from - to) / 10000.0;
}

// Each notice carries its due time in its text ("due <ticks>"); it is
// answered with OK once drawn, which lets the next alarm fire.
int Notices(int count, DWORD ms) {
    std::vector<double> seenLate, drawnLate, afterDismissal, afterClick;
    AlarmTime dueBefore = 0, clicked = 0, dismissed = 0;
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        HWND notice = WaitFor(kNoticeCaption, "#32770", ms);
        const AlarmTime seen = Now();
        if (!notice) break;
        WaitPainted(notice, 5000);
        const AlarmTime drawn = Now();
        std::string text = TextOf(GetDlgItem(notice, kNoticeText));
        size_t at = text.find("due ");
        if (at != std::string::npos) {
            const AlarmTime due = std::strtoull(text.c_str() + at + 4, nullptr, 10);
            if (i > 0 && due == dueBefore) {
                afterDismissal.push_back(MsBetween(dismissed, drawn));
                afterClick.push_back(MsBetween(clicked, drawn));
            } else {
                seenLate.push_back(MsBetween(due, seen));
                drawnLate.push_back(MsBetween(due, drawn));
            }
            dueBefore = due;
            ++answered;
        }
        clicked = Now();
        PostMessageA(GetDlgItem(notice, IDOK), BM_CLICK, 0, 0);
        WaitHidden(notice, 5000);
        dismissed = Now();
    }
    Report("notice", seenLate);
    Report("notice_painted", drawnLate);
    if (!afterDismissal.empty()) Report("notice_after_dismissal", afterDismissal);
    if (!afterClick.empty()) Report("notice_after_click", afterClick);
    return answered == count ? 0 : 1;
}

// ---- the file's own description ----------------------------------------------

void PrintVersion(const char* exe) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(exe, &ignored);
    std::vector<char> info(size ? size : 1);
    if (!size || !GetFileVersionInfoA(exe, 0, size, info.data())) return;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) && fixed)
        std::printf("version fixed %u.%u.%u.%u product %u.%u.%u.%u\n",
                    HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                    HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS),
                    HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                    HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS));
    struct { WORD language, codePage; }* translation = nullptr;
    if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &length) || length < 4)
        return;
    for (const char* name : {"FileDescription", "FileVersion", "OriginalFilename", "ProductName",
                             "ProductVersion"}) {
        char query[96];
        wsprintfA(query, "\\StringFileInfo\\%04x%04x\\%s", translation->language,
                  translation->codePage, name);
        char* value = nullptr;
        if (VerQueryValueA(info.data(), query, reinterpret_cast<void**>(&value), &length) && value)
            std::printf("version %s %s\n", name, value);
    }
}

#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

int Resources(const char* exe) {
    HMODULE module = LoadLibraryExA(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return 1;
    HRSRC manifest = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    if (manifest) {
        const char* text = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
        std::printf("manifest %.*s\n", int(SizeofResource(module, manifest)), text);
    }
    PrintVersion(exe);
    for (int id : {500, 501, 502}) {
        HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(14));
        if (!group) continue;
        const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
        const WORD count = reinterpret_cast<const WORD*>(data)[2];
        auto* entries = reinterpret_cast<const GroupIconEntry*>(data + 6);
        for (WORD i = 0; i < count; ++i)
            std::printf("icon %d %d %u\n", id, entries[i].width ? entries[i].width : 256,
                        unsigned(entries[i].bits));
    }
    FreeLibrary(module);
    return 0;
}

// ---- the bare timer ----------------------------------------------------------

const char* BareCaption = "Bare Timer";
const char* BareClass = "ProbeBare";
AlarmTime BareDue = 0;
HWND BareOwner = nullptr;
HMODULE NoticeModule = nullptr;
bool BareMessageBox = false;
bool BareSecondBox = false;

INT_PTR CALLBACK BareDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) {
        DestroyWindow(dialog);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && window == BareOwner) {
        KillTimer(window, 1);
        if (BareMessageBox) {
            MessageBoxA(window, "due", BareCaption, MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
            if (BareSecondBox) MessageBoxA(window, "due too", BareCaption, MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
        } else if (NoticeModule) {
            HWND shown = CreateDialogParamA(NoticeModule, MAKEINTRESOURCEA(1006), window,
                                            BareDialogProc, 0);
            ShowWindow(shown, SW_SHOW);
        } else {
            CreateWindowExA(WS_EX_TOPMOST, "ProbeBare", BareCaption, WS_POPUP | WS_CAPTION | WS_VISIBLE,
                            200, 200, 300, 130, window, nullptr, GetModuleHandleA(nullptr), nullptr);
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

struct Watch {
    int count;
    std::vector<double> latencies, painted, afterDismissal, afterClick;
    HANDLE seen;
};

// Closed as the notice is answered: once drawn; the moment it is hidden.
// clicked: the moment it was told to close.
AlarmTime CloseBare(HWND shown, AlarmTime* clicked = nullptr) {
    if (clicked) *clicked = Now();
    PostMessageA(shown, WM_CLOSE, 0, 0);
    WaitHidden(shown, 5000);
    return Now();
}

DWORD WINAPI WatchBare(void* param) {
    Watch& w = *static_cast<Watch*>(param);
    for (int i = 0; i < w.count; ++i) {
        HWND shown = WaitFor(BareCaption, BareClass, 20000);
        AlarmTime seen = Now();
        if (!shown) break;
        WaitPainted(shown, 5000);
        w.latencies.push_back(double(seen - BareDue) / 10000.0);
        w.painted.push_back(double(Now() - BareDue) / 10000.0);
        AlarmTime clicked = 0;
        const AlarmTime dismissed = CloseBare(shown, &clicked);
        if (BareSecondBox) {
            HWND second = WaitFor(BareCaption, BareClass, 5000);
            if (!second) break;
            WaitPainted(second, 5000);
            const AlarmTime drawn = Now();
            w.afterDismissal.push_back(MsBetween(dismissed, drawn));
            w.afterClick.push_back(MsBetween(clicked, drawn));
            CloseBare(second);
        }
        SetEvent(w.seen);
    }
    return 0;
}

// The same arming as the program's: the wait in whole milliseconds from the
// local clock, one timer, a window shown when it expires.
int BareTimer(int count, DWORD spacing, const char* exe) {
    if (exe && (std::strcmp(exe, "msgbox") == 0 || std::strcmp(exe, "msgbox2") == 0)) {
        BareMessageBox = true;
        BareSecondBox = exe[6] == '2';
        BareClass = "#32770";
        exe = nullptr;
    }
    if (exe) {
        NoticeModule = LoadLibraryExA(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (!NoticeModule) return 1;
        BareCaption = kNoticeCaption;
        BareClass = "#32770";
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BareProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ProbeBare";
    RegisterClassA(&wc);
    BareOwner = CreateWindowExA(0, "ProbeBare", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                wc.hInstance, nullptr);
    Watch watch{count, {}, {}, {}, {}, CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    HANDLE watcher = CreateThread(nullptr, 0, WatchBare, &watch, 0, nullptr);
    for (int i = 0; i < count; ++i) {
        AlarmTime now = Now();
        BareDue = now + AlarmTime(spacing) * kTicksPerMillisecond;
        SetTimer(BareOwner, 1, UINT((BareDue - now) / kTicksPerMillisecond), nullptr);
        for (;;) {
            DWORD r = MsgWaitForMultipleObjects(1, &watch.seen, FALSE, 30000, QS_ALLINPUT);
            if (r == WAIT_OBJECT_0) break;
            if (r != WAIT_OBJECT_0 + 1) return 1;
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        }
    }
    WaitForSingleObject(watcher, 5000);
    const char* what = exe ? "bare_dialog" : BareMessageBox ? "bare_msgbox" : "bare";
    Report(what, watch.latencies);
    Report((std::string(what) + "_painted").c_str(), watch.painted);
    if (BareSecondBox) Report("bare_msgbox_after_dismissal", watch.afterDismissal);
    if (BareSecondBox) Report("bare_msgbox_after_click", watch.afterClick);
    return int(watch.latencies.size()) == count ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string command = argv[1];
    if (command == "count" && argc >= 4) {
        bool hidden = argc > 4 && std::strcmp(argv[4], "hidden") == 0;
        std::printf("%u\n", unsigned(Find(Arg(argv[2]), Arg(argv[3]), hidden).size()));
        return 0;
    }
    if (command == "wait" && argc >= 5) {
        HWND found = WaitFor(Arg(argv[2]), Arg(argv[3]), DWORD(std::atol(argv[4])));
        if (found) std::printf("%llu\n", static_cast<unsigned long long>(Now()));
        return found ? 0 : 1;
    }
    if (command == "waittext" && argc >= 7) {
        const DWORD start = GetTickCount(), ms = DWORD(std::atol(argv[6]));
        while (!FindWithText(Arg(argv[2]), Arg(argv[3]), std::atoi(argv[4]), argv[5])) {
            if (GetTickCount() - start >= ms) return 1;
            Sleep(1);
        }
        std::printf("%llu\n", static_cast<unsigned long long>(Now()));
        return 0;
    }
    if (command == "clickwith" && argc >= 7) {
        HWND window = FindWithText(Arg(argv[2]), Arg(argv[3]), std::atoi(argv[4]), argv[5]);
        HWND button = window ? GetDlgItem(window, std::atoi(argv[6])) : nullptr;
        if (!button) return 1;
        PostMessageA(button, BM_CLICK, 0, 0);
        return 0;
    }
    if (command == "answer" && argc >= 3)
        return AnswerBox(DWORD(std::atol(argv[2])), argc > 3 && std::strcmp(argv[3], "timed") == 0);
    if (command == "gone" && argc >= 5) return WaitGone(Arg(argv[2]), Arg(argv[3]), DWORD(std::atol(argv[4]))) ? 0 : 1;
    if ((command == "text" || command == "click" || command == "checked") && argc >= 5) {
        std::vector<HWND> found = Find(Arg(argv[2]), Arg(argv[3]));
        if (found.empty()) return 1;
        HWND control = Control(found[0], std::atoi(argv[4]));
        if (!control) return 1;
        if (command == "text")
            std::printf("%s\n", TextOf(control).c_str());
        else if (command == "checked")
            std::printf("%d\n", int(SendMessageA(control, BM_GETCHECK, 0, 0)));
        else
            PostMessageA(control, BM_CLICK, 0, 0);
        return 0;
    }
    if (command == "rect" && argc >= 4) {
        std::vector<HWND> found = Find(Arg(argv[2]), Arg(argv[3]));
        if (found.empty()) return 1;
        RECT r;
        GetWindowRect(found[0], &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    if (command == "close" && argc >= 3) {
        std::vector<HWND> found = Find(nullptr, argv[2], true);
        if (found.empty()) return 1;
        PostMessageA(found[0], WM_CLOSE, 0, 0);
        return 0;
    }
    // post <class> <message> <wParam>: to the first window of the class, hidden or not.
    if (command == "post" && argc >= 5) {
        std::vector<HWND> found = Find(nullptr, argv[2], true);
        if (found.empty()) return 1;
        PostMessageA(found[0], UINT(std::strtoul(argv[3], nullptr, 0)),
                     WPARAM(std::strtoul(argv[4], nullptr, 0)), 0);
        return 0;
    }
    if (command == "command" && argc >= 5) {
        std::vector<HWND> found = Find(Arg(argv[2]), Arg(argv[3]), true);
        if (found.empty()) return 1;
        return PostMessageA(found[0], WM_COMMAND, WPARAM(std::atoi(argv[4])), 0) ? 0 : 1;
    }
    if (command == "settext" && argc >= 6) {
        std::vector<HWND> found = Find(Arg(argv[2]), Arg(argv[3]));
        if (found.empty()) return 1;
        HWND control = Control(found[0], std::atoi(argv[4]));
        DWORD_PTR result = 0;
        return control && SendMessageTimeoutA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[5]),
                                              SMTO_ABORTIFHUNG, 2000, &result)
                   ? 0
                   : 1;
    }
    if (command == "send" && argc >= 8) {
        std::vector<HWND> found = Find(Arg(argv[2]), Arg(argv[3]));
        if (found.empty()) return 1;
        HWND control = Control(found[0], std::atoi(argv[4]));
        DWORD_PTR result = 0;
        if (!control || !SendMessageTimeoutA(control, UINT(std::strtoul(argv[5], nullptr, 0)),
                                             WPARAM(std::strtoul(argv[6], nullptr, 0)),
                                             LPARAM(std::strtol(argv[7], nullptr, 0)), SMTO_ABORTIFHUNG, 2000, &result))
            return 1;
        std::printf("%lu\n", static_cast<unsigned long>(result));
        return 0;
    }
    if (command == "hotkey" && argc >= 4) {
        const bool free = RegisterHotKey(nullptr, 1, UINT(std::strtoul(argv[2], nullptr, 0)),
                                         UINT(std::strtoul(argv[3], nullptr, 0))) != 0;
        if (free) UnregisterHotKey(nullptr, 1);
        std::printf("%s\n", free ? "free" : "taken");
        return 0;
    }
    if (command == "lock" && argc >= 4) {
        HANDLE file = CreateFileA(argv[2], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return 1;
        std::printf("locked\n");
        std::fflush(stdout);
        Sleep(DWORD(std::atol(argv[3])));
        CloseHandle(file);
        return 0;
    }
    // screen [width height]: the screen's size, after setting it when given
    // (as the display settings would), as the program sees it.
    if (command == "screen") {
        if (argc >= 4) {
            DEVMODEA mode = {};
            mode.dmSize = sizeof mode;
            mode.dmPelsWidth = DWORD(std::atol(argv[2]));
            mode.dmPelsHeight = DWORD(std::atol(argv[3]));
            mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
            LONG changed = ChangeDisplaySettingsA(&mode, 0);
            if (changed != DISP_CHANGE_SUCCESSFUL) {
                std::printf("refused %ld\n", changed);
                return 1;
            }
        }
        RECT work = {};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        std::printf("%d %d %ld %ld %ld %ld\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                    work.left, work.top, work.right, work.bottom);
        return 0;
    }
    if (command == "now") {
        std::printf("%llu\n", static_cast<unsigned long long>(Now()));
        return 0;
    }
    if (command == "addalarm") return AddAlarms(argc, argv);
    if (command == "settingskill" && argc >= 4) return SettingsKill(argv[2], std::strtoull(argv[3], nullptr, 10));
    if (command == "resources" && argc >= 3) return Resources(argv[2]);
    if (command == "notices" && argc >= 4) return Notices(std::atoi(argv[2]), DWORD(std::atol(argv[3])));
    if (command == "baretimer" && argc >= 4)
        return BareTimer(std::atoi(argv[2]), DWORD(std::atol(argv[3])), argc > 4 ? argv[4] : nullptr);
    if (command == "starts" || command == "barewindow" || command == "importtime") return StartCommand(argc, argv);
    return AlarmCommand(argc, argv);
}
