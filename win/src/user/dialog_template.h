// Reading dialog templates as the resource compiler lays them out.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace win::user {

struct DialogItem {
    DWORD style = 0;
    DWORD ex_style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    std::u16string class_name;
    bool text_is_ordinal = false;
    WORD text_ordinal = 0;
    std::u16string text;
    std::vector<BYTE> creation_data;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD ex_style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::u16string title;
    WORD font_points = 0;
    int font_weight = FW_NORMAL;
    bool font_italic = false;
    std::u16string font_face;
    std::vector<DialogItem> items;
};

// False for a template that cannot be read: an extended template, one whose
// strings run on without end, or one that does not fit in `size` bytes.
bool parse_dialog_template(const BYTE* tmpl, size_t size, DialogTemplate& out);

// The same for a template that the program hands over: within its resource
// when it is one of the program's resources; one built in memory is trusted
// to be whole, as Win32 trusts it.
bool parse_dialog_template(LPCDLGTEMPLATEW tmpl, DialogTemplate& out);

}  // namespace win::user
