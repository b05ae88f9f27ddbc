// The registry as the layer holds it in memory: the keys below
// HKEY_CURRENT_USER, each with its named, typed values.
//
// Key paths are relative to HKEY_CURRENT_USER ("" is the root itself), use
// backslashes and have no empty components. Key paths and value names compare
// without regard to case and keep the case they were created with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace win::registry {

struct Value {
    std::u16string name;  // "" is the key's default value
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct Key {
    std::u16string path;
    std::vector<Value> values;  // in the order they were first set

    Value* find(std::u16string_view name);
    const Value* find(std::u16string_view name) const;
    void set(std::u16string_view name, DWORD type, std::vector<BYTE> data);
    bool erase(std::u16string_view name);
};

// The keys that hold values or were created explicitly. Their ancestors exist
// implicitly, as they would in a real registry, without being listed.
class Hive {
public:
    Key* find(std::u16string_view path);
    const Key* find(std::u16string_view path) const;
    bool exists(std::u16string_view path) const;
    Key& ensure(std::u16string_view path);
    void erase_tree(std::u16string_view path);  // the key and all below it

    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;  // in the order they were created
};

// Joins a key path and a subkey name given by a caller, dropping empty
// components ("SOFTWARE\\\\QuintroCE\\" is "SOFTWARE\QuintroCE").
std::u16string join_path(std::u16string_view base, std::u16string_view subkey);

// True when `path` is `ancestor` or lies below it.
bool path_within(std::u16string_view path, std::u16string_view ancestor);

}  // namespace win::registry
