// The record-file engine: how a change to a record reaches the file.
//
// A change is made on a copy of the whole slot and written as the span of
// bytes that differ from the file's: one write call. A span that a write
// cut off part-way could leave half old and half new goes through the
// journal first; two kinds cannot: a single byte, and a span that opens with
// a status word turning the slot free (the first byte that lands frees the
// slot, and a free slot's other bytes mean nothing).
#include "store/record_file.h"

#include <algorithm>
#include <vector>

#include "store/record_file_internal.h"

using namespace recordfile;

namespace {

bool TearSafe(const uint8_t* disk, const uint8_t* shown, uint32_t lo, uint32_t hi) {
    if (hi - lo == 1) return true;
    return lo == 0 && disk[1] == shown[1] && LoadWord(shown) < Live;
}

}  // namespace

// A short file grows by at most one slot for every record being made, so a
// header that claims far more slots than the file holds cannot make the
// engine fill gigabytes.
bool RecordFile::Writable(uint32_t record) const {
    return record == 1 || SlotPos(record - 1) < length_ + uint64_t(pending_.size()) * recordSize_;
}

RecordFile::Pending* RecordFile::FindPending(uint32_t record) {
    for (Pending& p : pending_)
        if (p.record == record) return &p;
    return nullptr;
}

const RecordFile::Pending* RecordFile::FindPending(uint32_t record) const {
    for (const Pending& p : pending_)
        if (p.record == record) return &p;
    return nullptr;
}

// The slot's bytes to change in place, or null when the file would not
// give them (nothing is written then).
uint8_t* RecordFile::EditSlot(uint32_t record) {
    if (Pending* p = FindPending(record)) return p->bytes.data();
    editDisk_.resize(recordSize_);
    if (!ReadSlot(record, editDisk_.data())) return nullptr;
    edit_ = editDisk_;
    return edit_.data();
}

bool RecordFile::FinishEdit(uint32_t record) {
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].record != record) continue;
        SetEntry(record, EntryOf(pending_[i].bytes.data()));
        // A claimed record reaches the file with its first change.
        return pending_[i].hold != Hold::Claimed || CommitPending(i);
    }
    if (batchDepth_ > 0) {
        pending_.push_back(Pending{record, Hold::Batched, editDisk_, edit_});
        SetEntry(record, EntryOf(edit_.data()));
        return true;
    }
    if (!CommitSlot(record, editDisk_.data(), edit_.data())) return false;
    SetEntry(record, EntryOf(edit_.data()));
    return true;
}

bool RecordFile::CommitSlot(uint32_t record, const uint8_t* disk, const uint8_t* shown) {
    uint32_t lo = 0, hi = recordSize_;
    while (lo < hi && disk[lo] == shown[lo]) ++lo;
    while (hi > lo && disk[hi - 1] == shown[hi - 1]) --hi;
    if (lo == hi) return true;  // nothing differs: nothing is written
    FileChange change;
    change.Add(SlotPos(record) + lo, shown + lo, hi - lo);
    change.tearSafe = TearSafe(disk, shown, lo, hi);
    return Apply(change, true);
}

bool RecordFile::CommitPending(size_t at) {
    Pending& p = pending_[at];
    if (CommitSlot(p.record, p.disk.data(), p.bytes.data())) {
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }
    if (Ready()) DropPending(at);
    return false;
}

// The record shows again what the file holds.
void RecordFile::DropPending(size_t at) {
    Pending& p = pending_[at];
    SetEntry(p.record, EntryOf(p.disk.data()));
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

// Writes a change and flushes it (durable) or leaves the flush to the next
// change that needs this one on the disk before it (growing, shrinking).
bool RecordFile::Apply(FileChange& change, bool durable) {
    if (change.Empty()) return true;
    if (readOnly_) return false;
    const bool journaled = !change.tearSafe;
    if (journaled) {
        if (dirty_ && !file_.Flush()) return false;
        dirty_ = false;
        if (!journal_.Write(change, length_)) return false;
    } else if (!journal_.Retire()) {
        return false;
    }
    if (!WriteChange(file_, change, length_)) {
        length_ = file_.Size();
        ForgetWindow();
        // A journaled change is tried once more; if the file still refuses,
        // nothing more is written and the next open rolls the change forward.
        if (!journaled || !WriteChange(file_, change, length_)) {
            if (journaled) CloseRecordFile();
            return false;
        }
    }
    for (const FileChange::Piece& p : change.pieces) Written(p.pos, change.data.data() + p.at, p.size);
    if (journaled || durable) {
        file_.Flush();
        dirty_ = false;
    } else {
        dirty_ = true;
    }
    if (journaled) journal_.Applied();
    return true;
}

int RecordFile::BeginRecord(uint32_t record) {
    if (!Ready() || record == 0 || record > capacity_ || !Writable(record)) return 0;
    if (Pending* p = FindPending(record)) {
        p->hold = Hold::Begun;
        return 1;
    }
    std::vector<uint8_t> disk(recordSize_);
    if (!ReadSlot(record, disk.data())) return 0;
    pending_.push_back(Pending{record, Hold::Begun, disk, disk});
    return 1;
}

int RecordFile::CommitRecord(uint32_t record) {
    if (!Ready() || record == 0) return 0;
    for (size_t i = 0; i < pending_.size(); ++i)
        if (pending_[i].record == record) return CommitPending(i) ? 1 : 0;
    return 1;  // nothing held: nothing to write
}

// The batch's records in one journal entry, in slot order.
bool RecordFile::CommitBatched() {
    FileChange change;
    std::vector<uint32_t> records;
    for (const Pending& p : pending_) {
        if (p.hold != Hold::Batched) continue;
        records.push_back(p.record);
        uint32_t lo = 0, hi = recordSize_;
        while (lo < hi && p.disk[lo] == p.bytes[lo]) ++lo;
        while (hi > lo && p.disk[hi - 1] == p.bytes[hi - 1]) --hi;
        if (lo < hi) change.Add(SlotPos(p.record) + lo, &p.bytes[lo], hi - lo);
    }
    if (records.empty()) return true;
    bool done = Apply(change, true);
    for (uint32_t record : records) {
        for (size_t i = 0; i < pending_.size(); ++i) {
            if (pending_[i].record != record) continue;
            if (done || !Ready())
                pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            else
                DropPending(i);
            break;
        }
    }
    return done;
}

int RecordFile::EndBatch() {
    if (batchDepth_ == 0) return 1;
    if (--batchDepth_ > 0) return 1;
    if (!Ready()) return 0;
    return CommitBatched() ? 1 : 0;
}

int RecordFile::SetRecordStatus(uint32_t record, uint32_t status) {
    if (!Ready() || record == 0 || record > capacity_ || !Writable(record)) return 0;
    uint8_t* slot = EditSlot(record);
    if (!slot) return 0;
    StoreWord(slot, status);
    return FinishEdit(record) ? 1 : 0;
}

uint32_t RecordFile::RecordStatusOf(uint32_t record) {
    if (!Ready() || record == 0 || record > capacity_) return 0;
    return index_[record - 1].status;
}

// The fields go with the status, so that the slot, handed out again, shows
// nothing of the deleted record. Of a record that never reached the file
// only the status is written, and not even that when the slot is marked
// Deleted already.
int RecordFile::DeleteRecord(uint32_t record) {
    if (!Ready() || record == 0 || record > capacity_ || !Writable(record)) return 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].record != record) continue;
        bool deleted = LoadWord(pending_[i].disk.data()) == Deleted;
        DropPending(i);
        if (deleted) return 1;
        break;
    }
    uint8_t* slot = EditSlot(record);
    if (!slot) return 0;
    std::memset(slot, 0, recordSize_);
    StoreWord(slot, Deleted);
    return FinishEdit(record) ? 1 : 0;
}
