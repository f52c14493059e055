// POSIX files for the native builds (tests, fuzzer, benchmarks). POSIX has
// no share modes; the modes differ only in how the file is opened.
#include "platform/file_native.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace native {

namespace {

FileFailure FailureOf(int error) {
    switch (error) {
    case ENOENT: return FileFailure::Missing;
    case EACCES:
    case EPERM:
    case EROFS: return FileFailure::Denied;
    case EBUSY:
    case ETXTBSY:
    case EAGAIN: return FileFailure::InUse;
    default: return FileFailure::Other;
    }
}

std::string FolderOf(const char* path) {
    std::string folder(path);
    size_t slash = folder.find_last_of('/');
    return slash == std::string::npos ? "." : folder.substr(0, slash + 1);
}

int OpenRetrying(const char* path, int flags) {
    int fd;
    do {
        fd = ::open(path, flags, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

intptr_t Open(const char* path, FileMode mode, FileFailure& failure) {
    int flags = O_CLOEXEC;
    switch (mode) {
    case FileMode::ReadWriteShareRead: flags |= O_RDWR; break;
    case FileMode::CreateReplace: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case FileMode::ReadOnlyExclusive:
    case FileMode::ReadOnlyShared: flags |= O_RDONLY; break;
    case FileMode::OpenOrCreate: flags |= O_RDWR | O_CREAT; break;
    }
    int fd = OpenRetrying(path, flags);
    if (fd < 0) {
        // A missing file in a missing folder is no missing file: nothing
        // could be made there either.
        failure = FailureOf(errno);
        if (failure == FileFailure::Missing && (flags & O_CREAT) != 0) {
            failure = FileFailure::Other;
        } else if (failure == FileFailure::Missing) {
            struct stat st;
            if (::stat(FolderOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) failure = FileFailure::Other;
        }
        return kNoHandle;
    }
    // A directory opens read-only on POSIX but is no file to work on.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failure = FileFailure::Other;
        return kNoHandle;
    }
    failure = FileFailure::None;
    return fd;
}

uint32_t ReadAt(intptr_t handle, uint64_t offset, void* buffer, uint32_t count) {
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(static_cast<int>(handle), static_cast<char*>(buffer) + done,
                            count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<uint32_t>(n);
    }
    return done;
}

uint32_t WriteAt(intptr_t handle, uint64_t offset, const void* buffer, uint32_t count) {
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::pwrite(static_cast<int>(handle), static_cast<const char*>(buffer) + done,
                             count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<uint32_t>(n);
    }
    return done;
}

bool SetEnd(intptr_t handle, uint64_t length) {
    return ::ftruncate(static_cast<int>(handle), static_cast<off_t>(length)) == 0;
}

bool Flush(intptr_t handle) { return ::fsync(static_cast<int>(handle)) == 0; }

uint64_t Size(intptr_t handle) {
    struct stat st;
    if (::fstat(static_cast<int>(handle), &st) != 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

void Close(intptr_t handle) { ::close(static_cast<int>(handle)); }

bool Exists(const char* path) {
    FileFailure failure;
    intptr_t h = Open(path, FileMode::ReadOnlyExclusive, failure);
    if (h == kNoHandle) return false;
    Close(h);
    return true;
}

bool Delete(const char* path) { return ::unlink(path) == 0; }

bool SameFile(const char* a, const char* b) {
    struct stat sa, sb;
    return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The new name is durable only once the folder that holds it is flushed
// (FlushFolder, which the caller runs).
bool MoveOver(const char* from, const char* to, bool) { return ::rename(from, to) == 0; }

// A folder that cannot be opened or is on a file system that keeps no
// folders to flush (EINVAL) has nothing the call could do.
bool FlushFolder(const char* path) {
    int fd = OpenRetrying(FolderOf(path).c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0) return true;
    const bool flushed = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return flushed;
}

WriteProblem Problem() {
    switch (errno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return WriteProblem::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return WriteProblem::Denied;
    default: return WriteProblem::Other;
    }
}

}  // namespace native
}  // namespace platform
