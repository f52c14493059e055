// Positioned file access: the one seam between the portable store and the
// system's files. Every read and write names its own 64-bit offset, so no
// caller depends on a shared file pointer.
//
// The fault hooks let tests fail the Nth read or write, refuse every write
// for a while as a full disk does, stop the machine
// after write N (later changes silently never reach the disk), cut write N
// part-way and stop there (a torn write), or look at the files after every
// change that reached the disk, as a process killed there would leave them.
// A ChangeWatch sees every change: the power-loss mode (platform/power_loss.h)
// keeps what each write not yet followed by a flush overwrote.
// Every call that changes the disk counts as a write: WriteAt, SetEnd,
// MoveFileOver and DeleteFileAt.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

enum class FileMode {
    ReadWriteShareRead,  // existing file, read/write, others may read
    CreateReplace,       // new file replacing any old one, read/write, unshared
    ReadOnlyExclusive,   // existing file, read only, unshared
    OpenOrCreate,        // existing or new file, read/write, unshared
    ReadOnlyShared,      // existing file, read only, others may go on reading and writing
};

// Why the last Open failed. Only Missing means the file is not there: a file
// that is there but may not be used is never taken for a missing one.
enum class FileFailure {
    None,
    Missing,  // no such file (its folder exists)
    InUse,    // another program holds it
    Denied,   // no rights to it, or a read-only file or folder
    Other,    // anything else, a missing folder among it
};

class File {
public:
    File() = default;
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const char* path, FileMode mode);
    bool IsOpen() const { return handle_ != kNone; }
    FileFailure Failure() const { return failure_; }
    // Bytes actually transferred; a read past the end transfers fewer.
    uint32_t ReadAt(uint64_t offset, void* buffer, uint32_t count);
    uint32_t WriteAt(uint64_t offset, const void* buffer, uint32_t count);
    bool SetEnd(uint64_t length);
    // Waits until what was written is on the disk, not just handed to the
    // system: until then it may still be lost with the power, and only then
    // may another file be replaced by this one.
    bool Flush();
    uint64_t Size();
    void Close();

private:
    static constexpr intptr_t kNone = -1;
    void Changed();
    intptr_t handle_ = kNone;  // a HANDLE or an fd, by platform
    std::string path_;         // for the power-loss mode
    FileFailure failure_ = FileFailure::None;
    bool unflushed_ = false;
};

// Why the last write, length change, flush or rename the system refused was
// refused (None when none has been).
enum class WriteProblem { None, DiskFull, Denied, Other };
WriteProblem LastWriteProblem();

// True when both paths name one existing file, by the system's identity of
// it (volume and file number), whatever names, short names or links lead
// there.
bool SameFile(const char* a, const char* b);

// True when the file exists and can be opened for reading.
bool FileExists(const char* path);
bool DeleteFileAt(const char* path);
// Renames from over to in one step, replacing any file named to: a reader of
// to finds the old file or the new one, whole, whenever the process stops.
// The new name is on the disk when the call returns. Both names must lie in
// one folder. False when it could not be done; to is then as it was.
bool MoveFileOver(const char* from, const char* to);
// Puts the names in path's folder on the disk (a file made or renamed there),
// where the system can be asked to; false only when it was asked and failed.
bool FlushFolderOf(const char* path);
// Replaces the file at path with size bytes of data, whole or not at all: the
// bytes go to scratch (in path's folder), are flushed, and scratch then takes
// path's name. A failure leaves path as it was and removes scratch. A scratch
// left by a replace that was stopped midway never outlives the next one: it
// is written over, or removed first when it cannot be.
bool ReplaceFileWhole(const char* path, const char* scratch, const void* data, uint32_t size);

// Told of every change the seam makes, before and after, and of what makes
// changes safe or moot: the power-loss mode's record (platform/power_loss.h).
struct ChangeWatch {
    // A write at pos of count bytes, or (length) the file's end set to pos.
    virtual void Before(intptr_t handle, const char* path, uint64_t pos, uint64_t count, bool length) = 0;
    // ...made: the bytes that reached the file (none for a length).
    virtual void After(intptr_t handle, const void* bytes, uint32_t count) = 0;
    virtual void Flushed(const char* path) = 0;
    virtual void Gone(const char* path) = 0;  // deleted, or emptied by opening it
    virtual void Moved(const char* from, const char* to) = 0;

protected:
    ~ChangeWatch() = default;
};

// Fault injection for tests. Counters count calls made through this seam
// since the last ResetFaults(); 0 disables a fault.
struct FileFaults {
    uint64_t failRead = 0;        // the Nth ReadAt transfers nothing
    uint64_t failWrite = 0;       // the Nth write transfers nothing
    bool refuseWrites = false;    // every change is refused, as by a full disk, until cleared
    uint64_t crashAfterWrite = 0; // writes after the Nth are dropped
    uint64_t tornWrite = 0;       // the Nth write reaches the disk only in part...
    uint32_t tornLength = 0;      // ...its first tornLength bytes; later writes are dropped
    bool skipFlush = false;       // flushes are counted but not done (fast tests)
    ChangeWatch* watch = nullptr; // told of every change (the power-loss mode, platform/power_loss.h)
    uint64_t reads = 0;
    uint64_t writes = 0;
    uint64_t flushes = 0;
    int64_t unflushedFiles = 0;   // open files written to since their last flush
    // Called after each change that reached the disk (a file created or
    // emptied by opening it, a write, a cut, a move, a delete), with the
    // number of changes so far; it may look at the files, or end the process
    // there.
    void (*afterChange)(uint64_t change) = nullptr;
    uint64_t changes = 0;
};
FileFaults& Faults();
void ResetFaults();


}  // namespace platform
