/*
 * Keeps keys, and the values in each key, in linked lists that preserve creation order, with an
 * index of list iterators beside each list for lookup without regard to case. Each insertion or
 * removal must change list and index together, or the index is left with dangling iterators. Paths
 * are folded once to form the map's keys, while value names are folded during hashing and
 * comparison.
 */
#include "registry/registry_model.h"

#include "kernel/text.h"

namespace win::registry {
namespace {

// The keys strictly below the folded path `folded`: those that start with
// `folded` and a backslash, which sort from "folded\" up to "folded]".
template <class Map>
auto below(Map& map, const std::u16string& folded) {
    // The character after the backslash in code order is ']', so nothing else fits between the
    // bounds: for "A", "A\B" is inside, "A B" sorts before and "A_B" after.
    return std::make_pair(map.lower_bound(folded + u'\\'), map.lower_bound(folded + u']'));
}

}  // namespace

std::u16string fold_case(std::u16string_view s) {
    std::u16string folded(s);
    for (char16_t& c : folded) c = text::to_upper(c);
    return folded;
}

// Copied iterators would still point into the other key's list, so the index is built anew.
Key::Key(const Key& other) : path_(other.path_), values_(other.values_) { reindex(); }

Key& Key::operator=(const Key& other) {
    if (this != &other) {
        path_ = other.path_;
        values_ = other.values_;
        reindex();
    }
    return *this;
}

size_t Key::NameHash::operator()(std::u16string_view name) const {
    size_t hash = 14695981039346656037ull;  // FNV-1a over the folded units
    // Names that compare equal must hash equal, hence the folding of each unit here.
    for (char16_t c : name) hash = (hash ^ text::to_upper(c)) * 1099511628211ull;
    return hash;
}

bool Key::NameEqual::operator()(std::u16string_view a, Slot b) const { return text::equal_ignore_case(a, b->name); }

void Key::reindex() {
    by_name_.clear();
    for (auto it = values_.begin(); it != values_.end(); ++it) by_name_.insert(it);
}

Value* Key::find(std::u16string_view name) {
    auto found = by_name_.find(name);
    return found == by_name_.end() ? nullptr : &**found;
}

const Value* Key::find(std::u16string_view name) const { return const_cast<Key*>(this)->find(name); }

void Key::set(std::u16string_view name, DWORD type, std::vector<BYTE> data) {
    set(std::u16string(name), type, std::move(data));
}

void Key::set(std::u16string&& name, DWORD type, std::vector<BYTE> data) {
    auto found = by_name_.find(std::u16string_view(name));
    Slot slot;
    if (found != by_name_.end()) {
        slot = *found;
    } else {
        // Only a new value takes the name; an existing one keeps its first spelling and its place.
        // The list node must come first, since the index hashes the name through the slot.
        slot = values_.insert(values_.end(), Value{std::move(name), REG_NONE, {}});
        by_name_.insert(slot);
    }
    slot->type = type;
    slot->data = std::move(data);
}

bool Key::erase(std::u16string_view name) {
    auto found = by_name_.find(name);
    if (found == by_name_.end()) return false;
    // The slot is copied out and leaves the index while its node, whose name the index reads, is
    // still alive.
    Slot slot = *found;
    by_name_.erase(found);
    values_.erase(slot);
    return true;
}

Hive::Hive(const Hive& other) : keys_(other.keys_) { reindex(); }

Hive& Hive::operator=(const Hive& other) {
    if (this != &other) {
        keys_ = other.keys_;
        reindex();
    }
    return *this;
}

void Hive::reindex() {
    by_path_.clear();
    for (auto it = keys_.begin(); it != keys_.end(); ++it) by_path_.emplace(fold_case(it->path()), it);
}

Key* Hive::find(std::u16string_view path) {
    auto found = by_path_.find(fold_case(path));
    return found == by_path_.end() ? nullptr : &*found->second;
}

const Key* Hive::find(std::u16string_view path) const { return const_cast<Hive*>(this)->find(path); }

bool Hive::exists(std::u16string_view path) const {
    if (path.empty()) return true;
    std::u16string folded = fold_case(path);
    if (by_path_.count(folded)) return true;
    // With only "A\B" stored, "A" exists here although find returns null for it.
    auto [first, last] = below(by_path_, folded);
    return first != last;
}

Key& Hive::ensure(std::u16string_view path) {
    // The map entry starts with a placeholder iterator, which the next line fills in. The returned
    // reference survives later insertions, as list nodes do not move.
    auto [slot, inserted] = by_path_.try_emplace(fold_case(path));
    if (inserted) slot->second = keys_.insert(keys_.end(), Key(std::u16string(path)));
    return *slot->second;
}

void Hive::erase_tree(std::u16string_view path) {
    // The root needs its own case: the range below "" would start at a backslash and miss
    // "SOFTWARE".
    if (path.empty()) {
        keys_.clear();
        by_path_.clear();
        return;
    }
    std::u16string folded = fold_case(path);
    auto [first, last] = below(by_path_, folded);
    // The list goes first, because the map entries hold the iterators needed to erase from it.
    for (auto it = first; it != last; ++it) keys_.erase(it->second);
    by_path_.erase(first, last);
    // The key itself lies outside that range, and "A B" may sort between "A" and "A\".
    if (auto self = by_path_.find(folded); self != by_path_.end()) {
        keys_.erase(self->second);
        by_path_.erase(self);
    }
}

std::u16string join_path(std::u16string_view base, std::u16string_view subkey) {
    std::u16string joined;
    auto append = [&](std::u16string_view path) {
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find(u'\\', start);
            if (end == std::u16string_view::npos) end = path.size();
            // Leading, doubled and trailing backslashes give empty pieces, skipped here.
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

}  // namespace win::registry
