#include "platform/power_loss.h"

#include <algorithm>

#include "platform/file_native.h"

namespace platform {

namespace {

// A write made again extends the file only as far as its own bytes: the
// length an earlier, lost, change gave it is lost with that change.
void Replay(intptr_t h, const UnflushedWrite& u, bool undo) {
    const std::vector<uint8_t>& bytes = undo ? u.before : u.after;
    if (!bytes.empty()) native::WriteAt(h, u.pos, bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (undo) native::SetEnd(h, u.lengthBefore);
    else if (u.length) native::SetEnd(h, u.lengthAfter);
}

}  // namespace

void PowerLoss::Before(intptr_t handle, const char* path, uint64_t pos, uint64_t count, bool length) {
    making_ = UnflushedWrite();
    making_.path = path;
    making_.pos = pos;
    making_.length = length;
    making_.lengthBefore = native::Size(handle);
    if (pos < making_.lengthBefore) {
        making_.before.resize(static_cast<size_t>(std::min(count, making_.lengthBefore - pos)));
        native::ReadAt(handle, pos, making_.before.data(), static_cast<uint32_t>(making_.before.size()));
    }
}

void PowerLoss::After(intptr_t handle, const void* bytes, uint32_t count) {
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    if (b) making_.after.assign(b, b + count);
    making_.lengthAfter = native::Size(handle);
    unflushed_.push_back(std::move(making_));
}

void PowerLoss::Moved(const char* from, const char* to) {
    Forget(to);
    for (UnflushedWrite& u : unflushed_)
        if (u.path == from) u.path = to;
}

void PowerLoss::Forget(const std::string& path) {
    unflushed_.erase(std::remove_if(unflushed_.begin(), unflushed_.end(),
                                    [&](const UnflushedWrite& u) { return u.path == path; }),
                     unflushed_.end());
}

std::vector<UnflushedWrite> PowerLoss::Take() {
    std::vector<UnflushedWrite> taken;
    taken.swap(unflushed_);
    return taken;
}

// Every unflushed write is undone, newest first, which leaves each file as
// its last flush did; the kept ones are then made again, oldest first.
void LosePower(const std::vector<UnflushedWrite>& writes, uint64_t keep) {
    auto apply = [](const UnflushedWrite& u, bool undo) {
        FileFailure failure;
        intptr_t h = native::Open(u.path.c_str(), FileMode::ReadWriteShareRead, failure);
        if (h == native::kNoHandle) return;
        Replay(h, u, undo);
        native::Close(h);
    };
    for (size_t i = writes.size(); i-- > 0;) apply(writes[i], true);
    for (size_t i = 0; i < writes.size(); ++i)
        if ((keep >> (i % 64)) & 1) apply(writes[i], false);
}

}  // namespace platform
