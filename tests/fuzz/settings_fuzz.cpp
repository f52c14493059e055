// libFuzzer target: arbitrary bytes decoded as a settings file. Whatever the
// bytes, the indices that later code uses to pick labels stay inside their
// lists, and a decoded record encodes and decodes to itself.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/settings.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SettingsRecord settings;
    uint8_t empty = 0;
    const SettingsResult result = DecodeSettings(size ? data : &empty, size, settings);
    if (result == SettingsResult::Refused) return 0;
    CHECK(settings.TrayTip <= 2);
    CHECK(settings.PauseTime <= 7);
    CHECK(settings.SnoozeTime <= 7);

    uint8_t bytes[kSettingsFileSize];
    EncodeSettings(settings, bytes);
    CHECK(std::memcmp(bytes, "VOKA1220", 8) == 0);
    SettingsRecord again;
    CHECK(DecodeSettings(bytes, sizeof bytes, again) == SettingsResult::Loaded);
    CHECK(again.TrayTip == settings.TrayTip && again.PauseTime == settings.PauseTime &&
          again.SnoozeTime == settings.SnoozeTime && again.Force == settings.Force &&
          again.AlarmsOn == settings.AlarmsOn && again.AutoStart == settings.AutoStart &&
          again.LastAlarmTime == settings.LastAlarmTime);
    return 0;
}
