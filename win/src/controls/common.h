// Small pieces that the control procedures share.
#pragma once

#include <string>

#include <cstdint>

#include <windows.h>

namespace win::controls {

// Handles are 32-bit values in this layer, so one fits into a LONG slot of
// the window's extra bytes.
inline LONG handle_to_long(const void* handle) {
    return static_cast<LONG>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
}
template <class Handle>
Handle handle_from_long(LONG value) {
    return reinterpret_cast<Handle>(static_cast<uintptr_t>(static_cast<uint32_t>(value)));
}

// BUTTON and STATIC keep the font of WM_SETFONT at this extra-byte offset.
inline constexpr int kFontOffset = 4;
inline HFONT stored_font(HWND hwnd) { return handle_from_long<HFONT>(GetWindowLongW(hwnd, kFontOffset)); }
inline void store_font(HWND hwnd, HFONT font) { SetWindowLongW(hwnd, kFontOffset, handle_to_long(font)); }

inline DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

// WM_COMMAND with the control's identifier and `code` to its parent.
void notify_parent(HWND hwnd, WORD code);

// The control's whole window text.
std::u16string window_text(HWND hwnd);

// Asks the parent for the control's brush (WM_CTLCOLORBTN and friends); a
// parent that answers 0 gets the system default, as DefWindowProcW gives it.
HBRUSH control_brush(HWND hwnd, UINT ctlcolor_msg, HDC hdc);

// FillRect, except that the hollow stock brush paints nothing.
void fill_with(HDC hdc, const RECT& rect, HBRUSH brush);

// Selects an object into a DC for one scope and puts the previous one back.
class ScopedSelect {
public:
    ScopedSelect(HDC hdc, HGDIOBJ object) : hdc_(hdc), old_(object ? SelectObject(hdc, object) : nullptr) {}
    ~ScopedSelect() {
        if (old_) SelectObject(hdc_, old_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC hdc_;
    HGDIOBJ old_;
};

// GetDC/ReleaseDC (or GetWindowDC) for one scope.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd, bool whole_window = false)
        : hwnd_(hwnd), hdc_(whole_window ? GetWindowDC(hwnd) : GetDC(hwnd)) {}
    ~WindowDC() {
        if (hdc_) ReleaseDC(hwnd_, hdc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return hdc_; }
    explicit operator bool() const { return hdc_ != nullptr; }

private:
    HWND hwnd_;
    HDC hdc_;
};

}  // namespace win::controls
