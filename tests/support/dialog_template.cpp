/*
 * Builds the template as one growing run of WORDs: the constructor writes the header, and each
 * item call appends one record and raises the item count in that header. get() hands out the
 * buffer itself, so adding an item may invalidate a pointer taken earlier.
 */
#include "support/dialog_template.h"

namespace test {

DialogTemplate::DialogTemplate(DWORD style, short x, short y, short cx, short cy, std::u16string_view title) {
    dword(style);
    dword(0);
    // Kept as an index, because growth of the vector would leave a pointer dangling.
    count_at_ = words_.size();
    words_.push_back(0);
    for (short v : {x, y, cx, cy}) words_.push_back(static_cast<WORD>(v));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard dialog class
    text(title);
    if (style & DS_SETFONT) {
        words_.push_back(8);
        text(u"MS Sans Serif");
    }
}

void DialogTemplate::begin_item(DWORD style, RECT u, WORD id) {
    // Two WORDs make a DWORD, so an odd count needs one WORD of padding: 27 becomes 28.
    if (words_.size() % 2) words_.push_back(0);
    dword(style);
    dword(0);
    // The template stores sizes, not far edges: {10, 20, 60, 34} is written as 10, 20, 50, 14.
    for (LONG v : {u.left, u.top, u.right - u.left, u.bottom - u.top}) words_.push_back(static_cast<WORD>(v));
    words_.push_back(id);
    ++words_[count_at_];
}

DialogTemplate& DialogTemplate::item(WORD class_atom, DWORD style, RECT units, WORD id, std::u16string_view t) {
    begin_item(style, units, id);
    // 0xFFFF says that an atom follows instead of a string.
    words_.push_back(0xFFFF);
    words_.push_back(class_atom);
    text(t);
    words_.push_back(0);  // no creation data
    return *this;
}

DialogTemplate& DialogTemplate::item(std::u16string_view class_name, DWORD style, RECT units, WORD id,
                                     std::u16string_view t) {
    begin_item(style, units, id);
    text(class_name);
    text(t);
    words_.push_back(0);
    return *this;
}

DialogTemplate& DialogTemplate::item_with_ordinal(std::u16string_view class_name, DWORD style, RECT units, WORD id,
                                                  WORD ordinal) {
    begin_item(style, units, id);
    text(class_name);
    words_.push_back(0xFFFF);
    words_.push_back(ordinal);
    words_.push_back(0);
    return *this;
}

void DialogTemplate::dword(DWORD v) {
    words_.push_back(static_cast<WORD>(v & 0xFFFF));
    words_.push_back(static_cast<WORD>(v >> 16));
}

void DialogTemplate::text(std::u16string_view s) {
    words_.insert(words_.end(), s.begin(), s.end());
    words_.push_back(0);
}

}  // namespace test
