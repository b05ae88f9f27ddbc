// UTF-16 helpers of the layer (Linux's wide-character functions work on
// 32-bit units and cannot be used for WCHAR text).
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace win::text {

std::u16string_view view(LPCWSTR s);  // empty for null
bool equal_ignore_case(std::u16string_view a, std::u16string_view b);
// The same for two terminated strings, neither null, read only as far as
// they agree.
bool equal_ignore_case(LPCWSTR a, LPCWSTR b);
// Latin-1 letters too, as the resource and registry names may use them.
inline WCHAR to_upper(WCHAR c) {
    if (c >= u'a' && c <= u'z') return static_cast<WCHAR>(c - u'a' + u'A');
    if (c >= 0xe0 && c <= 0xfe && c != 0xf7) return static_cast<WCHAR>(c - 0x20);
    return c;
}

// UTF-16 surrogates: a character above U+FFFF is a high unit and a low one.
inline bool is_high_surrogate(char16_t c) { return c >= 0xd800 && c <= 0xdbff; }
inline bool is_low_surrogate(char16_t c) { return c >= 0xdc00 && c <= 0xdfff; }
inline bool is_surrogate(char16_t c) { return c >= 0xd800 && c <= 0xdfff; }
// The character of a high and a low surrogate.
inline char32_t from_surrogates(char16_t high, char16_t low) {
    return 0x10000 + ((static_cast<char32_t>(high) - 0xd800) << 10) + (static_cast<char32_t>(low) - 0xdc00);
}
// The units of a character above U+FFFF: high, then low.
inline char16_t high_surrogate(char32_t c) { return static_cast<char16_t>(0xd800 + ((c - 0x10000) >> 10)); }
inline char16_t low_surrogate(char32_t c) { return static_cast<char16_t>(0xdc00 + ((c - 0x10000) & 0x3ff)); }
// The units that the first character of `s` takes: 2 for a surrogate pair,
// else 1 (a lone surrogate counts as a character of its own); 0 when empty.
inline size_t units_of_character(std::u16string_view s) {
    if (s.empty()) return 0;
    return s.size() >= 2 && is_high_surrogate(s[0]) && is_low_surrogate(s[1]) ? 2 : 1;
}

std::string to_utf8(std::u16string_view s);
std::u16string from_utf8(std::string_view s);

// Copies `s` into a Win32-style buffer of `size` units, truncating and
// always terminating; returns the count of units copied (without the NUL).
int copy_to_buffer(std::u16string_view s, LPWSTR buffer, int size);

}  // namespace win::text
