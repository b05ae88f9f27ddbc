/*
 * Turns the packed bytes of a dialog template into a DialogTemplate that create_dialog can use
 * without touching the raw memory again. A Reader walks the bytes once, front to back, and its
 * offset and bad flag are the shared state: after one read past the end, all later reads fail too.
 * The header comes first, then the optional font, then the aligned items, each read depending on
 * the ones before it. On failure the output may be partly filled and must not be used.
 */
#include "user/dialog_template.h"

#include <cstdint>
#include <cstring>

#include "kernel/resources.h"

namespace win::user {
namespace {

// The reader refuses strings longer than any sane template holds.
constexpr size_t kMaxString = 4096;

// Reads fields off the template; a read past its end yields zeros and marks
// the template bad.
class Reader {
public:
    Reader(const BYTE* start, size_t size) : start_(start), size_(size) {}

    WORD word() {
        // Copied byte by byte because the field may lie at an address not aligned for its type.
        WORD v = 0;
        if (const BYTE* p = take(2)) std::memcpy(&v, p, 2);
        return v;
    }
    DWORD dword() {
        DWORD v = 0;
        if (const BYTE* p = take(4)) std::memcpy(&v, p, 4);
        return v;
    }
    short signed_word() { return static_cast<short>(word()); }

    bool string(std::u16string& out) {
        out.clear();
        // A string that hits the length cap returns false without setting bad_, so callers must
        // test the result and not just bad().
        for (size_t n = 0; n < kMaxString && !bad_; ++n) {
            WORD c = word();
            if (bad_) return false;
            if (!c) return true;
            out += static_cast<char16_t>(c);
        }
        return false;
    }

    // A string, or 0xFFFF followed by an ordinal.
    bool string_or_ordinal(std::u16string& text, bool& is_ordinal, WORD& ordinal) {
        is_ordinal = false;
        // Peeks before consuming, so that an ordinary string still starts at its first character.
        // An empty string is a lone zero word and goes the same way.
        if (size_ - offset_ >= 2 && start_[offset_] == 0xFF && start_[offset_ + 1] == 0xFF) {
            offset_ += 2;
            ordinal = word();
            is_ordinal = true;
            text.clear();
            return !bad_;
        }
        return string(text);
    }

    // Aligns the offset from the template's start, not the address: offset 30 skips 2 bytes to 32,
    // and 32 skips none.
    void align(size_t to) { take((to - offset_ % to) % to); }
    // The next `n` bytes, or null (and the template is bad) when it is shorter.
    const BYTE* take(size_t n) {
        // offset_ never exceeds size_, so the subtraction cannot wrap, whereas offset_ + n could
        // when the size is SIZE_MAX.
        if (bad_ || size_ - offset_ < n) {
            bad_ = true;
            return nullptr;
        }
        const BYTE* p = start_ + offset_;
        offset_ += n;
        return p;
    }
    bool bad() const { return bad_; }

private:
    const BYTE* start_;
    size_t size_;
    size_t offset_ = 0;
    bool bad_ = false;
};

const char16_t* predefined_class(WORD atom) {
    switch (atom) {
        case 0x0080: return u"BUTTON";
        case 0x0081: return u"EDIT";
        case 0x0082: return u"STATIC";
        case 0x0083: return u"LISTBOX";
        case 0x0084: return u"SCROLLBAR";
        case 0x0085: return u"COMBOBOX";
    }
    return nullptr;
}

}  // namespace

bool parse_dialog_template(LPCDLGTEMPLATEW tmpl, DialogTemplate& out) {
    std::optional<size_t> size = resource_bytes_from(tmpl);
    // SIZE_MAX means no known end; the string cap and the item count are then what stops the
    // reader.
    return parse_dialog_template(reinterpret_cast<const BYTE*>(tmpl), size.value_or(SIZE_MAX), out);
}

bool parse_dialog_template(const BYTE* tmpl, size_t size, DialogTemplate& out) {
    if (!tmpl) return false;
    Reader r(tmpl, size);
    out = DialogTemplate{};
    out.style = r.dword();
    if ((out.style >> 16) == 0xFFFF) return false;  // extended templates are not used here
    out.ex_style = r.dword();
    WORD count = r.word();
    out.x = r.signed_word();
    out.y = r.signed_word();
    out.cx = r.signed_word();
    out.cy = r.signed_word();

    std::u16string text;
    bool ordinal;
    WORD id;
    // Menu and class are read only to step over them, as their length decides where the title
    // begins.
    if (!r.string_or_ordinal(text, ordinal, id)) return false;  // menu
    if (!r.string_or_ordinal(text, ordinal, id)) return false;  // class
    if (!r.string(out.title)) return false;
    // These fields exist only with DS_SETFONT; reading them without it would eat into the first
    // item.
    if (out.style & DS_SETFONT) {
        out.font_points = r.word();
        if (!r.string(out.font_face)) return false;
    }
    for (WORD i = 0; i < count; ++i) {
        r.align(4);
        DialogItem item;
        item.style = r.dword();
        item.ex_style = r.dword();
        item.x = r.signed_word();
        item.y = r.signed_word();
        item.cx = r.signed_word();
        item.cy = r.signed_word();
        item.id = r.word();
        WORD atom;
        if (!r.string_or_ordinal(item.class_name, ordinal, atom)) return false;
        if (ordinal) {
            const char16_t* name = predefined_class(atom);
            if (!name) return false;
            item.class_name = name;
        }
        if (!r.string_or_ordinal(item.text, item.text_is_ordinal, item.text_ordinal)) return false;
        WORD extra = r.word();
        // A zero-length take still returns a pointer, hence the test of extra as well.
        if (const BYTE* data = r.take(extra); data && extra) item.creation_data.assign(data, data + extra);
        // Checked before the item is stored, so a cut-off item never joins the list.
        if (r.bad()) return false;
        out.items.push_back(std::move(item));
    }
    return !r.bad();
}

}  // namespace win::user
