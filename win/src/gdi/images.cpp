// Icons and bitmaps from the program's resources: LoadImageW, DrawIconEx,
// DestroyIcon, and the bitmap drawing of STATIC controls.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

#include "gdi/dc.h"
#include "gdi/dib.h"
#include "gdi/icon_draws.h"
#include "gdi/raster.h"
#include "kernel/handles.h"

namespace win::gdi {
namespace {

HandleTable<DibImage>& icons() {
    static HandleTable<DibImage> table(HandleKind::Icon);
    return table;
}

constexpr int kDefaultIconSize = 32;   // SM_CXICON
constexpr UINT kDefaultSize = 0x0008;  // DI_DEFAULTSIZE

std::span<const BYTE> resource_data(HINSTANCE instance, LPCWSTR name, LPCWSTR type) {
    HRSRC resource = FindResourceW(instance, name, type);
    if (!resource) return {};
    HGLOBAL loaded = LoadResource(instance, resource);
    const BYTE* data = static_cast<const BYTE*>(LockResource(loaded));
    if (!data) return {};
    return {data, SizeofResource(instance, resource)};
}

struct IconChoice {
    WORD id = 0;
    int width = 0, height = 0;
};

// The group's image closest to the wanted size, then of the deepest colour.
std::optional<IconChoice> choose_icon(HINSTANCE instance, std::span<const BYTE> group, int want_w, int want_h) {
    GRPICONDIR dir;
    if (group.size() < sizeof dir) return std::nullopt;
    std::memcpy(&dir, group.data(), sizeof dir);
    if (dir.idType != 1 || group.size() < sizeof dir + dir.idCount * sizeof(GRPICONDIRENTRY)) return std::nullopt;
    std::optional<IconChoice> best;
    int best_distance = 0, best_depth = 0;
    for (int i = 0; i < dir.idCount; ++i) {
        GRPICONDIRENTRY e;
        std::memcpy(&e, group.data() + sizeof dir + i * sizeof e, sizeof e);
        int w = e.bWidth ? e.bWidth : 256, h = e.bHeight ? e.bHeight : 256;
        int depth = dib_bit_count(resource_data(instance, MAKEINTRESOURCEW(e.nId), RT_ICON));
        int distance = std::abs(w - want_w) + std::abs(h - want_h);
        if (!best || distance < best_distance || (distance == best_distance && depth > best_depth)) {
            best = IconChoice{e.nId, w, h};
            best_distance = distance;
            best_depth = depth;
        }
    }
    return best;
}

HANDLE load_icon(HINSTANCE instance, LPCWSTR name, int cx, int cy, UINT flags) {
    std::span<const BYTE> group = resource_data(instance, name, RT_GROUP_ICON);
    if (group.empty()) return nullptr;
    int fallback = (flags & LR_DEFAULTSIZE) ? kDefaultIconSize : 0;
    std::optional<IconChoice> choice = choose_icon(instance, group, cx ? cx : (fallback ? fallback : kDefaultIconSize),
                                                   cy ? cy : (fallback ? fallback : kDefaultIconSize));
    if (!choice) return nullptr;
    std::optional<DibImage> image = decode_dib(resource_data(instance, MAKEINTRESOURCEW(choice->id), RT_ICON), true);
    if (!image) return nullptr;
    // A size of 0 keeps the image's own size (or the default icon size).
    int width = cx ? cx : (fallback ? fallback : image->width);
    int height = cy ? cy : (fallback ? fallback : image->height);
    DibImage icon = scaled(*image, width, height);
    return make_handle<HANDLE>(icons().add(std::make_unique<DibImage>(std::move(icon))));
}

HANDLE load_bitmap(HINSTANCE instance, LPCWSTR name, int cx, int cy) {
    std::optional<DibImage> image = decode_dib(resource_data(instance, name, RT_BITMAP), false);
    if (!image) return nullptr;
    DibImage sized = scaled(*image, cx ? cx : image->width, cy ? cy : image->height);
    GdiObject object{Bitmap{}};
    Surface& s = std::get<Bitmap>(object.data).surface;
    s.width = sized.width;
    s.height = sized.height;
    s.pixels = std::move(sized.pixels);
    return add_object(std::move(object));
}

uint32_t blend(uint32_t dst, uint32_t src, unsigned a) {
    auto channel = [&](int shift) {
        unsigned d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
        return ((d * (255 - a) + s * a + 127) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

}  // namespace

size_t live_icons() { return icons().live(); }

bool draw_bitmap(HDC hdc, HBITMAP bitmap, int x, int y) {
    Dc* dc = find_dc(hdc);
    Bitmap* b = find<Bitmap>(bitmap);
    if (!dc || !b) return false;
    const Surface& in = b->surface;
    RECT target = dc->to_surface(RECT{x, y, x + in.width, y + in.height});
    raster::for_each_part(dc->clip, target, [&](const RECT& part) {
        for (int ty = part.top; ty < part.bottom; ++ty)
            for (int tx = part.left; tx < part.right; ++tx)
                dc->surface->at(tx, ty) = in.at(tx - target.left, ty - target.top);
    });
    return true;
}

SIZE bitmap_size(HBITMAP bitmap) {
    Bitmap* b = find<Bitmap>(bitmap);
    return b ? SIZE{b->surface.width, b->surface.height} : SIZE{0, 0};
}

bool icon_pixels(HICON icon, int& width, int& height, std::vector<uint32_t>& argb) {
    const DibImage* image = icons().get(icon);
    if (!image) return false;
    width = image->width;
    height = image->height;
    argb.resize(image->pixels.size());
    for (size_t i = 0; i < argb.size(); ++i) {
        bool transparent = i < image->mask.size() && image->mask[i];
        uint32_t alpha = !image->alpha.empty() ? image->alpha[i] : (transparent ? 0u : 255u);
        argb[i] = (alpha << 24) | (image->pixels[i] & 0xffffff);
    }
    return true;
}

}  // namespace win::gdi

using namespace win::gdi;

DWORD WinLayerLiveGdiObjects(void) { return static_cast<DWORD>(live_gdi_objects()); }
DWORD WinLayerLiveIcons(void) { return static_cast<DWORD>(live_icons()); }

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags) {
    if (!name || width < 0 || height < 0) return nullptr;
    if (type == IMAGE_ICON) return load_icon(instance, name, width, height, flags);
    if (type == IMAGE_BITMAP) return load_bitmap(instance, name, width, height);
    return nullptr;
}

BOOL DestroyIcon(HICON icon) {
    if (!icons().remove(win::handle_value(icon))) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// Win32's mask rule, dst = (dst AND mask) XOR image: where the mask is 1 the
// screen shows through (inverted where the image is not black), where it is
// 0 the image replaces it. Images with an alpha channel blend instead.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFreeBrush,
                UINT flags) {
    (void)step;
    Dc* dc = find_dc(hdc);
    const DibImage* image = icons().get(icon);
    if (!dc || !image) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!(flags & DI_NORMAL)) return FALSE;
    if (width == 0) width = (flags & kDefaultSize) ? kDefaultIconSize : image->width;
    if (height == 0) height = (flags & kDefaultSize) ? kDefaultIconSize : image->height;
    if (width < 0 || height < 0) return FALSE;

    RECT target = dc->to_surface(RECT{x, y, x + width, y + height});
    icon_drawn(hdc, icon, *dc->surface, target);
    if (Brush* brush = find<Brush>(flickerFreeBrush); brush && !brush->hollow)
        raster::fill(*dc, target, pixel_from_colorref(brush->color));
    bool use_mask = flags & DI_MASK, use_image = flags & DI_IMAGE;
    raster::for_each_part(dc->clip, target, [&](const RECT& part) {
        for (int ty = part.top; ty < part.bottom; ++ty) {
            size_t sy = static_cast<size_t>(ty - target.top) * image->height / height;
            uint32_t* row = &dc->surface->pixels[static_cast<size_t>(ty) * dc->surface->width];
            for (int tx = part.left; tx < part.right; ++tx) {
                size_t at = sy * image->width + static_cast<size_t>(tx - target.left) * image->width / width;
                uint32_t& p = row[tx];
                if (use_image && !image->alpha.empty() && use_mask) {
                    p = blend(p, image->pixels[at], image->alpha[at]);
                    continue;
                }
                if (use_mask) p &= image->mask[at] ? 0xFFFFFF : 0;
                if (use_image) p = use_mask ? (p ^ image->pixels[at]) : image->pixels[at];
            }
        }
    });
    return TRUE;
}
