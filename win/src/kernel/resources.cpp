// The program's resources: FindResourceW and friends over the table that the
// resource compiler links into the executable.
#include <windows.h>
#include <winlayer/resource_table.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "kernel/handles.h"
#include "kernel/resources.h"
#include "kernel/text.h"

// Weak, so that the layer also links into programs without resources.
extern const WinResourceTable win_program_resources __attribute__((weak));

namespace {

// The one module: the executable itself.
const HMODULE kProgramModule = win::make_handle<HMODULE>((static_cast<uint32_t>(win::HandleKind::Module) << 28) | 1);

// A resource handle names an entry of the table: kind nibble + index + 1.
constexpr uint32_t kResourceTag = static_cast<uint32_t>(win::HandleKind::Resource) << 28;

const WinResourceTable* table() { return &win_program_resources ? &win_program_resources : nullptr; }

bool same_id(LPCWSTR a, LPCWSTR b) {
    if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
    return win::text::equal_ignore_case(a, b);
}

// Programs ask for the same few resources over and over (a sound at every
// frame of a roll, a tile at every paint): the indices of the last few
// entries found, tried first, the latest first.
class RecentEntries {
public:
    template <class Matches>
    std::optional<size_t> find(size_t count, Matches&& matches) const {
        for (size_t i : recent_)
            if (i < count && matches(i)) return i;
        return std::nullopt;
    }
    void found(size_t i) {
        std::copy_backward(recent_.begin(), recent_.end() - 1, recent_.end());
        recent_[0] = i;
    }

private:
    std::array<size_t, 4> recent_{SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
};

const WinResourceEntry* entry_of(HRSRC resource) {
    uint32_t value = win::handle_value(resource);
    const WinResourceTable* t = table();
    if (!t || (value & 0xf0000000u) != kResourceTag) return nullptr;
    uint32_t index = (value & 0x0fffffffu) - 1;
    return index < t->count ? &t->entries[index] : nullptr;
}

}  // namespace

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    if (moduleName) {
        win::set_last_error(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return kProgramModule;
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    const WinResourceTable* t = table();
    if ((module && module != kProgramModule) || !name || !type) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Names compare without case, so the first entry matching a name is
    // also the first entry matching any name it matches: a recent answer is
    // the answer.
    thread_local RecentEntries recent;
    auto handle_of = [](size_t i) { return win::make_handle<HRSRC>(kResourceTag | static_cast<uint32_t>(i + 1)); };
    auto matches = [&](size_t i) { return same_id(t->entries[i].type, type) && same_id(t->entries[i].name, name); };
    if (t)
        if (std::optional<size_t> i = recent.find(t->count, matches)) return handle_of(*i);
    bool type_seen = false;
    for (size_t i = 0; t && i < t->count; ++i) {
        if (!same_id(t->entries[i].type, type)) continue;
        type_seen = true;
        if (same_id(t->entries[i].name, name)) {
            recent.found(i);
            return handle_of(i);
        }
    }
    win::set_last_error(type_seen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

// A loaded resource is its data, as on Windows; LockResource accepts only
// data pointers that LoadResource handed out.
HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    const WinResourceEntry* entry = entry_of(resource);
    if ((module && module != kProgramModule) || !entry) {
        win::set_last_error(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return const_cast<BYTE*>(entry->data);
}

LPVOID LockResource(HGLOBAL data) {
    const WinResourceTable* t = table();
    if (!data || !t) return nullptr;
    // As FindResourceW, the same few again and again.
    thread_local RecentEntries recent;
    auto holds = [&](size_t i) { return t->entries[i].data == data; };
    if (recent.find(t->count, holds)) return data;
    for (size_t i = 0; i < t->count; ++i)
        if (holds(i)) {
            recent.found(i);
            return data;
        }
    return nullptr;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    const WinResourceEntry* entry = entry_of(resource);
    if ((module && module != kProgramModule) || !entry) return 0;
    return entry->size;
}

std::optional<size_t> win::resource_bytes_from(const void* data) {
    const WinResourceTable* t = table();
    const BYTE* p = static_cast<const BYTE*>(data);
    for (size_t i = 0; p && t && i < t->count; ++i) {
        const WinResourceEntry& e = t->entries[i];
        if (!e.data) continue;
        bool inside = std::less_equal<const BYTE*>()(e.data, p) && std::less<const BYTE*>()(p, e.data + e.size);
        if (inside || p == e.data) return static_cast<size_t>(e.data + e.size - p);
    }
    return std::nullopt;
}
