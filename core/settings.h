// The settings file dVokAlm.dat: 25 bytes beside the program.
//
// | Offset | Bytes | Field         | Default when the file is missing |
// |--------|-------|---------------|----------------------------------|
// | 0      | 8     | magic "VOKA1220" (only "VOKA12" is compared)     |
// | 8      | 1     | TrayTip       | 2 (Countdown)                    |
// | 9      | 1     | PauseTime     | 3 (30 Mn)                        |
// | 10     | 1     | SilentRun     | written, never read back         |
// | 11     | 1     | SnoozeTime    | 2 (15 Mn)                        |
// | 12     | 1     | Force         | 0                                |
// | 13     | 1     | AlarmsOn      | 1                                |
// | 14     | 1     | AutoStart     | 0                                |
// | 15     | 1     | RunOnce       | written, never read back         |
// | 16     | 8     | LastAlarmTime | 0 (little-endian, low 32 bits first) |
// | 24     | 1     | WakeForAlarms | 0 (any other value reads as 1)   |
//
// Bytes missing from a short file read as 0, and a LastAlarmTime cut short
// as 0 too. Any AlarmsOn byte but 0 reads as 1.
// The 1.2x versions before WakeForAlarms wrote 24 bytes and read only those,
// so the byte at 24 is new to them and harmless.
#pragma once
#include <cstddef>
#include <cstdint>

struct SettingsRecord {
    uint32_t TrayTip = 0;
    uint32_t PauseTime = 0;
    uint32_t SilentRun = 0;
    uint32_t SnoozeTime = 0;
    uint32_t Force = 0;
    uint32_t AlarmsOn = 0;
    uint32_t AutoStart = 0;
    uint32_t RunOnce = 0;
    uint64_t LastAlarmTime = 0;
    uint32_t WakeForAlarms = 0;  // wake the machine from sleep for the next alarm
};

constexpr size_t kSettingsFileSize = 25;
constexpr const char* kSettingsFileName = "dVokAlm.dat";
// The next settings file while it is being written; it replaces the old one
// only once it is whole.
constexpr const char* kSettingsScratchName = "dVokAlm.tmp";

enum class SettingsResult { Loaded, Missing, Refused };

// Codec, independent of files. Decoding a missing file gives the defaults.
void SettingsDefaults(SettingsRecord& settings);
SettingsResult DecodeSettings(const uint8_t* bytes, size_t length, SettingsRecord& settings);
void EncodeSettings(const SettingsRecord& settings, uint8_t out[kSettingsFileSize]);
