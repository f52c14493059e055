// The one recorder of the power seam for every test: "arm <universal>",
// "cancel" and "keep <what>", in order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/power.h"

inline std::vector<std::string>& PowerCalls() {
    static std::vector<std::string> calls;
    return calls;
}
inline void RecordWakeArm(uint64_t universal) { PowerCalls().push_back("arm " + std::to_string(universal)); }
inline void RecordWakeCancel() { PowerCalls().push_back("cancel"); }
inline void RecordKeepAwake(uint32_t what) { PowerCalls().push_back("keep " + std::to_string(what)); }

// Forgets every call and puts the recorder in front of the system;
// platform::ClearPowerHooks takes it away.
inline void UsePowerRecorder() {
    PowerCalls().clear();
    platform::SetPowerHooks({RecordWakeArm, RecordWakeCancel, RecordKeepAwake});
}
