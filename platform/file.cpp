// The portable half of File: every call passes the fault counters first, so
// the tests reach the same paths on Win32 and POSIX.
#include "platform/file.h"
#include "platform/file_native.h"

namespace platform {

namespace {
FileFaults g_faults;
}

FileFaults& Faults() { return g_faults; }
void ResetFaults() { g_faults = FileFaults{}; }

bool File::Open(const char* path, FileMode mode) {
    Close();
    if (path == nullptr) return false;
    handle_ = native::Open(path, mode);
    return IsOpen();
}

uint32_t File::ReadAt(uint64_t offset, void* buffer, uint32_t count) {
    if (!IsOpen()) return 0;
    FileFaults& f = g_faults;
    ++f.reads;
    if (f.failRead != 0 && f.reads == f.failRead) return 0;
    return native::ReadAt(handle_, offset, buffer, count);
}

uint32_t File::WriteAt(uint64_t offset, const void* buffer, uint32_t count) {
    if (!IsOpen()) return 0;
    FileFaults& f = g_faults;
    ++f.writes;
    if (f.failWrite != 0 && f.writes == f.failWrite) return 0;
    // After the pretended crash the caller must not notice anything.
    if (f.crashAfterWrite != 0 && f.writes > f.crashAfterWrite) return count;
    return native::WriteAt(handle_, offset, buffer, count);
}

bool File::SetEnd(uint64_t length) {
    if (!IsOpen()) return false;
    // Cutting or extending a file changes it as much as a write does.
    FileFaults& f = g_faults;
    ++f.writes;
    if (f.failWrite != 0 && f.writes == f.failWrite) return false;
    if (f.crashAfterWrite != 0 && f.writes > f.crashAfterWrite) return true;
    return native::SetEnd(handle_, length);
}

uint64_t File::Size() {
    if (!IsOpen()) return 0;
    return native::Size(handle_);
}

void File::Close() {
    if (!IsOpen()) return;
    native::Close(handle_);
    handle_ = kNone;
}

bool FileExists(const char* path) { return path != nullptr && native::Exists(path); }
bool DeleteFileAt(const char* path) { return path != nullptr && native::Delete(path); }

}  // namespace platform
