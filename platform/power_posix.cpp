// Nothing to wake or keep awake outside Windows: the portable core only runs
// in tests there.
#include "platform/power.h"

namespace platform {
namespace os {

void ArmWakeTimer(uint64_t) {}
void CancelWakeTimer() {}
void KeepAwake(uint32_t) {}

}  // namespace os
}  // namespace platform
