/*
 * Translates between key names, characters and keystrokes. Names are looked up in a table built at
 * compile time, and whatever is not in it is treated as a single character. Text to type skips the
 * names and is split into characters directly.
 */
#include "user/key_names.h"

#include <windows.h>

#include <iterator>

#include "kernel/text.h"

namespace win::keys {
namespace {

// The keys a script names: the rows of key_names.def with a name.
constexpr KeyName kAllKeys[] = {
#define KEY(name, virtual_key, characters, page_key, ...) {name, virtual_key, characters},
#include "user/key_names.def"
#undef KEY
};
// Counting stops at the first row without a name, so in the table the named rows must come before
// the others.
constexpr size_t kNamedKeys = [] {
    size_t n = 0;
    while (n < std::size(kAllKeys) && kAllKeys[n].name[0]) ++n;
    return n;
}();
const std::span<const KeyName> kNames(kAllKeys, kNamedKeys);

// The key a character is typed with; letters and digits go through their
// virtual key, as the desktop's keyboard sends them.
KeyStroke character_key(std::u16string characters) {
    KeyStroke key{0, std::move(characters)};
    if (key.characters.size() == 1) {
        char16_t c = key.characters[0];
        // Virtual keys of letters are their capitals: 'c' gives 'A' + 2, which is 'C'. The
        // characters keep their case.
        if (c >= u'a' && c <= u'z') key.virtual_key = 'A' + (c - u'a');
        else if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) key.virtual_key = c;
        else if (c == u' ') key.virtual_key = VK_SPACE;
    }
    return key;
}

}  // namespace

std::span<const KeyName> names() { return kNames; }

std::optional<KeyStroke> named(std::string_view name) {
    std::u16string wide = text::from_utf8(name);
    for (const KeyName& named : kNames)
        if (text::equal_ignore_case(wide, text::from_utf8(named.name))) return KeyStroke{named.virtual_key, named.characters};
    // The whole string must be one character; a surrogate pair passes with length 2, while an
    // unknown word fails.
    if (text::units_of_character(wide) != wide.size() || wide.empty()) return std::nullopt;
    return character_key(wide);
}

std::vector<KeyStroke> typed(std::string_view utf8) {
    std::u16string wide = text::from_utf8(utf8);
    std::vector<KeyStroke> keys;
    for (size_t i = 0; i < wide.size();) {
        size_t length = text::units_of_character(std::u16string_view(wide).substr(i));
        keys.push_back(character_key(wide.substr(i, length)));
        i += length;
    }
    return keys;
}

// Key and characters must both match; the first such row wins.
std::string name_of(const KeyStroke& stroke) {
    for (const KeyName& named : kNames)
        if (named.virtual_key == stroke.virtual_key && stroke.characters == named.characters) return named.name;
    return text::to_utf8(stroke.characters);
}

}  // namespace win::keys
