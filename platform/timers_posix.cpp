// Natively there is no main window: only tests drive the timers, through
// their hooks.
#include "platform/timers.h"

namespace platform {
namespace os {

void StartTimer(void*, uint32_t, uint32_t) {}
void StopTimer(void*, uint32_t) {}

}  // namespace os
}  // namespace platform
