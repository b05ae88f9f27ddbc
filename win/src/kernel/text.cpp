/*
 * Compares, converts and copies UTF-16 text. The conversions report no errors: a lone surrogate,
 * or a byte sequence that breaks off, becomes U+FFFD in the result.
 */
#include "kernel/text.h"

namespace win::text {

// Building a string_view from a null pointer is undefined, hence the test.
std::u16string_view view(LPCWSTR s) { return s ? std::u16string_view(s) : std::u16string_view(); }

bool equal_ignore_case(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (to_upper(a[i]) != to_upper(b[i])) return false;
    return true;
}

bool equal_ignore_case(LPCWSTR a, LPCWSTR b) {
    for (;; ++a, ++b) {
        if (*a != *b && to_upper(*a) != to_upper(*b)) return false;
        // The units match here but for case, and to_upper() turns no other unit into 0, so both
        // strings end together.
        if (!*a) return true;
    }
}

std::string to_utf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        // A pair is joined before encoding and uses up two units: d83d de00 becomes U+1F600,
        // written as f0 9f 98 80.
        if (units_of_character(s.substr(i)) == 2) {
            c = from_surrogates(s[i], s[i + 1]);
            ++i;
        } else if (is_surrogate(s[i])) {
            c = 0xfffd;  // a lone surrogate
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

std::u16string from_utf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        uint32_t c;
        size_t n;
        // The lead byte's high bits give the length n, its low bits the top of the character: e2
        // 82 ac starts with c = 2 and n = 3, and ends as U+20AC.
        if (b < 0x80) { c = b; n = 1; }
        else if ((b & 0xe0) == 0xc0) { c = b & 0x1f; n = 2; }
        else if ((b & 0xf0) == 0xe0) { c = b & 0x0f; n = 3; }
        else if ((b & 0xf8) == 0xf0) { c = b & 0x07; n = 4; }
        else { out += u'\xfffd'; ++i; continue; }
        // Checked before the loop below reads s[i + k]; a sequence that would run past the end
        // becomes one U+FFFD and ends the conversion.
        if (i + n > s.size()) { out += u'\xfffd'; break; }
        bool ok = true;
        for (size_t k = 1; k < n; ++k) {
            unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xc0) != 0x80) { ok = false; break; }
            c = (c << 6) | (t & 0x3f);
        }
        // Gives up the lead byte alone and resumes right after it, so c3 41 yields U+FFFD and then
        // A.
        if (!ok) { out += u'\xfffd'; ++i; continue; }
        i += n;
        if (c >= 0x10000) {
            out += high_surrogate(c);
            out += low_surrogate(c);
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

int copy_to_buffer(std::u16string_view s, LPWSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // One unit is kept for the NUL: six units into a buffer of 4 copy three and return 3.
    int n = static_cast<int>(std::min<size_t>(s.size(), static_cast<size_t>(size - 1)));
    for (int i = 0; i < n; ++i) buffer[i] = s[i];
    buffer[n] = 0;
    return n;
}

}  // namespace win::text
