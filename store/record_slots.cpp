// The record-file engine: adding records, growing and shrinking the table,
// and the scans over live records, all answered from the index.
#include "store/record_file.h"

#include <algorithm>
#include <vector>

#include "store/record_file_internal.h"

using namespace recordfile;

// The slot is claimed in memory: the record reaches the file, status and
// every field in one write, with its first change or its commit.
uint32_t RecordFile::AddRecord() {
    if (!Ready()) return 0;
    movedFrom_.clear();
    // When the room could not be made because the file refused a write, no
    // slot is claimed: the caller then makes no alarm on a troubled file.
    if (!EnsureRoom() || !Ready()) return RefusedInBatch(), 0;
    for (uint32_t i = freeHint_; i <= capacity_; ++i) {
        if (!Claimable(index_[i - 1].status) || FindPending(i)) continue;
        std::vector<uint8_t> disk(recordSize_);
        if (!Writable(i) || !ReadSlot(i, disk.data())) return RefusedInBatch(), 0;
        std::vector<uint8_t> bytes(recordSize_, 0);
        StoreWord(bytes.data(), Live);
        HoldPending(Pending{i, Hold::Claimed, disk, bytes});
        SetEntry(i, EntryOf(bytes.data()));
        freeHint_ = i + 1;
        return i;
    }
    freeHint_ = capacity_ + 1;
    return 0;
}

bool RecordFile::IsFull() {
    if (!Ready() || capacity_ + kGrowBy <= kMaxWord) return false;
    return FindByStatus(Empty) == 0 && FindByStatus(Deleted) == 0;
}

// By `slots` (a multiple of kGrowBy): 1 grown, 0 refused (Capacity would
// not fit its header word), -1 the file refused a write. The file is made
// longer first and the header word changed after, each a change of its
// own: longer, it holds nothing new (slots beyond Capacity mean nothing),
// and the word alone is a change the journal carries however many slots
// are added.
int RecordFile::Grow(uint32_t slots) {
    if (capacity_ + slots > kMaxWord) return 0;
    const uint64_t slotsEnd = SlotPos(capacity_ + 1);
    const uint64_t added = static_cast<uint64_t>(slots) * recordSize_;
    FileChange change;
    // The zeros are appended to the file as it is, which may run past the
    // slots (the 5000-byte zero area). A file that ends short of its slots
    // needs nothing: its missing slots already read as zeros.
    if (length_ >= slotsEnd) {
        // Only a foreign file has anything but zeros where the new slots lie.
        uint64_t heldEnd = std::min(length_, slotsEnd + added);
        std::vector<uint8_t> held(static_cast<size_t>(heldEnd - slotsEnd));
        if (!ReadBytes(slotsEnd, held.data(), static_cast<uint32_t>(held.size()))) return -1;
        if (std::any_of(held.begin(), held.end(), [](uint8_t b) { return b != 0; })) {
            std::fill(held.begin(), held.end(), 0);
            change.Add(slotsEnd, held.data(), static_cast<uint32_t>(held.size()));
        }
        change.newLength = length_ + added;
        change.tearSafe = true;
        if (!Apply(change, false)) return -1;
        change.Clear();
    }
    uint8_t word[2];
    StoreWord(word, capacity_ + slots);
    change.Add(kCapacityAt, word, 2);
    change.tearSafe = ((capacity_ + slots) >> 8) == (capacity_ >> 8);
    if (!Apply(change, false)) return -1;
    index_.resize(capacity_ + slots, SlotEntry{});
    if (freeHint_ > capacity_) freeHint_ = capacity_ + 1;
    capacity_ += slots;
    return 1;
}

int RecordFile::GrowSlots() {
    if (!Ready()) return 0;
    return Grow(kGrowBy) == 1 ? 1 : 0;
}

int RecordFile::ReserveRecords(uint32_t records) {
    if (!Ready() || readOnly_) return 0;
    // As many slots as keep the table at most 90% full with them all in,
    // so that no add among them grows it again.
    uint64_t wanted = (uint64_t(liveCount_) + records) * 10 / 9 + kGrowBy;
    wanted = std::min<uint64_t>(wanted, kMaxWord / kGrowBy * kGrowBy);
    if (wanted <= capacity_) return 1;
    const uint32_t slots = static_cast<uint32_t>((wanted - capacity_ + kGrowBy - 1) / kGrowBy * kGrowBy);
    return Grow(std::min(slots, (kMaxWord - capacity_) / kGrowBy * kGrowBy)) == 1 ? 1 : 0;
}

// A compaction that could not be done leaves the table as it was, with
// room enough: the add goes on. Within a batch the table only grows: a
// compaction renumbers records, and would write what the batch holds
// before its end.
bool RecordFile::EnsureRoom() {
    // A table without slots is full: it grows instead of dividing by zero.
    if (capacity_ == 0) return Grow(kGrowBy) >= 0;
    uint32_t percent = static_cast<uint32_t>(uint64_t(liveCount_) * 100 / capacity_);
    if (percent > 90) return Grow(kGrowBy) >= 0;
    if (percent < 70 && capacity_ > 50 && batchDepth_ == 0) {
        uint32_t before = capacity_;
        CompactSlots();
        if (Ready() && capacity_ == before) ShrinkSlots();
    }
    return true;
}

// The last ten slots are cut only when they hold no record at all: a file
// with many non-live occupied slots keeps them rather than losing any.
bool RecordFile::ShrinkSlots() {
    if (capacity_ < kGrowBy) return true;
    const uint32_t kept = capacity_ - kGrowBy;
    for (uint32_t i = kept + 1; i <= capacity_; ++i)
        if (index_[i - 1].status >= Live || FindPending(i)) return true;
    FileChange change;
    uint8_t word[2];
    StoreWord(word, kept);
    change.Add(kCapacityAt, word, 2);
    // Only ever shortens: a short file stays short, its missing slots read empty.
    if (SlotPos(kept + 1) < length_) change.newLength = SlotPos(kept + 1);
    change.tearSafe = (kept >> 8) == (capacity_ >> 8);
    if (!Apply(change, false)) return false;
    capacity_ = kept;
    index_.resize(kept);
    ForgetWindow();
    return true;
}

uint32_t RecordFile::RecordAfterAdd(uint32_t heldBefore) const {
    auto at = std::lower_bound(movedFrom_.begin(), movedFrom_.end(), heldBefore);
    if (at == movedFrom_.end() || *at != heldBefore) return heldBefore;
    return static_cast<uint32_t>(at - movedFrom_.begin()) + 1;
}

uint32_t RecordFile::LiveCount() { return Ready() ? liveCount_ : 0; }

uint32_t RecordFile::FindByStatus(uint32_t status) {
    if (!Ready()) return 0;
    for (uint32_t i = 1; i <= capacity_; ++i)
        if (index_[i - 1].status == status) return i;
    return 0;
}

uint32_t RecordFile::FirstLive() { return FindByStatus(Live); }

uint32_t RecordFile::NextLiveScan(uint32_t record) {
    if (!Ready() || record == 0) return 0;
    if (record >= capacity_) return record;
    for (uint32_t i = record + 1; i <= capacity_; ++i)
        if (index_[i - 1].status == Live) return i;
    return record;
}

uint32_t RecordFile::PreviousLive(uint32_t record) {
    if (!Ready() || record == 0) return 0;
    for (uint32_t i = std::min(record - 1, capacity_); i >= 1; --i)
        if (index_[i - 1].status == Live) return i;
    return record;
}

uint32_t RecordFile::LiveOrdinal(uint32_t record) {
    if (!Ready() || record == 0) return 0;
    uint32_t count = 0;
    uint32_t last = std::min(record, capacity_);
    for (uint32_t i = 1; i <= last; ++i)
        if (index_[i - 1].status == Live) ++count;
    return count;
}

uint32_t RecordFile::NthLive(uint32_t ordinal) {
    if (!Ready() || ordinal == 0 || ordinal > liveCount_) return 0;
    uint32_t count = 0;
    for (uint32_t i = 1; i <= capacity_; ++i)
        if (index_[i - 1].status == Live && ++count == ordinal) return i;
    return 0;
}
