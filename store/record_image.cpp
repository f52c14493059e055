// The record-file engine: its copy of the file.
//
// The whole file is held in image_ and every change goes to the file first
// and to the image only once the file took it, so the file stays the truth
// and a scan never waits for a system call. When a write does not reach the
// file, the image is read back from the file rather than trusted.
//
// Every position is computed in 64 bits: Capacity x RecordSize alone can
// exceed 32 bits in a damaged header.
#include "store/record_file.h"

#include <algorithm>

#include "store/record_file_internal.h"

using namespace recordfile;

uint32_t RecordFile::FieldTypeSize(uint32_t typeCode) {
    return typeCode < 16 ? kWidth[typeCode] : 0;
}

uint64_t RecordFile::SlotPos(uint32_t record) const {
    return recordArea_ + static_cast<uint64_t>(record - 1) * recordSize_;
}

// Bytes beyond the end of the file read as zero, as they would from the file.
uint32_t RecordFile::WordAt(uint64_t pos) const {
    uint64_t size = image_.size();
    if (pos + 2 <= size) return image_[pos] | (static_cast<uint32_t>(image_[pos + 1]) << 8);
    return pos < size ? image_[pos] : 0;
}

uint32_t RecordFile::SlotStatus(uint32_t record) const { return WordAt(SlotPos(record)); }

// The stored offset is used as the file says, but only while it keeps the
// field inside its own slot: a damaged table must not reach the header or a
// neighbour's status word.
void RecordFile::CacheFields() {
    fields_.assign(static_cast<size_t>(fieldCount_) + 1, FieldInfo{0, 0, 0xFFFF, 0});
    for (uint32_t f = 1; f <= fieldCount_; ++f) {
        uint64_t entry = kFieldTable + 4ull * (f - 1);
        uint32_t type = WordAt(entry);
        uint32_t width = FieldTypeSize(type);
        int64_t rel = static_cast<int64_t>(WordAt(entry + 2)) - static_cast<int64_t>(recordArea_);
        bool inside = rel >= 2 && rel + width <= static_cast<int64_t>(recordSize_);
        uint32_t at = inside ? static_cast<uint32_t>(rel) : 0u;
        fields_[f] = FieldInfo{at, type == 2 ? at : 0u, static_cast<uint16_t>(type),
                               static_cast<uint16_t>(width)};
    }
}

// Recomputed whenever Capacity or the image's length changes, so that the
// inline readers need a single comparison to know a slot is all there.
void RecordFile::Settle() {
    uint64_t size = image_.size();
    if (!Ready() || recordSize_ == 0 || size < recordArea_) {
        wholeSlots_ = 0;
        return;
    }
    uint64_t whole = (size - recordArea_) / recordSize_;
    wholeSlots_ = static_cast<uint32_t>(std::min<uint64_t>(whole, capacity_));
}

RecordFile::Spot RecordFile::Locate(uint32_t record, uint32_t field) const {
    const FieldInfo& info = fields_[field];
    Spot spot;
    spot.type = info.type;
    spot.width = info.width;
    spot.inside = info.rel != 0;
    spot.pos = SlotPos(record) + info.rel;
    return spot;
}

// A write may add at most one slot to the end of the file: a header that
// claims far more slots than the file holds cannot make the engine fill
// gigabytes. Callers only ever get such slots from AddRecord, which claims
// the lowest free one.
bool RecordFile::Writable(uint32_t record) const {
    return record == 1 || SlotPos(record - 1) < image_.size();
}

bool RecordFile::SizeImage(uint64_t length) {
    size_t n = static_cast<size_t>(length);
    if (n > image_.capacity() && !image_.Reserve(n + std::min(n / 4, kSlack))) return false;
    image_.Resize(n);  // within the room, so it cannot fail
    if (image_.capacity() - n > 2 * kSlack) image_.Reserve(n);  // a refused shrink keeps the room
    Settle();
    return true;
}

bool RecordFile::Put(uint64_t pos, const void* data, uint32_t count) {
    if (count == 0) return true;
    uint64_t end = pos + count;
    if (end > kMaxImage) return false;
    // A gap reads as zeros, as it does in the file.
    if (end > image_.size() && !SizeImage(end)) return false;
    if (file_.WriteAt(pos, data, count) != count) {
        Reload();
        return false;
    }
    std::memcpy(&image_[pos], data, count);
    return true;
}

bool RecordFile::PutWord(uint64_t pos, uint32_t value) {
    uint8_t word[2];
    StoreWord(word, value);
    return Put(pos, word, 2);
}

// Only ever shortens: a short file stays short, its missing slots read empty.
bool RecordFile::Cut(uint64_t length) {
    if (length >= image_.size()) return true;
    if (!file_.SetEnd(length)) {
        Reload();
        return false;
    }
    SizeImage(length);
    return true;
}

bool RecordFile::LoadImage() {
    uint64_t size = file_.Size();
    if (size > kMaxImage) return false;
    ByteImage fresh;
    if (!fresh.Resize(static_cast<size_t>(size))) return false;
    for (uint64_t at = 0; at < size;) {
        uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(kLoadChunk, size - at));
        if (file_.ReadAt(at, fresh.data() + at, n) != n) return false;
        at += n;
    }
    image_.swap(fresh);
    Settle();
    return true;
}

// After a failed write the file, not memory, says what happened. If even
// reading it back fails, nothing more is written through a doubtful image.
void RecordFile::Reload() {
    if (!LoadImage()) {
        CloseRecordFile();
        return;
    }
    capacity_ = WordAt(kCapacityAt);
    Settle();
}

// Walks the field table as FinishLayout lays it out. A layout in which a
// field of record 1 would start at 65536 or later cannot be stored in the
// 16-bit offsets; no such file is a record file, so it is refused rather
// than worked on with offsets that wrapped.
bool RecordFile::LayOut(bool write) {
    uint64_t running = recordArea_ + 2;
    uint64_t size = 2;
    std::vector<uint8_t> table;
    if (write) table.assign(4ull * fieldCount_, 0);
    for (uint32_t f = 1; f <= fieldCount_; ++f) {
        if (running > kMaxWord) return false;
        uint64_t entry = kFieldTable + 4ull * (f - 1);
        uint32_t type = WordAt(entry);
        if (write) {
            StoreWord(&table[4ull * (f - 1)], type);
            StoreWord(&table[4ull * (f - 1) + 2], static_cast<uint32_t>(running));
        }
        uint32_t width = FieldTypeSize(type);
        running += width;
        size += width;
    }
    if (write && !table.empty() &&
        !Put(kFieldTable, table.data(), static_cast<uint32_t>(table.size())))
        return false;
    recordSize_ = static_cast<uint32_t>(size);
    return true;
}
