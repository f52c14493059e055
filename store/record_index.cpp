// The record-file engine: the index of every slot's status and chosen
// numbers, and the slots read from the file when a field is asked for.
//
// Every position is computed in 64 bits: Capacity x RecordSize alone can
// exceed 32 bits in a damaged header.
#include "store/record_file.h"

#include <algorithm>
#include <vector>

#include "store/record_file_internal.h"

using namespace recordfile;

// Bytes beyond the end of the file read as zeros, as the format says; false
// only when the file refused bytes it has.
bool RecordFile::ReadBytes(uint64_t pos, uint8_t* into, uint32_t count) {
    if (count == 0) return true;
    std::memset(into, 0, count);
    if (pos >= length_) return true;
    uint32_t avail = static_cast<uint32_t>(std::min<uint64_t>(count, length_ - pos));
    return avail == 0 || file_.ReadAt(pos, into, avail) == avail;
}

RecordFile::SlotEntry RecordFile::EntryOf(const uint8_t* slot) const {
    SlotEntry entry = {static_cast<uint16_t>(LoadWord(slot)), 0, {}};
    for (uint32_t k = 0; k < kIndexedFields; ++k) {
        const uint32_t f = indexed_[k];
        if (f == 0 || f >= kIndexSpan || indexOf_[f] != k + 1) continue;
        const FieldInfo& info = fields_[f];
        uint32_t value = 0;
        for (uint32_t i = info.width; i-- > 0;) value = (value << 8) | slot[info.rel + i];
        entry.value[k] = value;
    }
    if (lowHalfKept_) {
        const FieldInfo& info = fields_[lowHalf_];
        if (info.width >= 1) entry.lowHalf = slot[info.rel];
        if (info.width >= 2) entry.lowHalf = static_cast<uint16_t>(entry.lowHalf | slot[info.rel + 1] << 8);
    }
    return entry;
}

void RecordFile::SetEntry(uint32_t record, const SlotEntry& entry) {
    SlotEntry& held = index_[record - 1];
    if (held.status == Live) --liveCount_;
    if (entry.status == Live) ++liveCount_;
    if (Claimable(entry.status) && record < freeHint_) freeHint_ = record;
    held = entry;
}

void RecordFile::RecountIndex() {
    liveCount_ = 0;
    freeHint_ = capacity_ + 1;
    for (uint32_t r = capacity_; r >= 1; --r) {
        if (index_[r - 1].status == Live) ++liveCount_;
        if (Claimable(index_[r - 1].status)) freeHint_ = r;
    }
}

// Whole slots in large reads; only the slots the header owns count.
bool RecordFile::LoadIndex() {
    index_.assign(capacity_, SlotEntry{});
    std::vector<uint8_t> chunk;
    const uint32_t perChunk = std::max<uint32_t>(1, kChunkBytes / std::max<uint32_t>(recordSize_, 1));
    for (uint32_t first = 1; first <= capacity_ && SlotPos(first) < length_; first += perChunk) {
        uint32_t slots = std::min(perChunk, capacity_ - first + 1);
        uint64_t bytes = std::min<uint64_t>(uint64_t(slots) * recordSize_, length_ - SlotPos(first));
        slots = static_cast<uint32_t>((bytes + recordSize_ - 1) / recordSize_);
        chunk.resize(static_cast<size_t>(uint64_t(slots) * recordSize_));
        if (!ReadBytes(SlotPos(first), chunk.data(), static_cast<uint32_t>(chunk.size()))) return false;
        for (uint32_t i = 0; i < slots; ++i) index_[first - 1 + i] = EntryOf(&chunk[size_t(i) * recordSize_]);
    }
    RecountIndex();
    return true;
}

// The slot as the file holds it, through a window of neighbouring slots;
// null when the file refused the read (nothing is kept of it then).
bool RecordFile::ReadSlot(uint32_t record, uint8_t* into) {
    const uint8_t* slot = DiskSlot(record);
    if (!slot) return false;
    std::memcpy(into, slot, recordSize_);
    return true;
}

const uint8_t* RecordFile::DiskSlot(uint32_t record) {
    if (windowFirst_ == 0 || record < windowFirst_ || record >= windowFirst_ + windowSlots_) {
        // Blocks on fixed boundaries serve walks in both directions.
        const uint32_t per = std::max<uint32_t>(1, kWindowBytes / recordSize_);
        const uint32_t first = (record - 1) / per * per + 1;
        const uint32_t slots = std::min(per, std::max(capacity_, record) - first + 1);
        window_.resize(size_t(slots) * recordSize_);
        windowFirst_ = 0;
        if (!ReadBytes(SlotPos(first), window_.data(), static_cast<uint32_t>(window_.size()))) return nullptr;
        windowFirst_ = first;
        windowSlots_ = slots;
    }
    return &window_[size_t(record - windowFirst_) * recordSize_];
}

const uint8_t* RecordFile::ShownSlot(uint32_t record) {
    if (const Pending* p = FindPending(record)) return p->bytes.data();
    return DiskSlot(record);
}

// What reached the file is what the window holds from now on.
void RecordFile::Written(uint64_t pos, const uint8_t* data, uint32_t count) {
    if (windowFirst_ == 0) return;
    const uint64_t start = SlotPos(windowFirst_);
    const uint64_t end = start + window_.size();
    const uint64_t from = std::max(pos, start), to = std::min(pos + count, end);
    if (from < to) std::memcpy(&window_[from - start], data + (from - pos), static_cast<size_t>(to - from));
}
