// Turns parsed statements into the binary resources of the table, reading
// the files they name from the include directories.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "image.h"
#include "rc_script.h"

namespace rescomp {

struct CompiledResource {
    ResourceId type;
    ResourceId name;
    std::vector<uint8_t> data;
};

class ResourceCompiler {
public:
    explicit ResourceCompiler(std::vector<std::filesystem::path> include_dirs) : include_dirs_(std::move(include_dirs)) {}

    // Appends the resources of the statements in script order; an icon group
    // is followed by its images.
    std::vector<CompiledResource> compile(const std::vector<ResourceStatement>& statements);

private:
    std::filesystem::path find_file(const std::string& name, const SourceLocation& where) const;
    std::string read_file(const std::string& name, const SourceLocation& where) const;
    // The picture, cropped, once it is known to fit its depth.
    Image load_picture(const PictureRef& ref) const;

    std::vector<uint8_t> read_bytes(const std::string& name, const SourceLocation& where) const;
    void add_icon_file(const ResourceStatement& statement, const PictureRef& ref, std::vector<CompiledResource>& out);
    void add_icon(const ResourceStatement& statement, const IconSpec& icon, std::vector<CompiledResource>& out);
    void add_bitmap(const ResourceStatement& statement, const BitmapSpec& bitmap, std::vector<CompiledResource>& out);

    std::vector<std::filesystem::path> include_dirs_;
    uint16_t next_icon_image_id_ = 1;
};

}  // namespace rescomp
