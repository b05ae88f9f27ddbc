// wsprintfW: the printf subset Windows code formats window texts with.
#include <cstdarg>
#include <string>

#include <windows.h>

namespace {

// wsprintfW writes at most 1024 units, as on Windows.
constexpr size_t kMaxOutput = 1024;

// Pads `body` to `width` and never cuts it, since a body wider than that makes `fill` negative and
// the loops do nothing.
void append_padded(std::u16string& out, std::u16string_view body, int width, bool left, char16_t pad) {
    int fill = width - static_cast<int>(body.size());
    // Zeros belong between the sign and the digits: -42 in width 5 has a fill of 2, counted with
    // the sign, and becomes -0042.
    if (!left && pad == u'0' && !body.empty() && body[0] == u'-') {
        out += u'-';
        body.remove_prefix(1);
    }
    if (!left)
        for (int i = 0; i < fill; ++i) out += pad;
    out += body;
    // Padding on the right is spaces whatever `pad` says, as zeros there would change the number.
    if (left)
        for (int i = 0; i < fill; ++i) out += u' ';
}

std::u16string number_text(unsigned long long v, unsigned base, bool upper, bool negative) {
    std::u16string digits;
    // Runs at least once, so that 0 gives "0" and not an empty text. Digits come out lowest first,
    // hence the insertion at the front.
    do {
        unsigned d = static_cast<unsigned>(v % base);
        digits.insert(digits.begin(), static_cast<char16_t>(d < 10 ? u'0' + d : (upper ? u'A' : u'a') + d - 10));
        v /= base;
    } while (v);
    if (negative) digits.insert(digits.begin(), u'-');
    return digits;
}

}  // namespace

// Builds the whole text in `out` and writes to the buffer only at the end, so the buffer may
// itself be an argument of the format. Returns the count of units without the terminator, or 0 for
// a null buffer or format.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
    if (!buffer || !format) return 0;
    va_list args;
    va_start(args, format);
    std::u16string out;
    for (const WCHAR* p = format; *p; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        ++p;
        bool left = false;
        char16_t pad = u' ';
        // Takes the leading zeros before the width is read: in "%08x" the 0 sets the pad and the 8
        // is the width.
        for (; *p == u'-' || *p == u'0'; ++p) {
            if (*p == u'-') left = true;
            else pad = u'0';
        }
        int width = 0;
        for (; *p >= u'0' && *p <= u'9'; ++p) width = width * 10 + (*p - u'0');
        bool is_long = false;
        for (; *p == u'l' || *p == u'h'; ++p) is_long = (*p == u'l');
        (void)is_long;  // int and long are both 32 bits in Windows code
        switch (*p) {
            case u'd':
            case u'i': {
                int v = va_arg(args, int);
                // Widened before the sign is dropped, because the lowest int has no positive
                // counterpart in 32 bits.
                long long wide = v;
                append_padded(out, number_text(wide < 0 ? -wide : wide, 10, false, wide < 0), width, left, pad);
                break;
            }
            case u'u':
                append_padded(out, number_text(va_arg(args, unsigned), 10, false, false), width, left, pad);
                break;
            case u'x':
            case u'X':
                append_padded(out, number_text(va_arg(args, unsigned), 16, *p == u'X', false), width, left, pad);
                break;
            case u'c': {
                // A WCHAR is promoted to int when passed through the variable arguments, so it
                // must be fetched as one.
                char16_t c = static_cast<char16_t>(va_arg(args, int));
                append_padded(out, std::u16string_view(&c, 1), width, left, u' ');
                break;
            }
            case u's': {
                const WCHAR* s = va_arg(args, const WCHAR*);
                // Text pads with spaces even under a 0 flag, which also keeps a leading '-' in it
                // from being taken for a sign.
                append_padded(out, s ? std::u16string_view(s) : std::u16string_view(u"(null)"), width, left, u' ');
                break;
            }
            case u'%':
                out += u'%';
                break;
            case 0:
                // Steps back so that the loop's own ++p lands on the terminator instead of beyond
                // it.
                --p;  // a lone % at the end
                break;
            default:
                out += *p;
                break;
        }
        if (!*p) break;
    }
    va_end(args);
    // Leaves room for the terminator within the limit: at most 1023 units of text.
    if (out.size() > kMaxOutput - 1) out.resize(kMaxOutput - 1);
    for (size_t i = 0; i < out.size(); ++i) buffer[i] = out[i];
    buffer[out.size()] = 0;
    return static_cast<int>(out.size());
}
