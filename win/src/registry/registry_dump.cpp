/*
 * Writes the registry snapshot from load_hive as one JSON object, keys in the order they were
 * created and values in the order they were first set. The type and length of a value decide
 * between number and hex, so a REG_SZ comes out as hex too.
 */
#include "registry/registry_dump.h"

#include <cstdio>

#include "kernel/text.h"
#include "registry/reg_format.h"
#include "registry/registry_store.h"

namespace win::registry {
namespace {

std::string json_string(std::u16string_view s) {
    std::string out = "\"";
    for (char c : text::to_utf8(s)) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string json_value(const Value& value) {
    const std::vector<BYTE>& data = value.data;
    // Little-endian: 2c 01 00 00 gives 300. The DWORD cast makes the whole sum unsigned, so ff ff
    // ff ff prints as 4294967295, not -1.
    if (value.type == REG_DWORD && data.size() == 4)
        return std::to_string(data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24));
    std::string hex = "\"";
    char byte[3];
    for (BYTE b : data) {
        std::snprintf(byte, sizeof byte, "%02x", b);
        hex += byte;
    }
    return hex + "\"";
}

}  // namespace

std::string dump_json() {
    // Holding the pointer keeps this hive alive through the loop even if another thread replaces
    // the cached one.
    std::shared_ptr<const ParsedFile> file = load_hive();
    std::string out = "{";
    const char* key_separator = "";
    for (const Key& key : file->hive.keys()) {
        std::u16string full(kRootName);
        if (!key.path().empty()) full += u'\\' + key.path();
        out += key_separator + json_string(full) + ": {";
        key_separator = ", ";
        const char* value_separator = "";
        for (const Value& value : key.values()) {
            out += value_separator + json_string(value.name) + ": " + json_value(value);
            value_separator = ", ";
        }
        out += "}";
    }
    return out + "}";
}

}  // namespace win::registry
