#include "user/dialog_template.h"

#include <cstring>

namespace win::user {
namespace {

// Templates from the program's own resources are trusted to be whole; the
// reader still refuses strings longer than any sane template holds.
constexpr size_t kMaxString = 4096;

class Reader {
public:
    explicit Reader(const BYTE* start) : start_(start), p_(start) {}

    WORD word() {
        WORD v;
        std::memcpy(&v, p_, 2);
        p_ += 2;
        return v;
    }
    DWORD dword() {
        DWORD v;
        std::memcpy(&v, p_, 4);
        p_ += 4;
        return v;
    }
    short signed_word() { return static_cast<short>(word()); }

    bool string(std::u16string& out) {
        out.clear();
        for (size_t n = 0; n < kMaxString; ++n) {
            WORD c = word();
            if (!c) return true;
            out += static_cast<char16_t>(c);
        }
        return false;
    }

    // A string, or 0xFFFF followed by an ordinal.
    bool string_or_ordinal(std::u16string& text, bool& is_ordinal, WORD& ordinal) {
        WORD first;
        std::memcpy(&first, p_, 2);
        is_ordinal = false;
        if (first == 0xFFFF) {
            p_ += 2;
            ordinal = word();
            is_ordinal = true;
            text.clear();
            return true;
        }
        return string(text);
    }

    void align(size_t to) {
        size_t offset = static_cast<size_t>(p_ - start_);
        p_ += (to - offset % to) % to;
    }
    const BYTE* here() const { return p_; }
    void skip(size_t n) { p_ += n; }

private:
    const BYTE* start_;
    const BYTE* p_;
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
    if (!tmpl) return false;
    Reader r(reinterpret_cast<const BYTE*>(tmpl));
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
    if (!r.string_or_ordinal(text, ordinal, id)) return false;  // menu
    if (!r.string_or_ordinal(text, ordinal, id)) return false;  // class
    if (!r.string(out.title)) return false;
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
        if (extra) {
            item.creation_data.assign(r.here(), r.here() + extra);
            r.skip(extra);
        }
        out.items.push_back(std::move(item));
    }
    return true;
}

}  // namespace win::user
