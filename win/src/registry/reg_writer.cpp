// Writing the export format. Strings and dwords are written in their readable
// forms whenever the data allows it, so that the file can be edited by hand;
// anything else is written as a hex list, which keeps every byte.
#include <cstdio>
#include <optional>

#include "kernel/text.h"
#include "registry/reg_format.h"

namespace win::registry {
namespace {

std::string quoted(std::u16string_view s) {
    std::string out = "\"";
    for (char c : text::to_utf8(s)) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// REG_SZ data that reads back to the same bytes from "text": one terminating
// NUL, no line breaks and valid UTF-16.
std::optional<std::u16string> readable_string(const Value& value) {
    const std::vector<BYTE>& data = value.data;
    if (value.type != REG_SZ || data.size() < 2 || data.size() % 2) return std::nullopt;
    std::u16string s;
    for (size_t i = 0; i < data.size(); i += 2) s += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (s.back() != 0) return std::nullopt;
    s.pop_back();
    for (char16_t c : s)
        if (c == 0 || c == u'\n' || c == u'\r') return std::nullopt;
    if (text::from_utf8(text::to_utf8(s)) != s) return std::nullopt;  // a lone surrogate
    return s;
}

std::string hex_list(const std::vector<BYTE>& data) {
    std::string out;
    char byte[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", data[i]);
        out += byte;
    }
    return out;
}

std::string data_text(const Value& value) {
    if (std::optional<std::u16string> s = readable_string(value)) return quoted(*s);
    char head[32];
    if (value.type == REG_DWORD && value.data.size() == 4) {
        DWORD number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                       (static_cast<DWORD>(value.data[3]) << 24);
        std::snprintf(head, sizeof head, "dword:%08x", number);
        return head;
    }
    if (value.type == REG_BINARY) return "hex:" + hex_list(value.data);
    std::snprintf(head, sizeof head, "hex(%x):", value.type);
    return head + hex_list(value.data);
}

}  // namespace

std::string format_reg(const Hive& hive) {
    std::string out = std::string(kRegHeader) + "\n\n";
    for (const Key& key : hive.keys()) {
        std::u16string full(kRootName);
        if (!key.path().empty()) full += u'\\' + key.path();
        out += "[" + text::to_utf8(full) + "]\n";
        for (const Value& value : key.values())
            out += (value.name.empty() ? std::string("@") : quoted(value.name)) + "=" + data_text(value) + "\n";
        out += "\n";
    }
    return out;
}

}  // namespace win::registry
