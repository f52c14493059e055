// The record-file engine: one table of fixed-width records in one file.
//
// File format (all numbers little-endian, 16-bit words unsigned):
//
// | Offset              | Size          | Content                                     |
// |---------------------|---------------|---------------------------------------------|
// | 0                   | 8             | tag "DATA0002" (written, never checked)     |
// | 8                   | 600           | zero                                        |
// | 608                 | 2             | 1                                           |
// | 610                 | 64            | zero                                        |
// | 674                 | 2             | 1                                           |
// | 676                 | 600           | zero                                        |
// | 1276                | 2             | 2                                           |
// | 1278                | 2             | FieldCount                                  |
// | 1280                | 2             | Capacity (number of slots)                  |
// | 1282                | 2             | 10                                          |
// | 1284                | 64            | zero                                        |
// | 1348                | 2 x 3         | 0, 0, 0                                     |
// | 1354                | 4 x FieldCount| field table: type code, offset of record 1  |
// | 1354 + 4*FieldCount | Capacity x RS | slots: 16-bit status, then the fields       |
//
// A new file carries 5000 zero bytes from 1354 on, so it is at least 6354
// bytes long. RecordSize (RS) = 2 + the widths of all fields. Field types:
// 0 Num8 (1), 1 Num16 (2), 2 Num32 (4), 3-9 number of width 0, 10 Text4,
// 11 Text16, 12 Text64, 13 Text300, 14 Text1000, 15 Text5000, 16+ text of
// width 0. Texts are zero-terminated inside their field unless they fill it.
//
// Slot status: 0 Empty, 5 Deleted, 10 Live, 21 NormalTemplate,
// 22 InstantTemplate.
//
// Record numbers are slot numbers from 1; 0 means none. Every operation
// returns 0 when the file is not open or when it refuses its arguments.
//
// The engine holds a copy of the whole file in memory and writes every change
// to the file before the operation returns; the file stays the truth (after a
// refused write the copy is read back from it). Beyond the format:
// - Nothing is written outside the table: records above Capacity read as
//   zeros and are never written; field numbers above FieldCount are refused;
//   a field whose stored offset would not lie inside its slot reads as zero
//   and is not written; a write adds at most one slot to a short file.
// - A file whose layout cannot exist (a field of record 1 starting at 65536
//   or later, e.g. FieldCount 65535) or that cannot be read whole is not
//   opened. Capacity 0 counts as full: the next AddRecord grows the table.
//   Capacity never exceeds 65535; the last ten slots are cut only when none
//   of them is occupied.
// - Text5000 fields read as their first 1023 characters and store at most
//   that much from CurrentText; CopyRecord and compaction move them whole.
// - DefineField is refused once the layout is finished.
// - A write the file refused makes the operation return 0; AddRecord then
//   claims no slot, and a compaction stops at the first refused write.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/file.h"
#include "store/byte_image.h"

enum RecordStatus : uint32_t {
    Empty = 0,
    Deleted = 5,
    Live = 10,
    NormalTemplate = 21,
    InstantTemplate = 22,
};

constexpr uint32_t kCurrentTextSize = 1024;

class RecordFile {
public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    static uint32_t FieldTypeSize(uint32_t typeCode);

    int CreateRecordFile(const char* path, uint32_t fieldCount);
    int DefineField(uint32_t field, uint32_t typeCode);
    int FinishLayout();
    // readOnly: beside a running instance that holds the file; every write
    // is then refused by the system.
    int OpenRecordFile(const char* path, bool readOnly = false);
    void CloseRecordFile();
    bool IsOpen() const;

    uint32_t ReadField(uint32_t record, uint32_t field);  // -> type code
    int WriteField(uint32_t record, uint32_t field);
    int CopyRecord(uint32_t source, uint32_t target);
    int SetRecordStatus(uint32_t record, uint32_t status);
    uint32_t RecordStatusOf(uint32_t record);
    int DeleteRecord(uint32_t record);
    uint32_t AddRecord();
    int GrowSlots();
    // No slot is free and the table cannot grow past 65,535 slots: every
    // AddRecord is refused until a record is deleted.
    bool IsFull();

    uint32_t LiveCount();
    uint32_t FindByStatus(uint32_t status);
    uint32_t FirstLive();
    uint32_t NextLive(uint32_t record) {
        // A walk over live records mostly finds the very next slot live.
        if (record != 0 && record < wholeSlots_) {
            const uint8_t* slot = image_.data() + recordArea_ + static_cast<uint64_t>(record) * recordSize_;
#if defined(__GNUC__)
            // Slots lie RecordSize apart: fetch a few ahead of the walk.
            if (record + 4 < wholeSlots_) __builtin_prefetch(slot + 4ull * recordSize_);
#endif
            if (slot[0] == Live && slot[1] == 0) return record + 1;
        }
        return NextLiveScan(record);
    }
    uint32_t PreviousLive(uint32_t record);
    uint32_t LiveOrdinal(uint32_t record);
    uint32_t NthLive(uint32_t ordinal);
    uint32_t SearchForward(uint32_t record);
    uint32_t SearchBackward(uint32_t record);

    // A record number held from before the last AddRecord, translated to
    // where that record lives now (AddRecord may have compacted the table).
    // Numbers of free slots, and all numbers when nothing moved, come back
    // unchanged.
    uint32_t RecordAfterAdd(uint32_t heldBefore) const;

    // Shorthands over ReadField/WriteField and the current values.
    uint32_t ReadNumber(uint32_t record, uint32_t field) {
        // The scheduler and the list read numbers of every live record many
        // times over: a Num32 inside the file is answered here, the rest by
        // ReadField.
        if (record - 1u < wholeSlots_ && field < fields_.size() && fields_[field].num32Rel != 0) {
            const uint8_t* p = image_.data() + recordArea_ +
                               static_cast<uint64_t>(record - 1) * recordSize_ + fields_[field].num32Rel;
            CurrentNumber = p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
                            (static_cast<uint32_t>(p[3]) << 24);
            return CurrentNumber;
        }
        // A refused read leaves CurrentNumber as it was; the shorthand then
        // answers 0 rather than whatever field was read last.
        if (record == 0 || field == 0) return 0;
        ReadField(record, field);
        return Ready() && field <= fieldCount_ ? CurrentNumber : 0;
    }
    const char* ReadText(uint32_t record, uint32_t field);  // CurrentText; "" when refused
    void WriteNumber(uint32_t record, uint32_t field, uint32_t value);
    void WriteText(uint32_t record, uint32_t field, const char* text);

    uint32_t FieldCount() const { return fieldCount_; }
    uint32_t Capacity() const { return capacity_; }
    uint32_t RecordSize() const { return recordSize_; }

    uint32_t CurrentNumber = 0;
    char CurrentText[kCurrentTextSize] = {};
    char SearchText[kCurrentTextSize] = {};

private:
    // A field table entry as opened: the table is fixed once laid out.
    struct FieldInfo {
        uint32_t rel;       // offset inside the slot; 0 when the stored offset lies outside it
        uint32_t num32Rel;  // rel of a Num32 field, else 0: the case ReadNumber answers inline
        uint16_t type;
        uint16_t width;
    };
    void CacheFields();
    void Settle();
    uint32_t NextLiveScan(uint32_t record);

    // Where one field of one record lies, taken from the field table.
    struct Spot {
        uint32_t type;
        uint32_t width;
        uint64_t pos;  // absolute file offset of the field in its record
        bool inside;   // the stored offset places the field inside its slot
    };
    bool Ready() const { return open_ && layoutDone_; }
    uint64_t SlotPos(uint32_t record) const;
    uint32_t WordAt(uint64_t pos) const;
    uint32_t SlotStatus(uint32_t record) const;
    Spot Locate(uint32_t record, uint32_t field) const;
    bool Writable(uint32_t record) const;
    bool Put(uint64_t pos, const void* data, uint32_t count);
    bool PutWord(uint64_t pos, uint32_t value);
    bool Cut(uint64_t length);
    bool SizeImage(uint64_t length);  // false when the memory is not there
    bool LoadImage();
    void Reload();
    bool LayOut(bool write);
    void LayField(const Spot& spot, uint32_t record, uint8_t* into);
    int Grow();
    bool EnsureRoom();
    bool CompactSlots();
    bool ShrinkSlots();
    bool MatchRecord(uint32_t record, uint32_t length);

    // Implementation state (owned by the engine implementation).
    platform::File file_;
    bool layoutDone_ = false;  // the field table is complete; records may be used
    std::vector<uint8_t> scratch_;  // one slot being assembled by CopyRecord
    std::vector<FieldInfo> fields_;  // by field number, entry 0 unused; empty until laid out
    uint32_t wholeSlots_ = 0;  // slots 1.. that are below Capacity and wholly in image_
    bool open_ = false;
    uint32_t fieldCount_ = 0;
    uint32_t capacity_ = 0;
    uint32_t recordSize_ = 0;
    uint64_t recordArea_ = 0;
    ByteImage image_;                     // copy of the file; the file is the truth
    std::vector<uint32_t> movedFrom_;     // occupied slots before the last compaction
};
