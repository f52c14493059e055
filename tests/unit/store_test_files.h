// Small helpers the store tests share: scratch file names and whole-file
// access that bypasses the engine, so tests see what is really on disk.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file.h"
#include "store/record_file.h"

namespace storetest {

using Bytes = std::vector<uint8_t>;

// A name unique to the running test, in the test framework's temp folder.
inline std::string TempPath(const char* tag) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("store_") + (info ? info->test_suite_name() : "x") + "_" +
                       (info ? info->name() : "x") + "_" + tag + ".dat";
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return testing::TempDir() + name;
}

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Bytes at..at+count, or none when the file is shorter (the caller's
// comparison then fails instead of reading past the end).
inline Bytes Slice(const Bytes& b, uint64_t at, uint64_t count) {
    if (at + count > b.size()) return Bytes();
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
                 b.begin() + static_cast<std::ptrdiff_t>(at + count));
}

inline std::string SliceText(const Bytes& b, uint64_t at, uint64_t count) {
    Bytes s = Slice(b, at, count);
    return std::string(s.begin(), s.end());
}

inline uint32_t Word(const Bytes& b, size_t at) {
    return at + 1 < b.size() ? b[at] | (static_cast<uint32_t>(b[at + 1]) << 8) : 0;
}

inline void PutWord(Bytes& b, size_t at, uint32_t value) {
    if (b.size() < at + 2) b.resize(at + 2);
    b[at] = static_cast<uint8_t>(value);
    b[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Removes its file when the test ends, whatever happened.
struct ScratchFile {
    explicit ScratchFile(const char* tag) : path(TempPath(tag)) { std::remove(path.c_str()); }
    ~ScratchFile() { std::remove(path.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const char* c_str() const { return path.c_str(); }
    std::string path;
};

// A table with the given field types, laid out and opened again as a later
// run would find it (a newly created file is not shared, so the tests could
// not look at it behind the engine's back).
inline bool MakeTable(RecordFile& t, const char* path, const std::vector<uint32_t>& types) {
    if (!t.CreateRecordFile(path, static_cast<uint32_t>(types.size()))) return false;
    for (size_t f = 0; f < types.size(); ++f) t.DefineField(static_cast<uint32_t>(f + 1), types[f]);
    if (t.FinishLayout() != 1) return false;
    t.CloseRecordFile();
    return t.OpenRecordFile(path) == 1;
}

// The header every new file must carry, up to the field table.
inline Bytes ExpectedHeader(uint32_t fieldCount, uint32_t capacity) {
    Bytes b(1354, 0);
    std::memcpy(b.data(), "DATA0002", 8);
    PutWord(b, 608, 1);
    PutWord(b, 674, 1);
    PutWord(b, 1276, 2);
    PutWord(b, 1278, fieldCount);
    PutWord(b, 1280, capacity);
    PutWord(b, 1282, 10);
    return b;
}

}  // namespace storetest
