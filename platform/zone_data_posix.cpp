// The system's zones on a posix host: the TZif files of its zone database.
#include "platform/zone_data.h"

#include <string>

#include "platform/file.h"

namespace platform {

bool ReadSystemZone(const char* ianaName, const char* windowsName, SystemZone& zone) {
    if (!ianaName || !IsPlainZoneName(ianaName, true, false)) return false;
    const std::string path = std::string("/usr/share/zoneinfo/") + ianaName;
    File file;
    if (!file.Open(path.c_str(), FileMode::ReadOnlyShared)) return false;
    const uint64_t size = file.Size();
    if (size > kMaxZoneFileOctets) return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size == 0 || file.ReadAt(0, &bytes[0], static_cast<uint32_t>(size)) != size) return false;
    return ReadTzifBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), zone);
}

}  // namespace platform
