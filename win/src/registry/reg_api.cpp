// The registry functions of Win32 on top of the registry file. Only
// HKEY_CURRENT_USER exists; an open key is a checked handle that names the
// key's path, so a key removed from the file by hand is simply not found.
#include <cstring>
#include <mutex>

#include <windows.h>

#include "kernel/handles.h"
#include "kernel/text.h"
#include "registry/registry_store.h"

using namespace win;
using namespace win::registry;

namespace {

// Holds the path as text and not a pointer to a Key, because later calls load the hive anew and a
// pointer into an earlier one could be stale.
struct OpenKey {
    std::u16string path;
};

constexpr uint32_t kCurrentUser = 0x80000001;

// Open keys, and the registry calls that use them, one at a time.
std::mutex& registry_mutex() {
    // The functions below take it first and hold it until they return. It is not recursive, so
    // resolve() and hand_out() do not lock but count on their caller having done so.
    static std::mutex mutex;
    return mutex;
}

HandleTable<OpenKey>& open_keys() {
    static HandleTable<OpenKey> table(HandleKind::Key);
    return table;
}

// Clears the low four bits, so 0x80000000 to 0x8000000f match: 0x80000002 becomes 0x80000000 and
// passes, while 0x80000010 stays as it is and does not.
bool is_predefined(uint32_t value) { return (value & 0xfffffff0u) == 0x80000000u; }

struct Resolved {
    LONG status;
    std::u16string path;
};

// The path of a key handle: "" for HKEY_CURRENT_USER. The other predefined
// roots do not exist here and give `other_root`.
Resolved resolve(HKEY key, LONG other_root) {
    uint32_t value = handle_value(key);
    // Tested before is_predefined(), which 0x80000001 would satisfy too.
    if (value == kCurrentUser) return {ERROR_SUCCESS, {}};
    // Opening and querying pass ERROR_FILE_NOT_FOUND here; the calls that may write pass
    // ERROR_ACCESS_DENIED.
    if (is_predefined(value)) return {other_root, {}};
    if (OpenKey* open = open_keys().get(value)) return {ERROR_SUCCESS, open->path};
    return {ERROR_INVALID_HANDLE, {}};
}

// A line break in a name would break the line-based registry file.
bool writable_name(std::u16string_view name) { return name.find_first_of(u"\r\n") == std::u16string_view::npos; }

HKEY hand_out(std::u16string path) {
    return make_handle<HKEY>(open_keys().add(std::make_unique<OpenKey>(OpenKey{std::move(path)})));
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    std::lock_guard lock(registry_mutex());
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Resolved base = resolve(key, ERROR_FILE_NOT_FOUND);
    if (base.status != ERROR_SUCCESS) return base.status;
    std::u16string path = join_path(base.path, text::view(subKey));
    std::shared_ptr<const ParsedFile> file = load_hive();
    if (!file->hive.exists(path)) return ERROR_FILE_NOT_FOUND;
    // The handle takes the path the stored key reports instead of the caller's spelling. If
    // exists() is true but find() gives no key, the joined path stays.
    if (const Key* stored = file->hive.find(path)) path = stored->path();
    *result = hand_out(std::move(path));
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                        LPDWORD disposition) {
    std::lock_guard lock(registry_mutex());
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Resolved base = resolve(key, ERROR_ACCESS_DENIED);
    if (base.status != ERROR_SUCCESS) return base.status;
    std::u16string path = join_path(base.path, text::view(subKey));
    if (!writable_name(path)) return ERROR_INVALID_PARAMETER;

    DWORD outcome = REG_OPENED_EXISTING_KEY;
    auto open_or_create = [&](Hive& hive, bool& changed) {
        // Another process may have created the key between the first look and the lock. `changed`
        // then stays false and the outcome stays "opened". `path` is captured by reference, so the
        // handle gets the stored spelling here too.
        if (hive.exists(path)) {
            if (const Key* stored = hive.find(path)) path = stored->path();
            return ERROR_SUCCESS;
        }
        hive.ensure(path);
        changed = true;
        outcome = REG_CREATED_NEW_KEY;
        return ERROR_SUCCESS;
    };
    // Opening an existing key writes nothing; only a new key takes the
    // writers' path (which looks again, under the lock).
    std::shared_ptr<const ParsedFile> file = load_hive();
    if (file->hive.exists(path)) {
        if (const Key* stored = file->hive.find(path)) path = stored->path();
    } else if (LONG status = modify_hive(open_or_create); status != ERROR_SUCCESS) {
        return status;
    }
    *result = hand_out(std::move(path));
    if (disposition) *disposition = outcome;
    return ERROR_SUCCESS;
}

// A null `data` with a `size` asks for the length alone. For a 4-byte value, a buffer of 2 gives
// ERROR_MORE_DATA with `size` set to 4 and nothing copied; a buffer of 8 gets the bytes and `size`
// drops to 4.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
    std::lock_guard lock(registry_mutex());
    if (reserved || (data && !size)) return ERROR_INVALID_PARAMETER;
    Resolved base = resolve(key, ERROR_FILE_NOT_FOUND);
    if (base.status != ERROR_SUCCESS) return base.status;
    std::shared_ptr<const ParsedFile> file = load_hive();
    const Key* stored = file->hive.find(base.path);
    const Value* value = stored ? stored->find(text::view(valueName)) : nullptr;
    if (!value) return ERROR_FILE_NOT_FOUND;

    // Set before the size check, so the caller learns the type even when the buffer is too small.
    if (type) *type = value->type;
    DWORD needed = static_cast<DWORD>(value->data.size());
    if (data) {
        if (*size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        if (needed) std::memcpy(data, value->data.data(), needed);
    }
    if (size) *size = needed;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    std::lock_guard lock(registry_mutex());
    if ((!data && size) || !writable_name(text::view(valueName))) return ERROR_INVALID_PARAMETER;
    Resolved base = resolve(key, ERROR_ACCESS_DENIED);
    if (base.status != ERROR_SUCCESS) return base.status;
    std::vector<BYTE> bytes(data, data + size);
    return modify_hive([&](Hive& hive, bool& changed) {
        // ensure() makes the key if it is not there, so a handle whose key has been removed from
        // the file can still be written through.
        hive.ensure(base.path).set(text::view(valueName), type, bytes);
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    std::lock_guard lock(registry_mutex());
    Resolved base = resolve(key, ERROR_ACCESS_DENIED);
    if (base.status != ERROR_SUCCESS) return base.status;
    return modify_hive([&](Hive& hive, bool& changed) {
        // find() and not ensure(), so deleting does not create a missing key. A missing key and a
        // missing value give the same status.
        Key* stored = hive.find(base.path);
        if (!stored || !stored->erase(text::view(valueName))) return ERROR_FILE_NOT_FOUND;
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegCloseKey(HKEY key) {
    std::lock_guard lock(registry_mutex());
    uint32_t value = handle_value(key);
    // Predefined keys have no entry in the table, so closing one succeeds without effect and it
    // stays usable.
    if (is_predefined(value)) return ERROR_SUCCESS;
    return open_keys().remove(value) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
