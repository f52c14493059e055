// The record-file engine: creating and opening a file, and its fields.
#include "store/record_file.h"

#include <algorithm>
#include <vector>

#include "store/record_file_internal.h"
#include "store/text.h"

using namespace recordfile;

int RecordFile::CreateRecordFile(const char* path, uint32_t fieldCount) {
    CloseRecordFile();
    // Refused before the file is touched: the count must fit its header word
    // and leave the first field's offset storable.
    if (fieldCount > kMaxWord || (fieldCount > 0 && kFieldTable + 4ull * fieldCount + 2 > kMaxWord))
        return 0;
    ByteImage head;
    if (!head.Resize(kFieldTable + kZeroArea)) return 0;
    if (!file_.Open(path, platform::FileMode::CreateReplace)) return 0;
    std::memcpy(head.data(), "DATA0002", 8);
    StoreWord(&head[608], 1);
    StoreWord(&head[674], 1);
    StoreWord(&head[1276], 2);
    StoreWord(&head[kFieldCountAt], fieldCount);
    StoreWord(&head[kCapacityAt], kGrowBy);
    StoreWord(&head[1282], 10);
    uint32_t size = static_cast<uint32_t>(head.size());
    if (file_.WriteAt(0, head.data(), size) != size) {
        CloseRecordFile();
        return 0;
    }
    image_.swap(head);
    fieldCount_ = fieldCount;
    capacity_ = kGrowBy;
    recordSize_ = 0;  // known once FinishLayout has walked the types
    recordArea_ = kFieldTable + 4ull * fieldCount;
    open_ = true;
    layoutDone_ = false;
    return 1;
}

// The field table is complete once laid out; only Capacity changes after
// that, so a later DefineField is refused instead of breaking the offsets.
int RecordFile::DefineField(uint32_t field, uint32_t typeCode) {
    if (!open_ || layoutDone_ || field == 0 || field > fieldCount_) return 0;
    uint8_t entry[4] = {0, 0, 0, 0};
    StoreWord(entry, typeCode);
    return Put(kFieldTable + 4ull * (field - 1), entry, 4) ? 1 : 0;
}

int RecordFile::FinishLayout() {
    if (!open_ || layoutDone_) return 0;
    if (!LayOut(true) || !open_) {
        CloseRecordFile();
        return 0;
    }
    std::vector<uint8_t> zeros(static_cast<size_t>(kGrowBy) * recordSize_, 0);
    if (!Put(recordArea_, zeros.data(), static_cast<uint32_t>(zeros.size()))) {
        CloseRecordFile();
        return 0;
    }
    CacheFields();
    layoutDone_ = true;
    Settle();
    return 1;
}

int RecordFile::OpenRecordFile(const char* path, bool readOnly) {
    CloseRecordFile();
    const platform::FileMode mode =
        readOnly ? platform::FileMode::ReadOnlyShared : platform::FileMode::ReadWriteShareRead;
    if (!file_.Open(path, mode)) return 0;
    // A file that cannot be read whole is not opened: working on a partial
    // image would write over records that were never seen.
    if (!LoadImage()) {
        CloseRecordFile();
        return 0;
    }
    fieldCount_ = WordAt(kFieldCountAt);
    capacity_ = WordAt(kCapacityAt);
    recordArea_ = kFieldTable + 4ull * fieldCount_;
    if (!LayOut(false)) {
        CloseRecordFile();
        return 0;
    }
    CacheFields();
    open_ = true;
    layoutDone_ = true;
    Settle();
    return 1;
}

void RecordFile::CloseRecordFile() {
    file_.Close();
    open_ = false;
    layoutDone_ = false;
    fieldCount_ = 0;
    capacity_ = 0;
    recordSize_ = 0;
    recordArea_ = 0;
    image_.Clear();
    std::vector<uint32_t>().swap(movedFrom_);
    std::vector<uint8_t>().swap(scratch_);
    std::vector<FieldInfo>().swap(fields_);
    wholeSlots_ = 0;
}

bool RecordFile::IsOpen() const { return open_; }

uint32_t RecordFile::ReadField(uint32_t record, uint32_t field) {
    if (!Ready() || record == 0 || field == 0 || field > fieldCount_) return 0;
    Spot s = Locate(record, field);
    bool present = s.inside && record <= capacity_;
    uint64_t size = image_.size();
    if (s.type < kFirstText) {
        uint32_t value = 0;
        if (present) {
            if (s.pos + s.width <= size) {
                const uint8_t* p = &image_[s.pos];
                for (uint32_t i = s.width; i-- > 0;) value = (value << 8) | p[i];
            } else {
                for (uint32_t i = s.width; i-- > 0;)
                    value = (value << 8) | (s.pos + i < size ? image_[s.pos + i] : 0u);
            }
        }
        CurrentNumber = value;
    } else {
        // Text5000 is wider than CurrentText: it reads as its first 1023
        // characters.
        size_t length = 0;
        if (present && s.pos < size) {
            size_t avail = static_cast<size_t>(
                std::min<uint64_t>(size - s.pos, std::min(s.width, kCurrentTextSize - 1)));
            const uint8_t* src = &image_[s.pos];
            const void* zero = std::memchr(src, 0, avail);
            length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - src) : avail;
            std::memcpy(CurrentText, src, length);
        }
        CurrentText[length] = '\0';
    }
    return s.type;
}

// Lays the current value into a field's bytes. A Text5000 field copied from
// another record (rawSource) is taken whole, so that copying or compacting
// never cuts a text that CurrentText could not hold.
void RecordFile::LayField(const Spot& spot, uint32_t rawSource, uint8_t* into) {
    if (spot.type < kFirstText) {
        for (uint32_t i = 0; i < spot.width; ++i)
            into[i] = static_cast<uint8_t>(CurrentNumber >> (8 * i));
        return;
    }
    if (rawSource != 0 && spot.width >= kCurrentTextSize) {
        uint64_t size = image_.size();
        uint64_t avail = rawSource <= capacity_ && spot.pos < size
                             ? std::min<uint64_t>(size - spot.pos, spot.width)
                             : 0;
        if (avail) std::memcpy(into, &image_[spot.pos], static_cast<size_t>(avail));
        std::memset(into + avail, 0, static_cast<size_t>(spot.width - avail));
        return;
    }
    size_t length = BoundedLength(CurrentText, kCurrentTextSize);
    size_t n = std::min<size_t>(length, spot.width);
    std::memcpy(into, CurrentText, n);
    std::memset(into + n, 0, spot.width - n);
}

int RecordFile::WriteField(uint32_t record, uint32_t field) {
    if (!Ready() || record == 0 || record > capacity_ || field == 0 || field > fieldCount_)
        return 0;
    Spot s = Locate(record, field);
    if (!s.inside) return 0;
    if (s.width == 0) return 1;
    if (!Writable(record)) return 0;
    uint8_t small[kCurrentTextSize];
    uint8_t* bytes = small;
    if (s.width > sizeof small) {
        scratch_.resize(s.width);
        bytes = scratch_.data();
    }
    LayField(s, 0, bytes);
    return Put(s.pos, bytes, s.width) ? 1 : 0;
}

// The fields are taken from the last to the first as one ReadField and
// WriteField each would take them, but assembled in memory and written as
// one piece: a copy is then either in the file or not.
int RecordFile::CopyRecord(uint32_t source, uint32_t target) {
    if (!Ready() || source == 0 || target == 0 || target > capacity_) return 0;
    if (source == target) return 1;
    if (!Writable(target)) return 0;
    scratch_.assign(recordSize_, 0);
    uint64_t start = SlotPos(target);
    uint64_t size = image_.size();
    if (start < size) {
        size_t have = static_cast<size_t>(std::min<uint64_t>(size - start, recordSize_));
        std::memcpy(scratch_.data(), &image_[start], have);
    }
    uint64_t lo = recordSize_, hi = 0;
    uint64_t sourceStart = SlotPos(source);
    for (uint32_t f = fieldCount_; f >= 1; --f) {
        ReadField(source, f);
        Spot s = Locate(source, f);
        if (!s.inside || s.width == 0) continue;
        uint64_t rel = s.pos - sourceStart;
        LayField(s, source, scratch_.data() + rel);
        lo = std::min(lo, rel);
        hi = std::max(hi, rel + s.width);
    }
    if (hi <= lo) return 1;
    return Put(start + lo, scratch_.data() + lo, static_cast<uint32_t>(hi - lo)) ? 1 : 0;
}

const char* RecordFile::ReadText(uint32_t record, uint32_t field) {
    if (!Ready() || record == 0 || field == 0 || field > fieldCount_) return "";
    ReadField(record, field);
    return CurrentText;
}

void RecordFile::WriteNumber(uint32_t record, uint32_t field, uint32_t value) {
    CurrentNumber = value;
    WriteField(record, field);
}

void RecordFile::WriteText(uint32_t record, uint32_t field, const char* text) {
    CopyTextCut(CurrentText, text ? text : "", kCurrentTextSize);
    WriteField(record, field);
}
