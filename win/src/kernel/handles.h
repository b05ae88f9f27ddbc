// Checked handles. Every handle the layer hands out is a small number that
// names a slot of a table; the slot's generation changes whenever its object
// is destroyed, so a stale or foreign handle simply finds nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace win {

// The kind occupies the top nibble of a handle value, so a brush passed where
// a window is expected never matches. Nibble 8 is left to the predefined
// registry roots (HKEY_CURRENT_USER is 0x80000001).
enum class HandleKind : uint8_t {
    Window = 1,
    Dc = 2,
    GdiObject = 3,
    Icon = 4,
    Module = 5,
    Resource = 6,
    Mutex = 7,
    Key = 9,
    Accelerator = 10,
    File = 11,
};

template <class Handle>
uint32_t handle_value(Handle handle) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}

template <class Handle>
Handle make_handle(uint32_t value) {
    return reinterpret_cast<Handle>(static_cast<uintptr_t>(value));
}

template <class T>
class HandleTable {
public:
    explicit HandleTable(HandleKind kind) : kind_(static_cast<uint32_t>(kind)) {}

    uint32_t add(std::unique_ptr<T> object) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& slot = slots_[index];
        slot.object = std::move(object);
        ++live_;
        return value_of(index, slot.generation);
    }

    T* get(uint32_t value) const {
        const Slot* slot = find(value);
        return slot ? slot->object.get() : nullptr;
    }

    template <class Handle>
    T* get(Handle handle) const {
        return get(handle_value(handle));
    }

    // Takes the object out of the table; the handle is dead from now on.
    std::unique_ptr<T> remove(uint32_t value) {
        Slot* slot = const_cast<Slot*>(find(value));
        if (!slot) return nullptr;
        std::unique_ptr<T> object = std::move(slot->object);
        slot->generation = (slot->generation + 1) & kGenerationMask;
        free_.push_back(index_of(value));
        --live_;
        return object;
    }

    size_t live() const { return live_; }

    template <class F>
    void for_each(F&& visit) const {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].object) visit(value_of(i, slots_[i].generation), *slots_[i].object);
    }

private:
    static constexpr uint32_t kIndexBits = 20;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr uint32_t kGenerationMask = 0xff;

    struct Slot {
        std::unique_ptr<T> object;
        uint32_t generation = 1;
    };

    uint32_t value_of(uint32_t index, uint32_t generation) const {
        return (kind_ << 28) | (generation << kIndexBits) | ((index + 1) & kIndexMask);
    }
    static uint32_t index_of(uint32_t value) { return (value & kIndexMask) - 1; }

    const Slot* find(uint32_t value) const {
        if ((value >> 28) != kind_) return nullptr;
        uint32_t raw = value & kIndexMask;
        if (raw == 0 || raw > slots_.size()) return nullptr;
        const Slot& slot = slots_[raw - 1];
        if (!slot.object || slot.generation != ((value >> kIndexBits) & kGenerationMask)) return nullptr;
        return &slot;
    }

    uint32_t kind_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

// The last error of the program's thread (GetLastError/SetLastError).
void set_last_error(uint32_t error);

}  // namespace win
