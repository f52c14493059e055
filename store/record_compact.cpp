// The record-file engine: compaction.
//
// The compacted table is written whole under the temporary name beside the
// file, flushed, and renamed over the file in one step. Until the rename
// the old file is untouched; after it the new one is complete. A crash
// therefore leaves one or the other, never a record in two slots or in none,
// and there is nothing to undo: the next open removes a leftover file. The
// journal would carry the same bytes twice (once into it, once into place)
// for a change that rewrites most of the table.
#include "store/record_file.h"

#include <algorithm>
#include <vector>

#include "store/record_file_internal.h"

using namespace recordfile;

bool RecordFile::CompactSlots() {
    movedFrom_.clear();
    std::vector<uint32_t> occupied;
    bool moves = false;
    for (uint32_t i = 1; i <= capacity_; ++i) {
        if (index_[i - 1].status < Live) continue;
        occupied.push_back(i);
        moves = moves || i != occupied.size();
    }
    // A change held for a free slot would land on whatever moves there.
    for (const Pending& p : pending_)
        if (index_[p.record - 1].status < Live) return true;
    if (!moves || length_ < recordArea_) return true;

    const uint32_t count = static_cast<uint32_t>(occupied.size());
    // The shrink that follows a compaction is done in the same new file.
    const uint32_t capacity = count + kGrowBy <= capacity_ ? capacity_ - kGrowBy : capacity_;
    const uint64_t length = capacity < capacity_ ? std::min(length_, SlotPos(capacity + 1)) : length_;
    if (!WriteCompacted(occupied, capacity, length) || !SwapIn(SidePath(path_.c_str(), "tmp"))) return false;

    std::vector<SlotEntry> index(capacity, SlotEntry{});
    for (uint32_t t = 1; t <= capacity; ++t) {
        if (t <= count) {
            index[t - 1] = index_[occupied[t - 1] - 1];
            continue;
        }
        const Pending* p = FindPending(t);
        uint32_t status = p ? LoadWord(p->disk.data()) : index_[t - 1].status;
        index[t - 1].status = static_cast<uint16_t>(status >= Live ? Deleted : status);
    }
    movedFrom_ = occupied;
    for (Pending& p : pending_) p.record = RecordAfterAdd(p.record);
    index_.swap(index);
    capacity_ = capacity;
    RekeyPending();
    length_ = length;
    dirty_ = false;
    ForgetWindow();
    RecountIndex();
    return true;
}

// The header as it is (Capacity apart), the occupied slots in their order
// from slot 1, the freed slots zero with status Deleted (a free slot keeps
// its own status), and whatever the file held after its slots.
bool RecordFile::WriteCompacted(const std::vector<uint32_t>& occupied, uint32_t capacity, uint64_t length) {
    const std::string temp = SidePath(path_.c_str(), "tmp");
    platform::File out;
    if (!out.Open(temp.c_str(), platform::FileMode::CreateReplace)) return false;
    std::vector<uint8_t> buffer(static_cast<size_t>(recordArea_));
    std::vector<uint8_t> in;
    uint32_t inFirst = 0, inSlots = 0;
    const uint32_t perChunk = std::max<uint32_t>(1, kChunkBytes / recordSize_);
    uint64_t written = 0;
    bool fine = ReadBytes(0, buffer.data(), static_cast<uint32_t>(buffer.size()));
    StoreWord(&buffer[kCapacityAt], capacity);
    auto emit = [&]() {
        uint32_t n = static_cast<uint32_t>(buffer.size());
        fine = fine && out.WriteAt(written, buffer.data(), n) == n;
        written += n;
        buffer.clear();
    };
    // The slot as the file holds it, read ahead in large pieces.
    auto source = [&](uint32_t s) -> const uint8_t* {
        if (const Pending* p = FindPending(s)) return p->disk.data();
        if (inFirst == 0 || s < inFirst || s >= inFirst + inSlots) {
            inFirst = s;
            inSlots = std::min(perChunk, capacity_ - s + 1);
            in.resize(size_t(inSlots) * recordSize_);
            fine = fine && ReadBytes(SlotPos(s), in.data(), static_cast<uint32_t>(in.size()));
        }
        return &in[size_t(s - inFirst) * recordSize_];
    };
    std::vector<uint8_t> freed(recordSize_, 0);
    for (uint32_t t = 1; fine && t <= capacity && SlotPos(t) < length; ++t) {
        const uint8_t* slot = freed.data();
        if (t <= occupied.size()) {
            slot = source(occupied[t - 1]);
        } else {
            const Pending* p = FindPending(t);
            uint32_t status = p ? LoadWord(p->disk.data()) : index_[t - 1].status;
            StoreWord(freed.data(), status >= Live ? Deleted : status);
        }
        size_t n = static_cast<size_t>(std::min<uint64_t>(recordSize_, length - SlotPos(t)));
        buffer.insert(buffer.end(), slot, slot + n);
        if (buffer.size() >= kChunkBytes) emit();
    }
    for (uint64_t at = SlotPos(capacity + 1); fine && at < length;) {
        uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(kChunkBytes, length - at));
        size_t held = buffer.size();
        buffer.resize(held + n);
        fine = ReadBytes(at, &buffer[held], n);
        at += n;
        emit();
    }
    if (!buffer.empty()) emit();
    fine = fine && out.Flush();
    out.Close();
    if (!fine) platform::DeleteFileAt(temp.c_str());
    return fine;
}

// The old file is closed for the rename (Windows renames no open file) and
// the table opened again at once, whichever file the name now holds.
bool RecordFile::SwapIn(const std::string& temp) {
    if (!journal_.Retire()) {
        platform::DeleteFileAt(temp.c_str());
        return false;
    }
    file_.Close();
    const bool swapped = platform::MoveFileOver(temp.c_str(), path_.c_str());
    if (!file_.Open(path_.c_str(), platform::FileMode::ReadWriteShareRead)) {
        CloseRecordFile();
        return false;
    }
    if (!swapped) {
        platform::DeleteFileAt(temp.c_str());
        length_ = file_.Size();
        return false;
    }
    return true;
}
