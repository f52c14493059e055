// The fault test's script: user-level operations on the alarm table, each
// as the program does it, and how the table's state is taken down.
//
// Every record carries an identity of its own in RepeatCount, so that a
// record shown twice, or a deleted one shown again, is seen as such.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "store/alarm_table.h"
#include "store/text.h"
#include "store_test_files.h"

namespace faultscript {

using State = std::vector<std::string>;

inline std::string RecordLine(RecordFile& t, uint32_t r) {
    std::string line = std::to_string(t.RecordStatusOf(r));
    for (uint32_t f = 1; f <= t.FieldCount(); ++f) {
        uint32_t type = t.ReadField(r, f);
        line += '|';
        line += type < 10 ? std::to_string(t.CurrentNumber) : std::string(t.CurrentText);
    }
    return line;
}

// The occupied records in slot order, as the file holds them (records held
// in memory and not yet written are left out).
inline State Capture(RecordFile& t) {
    State state;
    for (uint32_t r = 1; r <= t.Capacity(); ++r)
        if (t.RecordStatusOf(r) >= Live && !t.IsPending(r)) state.push_back(RecordLine(t, r));
    return state;
}

inline std::string Describe(const State& s) {
    std::string text;
    for (const std::string& line : s) text += line.substr(0, line.find('|', 60)) + "\n";
    return text;
}

// The identity of a record's line: its RepeatCount (field 7).
inline std::string IdentityOf(const std::string& line) {
    size_t at = 0;
    for (int bar = 0; bar < 7 && at != std::string::npos; ++bar) at = line.find('|', at + 1);
    return at == std::string::npos ? std::string() : line.substr(at + 1, line.find('|', at + 1) - at - 1);
}

// Over the states of a run: no identity twice in a state, and none that
// has gone ever back.
struct IdentityCheck {
    std::set<std::string> last, gone;

    void Check(const State& state) {
        std::set<std::string> seen;
        for (const std::string& line : state) {
            std::string id = IdentityOf(line);
            if (id == "0") continue;  // the new database's blank alarm
            EXPECT_TRUE(seen.insert(id).second) << "record " << id << " twice";
            EXPECT_EQ(gone.count(id), 0u) << "deleted record " << id << " back";
        }
        for (const std::string& id : last)
            if (!seen.count(id)) gone.insert(id);
        last = seen;
    }
};

// The header and field table of the alarm table, as a new database has them.
inline bool IsAlarmTableFile(const storetest::Bytes& b) {
    if (b.size() < 1454 || storetest::Word(b, 1278) != kAlarmFieldCount) return false;
    uint32_t offset = 1456;
    for (uint32_t f = 1; f <= kAlarmFieldCount; ++f) {
        if (storetest::Word(b, 1354 + 4 * (f - 1)) != AlarmFieldType(f)) return false;
        if (storetest::Word(b, 1356 + 4 * (f - 1)) != offset) return false;
        offset += RecordFile::FieldTypeSize(AlarmFieldType(f));
    }
    return true;
}

enum class Kind { Create, Reopen, New, Save, Snooze, Delete, Time, Moves, Template, Unsaved, Cancel, Import };

struct Op {
    Kind kind;
    uint32_t a = 0;  // the alarm's number (among live records; 0 the one just added), or an identity
    uint32_t b = 0;  // an identity or a value
};

inline const char* Name(const Op& op) {
    static const char* names[] = {"create", "reopen", "new alarm", "editor save", "snooze copy", "delete",
                                  "time change", "moves", "template", "unsaved add", "cancel", "import"};
    return names[static_cast<int>(op.kind)];
}

// What the user counts on being on the disk once it returned.
inline bool Durable(Kind kind) { return kind != Kind::Reopen && kind != Kind::Unsaved; }

inline std::vector<Op> Script() {
    std::vector<Op> ops;
    ops.push_back({Kind::Create});
    for (uint32_t id = 100; id < 152; ++id) ops.push_back({Kind::New, id});  // grows to 60 slots
    ops.push_back({Kind::Import, 2000, 6});  // one batch that grows the table on the way
    ops.push_back({Kind::Template, 3});
    ops.push_back({Kind::Save, 5, 500});
    ops.push_back({Kind::Time, 6, 77});
    ops.push_back({Kind::Snooze, 7, 600});
    for (uint32_t k = 2; k <= 22; ++k) ops.push_back({Kind::Delete, k});  // every other one
    ops.push_back({Kind::Reopen});
    ops.push_back({Kind::Unsaved, 4});  // compacts: records move down, the table shrinks
    ops.push_back({Kind::Snooze, 10, 601});
    ops.push_back({Kind::Delete, 0});  // a record just written whole, deleted at once
    ops.push_back({Kind::Cancel});
    ops.push_back({Kind::Moves, 8});
    for (uint32_t id = 200; id < 203; ++id) ops.push_back({Kind::New, id});
    ops.push_back({Kind::Save, 1, 501});
    ops.push_back({Kind::Delete, 1});
    ops.push_back({Kind::Delete, 3});
    ops.push_back({Kind::Reopen});
    ops.push_back({Kind::Unsaved, 2});
    ops.push_back({Kind::Reopen});  // the add the editor never saved is gone
    for (uint32_t id = 300; id < 303; ++id) ops.push_back({Kind::New, id});
    ops.push_back({Kind::Delete, 0});
    ops.push_back({Kind::Import, 3000, 12});  // the freed slots first, then a growth
    return ops;
}

class Runner {
public:
    explicit Runner(const std::string& path) : path_(path) {}

    bool Moved() const { return moved_; }

    void Do(RecordFile& t, const Op& op) {
        moved_ = false;
        switch (op.kind) {
        case Kind::Create:
        case Kind::Reopen: OpenAlarmTable(t, path_.c_str()); break;
        case Kind::New: New(t, op.a); break;
        case Kind::Save: {
            uint32_t r = t.NthLive(op.a);
            t.BeginRecord(r);
            WriteFields(t, r, op.b);
            t.CommitRecord(r);
            break;
        }
        case Kind::Snooze: Snooze(t, op.a, op.b); break;
        case Kind::Delete: t.DeleteRecord(op.a ? t.NthLive(op.a) : added_); break;
        case Kind::Time: WriteAlarmTime(t, t.NthLive(op.a), Time(op.b)); break;
        case Kind::Moves:
            t.BeginBatch();
            for (uint32_t k = 1; k <= op.a; ++k) WriteAlarmTime(t, t.NthLive(k), Time(1000 + k));
            t.EndBatch();
            break;
        case Kind::Template: t.SetRecordStatus(t.NthLive(op.a), NormalTemplate); break;
        case Kind::Unsaved: {
            // The list window's "Copy": the editor is open on the copy.
            uint32_t source = t.NthLive(op.a);
            draft_ = Add(t, source);
            if (!draft_) break;
            t.BeginRecord(draft_);
            t.CopyRecord(source, draft_);
            t.WriteNumber(draft_, Field::RepeatCount, 999);
            break;
        }
        case Kind::Cancel: t.DeleteRecord(draft_); break;
        case Kind::Import:
            // As a calendar's alarms go in: room made first, then every alarm
            // added and committed inside one batch.
            t.ReserveRecords(op.b);
            t.BeginBatch();
            for (uint32_t id = op.a; id < op.a + op.b; ++id) New(t, id);
            t.EndBatch();
            break;
        }
    }

private:
    static uint64_t Time(uint32_t id) { return 0x01DA000000000000ull + id * 600000000ull; }

    // An add that follows `held` to where it lives afterwards.
    uint32_t Add(RecordFile& t, uint32_t& held) {
        uint32_t capacity = t.Capacity();
        uint32_t r = t.AddRecord();
        for (uint32_t s = 1; s <= capacity; ++s) moved_ = moved_ || t.RecordAfterAdd(s) != s;
        held = t.RecordAfterAdd(held);
        added_ = r;
        return r;
    }

    // What the editor's save writes: every field the editor has.
    static void WriteFields(RecordFile& t, uint32_t r, uint32_t id) {
        t.WriteNumber(r, Field::RepeatMode, id % 5);
        t.WriteNumber(r, Field::Enabled, 1);
        WriteAlarmTime(t, r, Time(id));
        t.WriteNumber(r, Field::RepeatCount, id);
        for (uint32_t d = 0; d < 7; ++d) t.WriteNumber(r, Field::Sun + d, (id >> d) & 1);
        char text[40] = "alarm ";
        FormatDecimal(id, text + 6);
        t.WriteText(r, Field::Text, text);
        std::string path = "C:\\sounds\\" + std::string(200, char('a' + id % 26)) + ".wav";
        t.WriteText(r, Field::FilePath, path.c_str());
        t.WriteText(r, Field::Parameters, text);
        t.WriteNumber(r, Field::Action, id % 12);
        t.WriteNumber(r, Field::Flags, id % 4);
        t.WriteNumber(r, Field::RepeatSound, id % 2);
        t.WriteNumber(r, Field::RepeatUnit, id % 7);
        t.WriteNumber(r, Field::CutOffWarn, id);
    }

    void New(RecordFile& t, uint32_t id) {
        uint32_t none = 0;
        uint32_t r = Add(t, none);
        if (!r) return;
        t.BeginRecord(r);
        WriteFields(t, r, id);
        t.CommitRecord(r);
    }

    // As the alarm notice makes it: a copy of the fired alarm, "Delete After",
    // at the snooze time (with an identity of its own for the test).
    void Snooze(RecordFile& t, uint32_t number, uint32_t id) {
        uint32_t source = t.NthLive(number);
        uint32_t copy = Add(t, source);
        if (!copy) return;
        t.BeginRecord(copy);
        if (t.CopyRecord(source, copy)) {
            t.SetRecordStatus(copy, Live);
            WriteAlarmTime(t, copy, Time(id));
            t.WriteNumber(copy, Field::RepeatMode, 1);
            t.WriteNumber(copy, Field::RepeatCount, id);
            t.CommitRecord(copy);
        } else {
            t.DeleteRecord(copy);
        }
    }

    std::string path_;
    uint32_t draft_ = 0;
    uint32_t added_ = 0;
    bool moved_ = false;
};

}  // namespace faultscript
