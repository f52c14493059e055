// A growable block of bytes that says when memory runs out instead of
// throwing: the record file's copy of its file, which is as large as the
// file on disk, and that may be a damaged file of any size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

class ByteImage {
public:
    ByteImage() = default;
    ~ByteImage() { std::free(data_); }
    ByteImage(const ByteImage&) = delete;
    ByteImage& operator=(const ByteImage&) = delete;

    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    uint8_t& operator[](size_t i) { return data_[i]; }
    const uint8_t& operator[](size_t i) const { return data_[i]; }

    // Room for room bytes (never less than size()); false, and nothing
    // changed, when the memory is not there.
    bool Reserve(size_t room) {
        if (room < size_) room = size_;
        if (room == capacity_) return true;
        if (room == 0) {
            Clear();
            return true;
        }
        void* moved = std::realloc(data_, room);
        if (!moved) return false;
        data_ = static_cast<uint8_t*>(moved);
        capacity_ = room;
        return true;
    }
    // n bytes; bytes added read as zeros. False, and nothing changed, when
    // the memory is not there.
    bool Resize(size_t n) {
        if (n > capacity_ && !Reserve(n)) return false;
        if (n > size_) std::memset(data_ + size_, 0, n - size_);
        size_ = n;
        return true;
    }
    void swap(ByteImage& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }
    void Clear() {
        std::free(data_);
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};
