// artconv: converts the XPM art into the icon and bitmap files that resource
// compilers read.
//
//   artconv <output.ico> <picture.xpm> <depth> [--crop x,y,w,h] [<picture.xpm> <depth> [--crop ...]]...
//   artconv <output.bmp> <picture.xpm> <depth> [--crop x,y,w,h]
//
// Depths are 4, 8 or 24 bits; a crop cuts the picture down to a rectangle
// first. Errors are printed as "file:line: error: message" and exit with
// status 1; the output is then left untouched.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "../rescomp/dib.h"
#include "../rescomp/diagnostics.h"
#include "../rescomp/picture_files.h"
#include "../rescomp/xpm_reader.h"

namespace {

using rescomp::CompileError;

// One picture from the command line. Without a crop the whole picture is used.
struct PictureArgument {
    std::string file;
    int depth = 0;
    std::optional<rescomp::CropRect> crop;
};

// Comparing whole strings first means stoi sees only these three numbers and cannot throw; "08" or
// "8x" is refused.
bool parse_depth(const std::string& text, int& depth) {
    if (text != "4" && text != "8" && text != "24") return false;
    depth = std::stoi(text);
    return true;
}

bool parse_crop(const std::string& text, rescomp::CropRect& rect) {
    int x = 0, y = 0, w = 0, h = 0;
    char tail = 0;
    // The trailing %c catches leftovers: "0,0,16,16" converts four values and passes, "0,0,16,16x"
    // converts five and is refused. `rect` is written only on success.
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &x, &y, &w, &h, &tail) != 4 || x < 0 || y < 0 || w < 1 || h < 1)
        return false;
    rect = {x, y, w, h};
    return true;
}

// Starts at 2 because argv[1] is the output. Each turn takes a file and a depth, plus two more
// arguments if "--crop" follows; false sends main to the usage text.
bool parse_pictures(int argc, char** argv, std::vector<PictureArgument>& pictures) {
    for (int i = 2; i < argc;) {
        if (i + 1 >= argc) return false;
        PictureArgument picture;
        picture.file = argv[i];
        if (!parse_depth(argv[i + 1], picture.depth)) return false;
        i += 2;
        if (i < argc && std::string(argv[i]) == "--crop") {
            rescomp::CropRect rect;
            if (i + 1 >= argc || !parse_crop(argv[i + 1], rect)) return false;
            picture.crop = rect;
            i += 2;
        }
        pictures.push_back(std::move(picture));
    }
    return !pictures.empty();
}

rescomp::DepthPicture load(const PictureArgument& argument) {
    const rescomp::SourceLocation where{argument.file, 0};
    std::ifstream in(argument.file, std::ios::binary);
    if (!in) throw CompileError(where, "cannot read the picture");
    std::ostringstream source;
    source << in.rdbuf();
    rescomp::Image image = rescomp::read_xpm(source.str(), argument.file);
    if (argument.crop) {
        const rescomp::CropRect& rect = *argument.crop;
        // parse_crop has already ruled out negative origins and empty sizes, so only the far edges
        // need a test. In a picture 32 wide, x 16 with width 16 ends at 32 and passes; width 17
        // does not.
        if (rect.x + rect.width > image.width || rect.y + rect.height > image.height)
            throw CompileError(where, "the crop rectangle lies outside the picture");
        image = rescomp::crop(image, rect);
    }
    // Comes after the crop, so only colours inside the rectangle count towards the depth.
    if (!rescomp::fits_depth(image, argument.depth))
        throw CompileError(where, std::to_string(rescomp::colour_count(image)) + " colours do not fit " +
                                      std::to_string(argument.depth) + " bits");
    return {std::move(image), argument.depth};
}

std::vector<uint8_t> convert(const std::filesystem::path& output, const std::vector<PictureArgument>& arguments) {
    std::vector<rescomp::DepthPicture> pictures;
    // Loads in argument order, so pictures[i] belongs to arguments[i] and the errors below can
    // name the right file. A bad picture is reported before an unsuitable output name.
    for (const PictureArgument& argument : arguments) pictures.push_back(load(argument));
    // The comparison is case-sensitive and includes the dot, so ".ICO" ends at the error below.
    const std::string kind = output.extension().string();
    if (kind == ".ico") {
        for (size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i].image.width > 256 || pictures[i].image.height > 256)
                throw CompileError({arguments[i].file, 0}, "icon images are at most 256x256 pixels");
        return rescomp::encode_icon_file(pictures);
    }
    if (kind == ".bmp") {
        if (pictures.size() != 1) throw CompileError({output.string(), 0}, "a bitmap file holds one picture");
        // Tested here and not in load, because the same picture is acceptable for an icon.
        if (pictures[0].image.has_transparency())
            throw CompileError({arguments[0].file, 0}, "transparent (None) pixels, which only icons can hold");
        return rescomp::encode_bitmap_file(pictures[0].image, pictures[0].depth);
    }
    throw CompileError({output.string(), 0}, "the output is an .ico or a .bmp file");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<PictureArgument> pictures;
    // The least is four: program, output, picture and depth.
    if (argc < 4 || !parse_pictures(argc, argv, pictures)) {
        std::cerr << "usage: artconv <output.ico|output.bmp> <picture.xpm> <4|8|24> [--crop x,y,w,h]...\n";
        return 1;
    }
    const std::filesystem::path output(argv[1]);
    std::vector<uint8_t> bytes;
    try {
        // The whole result is built in memory before any file is opened, so a conversion error
        // cannot disturb an existing output.
        bytes = convert(output, pictures);
    } catch (const CompileError& error) {
        std::cerr << error.where().file << ":" << error.where().line << ": error: " << error.what() << "\n";
        return 1;
    }
    // Writes beside the output, "app.ico.tmp" for "app.ico". The same folder lets the rename
    // replace the old file in one step rather than copy between file systems.
    std::filesystem::path partial = output;
    partial += ".tmp";
    {
        // The block closes the stream before the rename, which Windows would refuse while the file
        // is open.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out errors still hidden in the buffer; a failed open or write leaves the
        // stream in a failed state and is caught here too.
        if (!out.flush()) {
            std::cerr << output.string() << ": error: cannot write the output\n";
            return 1;
        }
    }
    std::error_code failed;
    // The overload with an error code reports failure through `failed` and does not throw, so it
    // can be printed like the other errors.
    std::filesystem::rename(partial, output, failed);
    if (failed) {
        std::cerr << output.string() << ": error: " << failed.message() << "\n";
        return 1;
    }
    return 0;
}
