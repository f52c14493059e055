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
    ProgramFile(kSettingsFileName, path, sizeof path);
    uint8_t bytes[kSettingsFileSize];
    EncodeSettings(Settings, bytes);
    platform::File file;
    // Nothing is reported when the file cannot be written: the settings
    // live on in memory until the next write.
    if (!file.Open(path, platform::FileMode::CreateReplace)) return;
    file.WriteAt(0, bytes, sizeof bytes);
    file.Close();
}
