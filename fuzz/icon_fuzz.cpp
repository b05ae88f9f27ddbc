// Icons from resources: an icon group and up to four icon images (ids 1 to
// 4) are loaded at a requested size, drawn and destroyed.
// Input: width, height (0 to 64; 0 keeps the image's own), load flags, then
// the group and each image as pieces (fuzz_input.h).
#include <windows.h>

#include <vector>

#include "fuzz_input.h"
#include "fuzz_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int width = in.byte() % 65, height = in.byte() % 65;
    const UINT flags = (in.byte() & 1) ? LR_DEFAULTSIZE : 0;
    std::vector<WinResourceEntry> entries;
    std::span<const uint8_t> group = in.piece();
    entries.push_back({RT_GROUP_ICON, MAKEINTRESOURCEW(100), group.data(), static_cast<DWORD>(group.size())});
    for (WORD id = 1; id <= 4 && !in.empty(); ++id) {
        std::span<const uint8_t> image = in.piece();
        entries.push_back({RT_ICON, MAKEINTRESOURCEW(id), image.data(), static_cast<DWORD>(image.size())});
    }
    fuzz::set_resources(entries);

    HANDLE loaded = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(100), IMAGE_ICON, width, height, flags);
    if (HICON icon = static_cast<HICON>(loaded)) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 48, 48);
        HGDIOBJ old = SelectObject(dc, bitmap);
        for (UINT mode : {DI_NORMAL, DI_MASK, DI_IMAGE}) DrawIconEx(dc, -4, 20, icon, 0, 0, 0, nullptr, mode);
        DrawIconEx(dc, 3, 3, icon, 40, 9, 0, nullptr, DI_NORMAL);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        if (!DestroyIcon(icon)) __builtin_trap();
    }
    fuzz::set_resources({});
    return 0;
}
