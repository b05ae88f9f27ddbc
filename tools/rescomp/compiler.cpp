/*
 * Turns each parsed statement into typed, named blocks of bytes, choosing the encoder by the kind
 * of its body. Dialogs and accelerator tables are encoded straight from the script, while pictures
 * and raw data are first looked up and read whole. A picture of depth 0 names a finished icon or
 * bitmap file whose image bytes are taken over; any other depth means an XPM that is decoded,
 * cropped, checked and encoded. Icon images draw their identifiers from one counter shared by all
 * icon statements, so groups never claim the same image.
 */
#include "compiler.h"

#include <fstream>
#include <sstream>

#include "accelerator_table.h"
#include "byte_writer.h"
#include "dialog_template.h"
#include "dib.h"
#include "image.h"
#include "picture_files.h"
#include "xpm_reader.h"

namespace rescomp {
namespace {

// Integer resource types.
constexpr uint16_t kBitmapType = 2;
constexpr uint16_t kIconType = 3;
constexpr uint16_t kDialogType = 5;
constexpr uint16_t kAcceleratorType = 9;
// An icon needs two types: each image is stored as type 3 and the directory listing them as type
// 14.
constexpr uint16_t kGroupIconType = 14;

ResourceId numbered(uint16_t number) { return ResourceId{number, {}}; }

// For error messages only: each UTF-16 unit outside ASCII becomes one '?', so a surrogate pair
// shows as two.
std::string describe(const ResourceId& id) {
    if (id.number) return std::to_string(*id.number);
    std::string text;
    for (char16_t unit : id.text) text += unit < 0x80 ? static_cast<char>(unit) : '?';
    return text;
}

}  // namespace

// An absolute name bypasses the include directories. For a relative one the first directory
// holding a regular file wins, so the order of include_dirs_ decides between files of the same
// name.
std::filesystem::path ResourceCompiler::find_file(const std::string& name, const SourceLocation& where) const {
    std::filesystem::path wanted(name);
    if (wanted.is_absolute()) {
        if (std::filesystem::is_regular_file(wanted)) return wanted;
    } else {
        for (const auto& dir : include_dirs_)
            if (std::filesystem::is_regular_file(dir / wanted)) return dir / wanted;
    }
    throw CompileError(where, "cannot find file \"" + name + "\" in the include directories");
}

std::string ResourceCompiler::read_file(const std::string& name, const SourceLocation& where) const {
    std::filesystem::path path = find_file(name, where);
    // Binary mode matters because icons, bitmaps and raw data pass through here as well as XPM
    // text.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CompileError(where, "cannot read \"" + path.string() + "\"");
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

Image ResourceCompiler::load_picture(const PictureRef& ref) const {
    std::string path = find_file(ref.file, ref.where).string();
    Image image = read_xpm(read_file(ref.file, ref.where), path);
    if (ref.crop) {
        const CropRect& rect = *ref.crop;
        // A rectangle may touch the edge: in a picture 64 wide, x 48 with width 16 passes and x 49
        // does not.
        if (rect.x + rect.width > image.width || rect.y + rect.height > image.height)
            throw CompileError(ref.where, "CROP rectangle lies outside \"" + ref.file + "\" (" + std::to_string(image.width) + "x" +
                                              std::to_string(image.height) + ")");
        image = crop(image, rect);
    }
    // Colours are counted after cropping, so a small piece of a colourful sheet can still fit.
    // Depth 4, for example, holds 1 << 4 = 16 colours.
    if (!fits_depth(image, ref.depth))
        throw CompileError(ref.where, "\"" + ref.file + "\" has " + std::to_string(colour_count(image)) + " colours, more than DEPTH " +
                                          std::to_string(ref.depth) + " holds (" + std::to_string(1 << ref.depth) + ")");
    return image;
}

std::vector<uint8_t> ResourceCompiler::read_bytes(const std::string& name, const SourceLocation& where) const {
    std::string bytes = read_file(name, where);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// An icon file's images become RT_ICON resources in its order, and its
// directory the group, each entry naming its image's identifier.
void ResourceCompiler::add_icon_file(const ResourceStatement& statement, const PictureRef& ref, std::vector<CompiledResource>& out) {
    IconFile file = read_icon_file(read_bytes(ref.file, ref.where));
    if (!file.error.empty()) throw CompileError(ref.where, "\"" + ref.file + "\" " + file.error);
    ByteWriter group;
    group.u16(0);  // reserved
    group.u16(1);  // icons
    group.u16(static_cast<uint16_t>(file.images.size()));
    std::vector<CompiledResource> images;
    for (IconFileImage& image : file.images) {
        // The 16-bit counter starts at 1 and wraps to 0 after 65535, so 0 means that the
        // identifiers are used up. The test must precede the increment, or numbering would start
        // again and repeat identifiers.
        if (next_icon_image_id_ == 0) throw CompileError(ref.where, "too many icon images");
        uint16_t id = next_icon_image_id_++;
        group.u8(image.width);
        group.u8(image.height);
        group.u8(image.colours);
        group.u8(0);
        group.u16(image.planes);
        group.u16(image.bits);
        // The size has to be taken before the data is moved into the resource below.
        group.u32(static_cast<uint32_t>(image.data.size()));
        // Here a group entry departs from the file's: a 2-byte identifier replaces the 4-byte
        // offset, making it 14 bytes long instead of 16.
        group.u16(id);
        images.push_back({numbered(kIconType), numbered(id), std::move(image.data)});
    }
    // The group goes out before its images because compile() checks only the first resource a
    // statement adds for duplicates, and that must be the one bearing the statement's name.
    out.push_back({numbered(kGroupIconType), statement.name, group.take()});
    for (auto& image : images) out.push_back(std::move(image));
}

void ResourceCompiler::add_icon(const ResourceStatement& statement, const IconSpec& icon, std::vector<CompiledResource>& out) {
    // A lone picture without a depth is a complete icon file; otherwise each picture is encoded at
    // its own depth and the directory is built here.
    if (icon.images.size() == 1 && icon.images[0].depth == 0) return add_icon_file(statement, icon.images[0], out);
    std::vector<IconDirectoryEntry> directory;
    std::vector<CompiledResource> images;
    for (const PictureRef& ref : icon.images) {
        Image image = load_picture(ref);
        // The directory keeps each side in one byte, where 0 stands for 256, so nothing larger can
        // be described.
        if (image.width > 256 || image.height > 256) throw CompileError(ref.where, "icon images are at most 256x256 pixels");
        if (next_icon_image_id_ == 0) throw CompileError(ref.where, "too many icon images");
        uint16_t id = next_icon_image_id_++;
        CompiledResource resource{numbered(kIconType), numbered(id), encode_icon_image(image, ref.depth)};
        // Reads the encoded size while the resource still owns its data; the next line moves it
        // away.
        directory.push_back({image.width, image.height, ref.depth, static_cast<uint32_t>(resource.data.size()), id});
        images.push_back(std::move(resource));
    }
    out.push_back({numbered(kGroupIconType), statement.name, encode_icon_group(directory)});
    for (auto& image : images) out.push_back(std::move(image));
}

void ResourceCompiler::add_bitmap(const ResourceStatement& statement, const BitmapSpec& bitmap, std::vector<CompiledResource>& out) {
    const PictureRef& ref = bitmap.picture;
    // Depth 0 takes the file's own DIB as it is, without the colour and transparency checks that
    // follow for an XPM.
    if (ref.depth == 0) {
        std::optional<std::vector<uint8_t>> dib = read_bitmap_file(read_bytes(ref.file, ref.where));
        if (!dib) throw CompileError(ref.where, "\"" + ref.file + "\" is no bitmap file");
        out.push_back({numbered(kBitmapType), statement.name, std::move(*dib)});
        return;
    }
    Image image = load_picture(ref);
    if (image.has_transparency())
        throw CompileError(ref.where, "\"" + ref.file + "\" has transparent (None) pixels, which only icons can hold");
    out.push_back({numbered(kBitmapType), statement.name, encode_bitmap(image, ref.depth)});
}

// The identifier counter is not reset here, so a second call on the same object continues the
// numbering.
std::vector<CompiledResource> ResourceCompiler::compile(const std::vector<ResourceStatement>& statements) {
    std::vector<CompiledResource> out;
    for (const ResourceStatement& statement : statements) {
        // Index of the first resource this statement adds. Each kind of statement has to append at
        // least one, since out[first] is read below.
        size_t first = out.size();
        if (const auto* dialog = std::get_if<DialogSpec>(&statement.body)) {
            out.push_back({numbered(kDialogType), statement.name, encode_dialog(*dialog)});
        } else if (const auto* icon = std::get_if<IconSpec>(&statement.body)) {
            add_icon(statement, *icon, out);
        } else if (const auto* bitmap = std::get_if<BitmapSpec>(&statement.body)) {
            add_bitmap(statement, *bitmap, out);
        } else if (const auto* keys = std::get_if<AcceleratorTableSpec>(&statement.body)) {
            out.push_back({numbered(kAcceleratorType), statement.name, encode_accelerators(*keys)});
        } else if (const auto* data = std::get_if<DataSpec>(&statement.body)) {
            std::string bytes = read_file(data->file, statement.where);
            // The type is stored as text with no number, so it cannot match one of the numbered
            // types above.
            out.push_back({ResourceId{std::nullopt, data->type}, statement.name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
        }
        // Two resources of one type and name would make lookups ambiguous.
        for (size_t i = 0; i < first; ++i) {
            const CompiledResource& earlier = out[i];
            const CompiledResource& added = out[first];
            // Number and text are both compared, so a resource numbered 5 and one named "5" count
            // as different. Icon images need no check of their own, as the counter keeps them
            // distinct.
            if (earlier.type.number == added.type.number && earlier.type.text == added.type.text &&
                earlier.name.number == added.name.number && earlier.name.text == added.name.text)
                throw CompileError(statement.where, "resource " + describe(added.name) + " of this type is defined twice");
        }
    }
    return out;
}

}  // namespace rescomp
