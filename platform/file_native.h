// The system half of platform::File: thin calls with no policy of their own,
// so that the fault hooks in file.cpp stand in front of every platform alike.
#pragma once
#include <cstdint>
#include "platform/file.h"

namespace platform {
namespace native {

constexpr intptr_t kNoHandle = -1;

intptr_t Open(const char* path, FileMode mode, FileFailure& failure);  // kNoHandle on failure
uint32_t ReadAt(intptr_t handle, uint64_t offset, void* buffer, uint32_t count);
uint32_t WriteAt(intptr_t handle, uint64_t offset, const void* buffer, uint32_t count);
bool SetEnd(intptr_t handle, uint64_t length);
bool Flush(intptr_t handle);
uint64_t Size(intptr_t handle);
void Close(intptr_t handle);
bool Exists(const char* path);
bool SameFile(const char* a, const char* b);
bool Delete(const char* path);
bool MoveOver(const char* from, const char* to, bool durable);
bool FlushFolder(const char* path);
// Why the call just made failed.
WriteProblem Problem();

}  // namespace native
}  // namespace platform
