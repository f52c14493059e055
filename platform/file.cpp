// The portable half of File: every call passes the fault counters first, so
// the tests reach the same paths on Win32 and POSIX.
#include "platform/file.h"
#include "platform/file_native.h"

namespace platform {

namespace {
FileFaults g_faults;

// After the pretended crash nothing reaches the disk any more.
bool Crashed() { return g_faults.crashAfterWrite != 0 && g_faults.writes > g_faults.crashAfterWrite; }

void Changed() {
    ++g_faults.changes;
    if (g_faults.afterChange) g_faults.afterChange(g_faults.changes);
}

// Counts a write (or a cut, or a move) and tells what the faults make of it.
enum class Fault { None, Fails, Dropped };
Fault CountWrite() {
    FileFaults& f = g_faults;
    ++f.writes;
    if (f.failWrite != 0 && f.writes == f.failWrite) return Fault::Fails;
    return Crashed() ? Fault::Dropped : Fault::None;
}
}  // namespace

FileFaults& Faults() { return g_faults; }
void ResetFaults() { g_faults = FileFaults{}; }

bool File::Open(const char* path, FileMode mode) {
    Close();
    if (path == nullptr) return false;
    handle_ = native::Open(path, mode);
    if (IsOpen() && mode == FileMode::CreateReplace) Changed();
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
    // After the pretended crash the caller must not notice anything.
    const Fault fault = CountWrite();
    if (fault != Fault::None) return fault == Fault::Dropped ? count : 0;
    const uint32_t done = native::WriteAt(handle_, offset, buffer, count);
    if (done != 0) Changed();
    return done;
}

bool File::SetEnd(uint64_t length) {
    if (!IsOpen()) return false;
    // Cutting or extending a file changes it as much as a write does.
    const Fault fault = CountWrite();
    if (fault != Fault::None) return fault == Fault::Dropped;
    if (!native::SetEnd(handle_, length)) return false;
    Changed();
    return true;
}

bool File::Flush() {
    if (!IsOpen()) return false;
    if (Crashed()) return true;
    return native::Flush(handle_);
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

bool MoveFileOver(const char* from, const char* to) {
    if (from == nullptr || to == nullptr) return false;
    const Fault fault = CountWrite();
    if (fault != Fault::None) return fault == Fault::Dropped;
    if (!native::MoveOver(from, to)) return false;
    Changed();
    return true;
}

}  // namespace platform
