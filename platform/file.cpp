// The portable half of File: every call passes the fault counters first, so
// the tests reach the same paths on Win32 and POSIX.
#include "platform/file.h"

#include <algorithm>

#include "platform/file_native.h"

namespace platform {

namespace {

FileFaults g_faults;

WriteProblem g_problem = WriteProblem::None;

// The system refused: remember why, for the message.
bool Refused() {
    g_problem = native::Problem();
    return false;
}

enum class Fate { Done, Fail, Torn, Dropped };

// Counts one change to the disk and says what becomes of it. After a
// pretended crash the caller must not notice anything: dropped changes
// report success. A refused one says why: a full disk while every change is
// refused.
Fate NextWrite() {
    FileFaults& f = g_faults;
    ++f.writes;
    if (f.refuseWrites || (f.failWrite != 0 && f.writes == f.failWrite)) {
        g_problem = f.refuseWrites ? WriteProblem::DiskFull : WriteProblem::Other;
        return Fate::Fail;
    }
    if (f.crashAfterWrite != 0 && f.writes > f.crashAfterWrite) return Fate::Dropped;
    if (f.tornWrite != 0 && f.writes > f.tornWrite) return Fate::Dropped;
    if (f.tornWrite != 0 && f.writes == f.tornWrite) return Fate::Torn;
    return Fate::Done;
}

// For a change that is never half done (a length, a name): 0 do it, 1 report
// success without doing it, -1 refuse.
int WholeChange() {
    switch (NextWrite()) {
    case Fate::Fail: return -1;
    case Fate::Dropped:
    case Fate::Torn: return 1;
    case Fate::Done: break;
    }
    return 0;
}

// A change that reached the disk.
void Reached() {
    ++g_faults.changes;
    if (g_faults.afterChange) g_faults.afterChange(g_faults.changes);
}

bool Stopped() {
    const FileFaults& f = g_faults;
    return (f.crashAfterWrite != 0 && f.writes >= f.crashAfterWrite) ||
           (f.tornWrite != 0 && f.writes >= f.tornWrite);
}

}  // namespace

FileFaults& Faults() { return g_faults; }
WriteProblem LastWriteProblem() { return g_problem; }
void ResetFaults() { g_faults = FileFaults{}; }

bool File::Open(const char* path, FileMode mode) {
    Close();
    failure_ = FileFailure::Other;
    if (path == nullptr) return false;
    failure_ = FileFailure::None;
    handle_ = native::Open(path, mode, failure_);
    path_ = path;
    if (IsOpen() && mode == FileMode::CreateReplace) {
        if (g_faults.watch) g_faults.watch->Gone(path);
        Reached();
    }
    return IsOpen();
}

uint32_t File::ReadAt(uint64_t offset, void* buffer, uint32_t count) {
    if (!IsOpen()) return 0;
    FileFaults& f = g_faults;
    ++f.reads;
    if (f.failRead != 0 && f.reads == f.failRead) return 0;
    return native::ReadAt(handle_, offset, buffer, count);
}

void File::Changed() {
    if (unflushed_) return;
    unflushed_ = true;
    ++g_faults.unflushedFiles;
}

uint32_t File::WriteAt(uint64_t offset, const void* buffer, uint32_t count) {
    if (!IsOpen()) return 0;
    Changed();
    const Fate fate = NextWrite();
    if (fate == Fate::Fail) return 0;
    if (fate == Fate::Dropped) return count;
    const uint32_t size = fate == Fate::Torn ? std::min(count, g_faults.tornLength) : count;
    if (g_faults.watch) g_faults.watch->Before(handle_, path_.c_str(), offset, size, false);
    const uint32_t done = native::WriteAt(handle_, offset, buffer, size);
    if (done != size) Refused();
    if (done != 0) {
        if (g_faults.watch) g_faults.watch->After(handle_, buffer, done);
        Reached();
    }
    return fate == Fate::Torn ? count : done;
}

// Cutting or extending a file changes it as much as a write does; a length
// change is never half done, so a torn one is one that did not happen.
bool File::SetEnd(uint64_t length) {
    if (!IsOpen()) return false;
    Changed();
    if (int pretend = WholeChange()) return pretend > 0;
    if (g_faults.watch) g_faults.watch->Before(handle_, path_.c_str(), length, ~0ull, true);
    if (!native::SetEnd(handle_, length)) return Refused();
    if (g_faults.watch) g_faults.watch->After(handle_, nullptr, 0);
    Reached();
    return true;
}

bool File::Flush() {
    if (!IsOpen()) return false;
    ++g_faults.flushes;
    if (unflushed_) --g_faults.unflushedFiles;
    unflushed_ = false;
    if (Stopped()) return true;
    if (g_faults.watch) g_faults.watch->Flushed(path_.c_str());
    if (g_faults.skipFlush) return true;
    return native::Flush(handle_) || Refused();
}

uint64_t File::Size() {
    if (!IsOpen()) return 0;
    return native::Size(handle_);
}

// Closing flushes nothing: a file closed unflushed stays counted.
void File::Close() {
    if (!IsOpen()) return;
    native::Close(handle_);
    handle_ = kNone;
}

bool FileExists(const char* path) { return path != nullptr && native::Exists(path); }

bool SameFile(const char* a, const char* b) { return a != nullptr && b != nullptr && native::SameFile(a, b); }

bool DeleteFileAt(const char* path) {
    if (path == nullptr) return false;
    if (int pretend = WholeChange()) return pretend > 0;
    if (!native::Delete(path)) return false;
    if (g_faults.watch) g_faults.watch->Gone(path);
    Reached();
    return true;
}

bool ReplaceFileWhole(const char* path, const char* scratch, const void* data, uint32_t size) {
    File file;
    // A leftover that cannot be written over (on Windows a hidden file, say)
    // may still be removed.
    if (!file.Open(scratch, FileMode::CreateReplace) &&
        (!DeleteFileAt(scratch) || !file.Open(scratch, FileMode::CreateReplace)))
        return false;
    const bool whole = file.WriteAt(0, data, size) == size && file.Flush();
    file.Close();
    if (whole && MoveFileOver(scratch, path)) return true;
    DeleteFileAt(scratch);
    return false;
}

bool MoveFileOver(const char* from, const char* to) {
    if (from == nullptr || to == nullptr) return false;
    if (int pretend = WholeChange()) return pretend > 0;
    if (!native::MoveOver(from, to, !g_faults.skipFlush)) return Refused();
    if (g_faults.watch) g_faults.watch->Moved(from, to);
    Reached();
    // The new name must outlast the power as the bytes behind it do.
    return FlushFolderOf(to);
}

bool FlushFolderOf(const char* path) {
    if (path == nullptr) return false;
    ++g_faults.flushes;
    if (g_faults.skipFlush || Stopped()) return true;
    return native::FlushFolder(path) || Refused();
}

}  // namespace platform
