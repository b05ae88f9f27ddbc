// Dialog templates made in memory for tests of the dialog manager and of the
// controls inside a dialog.
#pragma once

#include <string_view>
#include <vector>

#include <windows.h>

namespace test {

// An in-memory dialog template laid out as the resource compiler does:
// WORD-aligned arrays after a DLGTEMPLATE, each item DWORD-aligned.
class DialogTemplate {
public:
    DialogTemplate(DWORD style, short x, short y, short cx, short cy, std::u16string_view title = u"Dialog");
    // Class by atom (0x0080 "BUTTON" ...) or by name; text or ordinal.
    DialogTemplate& item(WORD class_atom, DWORD style, RECT units, WORD id, std::u16string_view text);
    DialogTemplate& item(std::u16string_view class_name, DWORD style, RECT units, WORD id,
                         std::u16string_view text);
    DialogTemplate& item_with_ordinal(std::u16string_view class_name, DWORD style, RECT units, WORD id,
                                      WORD ordinal);
    LPCDLGTEMPLATEW get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(words_.data()); }

private:
    void begin_item(DWORD style, RECT units, WORD id);
    void dword(DWORD v);
    void text(std::u16string_view s);
    std::vector<WORD> words_;
    size_t count_at_ = 0;
};

}  // namespace test
