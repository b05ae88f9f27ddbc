// Accelerator tables: keys that become commands before the dialog manager
// or the focus window sees them.
//
// A table resource is a run of 8-byte entries (flags, key, command, padding,
// each a little-endian WORD); the entry whose flags carry 0x80 is the last.
#include <map>
#include <memory>
#include <vector>

#include "kernel/handles.h"
#include "user/internal.h"

namespace win::user {
namespace {

constexpr WORD kLastEntry = 0x80;
constexpr size_t kEntrySize = 8;
// The end mark 0x80 is not among these, so masking with them strips it from stored entries.
constexpr BYTE kKnownFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

HandleTable<AcceleratorTable>& tables() {
    static HandleTable<AcceleratorTable> table(HandleKind::Accelerator);
    return table;
}

// A resource is loaded once: loading it again gives the same table.
std::map<uint32_t, uint32_t>& loaded() {
    static std::map<uint32_t, uint32_t> by_resource;
    return by_resource;
}

WORD word_at(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// Entries are read up to and including the one with the end mark; bytes after it are ignored. Data
// that runs out before the mark gives null rather than a shortened table.
std::unique_ptr<AcceleratorTable> parse(const BYTE* data, DWORD size) {
    auto table = std::make_unique<AcceleratorTable>();
    for (DWORD at = 0; at + kEntrySize <= size; at += kEntrySize) {
        WORD flags = word_at(data + at);
        table->entries.push_back(
            ACCEL{static_cast<BYTE>(flags & kKnownFlags), word_at(data + at + 2), word_at(data + at + 4)});
        if (flags & kLastEntry) return table;
    }
    return nullptr;  // no last entry within the data
}

// GetKeyState sets the top bit of its SHORT while the key is down, which makes the result
// negative.
bool down(int virtual_key) { return GetKeyState(virtual_key) < 0; }

bool matches(const ACCEL& a, const MSG& msg) {
    // Alt counts as held when the message is a system key or character, even if the key state does
    // not say so. An entry must agree both ways: one without FALT does not match while Alt is
    // down.
    bool alt = msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR || down(VK_MENU);
    if (((a.fVirt & FALT) != 0) != alt) return false;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        // Shift and control must match exactly, so an entry for Ctrl+S does not fire on
        // Ctrl+Shift+S.
        return (a.fVirt & FVIRTKEY) && a.key == msg.wParam && ((a.fVirt & FSHIFT) != 0) == down(VK_SHIFT) &&
               ((a.fVirt & FCONTROL) != 0) == down(VK_CONTROL);
    }
    // A character entry: the character itself already says shift and control.
    return !(a.fVirt & FVIRTKEY) && a.key == msg.wParam;
}

}  // namespace
}  // namespace win::user

using namespace win;
using namespace win::user;

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
    HRSRC resource = FindResourceW(instance, name, RT_ACCELERATOR);
    if (!resource) return nullptr;
    auto known = loaded().find(handle_value(resource));
    // The remembered handle counts only while its table still exists; otherwise the resource is
    // parsed again.
    if (known != loaded().end() && tables().get(known->second)) return make_handle<HACCEL>(known->second);
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    std::unique_ptr<AcceleratorTable> table = data ? parse(data, SizeofResource(instance, resource)) : nullptr;
    if (!table) {
        set_last_error(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    uint32_t value = tables().add(std::move(table));
    loaded()[handle_value(resource)] = value;
    return make_handle<HACCEL>(value);
}

HACCEL CreateAcceleratorTableW(LPACCEL entries, int count) {
    if (!entries || count < 1) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto table = std::make_unique<AcceleratorTable>();
    for (int i = 0; i < count; ++i) {
        ACCEL a = entries[i];
        // Here count bounds the array, so an end mark in the caller's flags has no meaning and is
        // dropped.
        a.fVirt &= kKnownFlags;
        table->entries.push_back(a);
    }
    return make_handle<HACCEL>(tables().add(std::move(table)));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    if (!tables().remove(handle_value(table))) return FALSE;
    // The resource must forget the handle too, so that a later LoadAcceleratorsW builds a new
    // table. A table belongs to at most one resource, hence the break; one made by
    // CreateAcceleratorTableW has none.
    for (auto it = loaded().begin(); it != loaded().end(); ++it)
        if (it->second == handle_value(table)) {
            loaded().erase(it);
            break;
        }
    return TRUE;
}

int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg) {
    AcceleratorTable* t = tables().get(table);
    if (!t || !msg) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!find_window(hwnd)) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Key releases and all other messages are left to the caller.
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR &&
        msg->message != WM_SYSCHAR)
        return 0;
    for (const ACCEL& a : t->entries) {
        if (!matches(a, *msg)) continue;
        // The first matching entry wins. The high word 1 marks the command as coming from an
        // accelerator. The window may destroy this table while it handles the command, so neither
        // the entry nor the table is touched after the call. The result is 1 whatever the window
        // answers, which tells the message loop that the key is used up.
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
