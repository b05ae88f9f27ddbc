// The C library's wide-string functions and the lstr* family for UTF-16.
#include <windows.h>

#include "kernel/text.h"

size_t wcslen(const WCHAR* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

WCHAR* wcschr(const WCHAR* s, WCHAR c) {
    for (;; ++s) {
        // Tested before the end check, so a search for 0 finds the terminator itself instead of
        // returning null.
        if (*s == c) return const_cast<WCHAR*>(s);
        if (!*s) return nullptr;
    }
}

WCHAR* wcscpy(WCHAR* dst, const WCHAR* src) {
    WCHAR* d = dst;
    while ((*d++ = *src++)) {
    }
    return dst;
}

// Fills the rest of dst with zeros when src is shorter than n, but leaves dst unterminated when
// src has n units or more: with n = 4, "ab" becomes a, b, 0, 0, while "abcd" gets no terminator.
WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i]; ++i) dst[i] = src[i];
    for (; i < n; ++i) dst[i] = 0;
    return dst;
}

WCHAR* wcscat(WCHAR* dst, const WCHAR* src) {
    wcscpy(dst + wcslen(dst), src);
    return dst;
}

int wcscmp(const WCHAR* a, const WCHAR* b) {
    while (*a && *a == *b) ++a, ++b;
    // The terminator takes part as 0, so "ab" sorts before "abc"; the result is the difference of
    // the units, not just -1, 0 or 1.
    return static_cast<int>(*a) - static_cast<int>(*b);
}

namespace {

bool is_space(WCHAR c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// 99 lies above every base up to 36, so any other character, the terminator included, ends a run
// of digits.
int digit_value(WCHAR c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// strtoul's rules: leading white space, an optional sign, an optional 0x for
// base 16 (or base 0), digits up to the first other character.
unsigned long long parse_number(const WCHAR* s, WCHAR** end, int base, bool& negative, bool& overflow) {
    const WCHAR* p = s;
    negative = false;
    overflow = false;
    while (is_space(*p)) ++p;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    // The prefix counts only with a hex digit behind it: "0xg" reads as 0 and stops at the x. Each
    // unit is looked at only once the one before it has matched, so the look ahead cannot pass the
    // terminator.
    if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digit_value(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = (p[0] == '0') ? 8 : 10;
    }
    unsigned long long value = 0;
    const WCHAR* first = p;
    for (; digit_value(*p) < base; ++p) {
        value = value * base + digit_value(*p);
        // Set beyond 48 bits and never cleared, well before the 64-bit value could wrap (2^48 * 36
        // is below 2^54). The loop still runs on, so that `end` lands behind the whole number.
        if (value > 0xffffffffffffull) overflow = true;
    }
    // Without a digit nothing was read, and `end` goes back to the very start, before any white
    // space or sign.
    if (end) *end = const_cast<WCHAR*>(p == first ? s : p);
    return value;
}

}  // namespace

long wcstol(const WCHAR* s, WCHAR** end, int base) {
    bool negative, overflow;
    unsigned long long v = parse_number(s, end, base, negative, overflow);
    // Windows' long is 32 bits: clamp as its wcstol does.
    if (overflow || v > (negative ? 0x80000000ull : 0x7fffffffull)) return negative ? INT32_MIN : INT32_MAX;
    return negative ? -static_cast<long>(v) : static_cast<long>(v);
}

unsigned long wcstoul(const WCHAR* s, WCHAR** end, int base) {
    bool negative, overflow;
    unsigned long long v = parse_number(s, end, base, negative, overflow);
    // The magnitude is checked before the sign is applied; a number in range is then negated
    // modulo 2^32, so "-1" gives 0xffffffff.
    if (overflow || v > 0xffffffffull) return 0xffffffffu;
    uint32_t r = static_cast<uint32_t>(v);
    return negative ? static_cast<uint32_t>(0u - r) : r;
}

int lstrlenW(LPCWSTR text) { return text ? static_cast<int>(wcslen(text)) : 0; }

LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src) { return (dst && src) ? wcscpy(dst, src) : nullptr; }

// `size` includes the terminator: 4 keeps at most three units of src.
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int size) {
    if (!dst || !src || size <= 0) return nullptr;
    win::text::copy_to_buffer(win::text::view(src), dst, size);
    return dst;
}

LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src) { return (dst && src) ? wcscat(dst, src) : nullptr; }

int lstrcmpW(LPCWSTR a, LPCWSTR b) {
    auto va = win::text::view(a), vb = win::text::view(b);
    return va.compare(vb) < 0 ? -1 : va.compare(vb) > 0 ? 1 : 0;
}

// Null counts as an empty string here, and when one text is the beginning of the other, the
// shorter sorts first.
int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
    auto va = win::text::view(a), vb = win::text::view(b);
    for (size_t i = 0; i < va.size() && i < vb.size(); ++i) {
        WCHAR ca = win::text::to_upper(va[i]), cb = win::text::to_upper(vb[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return va.size() == vb.size() ? 0 : (va.size() < vb.size() ? -1 : 1);
}
