// The record-file engine: slot statuses, adding records, growing, compacting
// and shrinking the table, and the scans over live records.
#include "store/record_file.h"

#include <algorithm>
#include <vector>

#include "store/record_file_internal.h"

using namespace recordfile;

int RecordFile::SetRecordStatus(uint32_t record, uint32_t status) {
    if (!Ready() || record == 0 || record > capacity_ || !Writable(record)) return 0;
    return PutWord(SlotPos(record), status) ? 1 : 0;
}

uint32_t RecordFile::RecordStatusOf(uint32_t record) {
    if (!Ready() || record == 0 || record > capacity_) return 0;
    return SlotStatus(record);
}

int RecordFile::DeleteRecord(uint32_t record) { return SetRecordStatus(record, Deleted); }

uint32_t RecordFile::AddRecord() {
    if (!Ready()) return 0;
    movedFrom_.clear();
    // When the room could not be made because the file refused a write, no
    // slot is claimed: the caller then makes no alarm on a troubled file.
    if (!EnsureRoom() || !Ready()) return 0;
    for (uint32_t i = 1; i <= capacity_; ++i) {
        uint32_t status = SlotStatus(i);
        if (status == Empty || status == Deleted) return SetRecordStatus(i, Live) ? i : 0;
    }
    return 0;
}

bool RecordFile::IsFull() {
    if (!Ready() || capacity_ + kGrowBy <= kMaxWord) return false;
    return FindByStatus(Empty) == 0 && FindByStatus(Deleted) == 0;
}

// 1 grown, 0 refused (Capacity would not fit its header word), -1 the file
// refused a write.
int RecordFile::Grow() {
    if (capacity_ + kGrowBy > kMaxWord) return 0;
    uint64_t slotsEnd = SlotPos(capacity_ + 1);
    uint64_t fileEnd = image_.size();
    uint64_t added = static_cast<uint64_t>(kGrowBy) * recordSize_;
    // The zeros are appended to the file as it is, which may run past the
    // slots (the 5000-byte zero area). A file that ends short of its slots
    // needs nothing: its missing slots already read as zeros.
    if (fileEnd >= slotsEnd) {
        std::vector<uint8_t> zeros(static_cast<size_t>(added), 0);
        // Only a foreign file has anything but zeros where the new slots lie.
        uint64_t heldEnd = std::min(fileEnd, slotsEnd + added);
        const uint8_t* held = image_.data() + slotsEnd;
        if (heldEnd > slotsEnd &&
            (held[0] != 0 || std::memcmp(held, held + 1, static_cast<size_t>(heldEnd - slotsEnd - 1)) != 0) &&
            !Put(slotsEnd, zeros.data(), static_cast<uint32_t>(heldEnd - slotsEnd)))
            return -1;
        if (!Put(fileEnd, zeros.data(), static_cast<uint32_t>(added))) return -1;
    }
    capacity_ += kGrowBy;
    Settle();
    return PutWord(kCapacityAt, capacity_) ? 1 : -1;
}

int RecordFile::GrowSlots() {
    if (!Ready()) return 0;
    return Grow() == 1 ? 1 : 0;
}

bool RecordFile::EnsureRoom() {
    uint32_t live = LiveCount();
    // A table without slots is full: it grows instead of dividing by zero.
    if (capacity_ == 0) return Grow() >= 0;
    uint32_t percent = live * 100 / capacity_;
    if (percent > 90) return Grow() >= 0;
    if (percent < 70 && capacity_ > 50) return CompactSlots() && ShrinkSlots();
    return true;
}

// A record is copied down, then marked in its new slot, then freed in its
// old one: a stop in between leaves it twice, never nowhere. The first
// refused write ends the compaction, since going on would put records out
// of order.
bool RecordFile::CompactSlots() {
    movedFrom_.clear();
    uint32_t target = 0;
    bool moved = false;
    for (uint32_t i = 1; i <= capacity_; ++i) {
        uint32_t status = SlotStatus(i);
        if (status < Live) {
            if (target == 0) target = i;
            continue;
        }
        if (target != 0) {
            if (!CopyRecord(i, target) || !SetRecordStatus(target, status) || !DeleteRecord(i)) {
                if (!moved) movedFrom_.clear();
                return false;
            }
            moved = true;
            ++target;
        }
        movedFrom_.push_back(i);
    }
    if (!moved) movedFrom_.clear();
    return true;
}

// The last ten slots are cut only when they hold no record at all: a file
// with many non-live occupied slots keeps them rather than losing any.
bool RecordFile::ShrinkSlots() {
    if (capacity_ < kGrowBy) return true;
    uint32_t kept = capacity_ - kGrowBy;
    for (uint32_t i = kept + 1; i <= capacity_; ++i)
        if (SlotStatus(i) >= Live) return true;
    if (!Cut(SlotPos(kept + 1)) || !Ready()) return false;
    capacity_ = kept;
    Settle();
    return PutWord(kCapacityAt, kept);
}

uint32_t RecordFile::RecordAfterAdd(uint32_t heldBefore) const {
    auto at = std::lower_bound(movedFrom_.begin(), movedFrom_.end(), heldBefore);
    if (at == movedFrom_.end() || *at != heldBefore) return heldBefore;
    return static_cast<uint32_t>(at - movedFrom_.begin()) + 1;
}

uint32_t RecordFile::LiveCount() {
    if (!Ready()) return 0;
    uint32_t count = 0;
    for (uint32_t i = 1; i <= capacity_; ++i)
        if (SlotStatus(i) == Live) ++count;
    return count;
}

uint32_t RecordFile::FindByStatus(uint32_t status) {
    if (!Ready()) return 0;
    for (uint32_t i = 1; i <= capacity_; ++i)
        if (SlotStatus(i) == status) return i;
    return 0;
}

uint32_t RecordFile::FirstLive() { return FindByStatus(Live); }

uint32_t RecordFile::NextLiveScan(uint32_t record) {
    if (!Ready() || record == 0) return 0;
    if (record >= capacity_) return record;
    for (uint32_t i = record + 1; i <= capacity_; ++i)
        if (SlotStatus(i) == Live) return i;
    return record;
}

uint32_t RecordFile::PreviousLive(uint32_t record) {
    if (!Ready() || record == 0) return 0;
    for (uint32_t i = std::min(record - 1, capacity_); i >= 1; --i)
        if (SlotStatus(i) == Live) return i;
    return record;
}

uint32_t RecordFile::LiveOrdinal(uint32_t record) {
    if (!Ready() || record == 0) return 0;
    uint32_t count = 0;
    uint32_t last = std::min(record, capacity_);
    for (uint32_t i = 1; i <= last; ++i)
        if (SlotStatus(i) == Live) ++count;
    return count;
}

uint32_t RecordFile::NthLive(uint32_t ordinal) {
    if (!Ready() || ordinal == 0) return 0;
    uint32_t count = 0;
    for (uint32_t i = 1; i <= capacity_; ++i)
        if (SlotStatus(i) == Live && ++count == ordinal) return i;
    return 0;
}
