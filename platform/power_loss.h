// The power-loss mode of the fault hooks: a ChangeWatch that keeps, for
// every write not yet followed by a flush of its file, what it overwrote and
// what it wrote, so that a test can leave the disk as a power cut at the
// machine's stop would: any of those writes lost, in any order among
// themselves. Only tests use it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"

namespace platform {

// One write (or length change) that no flush has yet made safe: enough to
// undo it and to make it again.
struct UnflushedWrite {
    std::string path;
    uint64_t pos = 0;
    std::vector<uint8_t> before, after;  // the bytes at pos
    uint64_t lengthBefore = 0, lengthAfter = 0;
    bool length = false;  // a length change, not a write
};

class PowerLoss final : public ChangeWatch {
public:
    void Before(intptr_t handle, const char* path, uint64_t pos, uint64_t count, bool length) override;
    void After(intptr_t handle, const void* bytes, uint32_t count) override;
    void Flushed(const char* path) override { Forget(path); }
    void Gone(const char* path) override { Forget(path); }
    void Moved(const char* from, const char* to) override;

    // The unflushed writes in the order they were made; the record forgets them.
    std::vector<UnflushedWrite> Take();

private:
    void Forget(const std::string& path);

    std::vector<UnflushedWrite> unflushed_;
    UnflushedWrite making_;
};

// The power is cut at the stop: of the writes taken (the files as they were
// then, and closed), write i stays on the disk when bit i (mod 64) of keep
// is set; the others are undone.
void LosePower(const std::vector<UnflushedWrite>& writes, uint64_t keep);

}  // namespace platform
