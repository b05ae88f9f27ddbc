/*
 * Builds icon and bitmap files in memory and takes such files apart into the pieces that resources
 * hold. The writers get the image bytes from the DIB encoders and add the directory or file header
 * around them. The readers check sizes before they copy anything, and report bad input through
 * their result instead of throwing.
 */
#include "picture_files.h"

#include "byte_writer.h"
#include "dib.h"

namespace rescomp {
namespace {

constexpr size_t kIconDirSize = 6, kIconEntrySize = 16, kFileHeaderSize = 14, kInfoHeaderSize = 40;

// Neither reader checks bounds: the caller must know that 2 or 4 bytes follow `at`.
uint16_t u16_at(std::span<const uint8_t> bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }
uint32_t u32_at(std::span<const uint8_t> bytes, size_t at) {
    // The upper half is widened before the shift, since values from 0x8000 up would not fit a
    // signed int.
    return u16_at(bytes, at) | static_cast<uint32_t>(u16_at(bytes, at + 2)) << 16;
}

}  // namespace

std::vector<uint8_t> encode_icon_file(std::span<const DepthPicture> pictures) {
    // Encoded ahead of the directory, which needs every size to work out the offsets.
    std::vector<std::vector<uint8_t>> images;
    for (const DepthPicture& picture : pictures) images.push_back(encode_icon_image(picture.image, picture.depth));
    ByteWriter out;
    out.u16(0);  // reserved
    out.u16(1);  // icons, not cursors
    out.u16(static_cast<uint16_t>(pictures.size()));
    // Image data starts right behind the directory: with two pictures at 6 + 16 * 2 = 38.
    auto offset = static_cast<uint32_t>(kIconDirSize + kIconEntrySize * pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const DepthPicture& picture = pictures[i];
        out.u8(static_cast<uint8_t>(picture.image.width));  // 256 is written as 0
        out.u8(static_cast<uint8_t>(picture.image.height));
        // Depth 4 gives 16; from 8 bits on the count does not fit a byte and is written as 0.
        out.u8(static_cast<uint8_t>(picture.depth < 8 ? 1 << picture.depth : 0));
        out.u8(0);
        out.u16(1);  // planes
        out.u16(static_cast<uint16_t>(picture.depth));
        out.u32(static_cast<uint32_t>(images[i].size()));
        out.u32(offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    // Must keep the order of the directory, whose offsets assume it.
    for (const auto& image : images) out.append(image);
    return out.take();
}

std::vector<uint8_t> encode_bitmap_file(const Image& image, int depth) {
    std::vector<uint8_t> dib = encode_bitmap(image, depth);
    // Four bytes per colour: depth 4 takes 64, so the bits start at 14 + 40 + 64 = 118; at depth
    // 24 they start at 54.
    const size_t palette = depth <= 8 ? (size_t{4} << depth) : 0;
    ByteWriter out;
    out.u8('B');
    out.u8('M');
    out.u32(static_cast<uint32_t>(kFileHeaderSize + dib.size()));
    out.u32(0);  // reserved
    out.u32(static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + palette));  // where the bits start
    out.append(dib);
    return out.take();
}

// On failure `error` holds a phrase that the caller puts after the file name, and `images` is
// empty.
IconFile read_icon_file(std::span<const uint8_t> bytes) {
    IconFile file;
    if (bytes.size() < kIconDirSize || u16_at(bytes, 0) != 0 || u16_at(bytes, 2) != 1) {
        file.error = "is no icon file";
        return file;
    }
    const size_t count = u16_at(bytes, 4);
    if (count == 0 || bytes.size() < kIconDirSize + kIconEntrySize * count) {
        file.error = "has no complete icon directory";
        return file;
    }
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = kIconDirSize + kIconEntrySize * i;
        IconFileImage image;
        image.width = bytes[entry];
        image.height = bytes[entry + 1];
        image.colours = bytes[entry + 2];
        image.planes = u16_at(bytes, entry + 4);
        image.bits = u16_at(bytes, entry + 6);
        const uint32_t size = u32_at(bytes, entry + 8), offset = u32_at(bytes, entry + 12);
        // Subtracting from the file size, once the offset is known to lie within it, avoids a
        // 32-bit sum of offset and size that could wrap.
        if (size < kInfoHeaderSize || offset > bytes.size() || size > bytes.size() - offset) {
            file.error = "has image " + std::to_string(i + 1) + " outside the file";
            file.images.clear();
            return file;
        }
        image.data.assign(bytes.begin() + offset, bytes.begin() + offset + size);
        file.images.push_back(std::move(image));
    }
    return file;
}

std::optional<std::vector<uint8_t>> read_bitmap_file(std::span<const uint8_t> bytes) {
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    // The DIB opens with its own header size; the older 12-byte core header is turned away here.
    if (u32_at(bytes, kFileHeaderSize) < kInfoHeaderSize) return std::nullopt;
    return std::vector<uint8_t>(bytes.begin() + kFileHeaderSize, bytes.end());
}

}  // namespace rescomp
