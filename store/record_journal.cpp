// The record file's journal (format at the top of record_journal.h).
#include "store/record_journal.h"

#include <cstring>

namespace {

constexpr char kMagic[8] = {'V', 'O', 'K', 'J', 'R', 'N', 'L', '1'};
constexpr uint32_t kHeader = 40;
constexpr uint32_t kPieceEntry = 12;
// A journal never holds more than a compaction's worth; anything larger is
// not ours.
constexpr uint64_t kMaxJournal = 1ull << 30;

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

uint64_t Checksum(const std::vector<uint8_t>& journal) {
    uint64_t hash = Fnv(14695981039346656037ull, journal.data() + 8, 24);
    return Fnv(hash, journal.data() + kHeader, journal.size() - kHeader);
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
        if (!file.SetEnd(target)) return false;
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
    return file_.Open(path_.c_str(), platform::FileMode::OpenOrCreate);
}

void RecordJournal::Close() {
    if (!file_.IsOpen()) return;
    file_.Close();
    if (!complete_ || applied_) platform::DeleteFileAt(path_.c_str());
}

bool RecordJournal::Recover(platform::File& db, uint64_t& dbLength) {
    uint64_t size = file_.Size();
    std::vector<uint8_t> journal(kHeader);
    if (size >= kHeader && size <= kMaxJournal && file_.ReadAt(0, journal.data(), kHeader) != kHeader) return false;
    complete_ = false;
    if (size < kHeader || size > kMaxJournal || std::memcmp(journal.data(), kMagic, 8) != 0) return true;
    const uint32_t count = Get32(&journal[8]);
    const uint32_t bytes = Get32(&journal[12]);
    const uint64_t before = Get64(&journal[16]);
    const uint64_t after = Get64(&journal[24]);
    const uint64_t total = kHeader + uint64_t(count) * kPieceEntry + bytes;
    if (total > size) return true;  // cut off while it was written
    journal.resize(static_cast<size_t>(total));
    uint32_t rest = static_cast<uint32_t>(total - kHeader);
    if (file_.ReadAt(kHeader, journal.data() + kHeader, rest) != rest) {
        complete_ = true;
        return false;
    }
    if (Checksum(journal) != Get64(&journal[32])) return true;
    // A journal left beside another file than the one it was made for.
    if (dbLength != before && dbLength != after) return true;

    FileChange change;
    change.newLength = after;
    uint64_t at = kHeader + uint64_t(count) * kPieceEntry;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = &journal[kHeader + i * kPieceEntry];
        uint32_t pieceSize = Get32(entry + 8);
        if (at + pieceSize > total) return true;
        change.pieces.push_back({Get64(entry), pieceSize, static_cast<uint32_t>(at)});
        at += pieceSize;
    }
    change.data.swap(journal);
    complete_ = true;
    if (!WriteChange(db, change, dbLength) || !db.Flush()) return false;
    applied_ = true;
    return Retire();
}

bool RecordJournal::Write(const FileChange& change, uint64_t lengthBefore) {
    if (!file_.IsOpen()) return false;
    uint64_t total = kHeader + change.pieces.size() * kPieceEntry + change.data.size();
    if (total > kMaxJournal) return false;
    std::vector<uint8_t> journal(static_cast<size_t>(total), 0);
    std::memcpy(journal.data(), kMagic, 8);
    Put32(&journal[8], static_cast<uint32_t>(change.pieces.size()));
    Put32(&journal[12], static_cast<uint32_t>(change.data.size()));
    Put64(&journal[16], lengthBefore);
    uint64_t after = lengthBefore;
    if (change.newLength != FileChange::kSameLength) after = change.newLength;
    for (const FileChange::Piece& p : change.pieces)
        if (change.newLength == FileChange::kSameLength && p.pos + p.size > after) after = p.pos + p.size;
    Put64(&journal[24], after);
    uint8_t* entry = &journal[kHeader];
    for (const FileChange::Piece& p : change.pieces) {
        Put64(entry, p.pos);
        Put32(entry + 8, p.size);
        entry += kPieceEntry;
    }
    if (!change.data.empty()) std::memcpy(entry, change.data.data(), change.data.size());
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
