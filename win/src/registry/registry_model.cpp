#include "registry/registry_model.h"

#include <algorithm>

#include "kernel/text.h"

namespace win::registry {

using text::equal_ignore_case;

Value* Key::find(std::u16string_view name) {
    for (Value& value : values)
        if (equal_ignore_case(value.name, name)) return &value;
    return nullptr;
}

const Value* Key::find(std::u16string_view name) const { return const_cast<Key*>(this)->find(name); }

void Key::set(std::u16string_view name, DWORD type, std::vector<BYTE> data) {
    Value* value = find(name);
    if (!value) value = &values.emplace_back(Value{std::u16string(name), REG_NONE, {}});
    value->type = type;
    value->data = std::move(data);
}

bool Key::erase(std::u16string_view name) {
    auto it = std::find_if(values.begin(), values.end(),
                           [&](const Value& value) { return equal_ignore_case(value.name, name); });
    if (it == values.end()) return false;
    values.erase(it);
    return true;
}

Key* Hive::find(std::u16string_view path) {
    for (Key& key : keys_)
        if (equal_ignore_case(key.path, path)) return &key;
    return nullptr;
}

const Key* Hive::find(std::u16string_view path) const { return const_cast<Hive*>(this)->find(path); }

bool Hive::exists(std::u16string_view path) const {
    if (path.empty()) return true;
    return std::any_of(keys_.begin(), keys_.end(), [&](const Key& key) { return path_within(key.path, path); });
}

Key& Hive::ensure(std::u16string_view path) {
    if (Key* key = find(path)) return *key;
    return keys_.emplace_back(Key{std::u16string(path), {}});
}

void Hive::erase_tree(std::u16string_view path) {
    std::erase_if(keys_, [&](const Key& key) { return path_within(key.path, path); });
}

std::u16string join_path(std::u16string_view base, std::u16string_view subkey) {
    std::u16string joined;
    auto append = [&](std::u16string_view path) {
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find(u'\\', start);
            if (end == std::u16string_view::npos) end = path.size();
            if (end > start) {
                if (!joined.empty()) joined += u'\\';
                joined.append(path.substr(start, end - start));
            }
            start = end + 1;
        }
    };
    append(base);
    append(subkey);
    return joined;
}

bool path_within(std::u16string_view path, std::u16string_view ancestor) {
    if (ancestor.empty()) return true;
    if (path.size() < ancestor.size()) return false;
    if (!equal_ignore_case(path.substr(0, ancestor.size()), ancestor)) return false;
    return path.size() == ancestor.size() || path[ancestor.size()] == u'\\';
}

}  // namespace win::registry
