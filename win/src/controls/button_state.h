// The state word that a button keeps at offset 0 of its extra bytes.
// Superclasses (the dice, the glyph buttons) add their own bytes after the
// button's eight, so the layout of these eight bytes is fixed.
#pragma once

#include <windows.h>

namespace win::controls::button {

inline constexpr int kStateOffset = 0;
inline constexpr int kExtraBytes = 8;  // state word, then the font

// BM_GETSTATE reports the low bits as they are; the high ones are the
// procedure's own bookkeeping.
enum StateBits : LONG {
    CheckMask = 0x0003,      // BST_CHECKED, or 2 for an indeterminate box
    Pushed = BST_PUSHED,     // drawn pushed in
    Focused = BST_FOCUS,     // has the keyboard focus
    Tracking = 0x0100,       // the pointer went down on it and is captured
    SpaceDown = 0x0200,      // pushed by the space bar
};
inline constexpr LONG kReportedBits = CheckMask | Pushed | Focused;

inline LONG state(HWND hwnd) { return GetWindowLongW(hwnd, kStateOffset); }
inline void set_state(HWND hwnd, LONG value) { SetWindowLongW(hwnd, kStateOffset, value); }
inline bool has(HWND hwnd, LONG bits) { return (state(hwnd) & bits) != 0; }
inline void change(HWND hwnd, LONG bits, bool on) { set_state(hwnd, on ? (state(hwnd) | bits) : (state(hwnd) & ~bits)); }

inline LONG type_of(DWORD style) { return static_cast<LONG>(style & BS_TYPEMASK); }
inline bool is_owner_drawn(DWORD style) { return type_of(style) == BS_OWNERDRAW; }
inline bool is_push_button(DWORD style) {
    return type_of(style) == BS_PUSHBUTTON || type_of(style) == BS_DEFPUSHBUTTON;
}
inline bool has_check_state(DWORD style) {
    LONG t = type_of(style);
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

}  // namespace win::controls::button
