// The record-file engine: creating and opening a file, and its fields.
#include "store/record_file.h"

#include <algorithm>
#include <vector>

#include "store/record_file_internal.h"
#include "store/text.h"

using namespace recordfile;

uint32_t RecordFile::FieldTypeSize(uint32_t typeCode) {
    return typeCode < 16 ? kWidth[typeCode] : 0;
}

void RecordFile::IndexFields(uint32_t first, uint32_t second, uint32_t third, uint32_t lowHalf) {
    indexed_[0] = first;
    indexed_[1] = second;
    indexed_[2] = third;
    lowHalf_ = lowHalf;
}

uint64_t RecordFile::SlotPos(uint32_t record) const {
    return recordArea_ + static_cast<uint64_t>(record - 1) * recordSize_;
}

// The new file is put together in memory and written whole by FinishLayout:
// only the temporary file beside it exists until then.
int RecordFile::CreateRecordFile(const char* path, uint32_t fieldCount) {
    CloseRecordFile();
    openFailure_ = platform::FileFailure::Other;
    // Refused before anything is touched: the count must fit its header word
    // and leave the first field's offset storable.
    if (path == nullptr || fieldCount > kMaxWord ||
        (fieldCount > 0 && kFieldTable + 4ull * fieldCount + 2 > kMaxWord))
        return 0;
    path_ = path;
    if (!file_.Open(SidePath(path, "tmp").c_str(), platform::FileMode::CreateReplace)) {
        openFailure_ = file_.Failure();
        return 0;
    }
    recordArea_ = kFieldTable + 4ull * fieldCount;
    creating_.assign(static_cast<size_t>(std::max<uint64_t>(kFieldTable + kZeroArea, recordArea_)), 0);
    PutCreationHeader(creating_.data(), fieldCount, kGrowBy);
    fieldCount_ = fieldCount;
    capacity_ = 0;  // no slots until the layout is written
    open_ = true;
    openFailure_ = platform::FileFailure::None;
    return 1;
}

// The field table is complete once laid out; only Capacity changes after
// that, so a later DefineField is refused instead of breaking the offsets.
int RecordFile::DefineField(uint32_t field, uint32_t typeCode) {
    if (!open_ || layoutDone_ || field == 0 || field > fieldCount_) return 0;
    uint8_t* entry = &creating_[kFieldTable + 4ull * (field - 1)];
    StoreWord(entry, typeCode);
    StoreWord(entry + 2, 0);
    return 1;
}

int RecordFile::FinishLayout(uint32_t liveRecords) {
    if (!open_ || layoutDone_ || creating_.empty()) return 0;
    const std::string temp = SidePath(path_.c_str(), "tmp");
    const std::string path = path_;
    bool done = ReadLayout(creating_.data() + kFieldTable, true);
    if (done) {
        uint64_t length = std::max<uint64_t>(kFieldTable + kZeroArea, recordArea_ + uint64_t(kGrowBy) * recordSize_);
        creating_.resize(static_cast<size_t>(length), 0);
        for (uint32_t i = 0; i < std::min(liveRecords, kGrowBy); ++i)
            StoreWord(&creating_[recordArea_ + uint64_t(i) * recordSize_], Live);
        uint32_t size = static_cast<uint32_t>(length);
        done = file_.WriteAt(0, creating_.data(), size) == size && file_.Flush();
    }
    file_.Close();
    std::vector<uint8_t>().swap(creating_);
    // A journal left beside an earlier file belongs to that file, not to
    // this one: it goes before the new file takes the name.
    const std::string journal = SidePath(path.c_str(), "jnl");
    done = done && (!platform::FileExists(journal.c_str()) || platform::DeleteFileAt(journal.c_str()));
    done = done && platform::MoveFileOver(temp.c_str(), path.c_str());
    if (!done) {
        platform::DeleteFileAt(temp.c_str());
        CloseRecordFile();
        openFailure_ = platform::FileFailure::Denied;
        return 0;
    }
    return OpenRecordFile(path.c_str(), false);
}

int RecordFile::OpenRecordFile(const char* path, bool readOnly) {
    CloseRecordFile();
    if (path == nullptr) return 0;
    if (OpenExisting(path, readOnly)) return 1;
    CloseRecordFile();
    return 0;
}

// Read-only, the file is read as it stands: the journal and any temporary
// file belong to the instance that holds it.
bool RecordFile::OpenExisting(const char* path, bool readOnly) {
    path_ = path;
    readOnly_ = readOnly;
    const auto mode = readOnly ? platform::FileMode::ReadOnlyShared : platform::FileMode::ReadWriteShareRead;
    if (!file_.Open(path, mode)) {
        openFailure_ = file_.Failure();
        return false;
    }
    // Without a journal no change could be made safely: a folder where none
    // can be kept is one the program cannot write to.
    if (!readOnly && !journal_.Open(path)) {
        openFailure_ = journal_.Failure() == platform::FileFailure::InUse ? platform::FileFailure::InUse
                                                                          : platform::FileFailure::Denied;
        return false;
    }
    openFailure_ = platform::FileFailure::Other;
    length_ = file_.Size();
    // The layout first: a file that is not opened is not written to, not
    // even by its journal, which may only change slots and Capacity.
    uint8_t words[4];
    if (!ReadBytes(kFieldCountAt, words, 4)) return false;
    fieldCount_ = LoadWord(words);
    recordArea_ = kFieldTable + 4ull * fieldCount_;
    std::vector<uint8_t> table(4ull * fieldCount_);
    if (!ReadBytes(kFieldTable, table.data(), static_cast<uint32_t>(table.size()))) return false;
    if (!ReadLayout(table.data(), false)) return false;
    if (!readOnly && !journal_.Recover(file_, length_, recordArea_, kCapacityAt)) return false;
    // A compaction that stopped before its rename left its file behind.
    const std::string temp = SidePath(path, "tmp");
    if (!readOnly && platform::FileExists(temp.c_str())) platform::DeleteFileAt(temp.c_str());
    if (!ReadBytes(kFieldCountAt, words, 4)) return false;
    capacity_ = LoadWord(words + 2);
    CacheFields(table.data());
    open_ = true;
    layoutDone_ = true;
    if (!LoadIndex()) return false;
    openFailure_ = platform::FileFailure::None;
    return true;
}

void RecordFile::CloseRecordFile() {
    file_.Close();
    journal_.Close();
    if (!creating_.empty()) platform::DeleteFileAt(SidePath(path_.c_str(), "tmp").c_str());
    open_ = false;
    readOnly_ = false;
    layoutDone_ = false;
    dirty_ = false;
    fieldCount_ = 0;
    capacity_ = 0;
    recordSize_ = 0;
    recordArea_ = 0;
    length_ = 0;
    liveCount_ = 0;
    freeHint_ = 1;
    batchDepth_ = 0;
    windowFirst_ = 0;
    windowSlots_ = 0;
    std::vector<FieldInfo>().swap(fields_);
    std::memset(indexOf_, 0, sizeof indexOf_);
    std::vector<SlotEntry>().swap(index_);
    std::vector<uint8_t>().swap(window_);
    std::vector<Pending>().swap(pending_);
    std::vector<uint32_t>().swap(pendingAt_);
    std::vector<uint32_t>().swap(movedFrom_);
    std::vector<uint8_t>().swap(creating_);
}

bool RecordFile::IsOpen() const { return open_; }

Layout recordfile::LayOut(uint8_t* table, uint32_t fieldCount, bool write) {
    Layout layout;
    uint64_t running = kFieldTable + 4ull * fieldCount + 2;
    for (uint32_t f = 1; f <= fieldCount; ++f) {
        uint8_t* entry = table + 4ull * (f - 1);
        layout.storable = layout.storable && running <= kMaxWord;
        if (write) StoreWord(entry + 2, static_cast<uint32_t>(running));
        layout.asStored = layout.asStored && LoadWord(entry + 2) == running;
        const uint32_t width = RecordFile::FieldTypeSize(LoadWord(entry));
        running += width;
        layout.recordSize += width;
    }
    return layout;
}

// A layout in which a field of record 1 would start at 65536 or later
// cannot be stored in the 16-bit offsets; no such file is a record file, so
// it is refused rather than worked on with offsets that wrapped.
bool RecordFile::ReadLayout(uint8_t* table, bool write) {
    const Layout layout = LayOut(table, fieldCount_, write);
    recordSize_ = layout.recordSize;
    return layout.storable;
}

// The stored offset is used as the file says, but only while it keeps the
// field inside its own slot: a damaged table must not reach the header or a
// neighbour's status word.
void RecordFile::CacheFields(const uint8_t* table) {
    fields_.assign(static_cast<size_t>(fieldCount_) + 1, FieldInfo{0, 0xFFFF, 0});
    std::memset(indexOf_, 0, sizeof indexOf_);
    for (uint32_t f = 1; f <= fieldCount_; ++f) {
        const uint8_t* entry = table + 4ull * (f - 1);
        uint32_t type = LoadWord(entry);
        uint32_t width = FieldTypeSize(type);
        int64_t rel = static_cast<int64_t>(LoadWord(entry + 2)) - static_cast<int64_t>(recordArea_);
        bool inside = rel >= 2 && rel + width <= static_cast<int64_t>(recordSize_);
        fields_[f] = FieldInfo{inside ? static_cast<uint32_t>(rel) : 0u, static_cast<uint16_t>(type),
                               static_cast<uint16_t>(width)};
    }
    for (uint32_t k = 0; k < kIndexedFields; ++k) {
        uint32_t f = indexed_[k];
        if (f == 0 || f > fieldCount_ || f >= kIndexSpan || fields_[f].rel == 0 || fields_[f].type >= kFirstText)
            continue;
        if (indexOf_[f] == 0) indexOf_[f] = static_cast<uint8_t>(k + 1);
    }
    lowHalfKept_ = lowHalf_ != 0 && lowHalf_ <= fieldCount_ && fields_[lowHalf_].rel != 0 &&
                   fields_[lowHalf_].type < kFirstText;
}

void RecordFile::ReadFieldFrom(const uint8_t* slot, const FieldInfo& info) {
    const uint8_t* p = slot + info.rel;
    if (info.type < kFirstText) {
        uint32_t value = 0;
        for (uint32_t i = info.width; i-- > 0;) value = (value << 8) | p[i];
        CurrentNumber = value;
        return;
    }
    // Text5000 is wider than CurrentText: it reads as its first 1023 characters.
    size_t length = BoundedLength(reinterpret_cast<const char*>(p), std::min<uint32_t>(info.width, kCurrentTextSize - 1));
    std::memcpy(CurrentText, p, length);
    CurrentText[length] = '\0';
}

uint32_t RecordFile::ReadField(uint32_t record, uint32_t field) {
    if (!Ready() || record == 0 || field == 0 || field > fieldCount_) return 0;
    const FieldInfo& info = fields_[field];
    // Beyond Capacity, outside its slot, or not readable: zeros.
    const uint8_t* slot = record <= capacity_ && info.rel != 0 ? ShownSlot(record) : nullptr;
    if (slot) {
        ReadFieldFrom(slot, info);
    } else if (info.type < kFirstText) {
        CurrentNumber = 0;
    } else {
        CurrentText[0] = '\0';
    }
    return info.type;
}

// Lays a value into a field's bytes: from another record's slot (a copy),
// else from CurrentNumber or CurrentText. A Text5000 field is copied whole,
// so that copying never cuts a text that CurrentText could not hold.
void RecordFile::LayField(const FieldInfo& info, const uint8_t* source, uint8_t* into) {
    if (source) {
        ReadFieldFrom(source, info);
        if (info.type < kFirstText || info.width >= kCurrentTextSize) {
            std::memcpy(into, source + info.rel, info.width);
            return;
        }
    }
    if (info.type < kFirstText) {
        for (uint32_t i = 0; i < info.width; ++i) into[i] = static_cast<uint8_t>(CurrentNumber >> (8 * i));
        return;
    }
    size_t n = std::min<size_t>(BoundedLength(CurrentText, kCurrentTextSize), info.width);
    std::memcpy(into, CurrentText, n);
    std::memset(into + n, 0, info.width - n);
}

int RecordFile::WriteField(uint32_t record, uint32_t field) {
    if (!Ready() || record == 0 || record > capacity_ || field == 0 || field > fieldCount_) return 0;
    const FieldInfo& info = fields_[field];
    if (info.rel == 0) return 0;
    if (info.width == 0) return 1;
    if (!Writable(record)) return 0;
    uint8_t* slot = EditSlot(record);
    if (!slot) return 0;
    LayField(info, nullptr, slot + info.rel);
    return FinishEdit(record) ? 1 : 0;
}

// The fields are taken from the last to the first as one ReadField and
// WriteField each would take them (fields that overlap in a damaged table
// end as they would), but the copy reaches the file as one change.
int RecordFile::CopyRecord(uint32_t source, uint32_t target) {
    if (!Ready() || source == 0 || target == 0 || target > capacity_) return 0;
    if (source == target) return 1;
    if (!Writable(target)) return 0;
    std::vector<uint8_t> from(recordSize_, 0);
    if (source <= capacity_) {
        const uint8_t* shown = ShownSlot(source);
        if (!shown) return 0;
        std::memcpy(from.data(), shown, recordSize_);
    }
    uint8_t* slot = EditSlot(target);
    if (!slot) return 0;
    // CurrentNumber and CurrentText end as the last field read left them.
    for (uint32_t f = fieldCount_; f >= 1; --f) {
        const FieldInfo& info = fields_[f];
        if (info.rel == 0 || info.width == 0) continue;
        LayField(info, from.data(), slot + info.rel);
    }
    return FinishEdit(target) ? 1 : 0;
}

const char* RecordFile::ReadText(uint32_t record, uint32_t field) {
    if (!Ready() || record == 0 || field == 0 || field > fieldCount_) return "";
    ReadField(record, field);
    return CurrentText;
}

int RecordFile::WriteNumber(uint32_t record, uint32_t field, uint32_t value) {
    CurrentNumber = value;
    return WriteField(record, field);
}

void RecordFile::WriteText(uint32_t record, uint32_t field, const char* text) {
    CopyTextCut(CurrentText, text ? text : "", kCurrentTextSize);
    WriteField(record, field);
}
