// The registry file reader on arbitrary bytes: it never fails, and what it
// reads writes out as a clean file that reads back to the same registry,
// with every key and value found again by its name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "registry/reg_format.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void check_lookups(const win::registry::Hive& hive) {
    for (const win::registry::Key& key : hive.keys()) {
        check(hive.find(key.path()) == &key);
        check(hive.exists(key.path()));
        for (const win::registry::Value& value : key.values()) check(key.find(value.name) == &value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    win::registry::ParsedFile first = win::registry::parse_reg(bytes);
    check_lookups(first.hive);

    const std::string written = win::registry::format_reg(first.hive);
    win::registry::ParsedFile again = win::registry::parse_reg(written);
    check(!again.damaged);
    check(win::registry::format_reg(again.hive) == written);
    check_lookups(again.hive);
    return 0;
}
