// The registry as the layer holds it in memory: the keys below
// HKEY_CURRENT_USER, each with its named, typed values.
//
// Key paths are relative to HKEY_CURRENT_USER ("" is the root itself), use
// backslashes and have no empty components. Key paths and value names compare
// without regard to case and keep the case they were created with. Lookups
// go through indexes, so that reading a file of many values stays linear.
#pragma once

#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <windows.h>

namespace win::registry {

struct Value {
    std::u16string name;  // "" is the key's default value
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// The form of a name or path that case-insensitive comparison sees.
std::u16string fold_case(std::u16string_view s);

class Key {
public:
    explicit Key(std::u16string path) : path_(std::move(path)) {}
    Key(const Key& other);
    Key& operator=(const Key& other);
    Key(Key&&) = default;
    Key& operator=(Key&&) = default;

    const std::u16string& path() const { return path_; }
    const std::list<Value>& values() const { return values_; }  // in the order they were first set

    Value* find(std::u16string_view name);
    const Value* find(std::u16string_view name) const;
    void set(std::u16string_view name, DWORD type, std::vector<BYTE> data);
    void set(std::u16string&& name, DWORD type, std::vector<BYTE> data);
    bool erase(std::u16string_view name);

private:
    using Slot = std::list<Value>::iterator;
    // Hashes and compares names without regard to case, and looks them up
    // without making a folded copy.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view name) const;
        size_t operator()(Slot slot) const { return (*this)(slot->name); }
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::u16string_view a, Slot b) const;
        bool operator()(Slot a, std::u16string_view b) const { return (*this)(b, a); }
        bool operator()(Slot a, Slot b) const { return (*this)(a->name, b); }
    };

    void reindex();

    std::u16string path_;
    std::list<Value> values_;
    std::unordered_set<Slot, NameHash, NameEqual> by_name_;
};

// The keys that hold values or were created explicitly. Their ancestors exist
// implicitly, as they would in a real registry, without being listed.
class Hive {
public:
    Hive() = default;
    Hive(const Hive& other);
    Hive& operator=(const Hive& other);
    Hive(Hive&&) = default;
    Hive& operator=(Hive&&) = default;

    Key* find(std::u16string_view path);
    const Key* find(std::u16string_view path) const;
    bool exists(std::u16string_view path) const;
    Key& ensure(std::u16string_view path);
    void erase_tree(std::u16string_view path);  // the key and all below it

    const std::list<Key>& keys() const { return keys_; }  // in the order they were created

private:
    void reindex();

    std::list<Key> keys_;
    // By folded path, in order, so that a key and the keys below it are
    // neighbours: "a", then "a\..." (the backslash sorts before letters but
    // after some other characters, hence the two ranges in the lookups).
    std::map<std::u16string, std::list<Key>::iterator> by_path_;
};

// Joins a key path and a subkey name given by a caller, dropping empty
// components ("SOFTWARE\\\\Vendor\\" is "SOFTWARE\Vendor").
std::u16string join_path(std::u16string_view base, std::u16string_view subkey);

}  // namespace win::registry
