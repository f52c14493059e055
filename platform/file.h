// Positioned file access: the one seam between the portable store and the
// system's files. Every read and write names its own 64-bit offset, so no
// caller depends on a shared file pointer.
//
// The fault hooks let tests fail the Nth read or write, or pretend the
// machine stopped after write N (later writes silently never reach the disk).
#pragma once
#include <cstdint>

namespace platform {

enum class FileMode {
    ReadWriteShareRead,  // existing file, read/write, others may read
    CreateReplace,       // new file replacing any old one, read/write, unshared
    ReadOnlyExclusive,   // existing file, read only, unshared
};

class File {
public:
    File() = default;
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const char* path, FileMode mode);
    bool IsOpen() const { return handle_ != kNone; }
    // Bytes actually transferred; a read past the end transfers fewer.
    uint32_t ReadAt(uint64_t offset, void* buffer, uint32_t count);
    uint32_t WriteAt(uint64_t offset, const void* buffer, uint32_t count);
    bool SetEnd(uint64_t length);
    uint64_t Size();
    void Close();

private:
    static constexpr intptr_t kNone = -1;
    intptr_t handle_ = kNone;  // a HANDLE or an fd, by platform
};

// True when the file exists and can be opened for reading.
bool FileExists(const char* path);
bool DeleteFileAt(const char* path);

// Fault injection for tests. Counters count calls made through File since
// the last ResetFaults(); 0 disables a fault.
struct FileFaults {
    uint64_t failRead = 0;        // the Nth ReadAt transfers nothing
    uint64_t failWrite = 0;       // the Nth WriteAt transfers nothing
    uint64_t crashAfterWrite = 0; // writes after the Nth are dropped
    uint64_t reads = 0;
    uint64_t writes = 0;
};
FileFaults& Faults();
void ResetFaults();

}  // namespace platform
