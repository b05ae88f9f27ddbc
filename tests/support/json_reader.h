// A small strict JSON reader, so that tests check the dump's structure
// rather than its spelling. Throws std::runtime_error on malformed input.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace json {

// Needed ahead of the two aliases, because Value contains them and they contain Value.
struct Value;
using Array = std::vector<Value>;
using Object = std::map<std::string, Value>;

struct Value {
    // A default-made Value is null, the first alternative. Every number is a double, so whole
    // numbers are exact only up to 2^53.
    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> data;

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(data); }
    bool is_number() const { return std::holds_alternative<double>(data); }
    bool is_bool() const { return std::holds_alternative<bool>(data); }
    bool is_string() const { return std::holds_alternative<std::string>(data); }
    bool is_array() const { return std::holds_alternative<Array>(data); }
    bool is_object() const { return std::holds_alternative<Object>(data); }

    // This and the four accessors below throw std::bad_variant_access when the value is of another
    // kind, so a wrong type never reads as a default.
    double number() const { return std::get<double>(data); }
    bool boolean() const { return std::get<bool>(data); }
    const std::string& string() const { return std::get<std::string>(data); }
    const Array& array() const { return std::get<Array>(data); }
    const Object& object() const { return std::get<Object>(data); }
    // A missing key throws instead of being added; ask has() first when a member is optional.
    const Value& operator[](const std::string& key) const {
        auto it = object().find(key);
        if (it == object().end()) throw std::runtime_error("no member " + key);
        return it->second;
    }
    // An index past the end throws std::out_of_range.
    const Value& operator[](size_t index) const { return array().at(index); }
    bool has(const std::string& key) const { return object().count(key) != 0; }
};

// Recursive descent over one cursor: each parsing method starts at the first character of its
// construct and leaves pos_ just behind the last one. The text is only viewed and must outlive the
// Reader, while the resulting Values own copies of their strings.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    Value document() {
        Value v = value();
        skip_space();
        // One value must fill the whole text: "1 2" fails at position 2.
        if (pos_ != text_.size()) fail("trailing text");
        return v;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("JSON: " + what + " at " + std::to_string(pos_));
    }
    void skip_space() {
        while (pos_ < text_.size() && std::string_view(" \n\t\r").find(text_[pos_]) != std::string_view::npos) ++pos_;
    }
    // Skips space before looking, so callers always see the start of the next token, and turns the
    // end of the text into an error.
    char peek() {
        skip_space();
        if (pos_ >= text_.size()) fail("unexpected end");
        return text_[pos_];
    }
    void expect(char c) {
        if (peek() != c) fail(std::string("expected ") + c);
        ++pos_;
    }
    // Moves only on a match, and matches a prefix: of "truex" the x is left over, to be rejected
    // by the caller.
    bool literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    Value value() {
        char c = peek();
        if (c == '{') return Value{object()};
        if (c == '[') return Value{array()};
        if (c == '"') return Value{string()};
        if (literal("null")) return Value{nullptr};
        if (literal("true")) return Value{true};
        if (literal("false")) return Value{false};
        // Whatever fits no other kind ends up here, so a stray character is reported as "expected
        // a value".
        return Value{number()};
    }

    Object object() {
        expect('{');
        Object out;
        if (peek() == '}') {
            ++pos_;
            return out;
        }
        for (;;) {
            if (peek() != '"') fail("expected a key");
            std::string key = string();
            expect(':');
            // With a repeated key the last value wins: {"a":1,"a":2} gives 2.
            out[key] = value();
            if (peek() == '}') {
                ++pos_;
                return out;
            }
            // After a comma the loop demands another key, so {"a":1,} is rejected.
            expect(',');
        }
    }

    Array array() {
        expect('[');
        Array out;
        if (peek() == ']') {
            ++pos_;
            return out;
        }
        for (;;) {
            // In [1,] this second call meets the bracket and fails, so a trailing comma is
            // rejected here too.
            out.push_back(value());
            if (peek() == ']') {
                ++pos_;
                return out;
            }
            expect(',');
        }
    }

    std::string string() {
        expect('"');
        std::string out;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            char c = text_[pos_++];
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // count as control characters. UTF-8 text passes through unchanged.
            if (static_cast<unsigned char>(c) < 0x20) fail("control character in string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) fail("unfinished escape");
            char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u': {
                    if (pos_ + 4 > text_.size()) fail("short \\u escape");
                    unsigned code = static_cast<unsigned>(std::stoul(std::string(text_.substr(pos_, 4)), nullptr, 16));
                    pos_ += 4;
                    if (code >= 0x80) fail("only ASCII \\u escapes are expected");
                    out += static_cast<char>(code);
                    break;
                }
                default: fail("bad escape");
            }
        }
        // The loop stops at a quote or at the end of the text; in the second case this fails with
        // "unexpected end".
        expect('"');
        return out;
    }

    double number() {
        size_t start = pos_;
        while (pos_ < text_.size() && std::string_view("-+.eE0123456789").find(text_[pos_]) != std::string_view::npos)
            ++pos_;
        if (start == pos_) fail("expected a value");
        // strtod needs a terminated string, which a view into the text is not, hence the copy.
        return std::strtod(std::string(text_.substr(start, pos_ - start)).c_str(), nullptr);
    }

    std::string_view text_;
    size_t pos_ = 0;
};

inline Value parse(std::string_view text) { return Reader(text).document(); }

}  // namespace json
