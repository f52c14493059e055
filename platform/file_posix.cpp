// POSIX files for the native builds (tests, fuzzer, benchmarks). POSIX has
// no share modes; the modes differ only in how the file is opened.
#include "platform/file_native.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace native {

intptr_t Open(const char* path, FileMode mode) {
    int flags = O_CLOEXEC;
    switch (mode) {
    case FileMode::ReadWriteShareRead: flags |= O_RDWR; break;
    case FileMode::CreateReplace: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case FileMode::ReadOnlyExclusive:
    case FileMode::ReadOnlyShared: flags |= O_RDONLY; break;
    }
    int fd;
    do {
        fd = ::open(path, flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return kNoHandle;
    // A directory opens read-only on POSIX but is no file to work on.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kNoHandle;
    }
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
    intptr_t h = Open(path, FileMode::ReadOnlyExclusive);
    if (h == kNoHandle) return false;
    Close(h);
    return true;
}

bool Delete(const char* path) { return ::unlink(path) == 0; }

bool MoveOver(const char* from, const char* to) { return ::rename(from, to) == 0; }

}  // namespace native
}  // namespace platform
