// The program's resources: FindResourceW and friends over the table that the
// resource compiler links into the executable.
#include <windows.h>
#include <winlayer/resource_table.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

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

// Names compare without case, character by character up to the end of
// either: equal_ignore_case without measuring both first.
bool same_id(LPCWSTR a, LPCWSTR b) {
    if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
    for (;; ++a, ++b) {
        if (*a != *b && win::text::to_upper(*a) != win::text::to_upper(*b)) return false;
        if (!*a) return true;
    }
}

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
    // Programs ask for the same few resources over and over (a sound at
    // every frame of a roll, a tile at every paint): the last few found are
    // tried first, the latest first. Names compare without case, so the
    // first entry matching a name is also the first entry matching any name
    // it matches.
    thread_local std::array<size_t, 4> recent{SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
    auto handle_of = [](size_t i) { return win::make_handle<HRSRC>(kResourceTag | static_cast<uint32_t>(i + 1)); };
    for (size_t i : recent)
        if (t && i < t->count && same_id(t->entries[i].type, type) && same_id(t->entries[i].name, name))
            return handle_of(i);
    bool type_seen = false;
    for (size_t i = 0; t && i < t->count; ++i) {
        if (!same_id(t->entries[i].type, type)) continue;
        type_seen = true;
        if (same_id(t->entries[i].name, name)) {
            std::copy_backward(recent.begin(), recent.end() - 1, recent.end());
            recent[0] = i;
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
    // As FindResourceW, the same few again and again: the last four first.
    thread_local std::array<size_t, 4> recent{SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
    for (size_t i : recent)
        if (i < t->count && t->entries[i].data == data) return data;
    for (size_t i = 0; i < t->count; ++i)
        if (t->entries[i].data == data) {
            std::copy_backward(recent.begin(), recent.end() - 1, recent.end());
            recent[0] = i;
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
