// Win32 files. The share modes matter here: while the program runs, others
// may read the database but not change it; a new file is not shared at all.
#include "platform/file_native.h"

#include <windows.h>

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

uint32_t WriteAt(intptr_t handle, uint64_t offset, const void* buffer, uint32_t count) {
    HANDLE h = AsHandle(handle);
    if (!Seek(h, offset)) return 0;
    DWORD done = 0;
    if (!WriteFile(h, buffer, count, &done, nullptr)) return 0;
    return done;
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

// Write-through: the call returns once the new name is on the disk.
bool MoveOver(const char* from, const char* to, bool durable) {
    DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    return MoveFileExA(from, to, flags) != 0;
}

}  // namespace native
}  // namespace platform
