#include "core/settings_file.h"

#include "core/state.h"
#include "platform/file.h"

SettingsResult ReadSettings() {
    char path[kProgramFolderSize + 16];
    ProgramFile(kSettingsFileName, path, sizeof path);
    platform::File file;
    if (!file.Open(path, platform::FileMode::ReadOnlyExclusive))
        return DecodeSettings(nullptr, 0, Settings);
    uint8_t bytes[kSettingsFileSize] = {};
    uint32_t got = file.ReadAt(0, bytes, sizeof bytes);
    file.Close();
    return DecodeSettings(bytes, got, Settings);
}

void WriteSettings() {
    char path[kProgramFolderSize + 16];
    char scratch[kProgramFolderSize + 16];
    ProgramFile(kSettingsFileName, path, sizeof path);
    ProgramFile(kSettingsScratchName, scratch, sizeof scratch);
    uint8_t bytes[kSettingsFileSize];
    EncodeSettings(Settings, bytes);
    // The settings are written after every fired alarm. Rewritten in place,
    // a crash in between would leave an empty or short file, which the next
    // start refuses or reads with all alarms off; so the new file is made
    // whole beside the old one and only then takes its name.
    // Nothing is reported when the file cannot be written: the settings
    // live on in memory until the next write.
    platform::ReplaceFileWhole(path, scratch, bytes, sizeof bytes);
}
