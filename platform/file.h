// Positioned file access: the one seam between the portable store and the
// system's files. Every read and write names its own 64-bit offset, so no
// caller depends on a shared file pointer.
//
// The fault hooks let tests fail the Nth read or write, pretend the machine
// stopped after write N (later writes silently never reach the disk), or look
// at the files after every change that reached the disk, as a process killed
// there would leave them.
#pragma once
#include <cstdint>

namespace platform {

enum class FileMode {
    ReadWriteShareRead,  // existing file, read/write, others may read
    CreateReplace,       // new file replacing any old one, read/write, unshared
    ReadOnlyExclusive,   // existing file, read only, unshared
    ReadOnlyShared,      // existing file, read only, others may go on reading and writing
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
    // Waits until what was written is on the disk, not just handed to the
    // system: only then may another file be replaced by this one.
    bool Flush();
    uint64_t Size();
    void Close();

private:
    static constexpr intptr_t kNone = -1;
    intptr_t handle_ = kNone;  // a HANDLE or an fd, by platform
};

// True when the file exists and can be opened for reading.
bool FileExists(const char* path);
bool DeleteFileAt(const char* path);
// Renames from over to in one step, replacing any file named to: a reader of
// to finds the old file or the new one, whole, whenever the process stops.
// Both names must lie in one folder.
bool MoveFileOver(const char* from, const char* to);

// Fault injection for tests. Counters count calls made through File since
// the last ResetFaults(); 0 disables a fault.
// A move counts as a write.
struct FileFaults {
    uint64_t failRead = 0;        // the Nth ReadAt transfers nothing
    uint64_t failWrite = 0;       // the Nth WriteAt transfers nothing
    uint64_t crashAfterWrite = 0; // writes after the Nth are dropped
    uint64_t reads = 0;
    uint64_t writes = 0;
    // Called after each change that reached the disk (a file created or
    // emptied by opening it, a write, a cut, a move), with the number of
    // changes so far; it may look at the files, or end the process there.
    void (*afterChange)(uint64_t change) = nullptr;
    uint64_t changes = 0;
};
FileFaults& Faults();
void ResetFaults();

}  // namespace platform
