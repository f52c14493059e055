// The record file's journal (format at the top of record_journal.h).
#include "store/record_journal.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'V', 'O', 'K', 'J', 'R', 'N', 'L', '2'};
constexpr uint32_t kHeader = 40;
constexpr uint32_t kPieceEntry = 12;
// A journal never holds more than a compaction's worth; anything larger is
// not ours.
constexpr uint64_t kMaxJournal = 1ull << 30;
// Nor does one change grow the file past its pieces by more than ten of the
// widest slots.
constexpr uint64_t kMaxGrowth = 1ull << 20;

void Put64(uint8_t* at, uint64_t value) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
uint64_t Get64(const uint8_t* at) {
    uint64_t value = 0;
    for (int i = 8; i-- > 0;) value = (value << 8) | at[i];
    return value;
}
uint32_t Get32(const uint8_t* at) {
    return at[0] | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

uint64_t Fnv(uint64_t hash, const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

constexpr uint64_t kFnvStart = 14695981039346656037ull;
uint64_t Checksum(const std::vector<uint8_t>& journal) {
    uint64_t hash = Fnv(kFnvStart, journal.data() + 8, 24);
    return Fnv(hash, journal.data() + kHeader, journal.size() - kHeader);
}

// The bytes at pos as the file holds them, zeros past its end. False when
// the file refused the read.
bool ReadHeld(platform::File& file, uint64_t length, uint64_t pos, uint32_t size, std::vector<uint8_t>& into) {
    into.assign(size, 0);
    if (pos >= length) return true;
    const uint32_t there = static_cast<uint32_t>(std::min<uint64_t>(size, length - pos));
    return file.ReadAt(pos, into.data(), there) == there;
}

}  // namespace

void FileChange::Add(uint64_t pos, const void* bytes, uint32_t size) {
    if (size == 0) return;
    pieces.push_back(Piece{pos, size, static_cast<uint32_t>(data.size())});
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    data.insert(data.end(), b, b + size);
}

void FileChange::Clear() {
    pieces.clear();
    data.clear();
    newLength = kSameLength;
    tearSafe = false;
}

std::string SidePath(const char* path, const char* extension) {
    std::string side(path ? path : "");
    size_t dot = side.find_last_of('.');
    size_t separator = side.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) side += '.';
    else side.erase(dot + 1);
    return side + extension;
}

bool WriteChange(platform::File& file, const FileChange& change, uint64_t& length) {
    const uint64_t target = change.newLength;
    if (target != FileChange::kSameLength && target > length) {
        // Written, not just set: a system that extends files sparsely would
        // say yes to a full disk here and refuse a record later.
        const std::vector<uint8_t> zeros(static_cast<size_t>(target - length), 0);
        const uint32_t size = static_cast<uint32_t>(zeros.size());
        if (file.WriteAt(length, zeros.data(), size) != size) return false;
        length = target;
    }
    for (const FileChange::Piece& p : change.pieces) {
        if (file.WriteAt(p.pos, change.data.data() + p.at, p.size) != p.size) return false;
        if (p.pos + p.size > length) length = p.pos + p.size;
    }
    if (target != FileChange::kSameLength && target < length) {
        if (!file.SetEnd(target)) return false;
        length = target;
    }
    return true;
}

bool RecordJournal::Open(const char* dbPath) {
    Close();
    path_ = SidePath(dbPath, "jnl");
    complete_ = true;  // until Recover has looked at it
    applied_ = false;
    const bool existed = platform::FileExists(path_.c_str());
    if (!file_.Open(path_.c_str(), platform::FileMode::OpenOrCreate)) return false;
    // A journal whose name the system lost with the power would protect nothing.
    if (!existed && !platform::FlushFolderOf(path_.c_str())) {
        file_.Close();
        return false;
    }
    return true;
}

void RecordJournal::Close() {
    if (!file_.IsOpen()) return;
    file_.Close();
    if (!complete_ || applied_) platform::DeleteFileAt(path_.c_str());
}

bool RecordJournal::Recover(platform::File& db, uint64_t& dbLength, uint64_t firstFree, uint64_t word) {
    uint64_t size = file_.Size();
    std::vector<uint8_t> journal(kHeader);
    if (size >= kHeader && size <= kMaxJournal && file_.ReadAt(0, journal.data(), kHeader) != kHeader) return false;
    complete_ = false;
    if (size < kHeader || size > kMaxJournal || std::memcmp(journal.data(), kMagic, 8) != 0) return true;
    const uint32_t count = Get32(&journal[8]);
    const uint32_t bytes = Get32(&journal[12]);
    const uint64_t before = Get64(&journal[16]);
    const uint64_t after = Get64(&journal[24]);
    const uint64_t pieceData = kHeader + uint64_t(count) * kPieceEntry;
    const uint64_t total = pieceData + 2ull * bytes;
    if (total > size) return true;  // cut off while it was written
    journal.resize(static_cast<size_t>(total));
    uint32_t rest = static_cast<uint32_t>(total - kHeader);
    if (file_.ReadAt(kHeader, journal.data() + kHeader, rest) != rest) {
        complete_ = true;
        return false;
    }
    if (Checksum(journal) != Get64(&journal[32])) return true;
    complete_ = true;
    // A journal left beside another file than the one it was made for.
    if (dbLength != before && dbLength != after) return SetAside();

    FileChange change;
    change.newLength = after;
    uint64_t at = pieceData;
    uint64_t piecesEnd = before;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = &journal[kHeader + i * kPieceEntry];
        uint32_t pieceSize = Get32(entry + 8);
        const uint64_t pos = Get64(entry);
        if (at + pieceSize > pieceData + bytes) return SetAside();
        if (pos < firstFree && !(pos == word && pieceSize == 2)) return SetAside();
        if (pos + pieceSize > after) return SetAside();
        change.pieces.push_back({pos, pieceSize, static_cast<uint32_t>(at)});
        at += pieceSize;
        piecesEnd = std::max(piecesEnd, pos + pieceSize);
    }
    // The file grows for the pieces it carries, and by no more than ten of
    // the widest slots beyond them.
    if (after > piecesEnd && after - piecesEnd > kMaxGrowth) return SetAside();
    // Every byte a piece covers must be the one it overwrote or its own (a
    // write or a roll-forward cut short leaves some of each).
    std::vector<uint8_t> held;
    for (const FileChange::Piece& p : change.pieces) {
        if (!ReadHeld(db, dbLength, p.pos, p.size, held)) return false;
        const uint8_t* own = journal.data() + p.at;
        const uint8_t* overwritten = own + bytes;
        for (uint32_t i = 0; i < p.size; ++i)
            if (held[i] != own[i] && held[i] != overwritten[i]) return SetAside();
    }
    change.data.swap(journal);
    if (!WriteChange(db, change, dbLength) || !db.Flush()) return false;
    applied_ = true;
    return Retire();
}

// Out of the way under its own name, for whoever wants to look; the record
// file goes on with a new, empty journal.
bool RecordJournal::SetAside() {
    file_.Close();
    const std::string aside = SidePath(path_.c_str(), "jnx");
    if (!platform::MoveFileOver(path_.c_str(), aside.c_str())) return false;
    complete_ = false;
    applied_ = false;
    return file_.Open(path_.c_str(), platform::FileMode::OpenOrCreate) && platform::FlushFolderOf(path_.c_str());
}

bool RecordJournal::Write(const FileChange& change, platform::File& db, uint64_t lengthBefore) {
    if (!file_.IsOpen()) return false;
    const uint64_t bytes = change.data.size();
    const uint64_t pieceData = kHeader + change.pieces.size() * kPieceEntry;
    const uint64_t total = pieceData + 2 * bytes;
    if (total > kMaxJournal) return false;
    std::vector<uint8_t> journal(static_cast<size_t>(total), 0);
    std::memcpy(journal.data(), kMagic, 8);
    Put32(&journal[8], static_cast<uint32_t>(change.pieces.size()));
    Put32(&journal[12], static_cast<uint32_t>(bytes));
    Put64(&journal[16], lengthBefore);
    uint64_t after = lengthBefore;
    if (change.newLength != FileChange::kSameLength) after = change.newLength;
    for (const FileChange::Piece& p : change.pieces)
        if (change.newLength == FileChange::kSameLength && p.pos + p.size > after) after = p.pos + p.size;
    Put64(&journal[24], after);
    uint8_t* entry = &journal[kHeader];
    std::vector<uint8_t> held;
    for (const FileChange::Piece& p : change.pieces) {
        if (!ReadHeld(db, lengthBefore, p.pos, p.size, held)) return false;
        Put64(entry, p.pos);
        Put32(entry + 8, p.size);
        entry += kPieceEntry;
        std::memcpy(&journal[static_cast<size_t>(pieceData + bytes + p.at)], held.data(), p.size);
    }
    if (bytes != 0) std::memcpy(&journal[static_cast<size_t>(pieceData)], change.data.data(), change.data.size());
    Put64(&journal[32], Checksum(journal));
    complete_ = true;
    applied_ = false;
    if (file_.WriteAt(0, journal.data(), static_cast<uint32_t>(total)) != total || !file_.Flush()) {
        // Whatever part of it is there fails its checksum or is struck out
        // now; the record file has not been touched.
        Retire();
        return false;
    }
    return true;
}

bool RecordJournal::Retire() {
    if (!complete_) return true;
    const uint8_t zeros[8] = {};
    if (file_.WriteAt(0, zeros, 8) != 8 || !file_.Flush()) return false;
    complete_ = false;
    return true;
}
