#include "registry/registry_store.h"

#include "registry/file_store.h"
#include "registry/reg_format.h"

namespace win::registry {

Hive load_hive() {
    FileContents file = read_store_file();
    return parse_reg(file.bytes).hive;
}

LONG modify_hive(const std::function<LONG(Hive& hive, bool& changed)>& change) {
    return update_store_file([&](const FileContents& current) {
        ParsedFile parsed = parse_reg(current.bytes);
        bool changed = false;
        LONG status = change(parsed.hive, changed);
        if (status != ERROR_SUCCESS || !changed) return Edit{status, std::nullopt, false};
        return Edit{ERROR_SUCCESS, format_reg(parsed.hive), parsed.damaged};
    });
}

}  // namespace win::registry
