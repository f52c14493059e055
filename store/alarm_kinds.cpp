// The tables of actions, repeat modes and repeat units.
#include "store/alarm_kinds.h"

#include <cstring>

#include "platform/calendar.h"

namespace {

using NK = NoticeKind;
using NU = NoticeUse;
using FU = FileUse;
constexpr CutOffUnit kMin = CutOffUnit::Minutes;
constexpr CutOffUnit kSec = CutOffUnit::Seconds;

// "Wave Only" never shows the notice: it is the sound alone. "Default Sound"
// and "Window Only" always do, since without it they would do nothing. The
// warning of the exits and the file kinds is asked for with a warning time.
constexpr ActionKind kActions[kActionCount] = {
    // label          code    notice       warning     shown          file         random    param  cut-off sound  program ends
    {"Play Wave File", "Wave", NK::Sound,   nullptr,    NU::Always,     FU::Wave,    nullptr,  false, kMin,   true,  false,  false},
    {"Random Wave",    "RWve", NK::Sound,   nullptr,    NU::WithCutOff, FU::Folder,  "/*.wav", false, kMin,   true,  false,  false},
    {"Wave Only",      "WavO", NK::Sound,   nullptr,    NU::Never,      FU::Wave,    nullptr,  false, kMin,   false, false,  false},
    {"Run File",       "File", NK::Warning, "Run File", NU::WithCutOff, FU::Program, nullptr,  true,  kSec,   false, true,   false},
    {"Random File",    "RFle", NK::Warning, "Run File", NU::WithCutOff, FU::Folder,  "/*.*",   false, kSec,   false, true,   false},
    {"Default Sound",  "Beep", NK::Sound,   nullptr,    NU::Always,     FU::None,    nullptr,  false, kMin,   true,  false,  false},
    {"Window Only",    "Wind", NK::Window,  nullptr,    NU::Always,     FU::None,    nullptr,  false, kMin,   false, false,  false},
    {"Wallpaper",      "Wall", NK::Warning, "Wallpaper",NU::Always,     FU::Folder,  nullptr,  false, kSec,   false, false,  false},
    {"Shutdown",       "Shut", NK::Warning, "Shutdown", NU::WithCutOff, FU::None,    nullptr,  false, kSec,   false, false,  true},
    {"Reboot",         "Boot", NK::Warning, "Reboot",   NU::WithCutOff, FU::None,    nullptr,  false, kSec,   false, false,  true},
    {"Log Off",        "LogO", NK::Warning, "Shutdown", NU::WithCutOff, FU::None,    nullptr,  false, kSec,   false, false,  true},
    {"Power Off",      "POff", NK::Warning, "Shutdown", NU::WithCutOff, FU::None,    nullptr,  false, kSec,   false, false,  true},
};

// A damaged action number: the notice is the window alone, shown only with
// a cut-off time; the editor's group reads "Warn", as it always has for an
// action it does not know.
constexpr ActionKind kNoAction = {"", "", NK::Window, nullptr, NU::WithCutOff, FU::None, nullptr,
                                  false, kSec, false, false, false};

// The codes as one block of four letters and a zero each, made from the rows.
struct CodeBlock {
    char text[kActionCount * 5] = {};
};

constexpr bool FourLetters(const char* code) {
    uint32_t n = 0;
    while (code[n] != 0) ++n;
    return n == 4;
}

constexpr bool EveryCodeHasFourLetters() {
    for (const ActionKind& kind : kActions)
        if (!FourLetters(kind.code)) return false;
    return true;
}
static_assert(EveryCodeHasFourLetters(), "the list window's column is four letters wide");

constexpr CodeBlock MakeCodeBlock() {
    CodeBlock block;
    for (uint32_t a = 0; a < kActionCount; ++a)
        for (uint32_t i = 0; i < 4; ++i) block.text[a * 5 + i] = kActions[a].code[i];
    return block;
}
constexpr CodeBlock kCodes = MakeCodeBlock();

using MP = MonthPlace;

constexpr RepeatModeKind kRepeatModes[kRepeatModeCount] = {
    // label             count+unit  days   from each start  month
    {"Just Once",         false,     false, false,           MP::None},
    {"Delete After",      false,     false, false,           MP::None},
    {"Repeat Every",      true,      false, false,           MP::None},
    {"Set on Boot",       true,      false, true,            MP::None},
    {"Selected Days",     false,     true,  false,           MP::None},
    {"Week Day of Month", false,     false, false,           MP::WeekDay},
    {"Last Day of Month", false,     false, false,           MP::LastDay},
};
constexpr RepeatModeKind kNoRepeatMode = {"", false, false, false, MP::None};

constexpr RepeatUnitKind kRepeatUnits[kRepeatUnitCount] = {
    // label    ticks                  months  FREQ
    {"Seconds", kTicksPerSecond,       0,      "SECONDLY"},
    {"Minutes", kTicksPerMinute,       0,      "MINUTELY"},
    {"Hours",   kTicksPerHour,         0,      "HOURLY"},
    {"Days",    kTicksPerDay,          0,      "DAILY"},
    {"Weeks",   7 * kTicksPerDay,      0,      "WEEKLY"},
    {"Months",  0,                     1,      "MONTHLY"},
    {"Years",   0,                     12,     "YEARLY"},
};
constexpr RepeatUnitKind kNoRepeatUnit = {"", 0, 0, nullptr};

}  // namespace

const ActionKind& ActionOf(uint32_t action) { return action < kActionCount ? kActions[action] : kNoAction; }

const RepeatModeKind& RepeatModeOf(uint32_t mode) {
    return mode < kRepeatModeCount ? kRepeatModes[mode] : kNoRepeatMode;
}

const RepeatUnitKind& RepeatUnitOf(uint32_t unit) {
    return unit < kRepeatUnitCount ? kRepeatUnits[unit] : kNoRepeatUnit;
}

uint32_t RepeatUnitWithFreq(const char* freq) {
    uint32_t unit = 0;
    while (unit < kRepeatUnitCount && std::strcmp(kRepeatUnits[unit].freq, freq) != 0) ++unit;
    return unit;
}

const char* ActionLabel(uint32_t action) { return ActionOf(action).label; }
const char* ActionCode(uint32_t action) { return action < kActionCount ? kCodes.text + action * 5 : ""; }
const char* RepeatModeLabel(uint32_t mode) { return RepeatModeOf(mode).label; }
const char* RepeatUnitLabel(uint32_t unit) { return RepeatUnitOf(unit).label; }
