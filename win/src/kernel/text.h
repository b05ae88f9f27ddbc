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

std::string to_utf8(std::u16string_view s);
std::u16string from_utf8(std::string_view s);

// Copies `s` into a Win32-style buffer of `size` units, truncating and
// always terminating; returns the count of units copied (without the NUL).
int copy_to_buffer(std::u16string_view s, LPWSTR buffer, int size);

}  // namespace win::text
