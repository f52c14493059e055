// The texts of the alarm table's lists, one table each, for every window
// that shows them.
#include "store/alarm_table.h"

namespace {

const char* const kActionLabels[kActionCount] = {
    "Play Wave File", "Random Wave", "Wave Only",   "Run File", "Random File", "Default Sound",
    "Window Only",    "Wallpaper",   "Shutdown",    "Reboot",   "Log Off",     "Power Off",
};

// Twelve four-character codes, five bytes apart, as the list window shows them.
const char kActionCodes[] = "Wave\0RWve\0WavO\0File\0RFle\0Beep\0Wind\0Wall\0Shut\0Boot\0LogO\0POff";

const char* const kRepeatModeLabels[kRepeatModeCount] = {
    "Just Once", "Delete After", "Repeat Every", "Set on Boot", "Selected Days",
};

const char* const kRepeatUnitLabels[kRepeatUnitCount] = {
    "Seconds", "Minutes", "Hours", "Days", "Weeks", "Months", "Years",
};

}  // namespace

const char* ActionLabel(uint32_t action) { return action < kActionCount ? kActionLabels[action] : ""; }
const char* ActionCode(uint32_t action) { return action < kActionCount ? kActionCodes + action * 5 : ""; }
const char* RepeatModeLabel(uint32_t mode) { return mode < kRepeatModeCount ? kRepeatModeLabels[mode] : ""; }
const char* RepeatUnitLabel(uint32_t unit) { return unit < kRepeatUnitCount ? kRepeatUnitLabels[unit] : ""; }
