// libFuzzer target: arbitrary bytes opened as a record file and worked on by
// a sequence of operations taken from the rest of the input; the text
// helpers get pieces of the same input.
//
// Input: a 16-bit little-endian length L, L & 0x7FFF bytes of file; when
// bit 15 of L is set, a 16-bit length J and J bytes of a journal left beside
// it (rolled forward or set aside at the open); then operations.
// Failures are reported by trapping: the file must reopen showing exactly
// what the engine held (records held in memory and not yet written apart),
// and the header and field table must be untouched (Capacity apart).
//
// Scratch files go to the folder RECORD_FUZZ_DIR names (scripts/fuzz makes
// one for each run), else to a folder of this process's own.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "store/record_file.h"
#include "store/text.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint32_t U8() { return at_ < size_ ? data_[at_++] : 0u; }
    uint32_t U16() { return U8() | (U8() << 8); }
    uint32_t U32() { return U16() | (U16() << 16); }
    // Up to `count` bytes, fewer at the end of the input.
    std::vector<uint8_t> Take(size_t count) {
        size_t n = std::min(count, size_ - std::min(at_, size_));
        std::vector<uint8_t> bytes(data_ + at_, data_ + at_ + n);
        at_ += n;
        return bytes;
    }
    // A zero-terminated text of up to 1275 bytes (longer than CurrentText).
    std::string Text() {
        std::vector<uint8_t> bytes = Take(U8() * 5u);
        std::string text(bytes.begin(), bytes.end());
        return text.substr(0, text.find('\0'));
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// In memory where the system offers it: every input writes a file.
const std::string& ScratchFolder() {
    static const std::string folder = [] {
        if (const char* given = std::getenv("RECORD_FUZZ_DIR")) return std::string(given);
        std::string made = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/record_fuzz.XXXXXX";
        std::vector<char> name(made.begin(), made.end());
        name.push_back(0);
        CHECK(mkdtemp(name.data()) != nullptr);
        return std::string(name.data());
    }();
    return folder;
}

std::string ScratchPath(const char* tag) {
    return ScratchFolder() + "/record_fuzz_" + std::to_string(getpid()) + "_" + tag + ".dat";
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    CHECK(f != nullptr);
    if (!bytes.empty()) CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    std::fclose(f);
}

uint32_t Word(const std::vector<uint8_t>& b, size_t at) {
    return at + 1 < b.size() ? b[at] | (b[at + 1] << 8) : (at < b.size() ? b[at] : 0u);
}

// True when every stored offset is the one the layout rule gives, so that
// fields do not overlap and a copied record reads back as its source.
bool CleanLayout(const std::vector<uint8_t>& b) {
    uint32_t count = Word(b, 1278);
    uint64_t running = 1354 + 4ull * count + 2;
    for (uint32_t f = 1; f <= count; ++f) {
        if (Word(b, 1354 + 4 * (f - 1) + 2) != running) return false;
        running += RecordFile::FieldTypeSize(Word(b, 1354 + 4 * (f - 1)));
    }
    return true;
}

// A record as text: its status and fields, the first `sample` of them and
// the last.
std::string RecordText(RecordFile& t, uint32_t record, uint32_t sample = 0xFFFFFFFFu) {
    std::string line = std::to_string(t.RecordStatusOf(record));
    const uint32_t count = t.FieldCount();
    for (uint32_t f = 1; f <= count; f = f == sample && count > sample + 1 ? count : f + 1) {
        uint32_t type = t.ReadField(record, f);
        line += '|';
        line += type < 10 ? std::to_string(t.CurrentNumber) : std::string(t.CurrentText);
    }
    return line;
}

using Slots = std::set<uint32_t>;

// What the file holds: records held in memory only are left out, by number,
// before and after a reopen alike.
Slots HeldInMemory(RecordFile& t) {
    Slots held;
    for (uint32_t r = 1; r <= t.Capacity(); ++r)
        if (t.IsPending(r)) held.insert(r);
    return held;
}

// Every slot's status, and as many fields of each as keep the whole to about
// 16,000 reads: a layout of thousands of fields over thousands of slots is
// sampled rather than read whole, so that no input takes seconds.
std::vector<std::string> Occupied(RecordFile& t, const Slots& skip) {
    std::vector<std::string> state;
    state.push_back(std::to_string(t.Capacity()));
    std::vector<uint32_t> used;
    for (uint32_t r = 1; r <= t.Capacity(); ++r)
        if (t.RecordStatusOf(r) != 0 && !skip.count(r)) used.push_back(r);
    const uint32_t sample = std::max<uint32_t>(2, 16384 / static_cast<uint32_t>(used.size() + 1));
    for (uint32_t r : used) state.push_back(std::to_string(r) + ":" + RecordText(t, r, sample));
    return state;
}

class Session {
public:
    Session(RecordFile& t, Input& in, bool clean) : t_(t), in_(in), clean_(clean) {}

    uint32_t Record() {
        uint32_t capacity = t_.Capacity();
        switch (in_.U8() % 8) {
        case 0: return 0;
        case 1: return capacity;
        case 2: return capacity + 1;
        case 3: return 0xFFFFFFFFu;
        case 4: return last_;
        default: return 1 + in_.U16() % (capacity + 2);
        }
    }
    uint32_t FieldNumber() {
        uint32_t pick = in_.U8();
        return pick == 255 ? 0xFFFFFFFFu : pick % (t_.FieldCount() + 2);
    }
    uint32_t Status() {
        static const uint32_t common[] = {Empty, Deleted, Live, NormalTemplate, InstantTemplate, Live};
        uint32_t pick = in_.U8() % 8;
        return pick < 6 ? common[pick] : in_.U16();
    }

    void Run(const std::string& path) {
        for (int step = 0; step < 400 && !in_.Empty(); ++step) Step(path);
    }

private:
    void Step(const std::string& path) {
        switch (in_.U8() % 20) {
        case 0: t_.ReadField(Record(), FieldNumber()); break;
        case 1: {
            uint32_t record = Record(), field = FieldNumber();
            t_.CurrentNumber = in_.U32();
            t_.WriteField(record, field);
            break;
        }
        case 2: {
            uint32_t record = Record(), field = FieldNumber();
            t_.WriteText(record, field, in_.Text().c_str());
            break;
        }
        case 3: {
            uint32_t source = Record();
            t_.CopyRecord(source, Record());
            break;
        }
        case 4: {
            uint32_t record = Record();
            t_.SetRecordStatus(record, Status());
            break;
        }
        case 5: t_.DeleteRecord(Record()); break;
        case 6: Add(); break;
        case 7: t_.GrowSlots(); break;
        case 8: {
            uint32_t found = t_.FindByStatus(Status());
            CHECK(found <= t_.Capacity());
            uint32_t first = t_.FirstLive();
            CHECK(first == 0 || t_.RecordStatusOf(first) == Live);
            CHECK((first == 0) == (t_.LiveCount() == 0));
            break;
        }
        case 9: {
            uint32_t r = Record();
            uint32_t next = t_.NextLive(r), previous = t_.PreviousLive(r);
            if (t_.IsOpen() && r != 0) {
                CHECK(next == r || (next > r && t_.RecordStatusOf(next) == Live));
                CHECK(previous == r || (previous < r && t_.RecordStatusOf(previous) == Live));
            } else {
                CHECK(next == 0 && previous == 0);
            }
            uint32_t ordinal = in_.U16() % (t_.LiveCount() + 2);
            uint32_t nth = t_.NthLive(ordinal);
            if (nth != 0) CHECK(t_.LiveOrdinal(nth) == ordinal && t_.RecordStatusOf(nth) == Live);
            break;
        }
        case 10:
        case 11: {
            bool forward = (in_.U8() & 1) == 0;
            uint32_t from = Record();
            CopyTextCut(t_.SearchText, in_.Text().c_str(), kCurrentTextSize);
            uint32_t found = forward ? t_.SearchForward(from) : t_.SearchBackward(from);
            CHECK(found == 0 || t_.RecordStatusOf(found) == Live);
            break;
        }
        case 12: {
            Slots held = HeldInMemory(t_);
            std::vector<std::string> before = Occupied(t_, held);
            bool wasOpen = t_.IsOpen();
            t_.CloseRecordFile();
            CHECK(t_.OpenRecordFile(path.c_str()) == (wasOpen ? 1 : 0));
            CHECK(Occupied(t_, held) == before);
            break;
        }
        case 13: {
            uint32_t record = Record(), field = FieldNumber();
            t_.ReadNumber(record, field);
            CHECK(std::memchr(t_.ReadText(record, field), 0, kCurrentTextSize) != nullptr);
            CHECK(t_.RecordStatusOf(record) < 65536);
            break;
        }
        case 14: {
            uint32_t record = Record(), field = FieldNumber();
            t_.WriteNumber(record, field, in_.U32());
            break;
        }
        case 15: Create(); break;
        case 16: {
            uint32_t record = Record();
            if (t_.BeginRecord(record)) CHECK(t_.IsPending(record));
            break;
        }
        case 17: {
            uint32_t record = Record();
            if (t_.CommitRecord(record)) CHECK(!t_.IsPending(record));
            break;
        }
        case 18: t_.BeginBatch(); break;
        case 19: t_.EndBatch(); break;
        }
    }

    // A record held across the add must be found again by RecordAfterAdd.
    void Add() {
        uint32_t held = Record();
        uint32_t status = t_.RecordStatusOf(held);
        bool occupied = held != 0 && held <= t_.Capacity() && status >= Live;
        std::string before = occupied ? RecordText(t_, held) : std::string();
        uint32_t added = t_.AddRecord();
        if (added != 0) {
            CHECK(t_.RecordStatusOf(added) == Live);
            last_ = added;
        }
        if (occupied) {
            uint32_t now = t_.RecordAfterAdd(held);
            CHECK(now != 0 && now <= t_.Capacity() && now != added);
            CHECK(t_.RecordStatusOf(now) == status);
            if (clean_) CHECK(RecordText(t_, now) == before);
        }
    }

    // A new file of a few fields: its length is what the layout says.
    void Create() {
        std::string path = ScratchPath("new");
        RecordFile fresh;
        uint32_t count = in_.U8() % 20;
        if (!fresh.CreateRecordFile(path.c_str(), count)) return;
        uint64_t size = 2;
        for (uint32_t f = 1; f <= count; ++f) {
            uint32_t type = in_.U8() % 18;
            fresh.DefineField(f, type);
            size += RecordFile::FieldTypeSize(type);
        }
        if (fresh.FinishLayout()) {
            CHECK(fresh.RecordSize() == size);
            uint32_t r = fresh.AddRecord();
            CHECK(r == 1);
            fresh.WriteText(r, count, "text");
            fresh.CloseRecordFile();
            uint64_t area = 1354 + 4ull * count;
            uint64_t expected = std::max<uint64_t>(6354, area + 10 * size);
            CHECK(ReadAll(path).size() == expected);
        }
        fresh.CloseRecordFile();
        std::remove(path.c_str());
    }

    RecordFile& t_;
    Input& in_;
    bool clean_;
    uint32_t last_ = 0;
};

// The helpers on texts cut from the input.
void FuzzTexts(Input& in) {
    char text[1100], pattern[1100], out[1200];
    std::vector<uint8_t> a = in.Take(in.U8() * 4u), b = in.Take(in.U8() % 40);
    if (!a.empty()) std::memcpy(text, a.data(), a.size());
    text[a.size()] = '\0';
    if (!b.empty()) std::memcpy(pattern, b.data(), b.size());
    pattern[b.size()] = '\0';
    uint32_t t = TextLength(text), p = TextLength(pattern);
    int32_t start = static_cast<int32_t>(in.U16()) - 2000;
    int32_t found = FindText(start, text, pattern);
    CHECK(found >= -2);
    if (found >= 1) {
        CHECK(found >= start && static_cast<uint32_t>(found) + p - 1 <= t);
        CHECK(std::memcmp(text + found - 1, pattern, p) == 0);
    }
    uint32_t value = ParseDecimal(text);
    FormatDecimal(value, out);
    CHECK(TextLength(out) <= 11 && ParseDecimal(out) == value);
    std::strcpy(out, text);
    LowerCase(out);
    CHECK(TextLength(out) == t);
    for (uint32_t i = 0; i < t; ++i) CHECK(!(out[i] >= 'A' && out[i] <= 'Z'));
    uint32_t count = t ? in.U16() % t : 0;
    if (t) {
        CopyBytes(text, out, count);
        CHECK(std::memcmp(out, text, count + 1) == 0);
        uint32_t from = in.U16() % (t - count);
        MidText(text, out, from, count);
        CHECK(TextLength(out) <= count && std::memcmp(out, text + from, TextLength(out)) == 0);
    }
    RightText(text, out, count);
    CHECK(TextLength(out) == std::min(count, t));
    uint32_t size = 1 + in.U8();
    CopyTextCut(out, text, size);
    CHECK(TextLength(out) < size);
}

// The inspection agrees with the engine's own open: what it calls a
// finished layout opens, and a record the engine finds is one it found.
void CheckInspection(const RecordFileInspection& found, const std::vector<uint8_t>& b, RecordFile& t, bool opened) {
    CHECK(found.size == b.size());
    const uint64_t area = 1354 + 4ull * Word(b, 1278);
    const bool whole = b.size() >= 1354 && b.size() >= area;
    CHECK(found.state == (whole ? RecordFileState::HeaderRead : RecordFileState::Short));
    if (!whole) return;
    CHECK(found.fieldCount == Word(b, 1278) && found.capacity == Word(b, 1280));
    CHECK(found.types.size() == found.fieldCount);
    if (found.finishedLayout) CHECK(opened && CleanLayout(b));
    if (!opened) return;
    bool holds = false;
    for (uint32_t r = 1; r <= t.Capacity() && !holds; ++r) holds = t.RecordStatusOf(r) >= Live;
    CHECK(found.holdsRecords == holds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = ScratchPath("db");
    static const std::string journal = SidePath(path.c_str(), "jnl");
    Input in(data, size);
    const uint32_t word = in.U16();
    const uint32_t length = word & 0x7FFF;
    std::vector<uint8_t> original = in.Take(length);
    WriteAll(path, original);
    std::remove(journal.c_str());
    std::remove(SidePath(path.c_str(), "jnx").c_str());
    std::vector<uint8_t> left;
    if (word & 0x8000) {
        left = in.Take(in.U16());
        WriteAll(journal, left);
    }

    {
        Input texts(data, size);
        texts.Take(2 + length + ((word & 0x8000) ? 2 + left.size() : 0));
        FuzzTexts(texts);
    }

    const RecordFileInspection found = InspectRecordFile(path.c_str());
    CHECK(ReadAll(path) == original);
    RecordFile t;
    bool opened = t.OpenRecordFile(path.c_str()) == 1;
    // Rolled forward, the journal may have changed slots and Capacity only;
    // the checks below then start from the file it left, and the inspection
    // (of the file before) is checked only where the journal changed nothing.
    bool rolled = false;
    if (opened && !left.empty()) {
        std::vector<uint8_t> after = ReadAll(path);
        const uint64_t protectedEnd = std::min<uint64_t>({original.size(), after.size(), 1354 + 4ull * Word(original, 1278)});
        for (uint64_t i = 0; i < protectedEnd; ++i)
            if (i != 1280 && i != 1281) CHECK(after[i] == original[i]);
        rolled = after != original;
        original = after;
    }
    uint64_t area = 1354 + 4ull * Word(original, 1278);
    if (!rolled) CheckInspection(found, original, t, opened);
    Session session(t, in, CleanLayout(original));
    session.Run(path);

    Slots inMemory = HeldInMemory(t);
    std::vector<std::string> held = Occupied(t, inMemory);
    t.CloseRecordFile();
    std::vector<uint8_t> after = ReadAll(path);
    if (!opened) {
        // A journal beside a file that is not opened is not rolled onto it.
        CHECK(after == original);
    } else {
        uint64_t kept = std::min<uint64_t>(original.size(), area);
        CHECK(after.size() >= kept);
        for (uint64_t i = 0; i < kept; ++i)
            if (i != 1280 && i != 1281) CHECK(after[i] == original[i]);
        CHECK(t.OpenRecordFile(path.c_str()) == 1);
        CHECK(Occupied(t, inMemory) == held);
        t.CloseRecordFile();
    }
    return 0;
}
