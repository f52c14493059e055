// The store under file faults, judged by what the user did. A script of
// user-level operations (making the database, adding an alarm in the editor,
// saving one, a snooze copy, a delete, moving alarms on, an add the editor
// never saved, compactions that move records) runs once without faults, and
// then once for every N: stopping the machine after write N, cutting write N
// short at several lengths and stopping there, failing write N, failing read
// N. After every fault the database must open as the next start opens it and
// hold exactly the alarms of the last completed operation, or of the one that
// was under way: never a record twice, a deleted alarm live, or a record
// half written. The power-loss runs stop the machine at write N (whole or
// cut short) and then lose any of the writes no flush had made safe.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/power_loss.h"
#include "store/alarm_table.h"
#include "store_fault_script.h"
#include "store_test_files.h"

using namespace storetest;
using namespace faultscript;

namespace {

// 0: the machine stopped just before the write.
constexpr uint32_t kTornLengths[] = {0, 1, 2, 9, 300, 1500};

// The disk as the next start finds it: the database, its journal and any
// temporary file, copied and opened as the program opens them.
State DiskState(const std::string& path, const std::string& copyPath) {
    platform::FileFaults saved = platform::Faults();
    platform::ResetFaults();
    platform::Faults().skipFlush = true;
    for (const char* side : {"", "jnl", "tmp"}) {
        std::string from = *side ? SidePath(path.c_str(), side) : path;
        std::string to = *side ? SidePath(copyPath.c_str(), side) : copyPath;
        std::remove(to.c_str());
        if (platform::FileExists(from.c_str())) WriteBytes(to, ReadBytes(from));
    }
    State state;
    Bytes before = ReadBytes(copyPath);
    // An existing file must be the alarm table as it stands: the start
    // would replace a damaged one, and that would hide the damage.
    EXPECT_TRUE(before.empty() || IsAlarmTableFile(before)) << "the database was left damaged";
    RecordFile t;
    EXPECT_EQ(OpenAlarmTable(t, copyPath.c_str()), 1) << "the database must open after any fault";
    state = Capture(t);
    t.CloseRecordFile();
    EXPECT_FALSE(platform::FileExists(SidePath(copyPath.c_str(), "tmp").c_str())) << "temporary file left";
    platform::Faults() = saved;
    return state;
}

class StoreFaults : public testing::Test {
protected:
    void SetUp() override {
        Fresh();
        Runner runner(file.path);
        RecordFile t;
        states.push_back(DiskState(file.path, copy.path));
        IdentityCheck identities;
        bool moved = false, shrank = false;
        for (const Op& op : ops) {
            uint32_t capacity = t.Capacity();
            runner.Do(t, op);
            moved = moved || runner.Moved();
            shrank = shrank || (op.kind != Kind::Reopen && t.Capacity() < capacity);
            states.push_back(DiskState(file.path, copy.path));
            // The next start sees what the program showed.
            EXPECT_EQ(states.back(), Capture(t)) << "after operation " << states.size() - 2 << " (" << Name(op) << ")";
            writesAfter.push_back(platform::Faults().writes);
            readsAfter.push_back(platform::Faults().reads);
            identities.Check(states.back());
        }
        t.CloseRecordFile();
        platform::ResetFaults();
        ASSERT_TRUE(moved && shrank) << "the script must compact records that move";
        ASSERT_GT(writesAfter.back(), 100u);
        std::printf("fault script: %u operations, %u writes, %u reads\n", unsigned(ops.size()),
                    unsigned(writesAfter.back()), unsigned(readsAfter.back()));
    }
    void TearDown() override {
        platform::ResetFaults();
        Remove(file.path);
        Remove(copy.path);
    }

    // The database and what lies beside it: each run starts from nothing.
    static void Remove(const std::string& path) {
        std::remove(path.c_str());
        for (const char* side : {"jnl", "jnx", "tmp"}) std::remove(SidePath(path.c_str(), side).c_str());
    }
    void Fresh() {
        Remove(file.path);
        platform::ResetFaults();
        platform::Faults().skipFlush = true;
    }

    // Runs the script from nothing with the faults set, up to and including
    // the operation during which `interrupted` first holds; returns its index,
    // or ops.size() when the faults never struck.
    template <typename Struck>
    size_t RunUntil(RecordFile& t, Runner& runner, Struck interrupted) {
        for (size_t k = 0; k < ops.size(); ++k) {
            runner.Do(t, ops[k]);
            if (interrupted()) return k;
        }
        return ops.size();
    }

    // The script from nothing with the faults set, until write n has been
    // made (past: until the write after it), the files closed as a kill
    // leaves them; the operation it stopped in.
    size_t RunToWrite(uint64_t n, bool past) {
        RecordFile t;
        Runner runner(file.path);
        size_t k = RunUntil(t, runner, [n, past] { return platform::Faults().writes >= n + (past ? 1 : 0); });
        t.CloseRecordFile();
        EXPECT_LT(k, ops.size());
        return k;
    }

    void ExpectBeforeOrAfter(size_t k, const char* what, uint64_t n) {
        State s = DiskState(file.path, copy.path);
        ASSERT_TRUE(s == states[k] || s == states[k + 1])
            << what << " " << n << " in operation " << k << " (" << Name(ops[k]) << ")\n"
            << Describe(s) << "--- before\n" << Describe(states[k]) << "--- after\n" << Describe(states[k + 1]);
    }

    // A refused write or read: the file holds the operation or not, the
    // engine (when still open) shows what the file holds, and goes on
    // working from there.
    void ExpectRefusalKeptTrue(RecordFile& t, Runner& runner, size_t k, const char* what, uint64_t n) {
        ExpectBeforeOrAfter(k, what, n);
        platform::FileFaults saved = platform::Faults();
        platform::ResetFaults();
        if (t.IsOpen()) {
            ASSERT_EQ(Capture(t), DiskState(file.path, copy.path)) << what << " " << n;
        }
        platform::Faults() = saved;
        for (++k; k < ops.size(); ++k) runner.Do(t, ops[k]);
        platform::ResetFaults();
        if (t.IsOpen()) {
            ASSERT_EQ(Capture(t), DiskState(file.path, copy.path)) << "after " << what << " " << n;
        }
        t.CloseRecordFile();
    }

    ScratchFile file{"db"};
    ScratchFile copy{"copy"};
    std::vector<Op> ops = Script();
    std::vector<State> states;  // states[k] is before operation k
    std::vector<uint64_t> writesAfter, readsAfter;
};

TEST_F(StoreFaults, EveryCrashPointKeepsCompletedWork) {
    const uint64_t total = writesAfter.back();
    for (uint64_t n = 1; n < total; ++n) {
        Fresh();
        platform::Faults().crashAfterWrite = n;
        const size_t k = RunToWrite(n, true);
        ASSERT_LT(k, ops.size());
        ExpectBeforeOrAfter(k, "crash after write", n);
    }
}

TEST_F(StoreFaults, EveryTornWriteLeavesWholeRecords) {
    const uint64_t total = writesAfter.back();
    for (uint64_t n = 1; n <= total; ++n) {
        for (uint32_t length : kTornLengths) {
            Fresh();
            platform::Faults().tornWrite = n;
            platform::Faults().tornLength = length;
            const size_t k = RunToWrite(n, false);
            ASSERT_LT(k, ops.size());
            ExpectBeforeOrAfter(k, "torn write", n * 10000 + length);
        }
    }
}

// The files beside the database as they are, to be put back between the
// power cuts tried on one stop.
struct Disk {
    std::vector<std::pair<std::string, Bytes>> files;

    explicit Disk(const std::string& path) {
        for (const char* side : {"", "jnl", "jnx", "tmp"}) {
            std::string name = *side ? SidePath(path.c_str(), side) : path;
            files.emplace_back(name, platform::FileExists(name.c_str()) ? ReadBytes(name) : Bytes());
            if (!platform::FileExists(name.c_str())) files.back().first.insert(0, "-");
        }
    }
    void PutBack() const {
        for (const auto& f : files) {
            if (f.first[0] == '-') std::remove(f.first.c_str() + 1);
            else WriteBytes(f.first, f.second);
        }
    }
};

// Which of u unflushed writes stay: every choice while there are few, else
// a spread of them (none, all, every other, the oldest or newest alone).
std::vector<uint64_t> KeepChoices(size_t u) {
    if (u <= 4) {
        std::vector<uint64_t> all;
        for (uint64_t m = 0; m < (1ull << u); ++m) all.push_back(m);
        return all;
    }
    const uint64_t newest = 1ull << ((u - 1) % 64);
    return {0, ~0ull, 0x5555555555555555ull, 0xAAAAAAAAAAAAAAAAull, 1, newest, ~1ull, ~newest};
}

TEST_F(StoreFaults, PowerLossKeepsEveryChangeReportedDone) {
    const uint64_t total = writesAfter.back();
    size_t cuts = 0;
    for (uint64_t n = 1; n < total; ++n) {
        for (uint32_t length : {~0u, 9u, 300u}) {
            Fresh();
            platform::PowerLoss record;
            platform::Faults().watch = &record;
            if (length == ~0u) {
                platform::Faults().crashAfterWrite = n;
            } else {
                platform::Faults().tornWrite = n;
                platform::Faults().tornLength = length;
            }
            // The machine stopped at write n: the operation that made it never
            // reached its flush, whatever it went on to believe.
            const size_t k = RunToWrite(n, false);
            ASSERT_LT(k, ops.size());
            const std::vector<platform::UnflushedWrite> unflushed = record.Take();
            platform::Faults().watch = nullptr;
            const Disk atStop(file.path);
            for (uint64_t keep : KeepChoices(unflushed.size())) {
                atStop.PutBack();
                platform::LosePower(unflushed, keep);
                ++cuts;
                ExpectBeforeOrAfter(k, "power lost, keeping writes", keep);
                if (HasFatalFailure()) {
                    ADD_FAILURE() << "stopped at write " << n << " cut to " << length << ", " << unflushed.size()
                                  << " unflushed";
                    return;
                }
            }
        }
    }
    std::printf("power cuts tried: %u\n", unsigned(cuts));
}

TEST_F(StoreFaults, EveryFailedWriteLeavesTheFileTrue) {
    for (uint64_t n = 1;; ++n) {
        Fresh();
        platform::Faults().failWrite = n;
        RecordFile t;
        Runner runner(file.path);
        size_t k = RunUntil(t, runner, [n] { return platform::Faults().writes >= n; });
        if (k == ops.size()) break;  // the run needed fewer than n writes
        ExpectRefusalKeptTrue(t, runner, k, "failed write", n);
    }
}

TEST_F(StoreFaults, EveryFailedReadLeavesTheFileTrue) {
    for (uint64_t n = 1;; ++n) {
        Fresh();
        platform::Faults().failRead = n;
        RecordFile t;
        Runner runner(file.path);
        size_t k = RunUntil(t, runner, [n] { return platform::Faults().reads >= n; });
        if (k == ops.size()) break;
        ExpectRefusalKeptTrue(t, runner, k, "failed read", n);
    }
}

// What the user did is on the disk when the call returns, not only in the
// system's cache: no file is left with writes that were not flushed.
TEST_F(StoreFaults, EveryCompletedOperationIsFlushed) {
    std::remove(file.c_str());
    platform::ResetFaults();
    platform::Faults().skipFlush = true;
    RecordFile t;
    Runner runner(file.path);
    for (size_t k = 0; k < ops.size(); ++k) {
        runner.Do(t, ops[k]);
        if (Durable(ops[k].kind)) {
            EXPECT_EQ(platform::Faults().unflushedFiles, 0) << "operation " << k << " (" << Name(ops[k]) << ")";
        }
    }
}

}  // namespace
