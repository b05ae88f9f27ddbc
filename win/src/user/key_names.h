// The names of keys, in one table (key_names.def): the script's `key NAME`
// and the recorder that writes it, the SDL2 host's keys and the web page's
// key map (generated from the table at build) all read it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace win::keys {

// One keystroke: a virtual key (0 for a character without one) and the
// characters it types, for the keys whose WM_CHAR does not come from
// TranslateMessage.
struct KeyStroke {
    int virtual_key = 0;
    std::u16string characters;
};

struct KeyName {
    const char* name;          // as a script names it (in any case)
    int virtual_key;
    const char16_t* characters;  // what it types besides its WM_CHAR, if anything
};

// The keys a script names, in the order the recorder prefers their names.
std::span<const KeyName> names();

// The keystroke of a named key or of one character; nothing for any other.
std::optional<KeyStroke> named(std::string_view name);

// The keystrokes that type `utf8`, one for each character.
std::vector<KeyStroke> typed(std::string_view utf8);

// A name that `named` reads back as a keystroke with the stroke's key and
// characters if there is one: the table's name, else the characters.
std::string name_of(const KeyStroke& stroke);

}  // namespace win::keys
