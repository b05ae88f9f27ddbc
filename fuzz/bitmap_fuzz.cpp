// Bitmaps from resources: a device-independent bitmap is loaded at a
// requested size, drawn and deleted.
// Input: width, height (0 to 64; 0 keeps the image's own), then the bitmap.
#include <windows.h>

#include "fuzz_input.h"
#include "fuzz_resources.h"
#include "gdi/dc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int width = in.byte() % 65, height = in.byte() % 65;
    std::span<const uint8_t> bits = in.rest();
    fuzz::set_resources({{RT_BITMAP, MAKEINTRESOURCEW(1), bits.data(), static_cast<DWORD>(bits.size())}});

    HANDLE loaded = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_BITMAP, width, height, 0);
    if (HBITMAP image = static_cast<HBITMAP>(loaded)) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP target = CreateCompatibleBitmap(dc, 48, 48);
        HGDIOBJ old = SelectObject(dc, target);
        win::gdi::draw_bitmap(dc, image, -5, 7);
        SIZE extent = win::gdi::bitmap_size(image);
        if (width && height && (extent.cx != width || extent.cy != height)) __builtin_trap();
        SelectObject(dc, old);
        DeleteObject(target);
        DeleteDC(dc);
        if (!DeleteObject(image)) __builtin_trap();
    }
    fuzz::set_resources({});
    return 0;
}
