/*
 * Turns icon resources into maps of expected pixels and compares them with what the screen shows.
 * An icon is drawn over a black and over a white bitmap, and the points that come out alike make
 * up its picture. The comparisons look up the same points on the screen, moved by the glyph origin
 * into the button's client area. Creating or destroying a dialog and tapping a window each end in
 * pump_all, so that pending painting is done before a test reads pixels.
 */
#include "glyph_pixels.h"

#include <stdexcept>

#include "app/app_state.h"
#include "support/game_harness.h"
#include "user/input.h"

namespace dialogs_test {
namespace {

constexpr int kGlyphSize = 16;
constexpr int kGlyphOrigin = 2;

// The icon drawn over a 16x16 background of one colour, read back pixel by pixel.
std::map<std::pair<int, int>, COLORREF> drawn_over(HICON icon, COLORREF background) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kGlyphSize, kGlyphSize);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all = {0, 0, kGlyphSize, kGlyphSize};
    FillRect(memory, &all, brush);
    DrawIconEx(memory, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    std::map<std::pair<int, int>, COLORREF> out;
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x) out[{x, y}] = GetPixel(memory, x, y);
    // The old bitmap goes back first, because DeleteObject fails on a bitmap that is still
    // selected into a DC.
    SelectObject(memory, old);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out;
}

}  // namespace

IconPixels opaque_pixels(int iconId) {
    // The running module stands in while AppState.Instance is null. Size 0 without LR_DEFAULTSIZE
    // takes the resource's own size.
    HICON icon = static_cast<HICON>(LoadImageW(AppState.Instance ? AppState.Instance : GetModuleHandleW(nullptr),
                                               MAKEINTRESOURCEW(iconId), IMAGE_ICON, 0, 0, 0));
    if (!icon) throw std::runtime_error("icon " + std::to_string(iconId) + " does not load");
    auto over_black = drawn_over(icon, RGB(0, 0, 0));
    auto over_white = drawn_over(icon, RGB(255, 255, 255));
    DestroyIcon(icon);
    IconPixels out;
    // Both maps hold the same 256 points, so the lookup in over_white adds no entry.
    for (const auto& [point, colour] : over_black)
        if (over_white[point] == colour) out[point] = colour;
    return out;
}

COLORREF client_pixel(HWND window, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(window, &p);
    return test::screen_pixel(p.x, p.y);
}

// Transparent points are not in `picture` and are not compared; an empty picture gives 0.
int mismatches_at_glyph_origin(HWND button, const IconPixels& picture) {
    int wrong = 0;
    for (const auto& [point, colour] : picture)
        if (client_pixel(button, kGlyphOrigin + point.first, kGlyphOrigin + point.second) != colour) ++wrong;
    return wrong;
}

int pure_red_in_picture_area(HWND button) {
    int red = 0;
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x)
            if (is_pure_red(client_pixel(button, kGlyphOrigin + x, kGlyphOrigin + y))) ++red;
    return red;
}

// The channels are promoted to int, so the sums do not wrap. RGB(60, 90, 110) fails: 110 is above
// 60 + 48 but not above 90 + 24.
bool is_blue(COLORREF c) { return GetBValue(c) >= 96 && GetBValue(c) > GetRValue(c) + 48 && GetBValue(c) > GetGValue(c) + 24; }
bool is_white(COLORREF c) { return GetRValue(c) >= 224 && GetGValue(c) >= 224 && GetBValue(c) >= 224; }
bool is_pure_red(COLORREF c) { return c == RGB(255, 0, 0); }

ModelessDialog::ModelessDialog(int templateId, DLGPROC procedure, HWND owner) {
    HRSRC found = FindResourceW(AppState.Instance, MAKEINTRESOURCEW(templateId), RT_DIALOG);
    HGLOBAL loaded = LoadResource(AppState.Instance, found);
    if (!loaded) throw std::runtime_error("no template " + std::to_string(templateId));
    hwnd_ = CreateDialogIndirectParamW(AppState.Instance, static_cast<LPCDLGTEMPLATEW>(LockResource(loaded)), owner,
                                       procedure, 0);
    if (!hwnd_) throw std::runtime_error("template " + std::to_string(templateId) + " makes no dialog");
    pump_all();
}

ModelessDialog::~ModelessDialog() {
    // The dialog may already be gone by the time the object dies, so the handle is tested first.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    pump_all();
}

std::u16string ModelessDialog::text(int id) const {
    WCHAR buffer[1024];
    int n = GetDlgItemTextW(hwnd_, id, buffer, 1024);
    return std::u16string(buffer, static_cast<size_t>(n));
}

void tap_window(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    win::input::pointer(win::input::Button::Down, x, y);
    win::input::pointer(win::input::Button::Up, x, y);
    pump_all();
}

void pump_all() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        // IsDialogMessageW wants the dialog, not the control that the message is for, so the loop
        // climbs to the first window without WS_CHILD. A message it has handled must not be
        // dispatched again.
        HWND top = msg.hwnd;
        while (top && (GetWindowLongW(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
        if (!top || !IsDialogMessageW(top, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

}  // namespace dialogs_test
