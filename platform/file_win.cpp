// Win32 files. The share modes matter here: while the program runs, others
// may read the database but not change it; a new file is not shared at all.
#include "platform/file_native.h"

#include <windows.h>

#include <cstring>

namespace platform {
namespace native {

namespace {

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool Seek(HANDLE h, uint64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(h, to, nullptr, FILE_BEGIN) != 0;
}

// Only "no such file" is a missing file: a missing folder (the path's) is not.
FileFailure FailureOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return FileFailure::Missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return FileFailure::Denied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileFailure::InUse;
    default: return FileFailure::Other;
    }
}

}  // namespace

intptr_t Open(const char* path, FileMode mode, FileFailure& failure) {
    DWORD access = GENERIC_READ | GENERIC_WRITE, share = 0, disposition = OPEN_EXISTING;
    DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS;
    switch (mode) {
    case FileMode::ReadWriteShareRead: share = FILE_SHARE_READ; break;
    case FileMode::CreateReplace: disposition = CREATE_ALWAYS; break;
    case FileMode::ReadOnlyExclusive:
        access = GENERIC_READ;
        flags = FILE_ATTRIBUTE_NORMAL;
        break;
    case FileMode::OpenOrCreate: disposition = OPEN_ALWAYS; break;
    case FileMode::ReadOnlyShared:
        // Beside a running instance, which holds the database for writing.
        access = GENERIC_READ;
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        flags = FILE_ATTRIBUTE_NORMAL;
        break;
    }
    HANDLE h = CreateFileA(path, access, share, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        failure = FailureOf(GetLastError());
        return kNoHandle;
    }
    failure = FileFailure::None;
    return reinterpret_cast<intptr_t>(h);
}

uint32_t ReadAt(intptr_t handle, uint64_t offset, void* buffer, uint32_t count) {
    HANDLE h = AsHandle(handle);
    if (!Seek(h, offset)) return 0;
    DWORD done = 0;
    if (!ReadFile(h, buffer, count, &done, nullptr)) return 0;
    return done;
}

// A write the disk took only in part is tried on for the rest, so that a
// full disk answers with its own error rather than a short count.
uint32_t WriteAt(intptr_t handle, uint64_t offset, const void* buffer, uint32_t count) {
    HANDLE h = AsHandle(handle);
    if (!Seek(h, offset)) return 0;
    uint32_t total = 0;
    while (total < count) {
        DWORD done = 0;
        if (!WriteFile(h, static_cast<const char*>(buffer) + total, count - total, &done, nullptr) || done == 0)
            break;
        total += done;
    }
    return total;
}

bool SetEnd(intptr_t handle, uint64_t length) {
    HANDLE h = AsHandle(handle);
    return Seek(h, length) && SetEndOfFile(h) != 0;
}

bool Flush(intptr_t handle) { return FlushFileBuffers(AsHandle(handle)) != 0; }

uint64_t Size(intptr_t handle) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(AsHandle(handle), &size)) return 0;
    return static_cast<uint64_t>(size.QuadPart);
}

void Close(intptr_t handle) { CloseHandle(AsHandle(handle)); }

bool Exists(const char* path) {
    // Asks only for reading and lets every other user keep the file open.
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

bool Delete(const char* path) { return DeleteFileA(path) != 0; }

namespace {

// Opened for no access at all, so that a file held by anybody still answers.
bool IdentityOf(const char* path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return known;
}

}  // namespace

bool SameFile(const char* a, const char* b) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return IdentityOf(a, ia) && IdentityOf(b, ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

// Write-through: on Windows the call returns once the new name is on the
// disk. Wine's server renames without it, hence FlushFolder after it.
bool MoveOver(const char* from, const char* to, bool durable) {
    DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    return MoveFileExA(from, to, flags) != 0;
}

// Windows flushes a folder's handle only on some file systems (and with
// rights the user may lack); where it will not, write-through has done it.
bool FlushFolder(const char* path) {
    char folder[MAX_PATH];
    const char* cut = nullptr;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/') cut = c;
    const size_t length = cut ? static_cast<size_t>(cut - path) + 1 : 0;
    if (length == 0 || length >= sizeof folder) return true;
    std::memcpy(folder, path, length);
    folder[length] = 0;
    HANDLE h = CreateFileA(folder, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return true;
    bool flushed = FlushFileBuffers(h) != 0;
    if (!flushed) {
        const DWORD error = GetLastError();
        flushed = error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION ||
                  error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_HANDLE;
    }
    CloseHandle(h);
    return flushed;
}

WriteProblem Problem() {
    switch (GetLastError()) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return WriteProblem::DiskFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return WriteProblem::Denied;
    default: return WriteProblem::Other;
    }
}

}  // namespace native
}  // namespace platform
