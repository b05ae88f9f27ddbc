// Reading the export format: every line that is understood is kept, every
// other line is skipped and marks the file as damaged. White space, comments,
// CRLF and a missing line end after the last line are what hand edits bring
// and are fine; a line cut short or holding a NUL is damage, and so is a
// number written with other than the digits the format gives it.
#include <algorithm>
#include <optional>

#include "kernel/text.h"
#include "registry/reg_format.h"

namespace win::registry {
namespace {

// The whole file decoded once; lines are pieces of it.
struct Text {
    std::u16string all;
    struct Line {
        size_t start, length;
        bool readable;  // false when its bytes were not valid text, or held a NUL
    };
    std::vector<Line> lines;

    std::u16string_view line(size_t i) const { return std::u16string_view(all).substr(lines[i].start, lines[i].length); }
    void add_line(size_t start, bool readable) {
        std::u16string_view text = std::u16string_view(all).substr(start);
        lines.push_back({start, text.size(), readable && text.find(u'\0') == std::u16string_view::npos});
    }
    // UTF-16 is valid text when every surrogate is one of a pair.
    void add_utf16_line(size_t start) {
        std::u16string_view text = std::u16string_view(all).substr(start);
        bool paired = true;
        for (size_t i = 0; i < text.size() && paired; ++i) {
            if (text::units_of_character(text.substr(i)) == 2)
                ++i;
            else if (text::is_surrogate(text[i]))
                paired = false;
        }
        add_line(start, paired);
    }
};

void decode_utf16(std::string_view bytes, bool big_endian, bool& damaged, Text& out) {
    if (bytes.size() % 2) damaged = true;  // cut off in the middle of a unit
    out.all.reserve(bytes.size() / 2);
    size_t start = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto lo = static_cast<unsigned char>(bytes[i + (big_endian ? 1 : 0)]);
        auto hi = static_cast<unsigned char>(bytes[i + (big_endian ? 0 : 1)]);
        auto c = static_cast<char16_t>(lo | (hi << 8));
        if (c == u'\n') {
            out.add_utf16_line(start);
            start = out.all.size();
        } else {
            out.all += c;
        }
    }
    if (start < out.all.size()) out.add_utf16_line(start);
}

void decode_utf8(std::string_view bytes, Text& out) {
    out.all.reserve(bytes.size());
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view raw = bytes.substr(start, end - start);
        size_t line_start = out.all.size();
        bool ascii = std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii) {
            out.all.append(raw.begin(), raw.end());
            out.add_line(line_start, true);
        } else {
            std::u16string text = text::from_utf8(raw);
            // Invalid sequences decode to U+FFFD and so do not survive the way back.
            bool readable = text::to_utf8(text) == raw;
            out.all += text;
            out.add_line(line_start, readable);
        }
        start = end + 1;
    }
}

Text decode(std::string_view bytes, bool& damaged) {
    Text text;
    auto starts_with = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
    if (starts_with("\xff\xfe")) decode_utf16(bytes.substr(2), false, damaged, text);
    else if (starts_with("\xfe\xff")) decode_utf16(bytes.substr(2), true, damaged, text);
    else if (starts_with("\xef\xbb\xbf")) decode_utf8(bytes.substr(3), text);
    else decode_utf8(bytes, text);
    return text;
}

bool is_space(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r'; }

std::u16string_view trim(std::u16string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

bool starts_with_ignore_case(std::u16string_view s, std::u16string_view prefix) {
    return s.size() >= prefix.size() && text::equal_ignore_case(s.substr(0, prefix.size()), prefix);
}

int hex_digit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// A number of `min_digits` to `max_digits` hex digits and nothing else.
std::optional<DWORD> parse_hex_number(std::u16string_view s, size_t min_digits, size_t max_digits) {
    s = trim(s);
    if (s.size() < min_digits || s.size() > max_digits) return std::nullopt;
    DWORD value = 0;
    for (char16_t c : s) {
        int digit = hex_digit(c);
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<DWORD>(digit);
    }
    return value;
}

// Takes a quoted string with \\ and \" escapes off the front of `s`.
std::optional<std::u16string> take_quoted(std::u16string_view& s) {
    if (s.empty() || s.front() != u'"') return std::nullopt;
    size_t plain = s.find_first_of(u"\\\"", 1);
    if (plain != std::u16string_view::npos && s[plain] == u'"') {  // nothing escaped
        std::u16string out(s.substr(1, plain - 1));
        s.remove_prefix(plain + 1);
        return out;
    }
    std::u16string out;
    for (size_t i = 1; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c == u'"') {
            s.remove_prefix(i + 1);
            return out;
        }
        if (c == u'\\' && i + 1 < s.size() && (s[i + 1] == u'\\' || s[i + 1] == u'"')) c = s[++i];
        out += c;
    }
    return std::nullopt;  // no closing quote
}

std::optional<std::vector<BYTE>> parse_hex_bytes(std::u16string_view list) {
    std::vector<BYTE> bytes;
    list = trim(list);
    if (list.empty()) return bytes;
    size_t start = 0;
    while (true) {
        size_t comma = list.find(u',', start);
        std::u16string_view item = list.substr(start, comma == std::u16string_view::npos ? list.npos : comma - start);
        std::optional<DWORD> byte = parse_hex_number(item, 2, 2);
        if (!byte) return std::nullopt;
        bytes.push_back(static_cast<BYTE>(*byte));
        if (comma == std::u16string_view::npos) return bytes;
        start = comma + 1;
    }
}

std::vector<BYTE> string_data(std::u16string_view s) {
    std::vector<BYTE> data;
    for (char16_t c : s) {
        data.push_back(static_cast<BYTE>(c & 0xff));
        data.push_back(static_cast<BYTE>(c >> 8));
    }
    data.insert(data.end(), {0, 0});
    return data;
}

struct Data {
    DWORD type;
    std::vector<BYTE> bytes;
};

// The text after '=': a string, a dword or a hex list (already joined with its
// continuation lines).
std::optional<Data> parse_data(std::u16string_view s) {
    s = trim(s);
    if (!s.empty() && s.front() == u'"') {
        std::optional<std::u16string> text = take_quoted(s);
        if (!text || !trim(s).empty()) return std::nullopt;
        return Data{REG_SZ, string_data(*text)};
    }
    if (starts_with_ignore_case(s, u"dword:")) {
        std::optional<DWORD> value = parse_hex_number(s.substr(6), 8, 8);
        if (!value) return std::nullopt;
        return Data{REG_DWORD, {static_cast<BYTE>(*value), static_cast<BYTE>(*value >> 8),
                                static_cast<BYTE>(*value >> 16), static_cast<BYTE>(*value >> 24)}};
    }
    if (!starts_with_ignore_case(s, u"hex")) return std::nullopt;
    s.remove_prefix(3);
    DWORD type = REG_BINARY;
    if (!s.empty() && s.front() == u'(') {
        size_t close = s.find(u')');
        if (close == std::u16string_view::npos) return std::nullopt;
        std::optional<DWORD> number = parse_hex_number(s.substr(1, close - 1), 1, 8);
        if (!number) return std::nullopt;
        type = *number;
        s.remove_prefix(close + 1);
    }
    if (s.empty() || s.front() != u':') return std::nullopt;
    std::optional<std::vector<BYTE>> bytes = parse_hex_bytes(s.substr(1));
    if (!bytes) return std::nullopt;
    return Data{type, std::move(*bytes)};
}

class Parser {
public:
    explicit Parser(std::string_view bytes) : text_(decode(bytes, result_.damaged)) {}

    ParsedFile run() {
        bool first = true;
        for (next_ = 0; next_ < text_.lines.size();) {
            bool readable = text_.lines[next_].readable;
            std::u16string_view text = trim(text_.line(next_++));
            if (!readable) {
                result_.damaged = true;
                continue;
            }
            if (text.empty() || text.front() == u';') continue;
            if (first) {
                first = false;
                if (text == text::from_utf8(kRegHeader) || text == u"REGEDIT4") continue;
                result_.damaged = true;  // not the header: read on anyway
            }
            bool understood = false;
            if (text.front() == u'[') understood = key_line(text);
            else if (text.front() == u'"' || text.front() == u'@') understood = value_line(text);
            if (!understood) result_.damaged = true;
        }
        return std::move(result_);
    }

private:
    // "[HKEY_CURRENT_USER\path]" opens a key, "[-HKEY_CURRENT_USER\path]"
    // removes it with everything below it.
    bool key_line(std::u16string_view text) {
        key_ = nullptr;
        if (text.back() != u']') return false;
        text = text.substr(1, text.size() - 2);
        bool remove = !text.empty() && text.front() == u'-';
        if (remove) text.remove_prefix(1);
        if (!starts_with_ignore_case(text, kRootName)) return false;
        text.remove_prefix(kRootName.size());
        if (!text.empty() && text.front() != u'\\') return false;
        std::u16string path = join_path(u"", text);
        if (remove) {
            result_.hive.erase_tree(path);
            return true;
        }
        key_ = &result_.hive.ensure(path);
        return true;
    }

    // `"name"=data` or `@=data`; `"name"=-` removes the value.
    bool value_line(std::u16string_view text) {
        std::u16string name;
        if (text.front() == u'@') {
            text.remove_prefix(1);
        } else {
            std::optional<std::u16string> quoted = take_quoted(text);
            if (!quoted) return false;
            name = std::move(*quoted);
        }
        text = trim(text);
        if (text.empty() || text.front() != u'=') return false;
        std::u16string_view data = trim(text.substr(1));
        // Long hex lists go on over lines that end with a backslash.
        std::u16string joined;
        if (!data.empty() && data.back() == u'\\') {
            joined = data;
            while (!joined.empty() && joined.back() == u'\\') {
                joined.pop_back();
                if (next_ >= text_.lines.size() || !text_.lines[next_].readable) return false;
                joined += trim(text_.line(next_++));
            }
            data = joined;
        }
        if (!key_) return false;  // a value outside any key of ours
        if (trim(data) == u"-") {
            key_->erase(name);
            return true;
        }
        std::optional<Data> parsed = parse_data(data);
        if (!parsed) return false;
        key_->set(std::move(name), parsed->type, std::move(parsed->bytes));
        return true;
    }

    ParsedFile result_;  // first: decoding the text may mark it damaged
    Text text_;
    size_t next_ = 0;
    // The key the value lines belong to; every key line sets it again, and
    // only key lines remove keys.
    Key* key_ = nullptr;
};

}  // namespace

ParsedFile parse_reg(std::string_view bytes) { return Parser(bytes).run(); }

}  // namespace win::registry
