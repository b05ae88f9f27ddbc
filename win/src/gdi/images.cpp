// Icons and bitmaps from the program's resources: LoadImageW, DrawIconEx,
// DestroyIcon, and the bitmap drawing of STATIC controls.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "gdi/dc.h"
#include "gdi/dib.h"
#include "gdi/icon_draws.h"
#include "gdi/raster.h"
#include "kernel/handles.h"

namespace win::gdi {
namespace {

// An icon handle holds a reference to its decoded image, which loads of the
// same resource at the same size share: icons are never drawn into, and a
// program that loads a tile at every paint decodes it only once.
// What the mask rule does to a whole row of an icon.
enum class RowKind : uint8_t {
    Mixed,   // some pixels keep the screen
    Opaque,  // the image replaces the screen
    Clear,   // the screen stays as it is
};

struct Decoded {
    DibImage image;
    // Icons: what of the screen each pixel keeps under the AND mask
    // (0xFFFFFF where transparent, else 0), ready for the drawing loop.
    std::vector<uint32_t> keep;
    std::vector<RowKind> rows;  // icons: one per row of the image
};

void classify_rows(Decoded& icon) {
    const int width = icon.image.width;
    icon.rows.assign(static_cast<size_t>(icon.image.height), RowKind::Mixed);
    for (int y = 0; y < icon.image.height; ++y) {
        bool opaque = true, clear = true;
        for (size_t i = static_cast<size_t>(y) * width; i < static_cast<size_t>(y + 1) * width; ++i) {
            opaque = opaque && icon.keep[i] == 0;
            clear = clear && icon.keep[i] == 0xFFFFFF && icon.image.pixels[i] == 0;
        }
        if (opaque) icon.rows[y] = RowKind::Opaque;
        if (clear && width > 0) icon.rows[y] = RowKind::Clear;
    }
}

// Where an icon loaded from the resources came from: its group, which the
// desktop window's icon is taken from at its largest.
struct IconSource {
    HINSTANCE instance = nullptr;
    std::span<const BYTE> group;
};

struct Icon {
    std::shared_ptr<const Decoded> decoded;
    IconSource source;
};

HandleTable<Icon>& icons() {
    static HandleTable<Icon> table(HandleKind::Icon);
    return table;
}

const DibImage* icon_image(HICON icon) {
    const Icon* found = icons().get(icon);
    return found ? &found->decoded->image : nullptr;
}

// Decoded resource images by what was asked for. The program's resources
// never change, so an entry stays valid; the oldest entries go once there
// are many, and handles still holding them keep their own reference.
struct ImageKey {
    HINSTANCE instance;
    UINT type;
    WORD id;              // an integer name, or 0
    std::u16string name;  // a string name
    int width, height;
    UINT flags;
    bool operator==(const ImageKey&) const = default;
};

class DecodedImages {
public:
    std::shared_ptr<const Decoded> find(const ImageKey& key) const {
        for (const auto& [k, image] : entries_)
            if (k == key) return image;
        return nullptr;
    }
    void keep(ImageKey key, std::shared_ptr<const Decoded> image) {
        if (entries_.size() == kMaxEntries) entries_.pop_front();
        entries_.emplace_back(std::move(key), std::move(image));
    }

private:
    static constexpr size_t kMaxEntries = 64;
    std::deque<std::pair<ImageKey, std::shared_ptr<const Decoded>>> entries_;
};

DecodedImages& decoded_images() {
    static DecodedImages images;
    return images;
}

ImageKey key_of(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    ImageKey key{instance, type, 0, {}, cx, cy, flags};
    if (IS_INTRESOURCE(name))
        key.id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    else
        key.name = name;
    return key;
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

std::shared_ptr<const Decoded> decode_icon(HINSTANCE instance, LPCWSTR name, int cx, int cy, UINT flags) {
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
    auto icon = std::make_shared<Decoded>(Decoded{scaled(*image, width, height), {}, {}});
    icon->keep.reserve(icon->image.mask.size());
    for (uint8_t transparent : icon->image.mask) icon->keep.push_back(transparent ? 0xFFFFFF : 0);
    if (icon->keep.size() == icon->image.pixels.size()) classify_rows(*icon);
    return icon;
}

std::shared_ptr<const Decoded> decode_bitmap(HINSTANCE instance, LPCWSTR name, int cx, int cy) {
    std::optional<DibImage> image = decode_dib(resource_data(instance, name, RT_BITMAP), false);
    if (!image) return nullptr;
    DibImage sized = scaled(*image, cx ? cx : image->width, cy ? cy : image->height);
    return std::make_shared<const Decoded>(Decoded{std::move(sized), {}, {}});
}

std::shared_ptr<const Decoded> decoded(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    // Only the size flag changes what is decoded.
    ImageKey key = key_of(instance, name, type, cx, cy, flags & LR_DEFAULTSIZE);
    if (auto image = decoded_images().find(key)) return image;
    auto image = type == IMAGE_ICON ? decode_icon(instance, name, cx, cy, flags) : decode_bitmap(instance, name, cx, cy);
    if (image) decoded_images().keep(std::move(key), image);
    return image;
}

HANDLE load_icon(HINSTANCE instance, LPCWSTR name, int cx, int cy, UINT flags) {
    auto image = decoded(instance, name, IMAGE_ICON, cx, cy, flags);
    if (!image) return nullptr;
    IconSource source{instance, resource_data(instance, name, RT_GROUP_ICON)};
    return make_handle<HANDLE>(icons().add(std::make_unique<Icon>(Icon{std::move(image), source})));
}

// A bitmap can be selected into a memory DC and drawn on: each one gets its
// own copy of the pixels.
HANDLE load_bitmap(HINSTANCE instance, LPCWSTR name, int cx, int cy) {
    auto image = decoded(instance, name, IMAGE_BITMAP, cx, cy, 0);
    if (!image) return nullptr;
    GdiObject object{Bitmap{}};
    Surface& s = std::get<Bitmap>(object.data).surface;
    s.width = image->image.width;
    s.height = image->image.height;
    s.pixels = image->image.pixels;
    return add_object(std::move(object));
}

// dst = (dst AND keep) XOR image over one row, in blocks of eight that the
// compiler turns into vector operations.
void mask_row(uint32_t* __restrict out, const uint32_t* __restrict image, const uint32_t* __restrict keep,
              size_t count) {
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
        for (size_t k = 0; k < 8; ++k) out[i + k] = (out[i + k] & keep[i + k]) ^ image[i + k];
    for (; i < count; ++i) out[i] = (out[i] & keep[i]) ^ image[i];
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
            std::copy_n(&in.pixels[static_cast<size_t>(ty - target.top) * in.width + (part.left - target.left)],
                        part.right - part.left, &dc->surface->at(part.left, ty));
    });
    return true;
}

SIZE bitmap_size(HBITMAP bitmap) {
    Bitmap* b = find<Bitmap>(bitmap);
    return b ? SIZE{b->surface.width, b->surface.height} : SIZE{0, 0};
}

namespace {

void to_argb(const DibImage& image, int& width, int& height, std::vector<uint32_t>& argb) {
    width = image.width;
    height = image.height;
    argb.resize(image.pixels.size());
    for (size_t i = 0; i < argb.size(); ++i) {
        bool transparent = i < image.mask.size() && image.mask[i];
        uint32_t alpha = !image.alpha.empty() ? image.alpha[i] : (transparent ? 0u : 255u);
        argb[i] = (alpha << 24) | (image.pixels[i] & 0xffffff);
    }
}

}  // namespace

bool icon_pixels(HICON icon, int& width, int& height, std::vector<uint32_t>& argb) {
    const DibImage* image = icon_image(icon);
    if (!image) return false;
    to_argb(*image, width, height, argb);
    return true;
}

bool desktop_icon_pixels(HICON icon, int size, int& width, int& height, std::vector<uint32_t>& argb) {
    const Icon* found = icons().get(icon);
    if (!found) return false;
    const IconSource& from = found->source;
    std::optional<IconChoice> largest =
        from.group.empty() ? std::nullopt : choose_icon(from.instance, from.group, 256, 256);
    std::optional<DibImage> image;
    if (largest) image = decode_dib(resource_data(from.instance, MAKEINTRESOURCEW(largest->id), RT_ICON), true);
    if (!image || image->width <= 0) return icon_pixels(icon, width, height, argb);
    const int factor = std::max(1, size / image->width);
    to_argb(scaled(*image, image->width * factor, image->height * factor), width, height, argb);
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
    const Icon* found = icons().get(icon);
    if (!dc || !found) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const DibImage* image = &found->decoded->image;
    const std::vector<uint32_t>& keep_screen = found->decoded->keep;
    if (!(flags & DI_NORMAL)) return FALSE;
    if (width == 0) width = (flags & kDefaultSize) ? kDefaultIconSize : image->width;
    if (height == 0) height = (flags & kDefaultSize) ? kDefaultIconSize : image->height;
    if (width < 0 || height < 0) return FALSE;

    RECT target = dc->to_surface(RECT{x, y, x + width, y + height});
    icon_drawn(hdc, icon, *dc->surface, target);
    if (Brush* brush = find<Brush>(flickerFreeBrush); brush && !brush->hollow)
        raster::fill(*dc, target, pixel_from_colorref(brush->color));
    const bool use_mask = flags & DI_MASK, use_image = flags & DI_IMAGE;
    const bool blended = use_image && use_mask && !image->alpha.empty();
    const bool same_width = width == image->width, same_height = height == image->height;
    const std::vector<RowKind>& kinds = found->decoded->rows;
    // The common case: an opaque icon at its own size, row by row.
    const bool by_rows = same_width && same_height && use_mask && use_image && !blended && !keep_screen.empty() &&
                         kinds.size() == static_cast<size_t>(image->height);
    raster::for_each_part(dc->clip, target, [&](const RECT& part) {
        if (by_rows) {
            const size_t count = static_cast<size_t>(part.right - part.left);
            const size_t first = static_cast<size_t>(part.top - target.top) * image->width + (part.left - target.left);
            const uint32_t* pixels = image->pixels.data() + first;
            const uint32_t* keep = keep_screen.data() + first;
            const RowKind* kind = kinds.data() + (part.top - target.top);
            const size_t image_stride = static_cast<size_t>(image->width);
            const size_t surface_stride = static_cast<size_t>(dc->surface->width);
            uint32_t* row = &dc->surface->pixels[static_cast<size_t>(part.top) * surface_stride + part.left];
            for (int ty = part.top; ty < part.bottom; ++ty, ++kind) {
                if (*kind == RowKind::Opaque)
                    std::copy_n(pixels, count, row);
                else if (*kind == RowKind::Mixed)
                    mask_row(row, pixels, keep, count);
                pixels += image_stride;
                keep += image_stride;
                row += surface_stride;
            }
            return;
        }
        for (int ty = part.top; ty < part.bottom; ++ty) {
            const size_t dy = static_cast<size_t>(ty - target.top);
            const size_t row_start = (same_height ? dy : dy * image->height / height) * image->width;
            const uint32_t* pixels = &image->pixels[row_start];
            const uint32_t* keep = keep_screen.empty() ? nullptr : &keep_screen[row_start];
            const uint8_t* alpha = image->alpha.empty() ? nullptr : &image->alpha[row_start];
            uint32_t* row = &dc->surface->pixels[static_cast<size_t>(ty) * dc->surface->width];
            if (same_width && use_mask && use_image && !blended && keep) {
                // The common case: an opaque icon at its own width.
                const size_t from = static_cast<size_t>(part.left - target.left);
                const size_t count = static_cast<size_t>(part.right - part.left);
                mask_row(row + part.left, pixels + from, keep + from, count);
                continue;
            }
            for (int tx = part.left; tx < part.right; ++tx) {
                const size_t dx = static_cast<size_t>(tx - target.left);
                const size_t at = same_width ? dx : dx * image->width / width;
                uint32_t& p = row[tx];
                if (blended) {
                    p = raster::blend(p, pixels[at], alpha[at]);
                    continue;
                }
                if (use_mask) p &= keep ? keep[at] : 0;
                if (use_image) p = use_mask ? (p ^ pixels[at]) : pixels[at];
            }
        }
    });
    return TRUE;
}
