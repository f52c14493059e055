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
#pragma once
#include <cstdint>
#include <vector>
#include "platform/file.h"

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
    int OpenRecordFile(const char* path);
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

    uint32_t LiveCount();
    uint32_t FindByStatus(uint32_t status);
    uint32_t FirstLive();
    uint32_t NextLive(uint32_t record);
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
    uint32_t ReadNumber(uint32_t record, uint32_t field);
    const char* ReadText(uint32_t record, uint32_t field);  // CurrentText
    void WriteNumber(uint32_t record, uint32_t field, uint32_t value);
    void WriteText(uint32_t record, uint32_t field, const char* text);

    uint32_t FieldCount() const { return fieldCount_; }
    uint32_t Capacity() const { return capacity_; }
    uint32_t RecordSize() const { return recordSize_; }

    uint32_t CurrentNumber = 0;
    char CurrentText[kCurrentTextSize] = {};
    char SearchText[kCurrentTextSize] = {};

private:
    // Implementation state (owned by the engine implementation).
    platform::File file_;
    bool open_ = false;
    uint32_t fieldCount_ = 0;
    uint32_t capacity_ = 0;
    uint32_t recordSize_ = 0;
    uint64_t recordArea_ = 0;
    std::vector<uint8_t> image_;          // copy of the file; the file is the truth
    std::vector<uint32_t> movedFrom_;     // occupied slots before the last compaction
};
