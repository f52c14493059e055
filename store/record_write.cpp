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

// The bytes in which the slot as shown differs from the file's: [lo, hi).
struct Span {
    uint32_t lo, hi;
};
Span Differing(const uint8_t* disk, const uint8_t* shown, uint32_t size) {
    Span d{0, size};
    while (d.lo < d.hi && disk[d.lo] == shown[d.lo]) ++d.lo;
    while (d.hi > d.lo && disk[d.hi - 1] == shown[d.hi - 1]) --d.hi;
    return d;
}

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
    return const_cast<Pending*>(static_cast<const RecordFile*>(this)->FindPending(record));
}

const RecordFile::Pending* RecordFile::FindPending(uint32_t record) const {
    if (record == 0 || record > pendingAt_.size() || pendingAt_[record - 1] == 0) return nullptr;
    return &pending_[pendingAt_[record - 1] - 1];
}

void RecordFile::HoldPending(Pending&& held) {
    // Grown one entry at a time (amortised), as the rest of the engine grows
    // its lists: the exe has no room for another way.
    while (pendingAt_.size() < std::max(held.record, capacity_)) pendingAt_.push_back(0);
    pending_.push_back(std::move(held));
    pendingAt_[pending_.back().record - 1] = static_cast<uint32_t>(pending_.size());
}

// The last held change takes the removed one's place.
void RecordFile::ForgetPending(uint32_t record) {
    if (!FindPending(record)) return;
    const uint32_t at = pendingAt_[record - 1] - 1;
    pendingAt_[record - 1] = 0;
    if (at + 1 != pending_.size()) {
        pending_[at] = std::move(pending_.back());
        pendingAt_[pending_[at].record - 1] = at + 1;
    }
    pending_.pop_back();
}

// After a compaction has renumbered the held records (into its slots).
void RecordFile::RekeyPending() {
    pendingAt_.clear();
    while (pendingAt_.size() < capacity_) pendingAt_.push_back(0);
    for (size_t i = 0; i < pending_.size(); ++i) pendingAt_[pending_[i].record - 1] = static_cast<uint32_t>(i + 1);
}

// The slot's bytes to change in place, or null when the file would not
// give them (nothing is written then).
uint8_t* RecordFile::EditSlot(uint32_t record) {
    if (Pending* p = FindPending(record)) return p->bytes.data();
    editDisk_.resize(recordSize_);
    if (!ReadSlot(record, editDisk_.data())) return RefusedInBatch(), nullptr;
    edit_ = editDisk_;
    return edit_.data();
}

bool RecordFile::FinishEdit(uint32_t record) {
    if (Pending* p = FindPending(record)) {
        SetEntry(record, EntryOf(p->bytes.data()));
        if (p->hold != Hold::Claimed) return true;
        // A claimed record reaches the file with its first change, or with
        // the batch it was claimed in.
        if (batchDepth_ == 0) return CommitPending(record);
        p->hold = Hold::Batched;
        return true;
    }
    if (batchDepth_ > 0) {
        HoldPending(Pending{record, Hold::Batched, editDisk_, edit_});
        SetEntry(record, EntryOf(edit_.data()));
        return true;
    }
    if (!CommitSlot(record, editDisk_.data(), edit_.data())) return false;
    SetEntry(record, EntryOf(edit_.data()));
    return true;
}

bool RecordFile::CommitSlot(uint32_t record, const uint8_t* disk, const uint8_t* shown) {
    const Span d = Differing(disk, shown, recordSize_);
    if (d.lo == d.hi) return true;  // nothing differs: nothing is written
    FileChange change;
    change.Add(SlotPos(record) + d.lo, shown + d.lo, d.hi - d.lo);
    change.tearSafe = TearSafe(disk, shown, d.lo, d.hi);
    return Apply(change, true);
}

bool RecordFile::CommitPending(uint32_t record) {
    Pending& p = *FindPending(record);
    if (CommitSlot(p.record, p.disk.data(), p.bytes.data())) {
        ForgetPending(record);
        return true;
    }
    if (Ready()) DropPending(record);
    return false;
}

// The record shows again what the file holds.
void RecordFile::DropPending(uint32_t record) {
    SetEntry(record, EntryOf(FindPending(record)->disk.data()));
    ForgetPending(record);
}

// Writes a change and flushes it (durable) or leaves the flush to the next
// change that needs this one on the disk before it (growing, shrinking).
bool RecordFile::Apply(FileChange& change, bool durable) {
    if (change.Empty()) return true;
    if (readOnly_) return false;
    const bool journaled = !change.tearSafe;
    if (journaled) {
        // What grew or shrank the file before must be on the disk before the
        // journal counts on the file's length.
        if (dirty_ && !file_.Flush()) return Refused();
        dirty_ = false;
        if (!journal_.Write(change, file_, length_)) return false;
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
        // Not known to be on the disk: as good as refused. The journal, when
        // there is one, still holds the change for the next open.
        if (!file_.Flush()) return Refused();
        dirty_ = false;
    } else {
        dirty_ = true;
    }
    if (journaled) journal_.Applied();
    return true;
}

// The file took writes it would not promise to keep: what the engine shows
// can no longer be trusted to be the file's, so nothing more is written and
// the next open finds out what is there.
bool RecordFile::Refused() {
    CloseRecordFile();
    return false;
}

int RecordFile::BeginRecord(uint32_t record) {
    if (!Ready() || record == 0 || record > capacity_ || !Writable(record)) return 0;
    if (Pending* p = FindPending(record)) {
        p->hold = Hold::Begun;
        return 1;
    }
    std::vector<uint8_t> disk(recordSize_);
    if (!ReadSlot(record, disk.data())) return RefusedInBatch(), 0;
    HoldPending(Pending{record, Hold::Begun, disk, disk});
    return 1;
}

int RecordFile::CommitRecord(uint32_t record) {
    if (!Ready() || record == 0) return 0;
    Pending* p = FindPending(record);
    if (!p) return 1;  // nothing held: nothing to write
    // Within a batch the record joins it: EndBatch says whether it was written.
    if (batchDepth_ > 0) {
        p->hold = Hold::Batched;
        return 1;
    }
    return CommitPending(record) ? 1 : 0;
}

// The batch's records in one journal entry, in the order they were held
// (slot order for a walk over the table).
bool RecordFile::CommitBatched() {
    FileChange change;
    std::vector<uint32_t> records;
    for (const Pending& p : pending_) {
        if (p.hold != Hold::Batched) continue;
        records.push_back(p.record);
        const Span d = Differing(p.disk.data(), p.bytes.data(), recordSize_);
        if (d.lo < d.hi) change.Add(SlotPos(p.record) + d.lo, &p.bytes[d.lo], d.hi - d.lo);
    }
    if (records.empty()) return true;
    bool done = Apply(change, true);
    for (uint32_t record : records) {
        if (!FindPending(record)) continue;  // a failed write closed the file
        if (done || !Ready())
            ForgetPending(record);
        else
            DropPending(record);
    }
    return done;
}

int RecordFile::EndBatch() {
    if (batchDepth_ == 0) return 1;
    if (--batchDepth_ > 0) return 1;
    const bool refused = batchRefused_;
    batchRefused_ = false;
    if (!Ready()) return 0;
    if (!refused) return CommitBatched() ? 1 : 0;
    // The file refused a part of the batch: none of it is written, as if
    // the whole had been refused, so that a batch is never found half done.
    std::vector<uint32_t> records;
    for (const Pending& p : pending_)
        if (p.hold == Hold::Batched) records.push_back(p.record);
    for (uint32_t record : records) DropPending(record);
    return 0;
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
    if (const Pending* p = FindPending(record)) {
        const bool deleted = LoadWord(p->disk.data()) == Deleted;
        DropPending(record);
        if (deleted) return 1;
    }
    uint8_t* slot = EditSlot(record);
    if (!slot) return 0;
    std::memset(slot, 0, recordSize_);
    StoreWord(slot, Deleted);
    return FinishEdit(record) ? 1 : 0;
}
