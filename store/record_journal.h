// The record file's journal: a change that cannot be written to the record
// file in a way that a cut-off write leaves whole is first written here and
// flushed, then written to the record file and flushed, and then struck out.
// Opening the record file rolls a complete journal forward, so the change is
// then either wholly there or not at all.
//
// A journal says what it expects to find: the bytes each of its pieces
// overwrites. It is rolled forward only where every byte a piece covers is
// either the one it overwrote or its own (a write or a roll-forward cut
// short). Beside any other file (a backup restored over the database,
// another program's file of the same length) it is set aside under the name
// ".jnx", not deleted, and the file is opened as it is.
//
// Journal file format (beside the record file, same name with ".jnl"; all
// numbers little-endian):
//
// | Offset       | Size   | Content                                          |
// |--------------|--------|--------------------------------------------------|
// | 0            | 8      | "VOKJRNL2" while the change may be unfinished;   |
// |              |        | zero bytes once it is in the record file         |
// | 8            | 4      | number of pieces P                               |
// | 12           | 4      | bytes of piece data D                            |
// | 16           | 8      | record file length before the change             |
// | 24           | 8      | record file length after the change              |
// | 32           | 8      | FNV-1a 64 checksum of bytes 8..31 and 40..end    |
// | 40           | 12 x P | pieces: 8-byte file offset, 4-byte size          |
// | 40 + 12P     | D      | the pieces' bytes, in piece order                |
// | 40 + 12P + D | D      | the bytes they overwrite, in the same order      |
// |              |        | (zeros past the file's end before the change)    |
//
// A journal that is short or fails its checksum is not a complete one and is
// ignored: its change never reached the record file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"

// Bytes to be written to a file at once: pieces in order and, where the
// file's length changes, the new length (longer: set before the pieces;
// shorter: set after them).
struct FileChange {
    static constexpr uint64_t kSameLength = ~0ull;
    struct Piece {
        uint64_t pos;
        uint32_t size;
        uint32_t at;  // offset of its bytes in data
    };
    std::vector<Piece> pieces;
    std::vector<uint8_t> data;
    uint64_t newLength = kSameLength;
    // A change that no cut-off write can leave half done goes to the record
    // file directly.
    bool tearSafe = false;

    void Add(uint64_t pos, const void* bytes, uint32_t size);
    void Clear();
    bool Empty() const { return pieces.empty() && newLength == kSameLength; }
};

// The path beside `path` with its extension replaced by `extension` (three
// letters), so that the name is no longer than the record file's own.
std::string SidePath(const char* path, const char* extension);

// Writes the change's length and pieces to `file`, whose length is `length`
// (updated). False at the first call the file refused.
bool WriteChange(platform::File& file, const FileChange& change, uint64_t& length);

class RecordJournal {
public:
    RecordJournal() = default;
    RecordJournal(const RecordJournal&) = delete;
    RecordJournal& operator=(const RecordJournal&) = delete;

    // Opens (or makes) the journal of the record file at dbPath; false when
    // it cannot be made or used, as in a read-only folder.
    bool Open(const char* dbPath);
    // Removes the journal unless it still holds a change the record file lacks.
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }
    platform::FileFailure Failure() const { return file_.Failure(); }

    // Rolls a complete journal that fits db forward and strikes it out; sets
    // one that does not fit aside, and one that would write below `firstFree`
    // anywhere but the 2-byte word at `word`. False when the journal could
    // not be read or the record file refused it.
    bool Recover(platform::File& db, uint64_t& dbLength, uint64_t firstFree, uint64_t word);
    // The change, whole and flushed, before the record file is touched, with
    // the checksums of what it overwrites in db (read from it).
    bool Write(const FileChange& change, platform::File& db, uint64_t lengthBefore);
    // The record file holds the written change and has been flushed: the
    // journal is struck out. Should that fail, rolling it forward again
    // changes nothing, and the next change strikes it out first.
    void Applied() {
        applied_ = true;
        Retire();
    }
    // Strikes out (and flushes) a complete journal before the record file
    // changes in any other way: rolled forward after that, it would undo the
    // other change.
    bool Retire();

private:
    bool SetAside();

    platform::File file_;
    std::string path_;
    bool complete_ = false;  // may hold a complete change
    bool applied_ = false;   // ...that the record file holds
};
