/*
 * Builds resource statements from the token list by recursive descent, deciding each step from the
 * current token alone. A statement reads its name, then the type word picks the method that reads
 * the body, and those methods share small helpers that check a token before consuming it. All of
 * them advance one position, so the order of calls is the grammar. Numbers are range-checked
 * before they are narrowed, text becomes UTF-16 on the way, and the first error throws
 * CompileError, which abandons the whole script. Picture and data files are only named here, not
 * opened.
 */
#include "rc_parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <optional>
#include <utility>

#include "rc_lexer.h"
#include "text_encoding.h"

namespace rescomp {
namespace {

constexpr uint32_t kSetFontStyle = 0x40;  // DS_SETFONT
// Every control is a visible child unless its style says NOT WS_VISIBLE,
// as Win32's resource compilers read a CONTROL statement.
constexpr uint32_t kDefaultControlStyle = 0x50000000;  // WS_CHILD | WS_VISIBLE

// The predefined window classes that templates name by atom.
constexpr std::array<std::pair<const char*, uint16_t>, 6> kClassAtoms{{
    {"BUTTON", 0x0080},
    {"EDIT", 0x0081},
    {"STATIC", 0x0082},
    {"LISTBOX", 0x0083},
    {"SCROLLBAR", 0x0084},
    {"COMBOBOX", 0x0085},
}};

// The virtual keys an accelerator table can name.
constexpr std::array<std::pair<const char*, uint16_t>, 29> kVirtualKeys{{
    {"VK_BACK", 0x08},   {"VK_TAB", 0x09},   {"VK_RETURN", 0x0D}, {"VK_ESCAPE", 0x1B}, {"VK_SPACE", 0x20},
    {"VK_PRIOR", 0x21},  {"VK_NEXT", 0x22},  {"VK_END", 0x23},    {"VK_HOME", 0x24},   {"VK_LEFT", 0x25},
    {"VK_UP", 0x26},     {"VK_RIGHT", 0x27}, {"VK_DOWN", 0x28},   {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E},
    {"VK_F1", 0x70},     {"VK_F2", 0x71},    {"VK_F3", 0x72},     {"VK_F4", 0x73},     {"VK_F5", 0x74},
    {"VK_F6", 0x75},     {"VK_F7", 0x76},    {"VK_F8", 0x77},     {"VK_F9", 0x78},     {"VK_F10", 0x79},
    {"VK_F11", 0x7A},    {"VK_F12", 0x7B},   {"VK_ADD", 0x6B},    {"VK_SUBTRACT", 0x6D},
}};

// The lambda takes an unsigned char because std::toupper is undefined for negative values other
// than EOF, which a plain char may hold.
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
    // Stays on the last token once it is reached, so peek() remains valid however often this is
    // called. That relies on the lexer's closing End token.
    const Token& take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
    SourceLocation here() const { return {file_, peek().line}; }
    // Reports the line of the current token, so a check has to run before the token it complains
    // about is taken.
    [[noreturn]] void fail(const std::string& message) const { throw CompileError(here(), message); }

    // Only the token is upper-cased, so `word` must be given in upper case. A quoted "BEGIN" does
    // not match, since its kind is String.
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

    // Both bounds are inclusive. The token is taken only after it passes, so a range error names
    // the number's own line.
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
    // The cast wraps negative values: -1 becomes 0xFFFF and -32768 becomes 0x8000.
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

    // Sets either the number or the text. Zero is refused as a number, and words and quoted names
    // are both upper-cased, so `main` and "MAIN" give the same name.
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

    // The named types are tested before the general word branch, which would otherwise take DIALOG
    // or ICON for a data type of that name.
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
        } else if (at_word("ACCELERATORS")) {
            take();
            result.body = accelerators();
        } else if (peek().kind == TokenKind::Word) {
            // A word that is no known keyword becomes the type itself, upper-cased, and must be
            // followed by a quoted file name.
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
        // Remembered because the check for a missing FONT runs only after BEGIN has been taken,
        // when here() would point into the body.
        SourceLocation header = here();
        while (!at_word("BEGIN")) {
            if (at_word("STYLE")) {
                take();
                // Repeated STYLE clauses add up, whereas a second EXSTYLE, CAPTION or FONT
                // replaces the first. The clauses may come in any order.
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
        // Must follow the line above: once a font has set the bit itself, the only case left is a
        // script that wrote 0x40 without naming a font.
        if ((dialog.style & kSetFontStyle) && !dialog.font) throw CompileError(header, "DS_SETFONT style without a FONT");
        while (!at_word("END")) {
            // Without this test a script that stops early would be reported by control() as a
            // missing CONTROL.
            if (peek().kind == TokenKind::End) fail("missing END of dialog");
            dialog.controls.push_back(control());
        }
        take();
        // The dialog template counts its controls in a 16-bit field.
        if (dialog.controls.size() > 0xFFFF) fail("too many controls");
        return dialog;
    }

    // A string, or an ordinal: a bare number as Win32's resource compilers
    // write it, or a number after '#'.
    TextOrOrdinal text_or_ordinal(const char* what) {
        // The ordinal may be 0, so callers have to test whether it is present, not whether it is
        // non-zero. A bare word is refused, since string() accepts only quoted text.
        TextOrOrdinal result;
        if (peek().kind == TokenKind::Number) {
            result.ordinal = static_cast<uint16_t>(number(0, 0xFFFF, what));
        } else if (peek().kind == TokenKind::Hash) {
            take();
            result.ordinal = static_cast<uint16_t>(number(0, 0xFFFF, what));
        } else {
            result.text = utf16(string(what));
        }
        return result;
    }

    // The predefined classes are stored as their atoms, the shorter of the
    // two forms a template may hold (windres keeps the name).
    TextOrOrdinal window_class() {
        TextOrOrdinal result = text_or_ordinal("class");
        // A class given as a number is kept as written, even when it is not in the table.
        if (result.ordinal) return result;
        for (const auto& [name, atom] : kClassAtoms) {
            // The table's names are plain ASCII, so the conversion always has a value.
            // Upper-casing the script's side lets "Button" match and become 0x0080.
            std::u16string wide = *utf8_to_utf16(name);
            if (to_upper_ascii(result.text) == wide) return TextOrOrdinal{atom, {}};
        }
        return result;
    }

    // Styles joined with '|', each added to the default or, after NOT,
    // taken away from what is there so far.
    uint32_t control_style() {
        // Terms apply from left to right. `NOT 0x10000000 | 0x80` starts at 0x50000000, drops to
        // 0x40000000 and ends as 0x40000080.
        uint32_t style = kDefaultControlStyle;
        do {
            // NOT covers the one number after it, so every bit group to be removed needs its own
            // NOT.
            bool remove = at_word("NOT");
            if (remove) take();
            uint32_t bits = dword("style");
            style = remove ? style & ~bits : style | bits;
        } while (peek().kind == TokenKind::Bar && (take(), true));
        return style;
    }

    // The fields have a fixed order, and all but the extended style are required; that one is read
    // only if a comma follows the height.
    ControlSpec control() {
        expect_word("CONTROL");
        ControlSpec control;
        control.text = text_or_ordinal("control text");
        expect_comma();
        control.id = word("control id");
        expect_comma();
        control.window_class = window_class();
        expect_comma();
        control.style = control_style();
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

    // Leaves depth at 0 when no DEPTH is given, which icon() and later readers of PictureRef take
    // as the mark of a ready-made icon or bitmap file.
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
            // Width and height start at 1, so a crop is never empty. Whether it lies inside the
            // picture is not checked here, as the picture has not been read.
            crop.width = static_cast<int>(number(1, 0xFFFF, "crop width"));
            expect_comma();
            crop.height = static_cast<int>(number(1, 0xFFFF, "crop height"));
            picture.crop = crop;
        }
        // An icon or bitmap file is taken as it is; a picture of another
        // format says the depth to encode it at.
        if (!at_word("DEPTH")) {
            // A crop needs decoded pixels, which a file taken as it is does not offer.
            if (picture.crop) throw CompileError(picture.where, "expected DEPTH after CROP");
            return picture;
        }
        take();
        // Tests only number tokens; anything else falls through to number() below, which reports
        // the missing number.
        if (peek().kind == TokenKind::Number && peek().value != 4 && peek().value != 8 && peek().value != 24)
            fail("DEPTH must be 4, 8 or 24");
        // The range alone would let 5 or 16 through; the check above is what narrows it to the
        // three depths.
        picture.depth = static_cast<int>(number(4, 24, "depth"));
        return picture;
    }

    // Reads keys until END. Unlike a dialog, which may have no controls, an empty table is an
    // error, raised while END is still the current token.
    AcceleratorTableSpec accelerators() {
        AcceleratorTableSpec table;
        expect_word("BEGIN");
        while (!at_word("END")) {
            if (peek().kind == TokenKind::End) fail("missing END of accelerators");
            table.keys.push_back(accelerator());
        }
        if (table.keys.empty()) fail("an accelerator table needs at least one key");
        take();
        return table;
    }

    // The key as written; `named` is set for a virtual-key name, `text` for
    // a string.
    struct WrittenKey {
        uint16_t value = 0;
        bool named = false;
        std::optional<std::u16string> text;
    };

    // Accepts a key in three spellings and records which one was used, because accelerator() can
    // judge the combination only after it has read the options.
    WrittenKey accelerator_key() {
        WrittenKey key;
        if (peek().kind == TokenKind::Number) {
            key.value = static_cast<uint16_t>(number(1, 0xFFFF, "key"));
        } else if (peek().kind == TokenKind::String) {
            std::u16string text = utf16(string("key"));
            // Maps a caret and a letter to its control code: "^C" gives 'C' - 'A' + 1 = 3. A lone
            // "^" has size 1 and stands for itself, while "^c" fails. Sizes are in UTF-16 units,
            // so a character outside the Basic Multilingual Plane counts as two and is refused.
            if (text.size() == 2 && text[0] == u'^' && text[1] >= u'A' && text[1] <= u'Z')
                key.value = static_cast<uint16_t>(text[1] - u'A' + 1);
            else if (text.size() == 1)
                key.value = text[0];
            else
                fail("a key string is one character, or ^ and an upper-case letter");
            // Kept beside the value because 3 alone would not tell whether the script said "^C" or
            // the number 3.
            key.text = text;
        } else if (peek().kind == TokenKind::Word) {
            std::string name = upper(peek().text);
            auto known = std::find_if(kVirtualKeys.begin(), kVirtualKeys.end(),
                                      [&](const auto& entry) { return name == entry.first; });
            // The error quotes the name as the script spells it, so the token is taken only
            // afterwards.
            if (known == kVirtualKeys.end()) fail("unknown virtual key " + peek().text);
            take();
            key.value = known->second;
            key.named = true;
        } else {
            fail("expected a key: a number, a string or a virtual-key name");
        }
        return key;
    }

    // Reads key, command and options first and checks the combination afterwards, so the options
    // may come in any order and a repeated one changes nothing.
    AcceleratorSpec accelerator() {
        // The checks run after the entry's tokens are gone, so its starting line is saved for
        // their errors.
        SourceLocation where = here();
        WrittenKey key = accelerator_key();
        expect_comma();
        AcceleratorSpec spec;
        spec.command = word("command");
        bool virtkey = false, ascii = false;
        while (skip_comma()) {
            if (peek().kind != TokenKind::Word) fail("expected VIRTKEY, ASCII, NOINVERT, SHIFT, CONTROL or ALT");
            std::string option = upper(take().text);
            if (option == "VIRTKEY") virtkey = true;
            else if (option == "ASCII") ascii = true;
            else if (option == "NOINVERT") spec.no_invert = true;
            else if (option == "SHIFT") spec.shift = true;
            else if (option == "CONTROL") spec.control = true;
            else if (option == "ALT") spec.alt = true;
            else throw CompileError(where, "unknown accelerator option " + option);
        }
        if (virtkey && ascii) throw CompileError(where, "an accelerator is VIRTKEY or ASCII, not both");
        if (key.named && ascii) throw CompileError(where, "a virtual-key name needs VIRTKEY");
        // A name implies a virtual key: `VK_F1, 100` needs no VIRTKEY and gives key 0x70. Numbers
        // and strings are characters unless VIRTKEY is written.
        spec.virtual_key = virtkey || key.named;
        if (spec.virtual_key && key.text) {
            // Index 0 exists because accelerator_key() refuses an empty string. Virtual-key codes
            // equal the character codes only for digits and upper-case letters; "a" would give
            // 0x61, which is the code of VK_NUMPAD1. A key written as a number skips this check.
            char16_t c = (*key.text)[0];
            bool fits = key.text->size() == 1 && ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'));
            if (!fits) throw CompileError(where, "a VIRTKEY character is a digit or an upper-case letter");
        }
        // ALT and NOINVERT are left out of this test and so remain allowed with a character key.
        if (!spec.virtual_key && (spec.shift || spec.control))
            throw CompileError(where, "SHIFT and CONTROL need VIRTKEY (a character says them itself)");
        spec.key = key.value;
        return spec;
    }

    // Collects either one ready-made icon file or a comma-separated list of pictures that each
    // have a DEPTH. The loop stops after an entry without one, so a comma behind an icon file is
    // left over and fails as the next statement's name.
    IconSpec icon() {
        IconSpec icon;
        do {
            icon.images.push_back(picture());
            // An entry without DEPTH is accepted only in first place; after other pictures it is
            // an error at that entry's own line.
            if (icon.images.back().depth == 0 && icon.images.size() > 1)
                throw CompileError(icon.images.back().where, "an icon file stands alone in its ICON");
        } while (icon.images.back().depth != 0 && skip_comma());
        return icon;
    }

    std::vector<Token> tokens_;
    std::string file_;
    size_t pos_ = 0;
};

}  // namespace

// The whole script is split into tokens before parsing starts, so a lexical error near the end is
// reported ahead of a grammar error near the top.
std::vector<ResourceStatement> parse_script(const std::string& source, const std::string& file_name) {
    return Parser(tokenize(source, file_name), file_name).run();
}

}  // namespace rescomp
