// The store under file faults: for every N, a scripted run of adds, writes,
// deletes, copies and compactions fails its Nth write, stops the machine
// after write N, or fails its Nth read. The file must then open, hold every
// operation completed before the fault, and at worst show one record twice
// where a compaction was interrupted; it never loses one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/file.h"
#include "store/alarm_table.h"
#include "store/text.h"
#include "store_test_files.h"

using namespace storetest;

namespace {

// One occupied slot as text: status and every field, in slot order.
using State = std::vector<std::string>;

State Capture(RecordFile& t) {
    State state;
    for (uint32_t r = 1; r <= t.Capacity(); ++r) {
        uint32_t status = t.RecordStatusOf(r);
        if (status < Live) continue;
        std::string line = std::to_string(status);
        for (uint32_t f = 1; f <= t.FieldCount(); ++f) {
            uint32_t type = t.ReadField(r, f);
            line += '|';
            line += type < 10 ? std::to_string(t.CurrentNumber) : std::string(t.CurrentText);
        }
        state.push_back(line);
    }
    return state;
}

enum class Kind { Reopen, Add, SetId, SetText, Delete, Copy, Status, Number };

struct Op {
    Kind kind;
    uint32_t a = 0, b = 0;  // ordinals of live records, or values
};

std::vector<Op> Script() {
    std::vector<Op> ops;
    auto add = [&ops](uint32_t id) {
        ops.push_back({Kind::Add});
        ops.push_back({Kind::SetId, id});
        ops.push_back({Kind::SetText, id});
    };
    ops.push_back({Kind::Reopen});
    for (uint32_t id = 100; id < 158; ++id) add(id);
    ops.push_back({Kind::Status, 3, NormalTemplate});
    ops.push_back({Kind::Status, 20, InstantTemplate});
    for (uint32_t k = 2; k <= 36; ++k) ops.push_back({Kind::Delete, k});  // every other one
    ops.push_back({Kind::Copy, 1, 4});
    ops.push_back({Kind::Number, 5, 424242});
    ops.push_back({Kind::Reopen});
    for (uint32_t id = 200; id < 206; ++id) add(id);  // compacts, moves, shrinks
    ops.push_back({Kind::Copy, 20, 2});
    ops.push_back({Kind::Delete, 1});
    ops.push_back({Kind::Delete, 3});
    ops.push_back({Kind::Reopen});
    for (uint32_t id = 300; id < 303; ++id) add(id);
    return ops;
}

class Runner {
public:
    explicit Runner(const std::string& path) : path_(path) {}

    void Do(RecordFile& t, const Op& op) {
        switch (op.kind) {
        case Kind::Reopen:
            t.CloseRecordFile();
            t.OpenRecordFile(path_.c_str());
            break;
        case Kind::Add: last_ = t.AddRecord(); break;
        case Kind::SetId: t.WriteNumber(last_, Field::RepeatCount, op.a); break;
        case Kind::SetText: {
            char text[16] = "alarm ";
            FormatDecimal(op.a, text + 6);
            t.WriteText(last_, Field::Text, text);
            break;
        }
        case Kind::Delete: t.DeleteRecord(t.NthLive(op.a)); break;
        case Kind::Copy: t.CopyRecord(t.NthLive(op.a), t.NthLive(op.b)); break;
        case Kind::Status: t.SetRecordStatus(t.NthLive(op.a), op.b); break;
        case Kind::Number: t.WriteNumber(t.NthLive(op.a), Field::Action, op.b); break;
        }
    }

private:
    std::string path_;
    uint32_t last_ = 0;
};

// What is on disk now, read through a copy so the open engine is not disturbed
// and the copy's own reads are not counted.
State DiskState(const std::string& path, const std::string& copyPath) {
    platform::FileFaults saved = platform::Faults();
    platform::ResetFaults();
    WriteBytes(copyPath, ReadBytes(path));
    RecordFile t;
    EXPECT_EQ(t.OpenRecordFile(copyPath.c_str()), 1) << "the file must open after any fault";
    State state = Capture(t);
    t.CloseRecordFile();
    platform::Faults() = saved;
    return state;
}

// Before or after the operation, or before it with one record shown twice
// next to itself (a compaction stopped between marking a copy and freeing
// the original).
bool Acceptable(const State& s, const State& before, const State& after) {
    if (s == before || s == after) return true;
    if (s.size() != before.size() + 1) return false;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != s[i + 1]) continue;
        State without = s;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
        if (without == before) return true;
    }
    return false;
}

std::string Describe(const State& s) {
    std::string text;
    for (const std::string& line : s) text += line.substr(0, line.find('|', 40)) + "\n";
    return text;
}

class StoreFaults : public testing::Test {
protected:
    void SetUp() override {
        platform::ResetFaults();
        {
            RecordFile t;
            ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1);
        }
        base = ReadBytes(file.path);
        // The reference run: the state after each operation and how many
        // writes and reads it took to get there.
        RecordFile t;
        Runner runner(file.path);
        states.push_back(DiskState(file.path, copy.path));
        bool moved = false, shrank = false;
        for (const Op& op : ops) {
            uint32_t capacity = t.Capacity();
            runner.Do(t, op);
            shrank = shrank || (op.kind == Kind::Add && t.Capacity() < capacity);
            for (uint32_t r = 1; op.kind == Kind::Add && r <= capacity; ++r)
                moved = moved || t.RecordAfterAdd(r) != r;
            states.push_back(Capture(t));
            writesAfter.push_back(platform::Faults().writes);
            readsAfter.push_back(platform::Faults().reads);
        }
        t.CloseRecordFile();
        platform::ResetFaults();
        ASSERT_TRUE(moved && shrank) << "the script must compact records that move";
        ASSERT_GT(writesAfter.back(), 250u);
        std::printf("fault script: %u operations, %u writes, %u reads\n",
                    unsigned(ops.size()), unsigned(writesAfter.back()), unsigned(readsAfter.back()));
    }
    void TearDown() override { platform::ResetFaults(); }

    ScratchFile file{"db"};
    ScratchFile copy{"copy"};
    std::vector<Op> ops = Script();
    Bytes base;
    std::vector<State> states;  // states[k] is before operation k
    std::vector<uint64_t> writesAfter, readsAfter;
};

TEST_F(StoreFaults, EveryCrashPointKeepsCompletedWork) {
    uint64_t total = writesAfter.back();
    for (uint64_t n = 1; n <= total; ++n) {
        WriteBytes(file.path, base);
        platform::ResetFaults();
        platform::Faults().crashAfterWrite = n;
        RecordFile t;
        Runner runner(file.path);
        size_t k = 0;
        while (k < ops.size()) {
            runner.Do(t, ops[k]);
            if (writesAfter[k] > n) break;  // write n + 1 belonged to this one
            ++k;
        }
        t.CloseRecordFile();
        if (k == ops.size()) {
            EXPECT_EQ(n, total);
            break;
        }
        State s = DiskState(file.path, copy.path);
        ASSERT_TRUE(Acceptable(s, states[k], states[k + 1]))
            << "crash after write " << n << " in operation " << k << "\n"
            << Describe(s) << "--- before\n" << Describe(states[k]);
    }
}

TEST_F(StoreFaults, EveryFailedWriteLeavesTheFileTrue) {
    for (uint64_t n = 1;; ++n) {
        WriteBytes(file.path, base);
        platform::ResetFaults();
        platform::Faults().failWrite = n;
        RecordFile t;
        Runner runner(file.path);
        size_t k = 0;
        for (; k < ops.size(); ++k) {
            runner.Do(t, ops[k]);
            if (platform::Faults().writes >= n) break;
        }
        if (k == ops.size()) break;  // the run needed fewer than n writes
        ASSERT_TRUE(t.IsOpen());
        State disk = DiskState(file.path, copy.path);
        ASSERT_TRUE(Acceptable(disk, states[k], states[k + 1]))
            << "write " << n << " failed in operation " << k << "\n"
            << Describe(disk) << "--- before\n" << Describe(states[k]);
        ASSERT_EQ(Capture(t), disk) << "memory and file differ after failed write " << n;
        // The engine goes on from what the file holds.
        for (++k; k < ops.size(); ++k) runner.Do(t, ops[k]);
        State end = Capture(t);
        ASSERT_EQ(DiskState(file.path, copy.path), end) << "after failed write " << n;
        t.CloseRecordFile();
    }
}

TEST_F(StoreFaults, EveryFailedReadChangesNothing) {
    for (uint64_t n = 1;; ++n) {
        WriteBytes(file.path, base);
        platform::ResetFaults();
        platform::Faults().failRead = n;
        RecordFile t;
        Runner runner(file.path);
        size_t k = 0;
        for (; k < ops.size(); ++k) {
            runner.Do(t, ops[k]);
            if (platform::Faults().reads >= n) break;
        }
        if (k == ops.size()) break;
        // Only opening reads, and an open that could not read is no open:
        // it changed nothing, and nothing is written until the next open.
        ASSERT_EQ(ops[k].kind, Kind::Reopen);
        ASSERT_FALSE(t.IsOpen());
        ASSERT_EQ(DiskState(file.path, copy.path), states[k]) << "read " << n;
        uint64_t writes = platform::Faults().writes;
        for (++k; k < ops.size() && ops[k].kind != Kind::Reopen; ++k) runner.Do(t, ops[k]);
        EXPECT_EQ(platform::Faults().writes, writes) << "a closed engine wrote";
    }
}

}  // namespace
