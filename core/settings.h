// The settings file dVokAlm.dat: 27 bytes beside the program.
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
// | 25     | 1     | QuickKey      | 0x41 'A' (a virtual key; 0: no key) |
// | 26     | 1     | QuickModifiers | 0x0C Win+Shift (1 Alt, 2 Ctrl, 4 Shift, 8 Win) |
//
// Bytes missing from a short file read as 0, and a LastAlarmTime cut short
// as 0 too. Any AlarmsOn byte but 0 reads as 1.
// The 1.2x versions before WakeForAlarms wrote 24 bytes and read only those,
// so the byte at 24 is new to them and harmless. A file without both of the
// Quick Alarm key's bytes was written before the key existed: it reads the
// default key, not none.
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
    uint32_t QuickKey = 0;        // the system-wide key of the Quick Alarm box
    uint32_t QuickModifiers = 0;
};

// The modifiers of QuickModifiers, as the system's hot keys count them.
namespace QuickModifier {
enum : uint32_t { Alt = 1, Control = 2, Shift = 4, Win = 8, All = 15 };
}
constexpr uint32_t kQuickKeyDefault = 'A';
constexpr uint32_t kQuickModifiersDefault = QuickModifier::Win | QuickModifier::Shift;

constexpr size_t kSettingsFileSize = 27;
inline constexpr char kSettingsFileName[] = "dVokAlm.dat";
// The next settings file while it is being written; it replaces the old one
// only once it is whole.
inline constexpr char kSettingsScratchName[] = "dVokAlm.tmp";

enum class SettingsResult { Loaded, Missing, Refused };

// Codec, independent of files. Decoding a missing file gives the defaults.
void SettingsDefaults(SettingsRecord& settings);
SettingsResult DecodeSettings(const uint8_t* bytes, size_t length, SettingsRecord& settings);
void EncodeSettings(const SettingsRecord& settings, uint8_t out[kSettingsFileSize]);
