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
// What the engine keeps in memory: the header values, the field table, and
// an index of every slot's status and of up to three numeric fields chosen
// by IndexFields (the alarm table's Enabled and time), which the scans and
// ReadNumber answer from, and the low 16 bits of one more (the fired mark),
// enough for a scan to pass over the records that cannot match without
// reading them. Other fields are read from the file when asked.
//
// How changes reach the file:
// - A new file is written whole under a temporary name beside it, flushed
//   and renamed into place by FinishLayout; until then there is no file.
// - Every change to a record reaches the file in one write call. Changes
//   made between BeginRecord and CommitRecord reach it together, at the
//   commit. A change that a write cut off part-way could leave half done
//   goes through the journal (record_journal.h) first, so after any crash
//   the record is wholly old or wholly new. Each change is flushed before
//   the call returns, except growing and shrinking the table, which are
//   flushed before the next change that depends on them.
// - AddRecord claims a slot in memory: the record reaches the file, status
//   and every field at once, with its first write or its commit. A record
//   that is added and never written is not in the file (after a crash, or
//   when the file is closed); DeleteRecord of it writes at most the status.
// - DeleteRecord clears the fields with the status, so that no slot handed
//   out again ever shows a deleted record's values.
// - A compaction writes the compacted file under the temporary name and
//   renames it over the old one: a crash leaves one file or the other,
//   never a record twice or lost. Changes between BeginBatch and EndBatch
//   are one journal entry.
// Beyond the format:
// - Nothing is written outside the table: records above Capacity read as
//   zeros and are never written; field numbers above FieldCount are refused;
//   a field whose stored offset would not lie inside its slot reads as zero
//   and is not written; a short file grows by at most one slot for each
//   record being made.
// - A file whose layout cannot exist (a field of record 1 starting at 65536
//   or later, e.g. FieldCount 65535), whose index cannot be read, or beside
//   which no journal can be kept is not opened. Capacity 0 counts as full:
//   the next AddRecord grows the table. Capacity never exceeds 65535; the
//   last ten slots are cut only when none of them is occupied.
// - Text5000 fields read as their first 1023 characters and store at most
//   that much from CurrentText; CopyRecord and compaction move them whole.
// - DefineField is refused once the layout is finished.
// - A write the file refused, or a record that could not be read, makes the
//   operation return 0 and change nothing; AddRecord then claims no slot. A
//   read the file refused answers zeros and an empty text. Opened read-only
//   (beside a running instance), the engine changes nothing at all.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"
#include "store/record_journal.h"

enum RecordStatus : uint32_t {
    Empty = 0,
    Deleted = 5,
    Live = 10,
    NormalTemplate = 21,
    InstantTemplate = 22,
};

// What a file is, as the engine reads it, found without opening it as a
// table and without writing anything: whether start-up may open it, may
// replace it, or must leave it alone.
enum class RecordFileState {
    Missing,     // no file of that name (its folder exists)
    Unreadable,  // there, but it could not be opened for reading, or a read failed: nothing is known
    Short,       // it ends before its header or its field table does (a 0-byte file among them)
    HeaderRead,  // its header and field table were read whole
};

struct RecordFileInspection {
    RecordFileState state = RecordFileState::Missing;
    platform::FileFailure failure = platform::FileFailure::None;  // why it could not be opened
    uint64_t size = 0;
    // HeaderRead only, from here on.
    uint32_t fieldCount = 0;
    uint32_t capacity = 0;
    std::vector<uint16_t> types;  // the field table's type codes, field 1 first
    // Every field of record 1 starts below 65536 where the layout rule puts
    // it, and the field table says so: the file was laid out by FinishLayout
    // with this FieldCount. A damaged count fails this too, since the first
    // field's stored offset (1354 + 4 x FieldCount + 2) names the count the
    // file was laid out with.
    bool finishedLayout = false;
    // A slot, as the header lays them out, is Live, a template or any status
    // above, or could not be read. Slots beyond the file's end hold nothing.
    bool holdsRecords = false;
    // Holds nothing of anybody's: shorter than the header itself (1354
    // bytes), or provably the engine's own creation cut short: the header as
    // CreateRecordFile writes it, no field offset filled in, and nothing but
    // zeros after the field table. Every other file that is no table of
    // ours is somebody's and is left alone.
    bool ownUnfinished = false;
};

RecordFileInspection InspectRecordFile(const char* path);

constexpr uint32_t kCurrentTextSize = 1024;
constexpr uint32_t kIndexedFields = 3;

class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile() { CloseRecordFile(); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    static uint32_t FieldTypeSize(uint32_t typeCode);

    // The numeric fields kept in memory for every slot, from the next open
    // on (0 for none), and the one whose low 16 bits are kept.
    void IndexFields(uint32_t first, uint32_t second = 0, uint32_t third = 0, uint32_t lowHalf = 0);
    // The low 16 bits of the lowHalf field of a record as the engine shows
    // it (0 when none is kept).
    uint32_t IndexedLowHalf(uint32_t record) const {
        return record - 1u < capacity_ ? index_[record - 1].lowHalf : 0;
    }

    int CreateRecordFile(const char* path, uint32_t fieldCount);
    int DefineField(uint32_t field, uint32_t typeCode);
    // Writes the new file with its first `liveRecords` slots Live.
    int FinishLayout(uint32_t liveRecords = 0);
    // readOnly: beside a running instance that holds the file (and its
    // journal); every change is then refused.
    int OpenRecordFile(const char* path, bool readOnly = false);
    void CloseRecordFile();
    bool IsOpen() const;
    // Why the last CreateRecordFile or OpenRecordFile failed.
    platform::FileFailure OpenFailure() const { return openFailure_; }

    uint32_t ReadField(uint32_t record, uint32_t field);  // -> type code
    int WriteField(uint32_t record, uint32_t field);
    int CopyRecord(uint32_t source, uint32_t target);
    int SetRecordStatus(uint32_t record, uint32_t status);
    uint32_t RecordStatusOf(uint32_t record);
    int DeleteRecord(uint32_t record);
    uint32_t AddRecord();
    int GrowSlots();
    // Grows the table at once so that `records` more fit without another
    // growth (an import's alarms): 1 when there is room for them, or as much
    // as the header word allows.
    int ReserveRecords(uint32_t records);
    // No slot is free and the table cannot grow past 65,535 slots: every
    // AddRecord is refused until a record is deleted.
    bool IsFull();

    // Holds the record's changes until CommitRecord writes them at once
    // (status and fields). A record begun and never committed is not
    // written; deleting it drops what it holds.
    int BeginRecord(uint32_t record);
    int CommitRecord(uint32_t record);
    // The record holds changes (or a claim) that are not in the file yet.
    bool IsPending(uint32_t record) const { return FindPending(record) != nullptr; }
    // The changes to records not begun, until EndBatch, reach the file as
    // one, and so do the records added and committed meanwhile (the table
    // may grow for them; it is not compacted until the batch ends). A batch
    // that EndBatch could not write, or of which a change was refused, leaves
    // none of them in the file: EndBatch then answers 0.
    void BeginBatch() { ++batchDepth_; }
    bool InBatch() const { return batchDepth_ > 0; }
    int EndBatch();

    uint32_t LiveCount();
    uint32_t FindByStatus(uint32_t status);
    uint32_t FirstLive();
    uint32_t NextLive(uint32_t record) {
        // A walk over live records mostly finds the very next slot live.
        if (record != 0 && record < capacity_ && index_[record].status == Live) return record + 1;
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
        // The scheduler and the list read Enabled and the time of every live
        // record many times over: the index answers those.
        if (record - 1u < capacity_ && field < kIndexSpan && indexOf_[field] != 0)
            return CurrentNumber = index_[record - 1].value[indexOf_[field] - 1];
        // A refused read leaves CurrentNumber as it was; the shorthand then
        // answers 0 rather than whatever field was read last.
        if (record == 0 || field == 0) return 0;
        ReadField(record, field);
        return Ready() && field <= fieldCount_ ? CurrentNumber : 0;
    }
    const char* ReadText(uint32_t record, uint32_t field);  // CurrentText; "" when refused
    int WriteNumber(uint32_t record, uint32_t field, uint32_t value);  // WriteField's answer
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
        uint32_t rel;  // offset inside the slot; 0 when the stored offset lies outside it
        uint16_t type;
        uint16_t width;
    };
    // What the index knows of one slot, as the engine shows it.
    struct SlotEntry {
        uint16_t status;
        uint16_t lowHalf;
        uint32_t value[kIndexedFields];
    };
    // A record whose bytes differ from the file's: claimed by AddRecord and
    // not yet written, begun, or changed within a batch.
    enum class Hold : uint8_t { Claimed, Begun, Batched };
    struct Pending {
        uint32_t record;
        Hold hold;
        std::vector<uint8_t> disk;   // the slot as the file holds it
        std::vector<uint8_t> bytes;  // the slot as the engine shows it
    };

    bool Ready() const { return open_ && layoutDone_; }
    uint64_t SlotPos(uint32_t record) const;
    uint32_t NextLiveScan(uint32_t record);
    bool Writable(uint32_t record) const;

    // record_file.cpp: opening, the layout, the fields
    bool OpenExisting(const char* path, bool readOnly);
    bool ReadLayout(uint8_t* table, bool write);
    void CacheFields(const uint8_t* table);
    void ReadFieldFrom(const uint8_t* slot, const FieldInfo& info);
    void LayField(const FieldInfo& info, const uint8_t* source, uint8_t* into);
    // record_index.cpp: the index and the slots read from the file
    bool ReadBytes(uint64_t pos, uint8_t* into, uint32_t count);
    bool LoadIndex();
    SlotEntry EntryOf(const uint8_t* slot) const;
    void SetEntry(uint32_t record, const SlotEntry& entry);
    void RecountIndex();
    bool ReadSlot(uint32_t record, uint8_t* into);
    const uint8_t* DiskSlot(uint32_t record);
    const uint8_t* ShownSlot(uint32_t record);
    void ForgetWindow() { windowFirst_ = 0; }
    void Written(uint64_t pos, const uint8_t* data, uint32_t count);
    // record_write.cpp: changing records
    Pending* FindPending(uint32_t record);
    const Pending* FindPending(uint32_t record) const;
    void HoldPending(Pending&& held);
    void ForgetPending(uint32_t record);
    void RekeyPending();
    uint8_t* EditSlot(uint32_t record);
    bool FinishEdit(uint32_t record);
    bool CommitSlot(uint32_t record, const uint8_t* disk, const uint8_t* shown);
    bool CommitPending(uint32_t record);
    void DropPending(uint32_t record);
    bool CommitBatched();
    bool Apply(FileChange& change, bool durable);
    // A change inside a batch was refused: EndBatch writes none of it.
    void RefusedInBatch() { batchRefused_ = batchDepth_ > 0 || batchRefused_; }
    bool Refused();
    // record_slots.cpp and record_compact.cpp: room for records
    int Grow(uint32_t slots);
    bool EnsureRoom();
    bool CompactSlots();
    bool ShrinkSlots();
    bool WriteCompacted(const std::vector<uint32_t>& occupied, uint32_t capacity, uint64_t length);
    bool SwapIn(const std::string& temp);
    // record_search.cpp
    bool MatchRecord(uint32_t record, uint32_t length);

    platform::File file_;
    RecordJournal journal_;
    std::string path_;
    platform::FileFailure openFailure_ = platform::FileFailure::None;
    bool open_ = false;
    bool readOnly_ = false;
    bool layoutDone_ = false;  // the field table is complete; records may be used
    bool dirty_ = false;       // written since the last flush
    uint32_t fieldCount_ = 0;
    uint32_t capacity_ = 0;
    uint32_t recordSize_ = 0;
    uint64_t recordArea_ = 0;
    uint64_t length_ = 0;      // the file's length
    std::vector<FieldInfo> fields_;  // by field number, entry 0 unused; empty until laid out

    uint32_t indexed_[kIndexedFields] = {};  // field numbers chosen by IndexFields
    // By field number: 1 + its place in SlotEntry::value, 0 when not kept,
    // for the first fields (an array, so that ReadNumber needs one look).
    static constexpr uint32_t kIndexSpan = 64;
    uint8_t indexOf_[kIndexSpan] = {};
    std::vector<SlotEntry> index_;           // slot n at index_[n - 1]
    uint32_t liveCount_ = 0;
    uint32_t freeHint_ = 1;  // no slot below it is Empty or Deleted
    uint32_t lowHalf_ = 0;      // the field kept in the index by its low half
    bool lowHalfKept_ = false;  // ...a number inside the slot

    std::vector<uint8_t> window_;  // whole slots read from the file, from windowFirst_
    uint32_t windowFirst_ = 0;     // 0: nothing read
    uint32_t windowSlots_ = 0;

    // The held changes, in no order, and where each is by slot: slot n's at
    // pending_[pendingAt_[n - 1] - 1] (0: none), so that finding or removing
    // one costs the same however many a batch holds.
    std::vector<Pending> pending_;
    std::vector<uint32_t> pendingAt_;
    uint32_t batchDepth_ = 0;
    bool batchRefused_ = false;
    std::vector<uint8_t> edit_;      // one slot being changed at once
    std::vector<uint8_t> editDisk_;  // the same slot as the file holds it
    std::vector<uint32_t> movedFrom_;  // occupied slots before the last compaction

    std::vector<uint8_t> creating_;  // header and field table of a file being laid out
};

// The live record numbers in slot order, for a range-for:
//   for (uint32_t r : LiveRecords(AlarmTable)) ...
// or those after `after` (a record number; 0 for all). The next record is
// looked for only once the body is done with this one, so the body may
// change the record or delete it. A walk never visits a slot twice: NextLive
// gives the last live record itself back, and the walk ends there.
class LiveRecords {
public:
    explicit LiveRecords(RecordFile& table, uint32_t after = 0) : table_(table), after_(after) {}

    class Iterator {
    public:
        Iterator(RecordFile* table, uint32_t record) : table_(table), record_(record) {}
        uint32_t operator*() const { return record_; }
        Iterator& operator++() {
            record_ = After(*table_, record_);
            return *this;
        }
        bool operator!=(const Iterator& other) const { return record_ != other.record_; }

    private:
        RecordFile* table_;
        uint32_t record_;
    };
    Iterator begin() const { return Iterator(&table_, after_ == 0 ? table_.FirstLive() : After(table_, after_)); }
    Iterator end() const { return Iterator(&table_, 0); }

private:
    static uint32_t After(RecordFile& table, uint32_t record) {
        const uint32_t next = table.NextLive(record);
        return next > record ? next : 0;
    }
    RecordFile& table_;
    uint32_t after_;
};
