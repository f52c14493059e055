#include "core/settings.h"

#include <cstring>


namespace {

constexpr char kMagic[8] = {'V', 'O', 'K', 'A', '1', '2', '2', '0'};
// Files of every 1.2x version share the first six characters; the last two
// are free, so a later 1.2x file still loads.
constexpr size_t kMagicCompared = 6;

constexpr uint32_t kTrayTipDefault = 2;     // "Countdown"
constexpr uint32_t kPauseTimeDefault = 3;   // "30 Mn"
constexpr uint32_t kSnoozeTimeDefault = 2;  // "15 Mn"
constexpr uint32_t kLastTrayTip = 2;
constexpr uint32_t kLastPreset = 7;

// TrayTip, PauseTime and SnoozeTime index fixed lists (tip kinds, preset
// durations); a damaged file must not send later code outside them.
uint32_t Index(uint8_t stored, uint32_t last, uint32_t fallback) {
    return stored <= last ? stored : fallback;
}

}  // namespace

void SettingsDefaults(SettingsRecord& settings) {
    // SilentRun and RunOnce are left alone: they belong to the run, not to
    // the file.
    settings.TrayTip = kTrayTipDefault;
    settings.PauseTime = kPauseTimeDefault;
    settings.SnoozeTime = kSnoozeTimeDefault;
    settings.Force = 0;
    settings.AlarmsOn = 1;
    settings.AutoStart = 0;
    settings.LastAlarmTime = 0;
    settings.WakeForAlarms = 0;
    settings.QuickKey = kQuickKeyDefault;
    settings.QuickModifiers = kQuickModifiersDefault;
}

SettingsResult DecodeSettings(const uint8_t* bytes, size_t length, SettingsRecord& settings) {
    if (!bytes) {
        SettingsDefaults(settings);
        return SettingsResult::Missing;
    }
    if (length < kMagicCompared || std::memcmp(bytes, kMagic, kMagicCompared) != 0)
        return SettingsResult::Refused;

    // A short file reads as if the rest were zero bytes.
    uint8_t b[kSettingsFileSize] = {};
    std::memcpy(b, bytes, length < kSettingsFileSize ? length : kSettingsFileSize);

    settings.TrayTip = Index(b[8], kLastTrayTip, kTrayTipDefault);
    settings.PauseTime = Index(b[9], kLastPreset, kPauseTimeDefault);
    // Offset 10 (SilentRun) is not read back.
    settings.SnoozeTime = Index(b[11], kLastPreset, kSnoozeTimeDefault);
    settings.Force = b[12];
    // Only 0 turns alarms off: the scheduler and the tray menu must agree on
    // whatever byte a damaged file holds.
    settings.AlarmsOn = b[13] != 0 ? 1 : 0;
    settings.AutoStart = b[14];
    // Offset 15 (RunOnce) is not read back.
    // A time cut short would be some other moment altogether; a file that
    // ends inside it has no last alarm time.
    uint64_t last = 0;
    if (length >= 16 + 8)  // the whole LastAlarmTime
        for (int i = 7; i >= 0; --i) last = (last << 8) | b[16 + i];
    settings.LastAlarmTime = last;
    settings.WakeForAlarms = b[24] != 0 ? 1 : 0;
    const bool hasQuickKey = length >= 27;
    settings.QuickKey = hasQuickKey ? b[25] : kQuickKeyDefault;
    settings.QuickModifiers = hasQuickKey ? b[26] & QuickModifier::All : kQuickModifiersDefault;
    return SettingsResult::Loaded;
}

void EncodeSettings(const SettingsRecord& settings, uint8_t out[kSettingsFileSize]) {
    std::memcpy(out, kMagic, sizeof kMagic);
    out[8] = static_cast<uint8_t>(settings.TrayTip);
    out[9] = static_cast<uint8_t>(settings.PauseTime);
    out[10] = static_cast<uint8_t>(settings.SilentRun);
    out[11] = static_cast<uint8_t>(settings.SnoozeTime);
    out[12] = static_cast<uint8_t>(settings.Force);
    out[13] = static_cast<uint8_t>(settings.AlarmsOn);
    out[14] = static_cast<uint8_t>(settings.AutoStart);
    out[15] = static_cast<uint8_t>(settings.RunOnce);
    for (int i = 0; i < 8; ++i) out[16 + i] = static_cast<uint8_t>(settings.LastAlarmTime >> (8 * i));
    out[24] = static_cast<uint8_t>(settings.WakeForAlarms);
    out[25] = static_cast<uint8_t>(settings.QuickKey);
    out[26] = static_cast<uint8_t>(settings.QuickModifiers);
}
