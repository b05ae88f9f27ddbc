// The rectangles of a region: a few inline, more on the heap. Regions are
// made and dropped at every paint and every move, and nearly all of them
// hold a handful of rectangles, so those never touch the allocator.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>

#include <windows.h>

namespace win::gdi {

class RectStorage {
public:
    static constexpr size_t kInline = 8;

    RectStorage() = default;
    RectStorage(const RectStorage& other) { assign(other.data(), other.size_); }
    RectStorage(RectStorage&& other) noexcept { take(other); }
    RectStorage& operator=(const RectStorage& other) {
        if (this != &other) assign(other.data(), other.size_);
        return *this;
    }
    RectStorage& operator=(RectStorage&& other) noexcept {
        if (this != &other) take(other);
        return *this;
    }

    RECT* data() { return heap_ ? heap_.get() : inline_; }
    const RECT* data() const { return heap_ ? heap_.get() : inline_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::span<const RECT> view() const { return {data(), size_}; }
    std::span<RECT> view() { return {data(), size_}; }
    const RECT& front() const { return data()[0]; }

    void clear() { size_ = 0; }
    void reserve(size_t wanted) {
        if (wanted <= capacity_) return;
        size_t capacity = std::max(wanted, capacity_ * 2);
        auto grown = std::make_unique<RECT[]>(capacity);
        std::copy_n(data(), size_, grown.get());
        heap_ = std::move(grown);
        capacity_ = capacity;
    }
    void push_back(const RECT& r) {
        if (size_ == capacity_) reserve(size_ + 1);
        data()[size_++] = r;
    }
    // Keeps the first `count` rectangles.
    void truncate(size_t count) { size_ = std::min(size_, count); }

private:
    void assign(const RECT* rects, size_t count) {
        size_ = 0;
        reserve(count);
        std::copy_n(rects, count, data());
        size_ = count;
    }
    void take(RectStorage& other) {
        if (other.heap_) {
            heap_ = std::move(other.heap_);
            capacity_ = other.capacity_;
            size_ = other.size_;
            other.capacity_ = kInline;
        } else {
            // Keeps a heap block of our own for reuse.
            assign(other.inline_, other.size_);
        }
        other.size_ = 0;
    }

    RECT inline_[kInline];
    std::unique_ptr<RECT[]> heap_;
    size_t capacity_ = kInline;
    size_t size_ = 0;
};

}  // namespace win::gdi
