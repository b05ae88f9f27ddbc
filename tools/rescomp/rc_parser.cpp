#include "rc_parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <utility>

#include "rc_lexer.h"
#include "text_encoding.h"

namespace rescomp {
namespace {

constexpr uint32_t kSetFontStyle = 0x40;  // DS_SETFONT

// The predefined window classes that templates name by atom.
constexpr std::array<std::pair<const char*, uint16_t>, 6> kClassAtoms{{
    {"BUTTON", 0x0080},
    {"EDIT", 0x0081},
    {"STATIC", 0x0082},
    {"LISTBOX", 0x0083},
    {"SCROLLBAR", 0x0084},
    {"COMBOBOX", 0x0085},
}};

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

class Parser {
public:
    Parser(std::vector<Token> tokens, std::string file) : tokens_(std::move(tokens)), file_(std::move(file)) {}

    std::vector<ResourceStatement> run() {
        std::vector<ResourceStatement> statements;
        while (peek().kind != TokenKind::End) statements.push_back(statement());
        return statements;
    }

private:
    const Token& peek() const { return tokens_[pos_]; }
    const Token& take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
    SourceLocation here() const { return {file_, peek().line}; }
    [[noreturn]] void fail(const std::string& message) const { throw CompileError(here(), message); }

    bool at_word(const char* word) const { return peek().kind == TokenKind::Word && upper(peek().text) == word; }
    void expect_word(const char* word) {
        if (!at_word(word)) fail(std::string("expected ") + word);
        take();
    }
    void expect_comma() {
        if (peek().kind != TokenKind::Comma) fail("expected ','");
        take();
    }
    bool skip_comma() {
        if (peek().kind != TokenKind::Comma) return false;
        take();
        return true;
    }

    int64_t number(int64_t low, int64_t high, const char* what) {
        if (peek().kind != TokenKind::Number) fail(std::string("expected a number for ") + what);
        int64_t value = peek().value;
        if (value < low || value > high) fail(std::string(what) + " out of range");
        take();
        return value;
    }
    int16_t coordinate(const char* what) {
        return static_cast<int16_t>(number(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), what));
    }
    // Styles and identifiers are unsigned, but -1 is the usual spelling of 0xFFFF.
    uint32_t dword(const char* what) { return static_cast<uint32_t>(number(std::numeric_limits<int32_t>::min(), 0xFFFFFFFFll, what)); }
    uint16_t word(const char* what) { return static_cast<uint16_t>(number(-32768, 0xFFFF, what)); }

    std::u16string utf16(const std::string& text) {
        auto converted = utf8_to_utf16(text);
        if (!converted) fail("string is not valid UTF-8");
        return *converted;
    }
    std::string string(const char* what) {
        if (peek().kind != TokenKind::String) fail(std::string("expected a string for ") + what);
        return take().text;
    }

    ResourceId resource_id(const char* what) {
        ResourceId id;
        if (peek().kind == TokenKind::Number)
            id.number = static_cast<uint16_t>(number(1, 0xFFFF, what));
        else if (peek().kind == TokenKind::Word || peek().kind == TokenKind::String)
            id.text = to_upper_ascii(utf16(take().text));
        else
            fail(std::string("expected a ") + what);
        return id;
    }

    ResourceStatement statement() {
        ResourceStatement result;
        result.where = here();
        result.name = resource_id("resource name");
        if (at_word("DIALOG")) {
            take();
            result.body = dialog();
        } else if (at_word("ICON")) {
            take();
            result.body = icon();
        } else if (at_word("BITMAP")) {
            take();
            result.body = BitmapSpec{picture()};
        } else if (peek().kind == TokenKind::Word) {
            DataSpec data{to_upper_ascii(utf16(take().text)), {}};
            data.file = string("file name");
            result.body = std::move(data);
        } else {
            fail("expected a resource type after the name");
        }
        return result;
    }

    DialogSpec dialog() {
        DialogSpec dialog;
        dialog.x = coordinate("x");
        expect_comma();
        dialog.y = coordinate("y");
        expect_comma();
        dialog.cx = coordinate("width");
        expect_comma();
        dialog.cy = coordinate("height");
        SourceLocation header = here();
        while (!at_word("BEGIN")) {
            if (at_word("STYLE")) {
                take();
                dialog.style |= dword("style");
            } else if (at_word("EXSTYLE")) {
                take();
                dialog.extended_style = dword("extended style");
            } else if (at_word("CAPTION")) {
                take();
                dialog.caption = utf16(string("caption"));
            } else if (at_word("FONT")) {
                take();
                DialogFont font;
                font.points = word("point size");
                expect_comma();
                font.face = utf16(string("font face"));
                dialog.font = std::move(font);
            } else {
                fail("expected STYLE, EXSTYLE, CAPTION, FONT or BEGIN");
            }
        }
        take();
        // A face name is what DS_SETFONT announces; keep the two together.
        if (dialog.font) dialog.style |= kSetFontStyle;
        if ((dialog.style & kSetFontStyle) && !dialog.font) throw CompileError(header, "DS_SETFONT style without a FONT");
        while (!at_word("END")) {
            if (peek().kind == TokenKind::End) fail("missing END of dialog");
            dialog.controls.push_back(control());
        }
        take();
        if (dialog.controls.size() > 0xFFFF) fail("too many controls");
        return dialog;
    }

    TextOrOrdinal text_or_ordinal(const char* what) {
        TextOrOrdinal result;
        if (peek().kind == TokenKind::Hash) {
            take();
            result.ordinal = static_cast<uint16_t>(number(0, 0xFFFF, what));
        } else {
            result.text = utf16(string(what));
        }
        return result;
    }

    TextOrOrdinal window_class() {
        TextOrOrdinal result = text_or_ordinal("class");
        if (result.ordinal) return result;
        for (const auto& [name, atom] : kClassAtoms) {
            std::u16string wide = *utf8_to_utf16(name);
            if (to_upper_ascii(result.text) == wide) return TextOrOrdinal{atom, {}};
        }
        return result;
    }

    ControlSpec control() {
        expect_word("CONTROL");
        ControlSpec control;
        control.text = text_or_ordinal("control text");
        expect_comma();
        control.id = word("control id");
        expect_comma();
        control.window_class = window_class();
        expect_comma();
        control.style = dword("style");
        expect_comma();
        control.x = coordinate("x");
        expect_comma();
        control.y = coordinate("y");
        expect_comma();
        control.cx = coordinate("width");
        expect_comma();
        control.cy = coordinate("height");
        if (skip_comma()) control.extended_style = dword("extended style");
        return control;
    }

    PictureRef picture() {
        PictureRef picture;
        picture.where = here();
        picture.file = string("picture file");
        if (at_word("CROP")) {
            take();
            CropRect crop;
            crop.x = static_cast<int>(number(0, 0xFFFF, "crop x"));
            expect_comma();
            crop.y = static_cast<int>(number(0, 0xFFFF, "crop y"));
            expect_comma();
            crop.width = static_cast<int>(number(1, 0xFFFF, "crop width"));
            expect_comma();
            crop.height = static_cast<int>(number(1, 0xFFFF, "crop height"));
            picture.crop = crop;
        }
        expect_word("DEPTH");
        if (peek().kind == TokenKind::Number && peek().value != 4 && peek().value != 8 && peek().value != 24)
            fail("DEPTH must be 4, 8 or 24");
        picture.depth = static_cast<int>(number(4, 24, "depth"));
        return picture;
    }

    IconSpec icon() {
        IconSpec icon;
        do icon.images.push_back(picture());
        while (skip_comma());
        return icon;
    }

    std::vector<Token> tokens_;
    std::string file_;
    size_t pos_ = 0;
};

}  // namespace

std::vector<ResourceStatement> parse_script(const std::string& source, const std::string& file_name) {
    return Parser(tokenize(source, file_name), file_name).run();
}

}  // namespace rescomp
