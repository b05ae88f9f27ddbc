/*
 * Turns the text of a resource script into a flat token list in one left-to-right pass. The main
 * loop drops blanks and comments, swallows the include of a known system header without emitting
 * anything, and otherwise reads one token at a time until the text runs out. The reading methods
 * share one position and one line counter, which is how an error gets its line. The first bad
 * character, number, string or header throws CompileError, so no partial list comes back.
 */
#include "rc_lexer.h"

#include <cctype>

namespace rescomp {
namespace {

// Keeps references to the caller's strings, so it must not outlive them; tokenize() uses it as a
// temporary within one expression.
class Lexer {
public:
    Lexer(const std::string& source, const std::string& file) : source_(source), file_(file) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        for (;;) {
            skip_blanks_and_comments();
            if (at_end()) break;
            // This test has to come before next_token(), which would return the '#' as a Hash and
            // `include` as a Word.
            if (at_include_line()) {
                system_include();
                continue;
            }
            tokens.push_back(next_token());
        }
        // The parser stops at this token and never steps past it, so the list ends with it even
        // for an empty script.
        tokens.push_back(Token{TokenKind::End, "", 0, line_});
        return tokens;
    }

private:
    bool at_end() const { return pos_ >= source_.size(); }
    // Past the end this gives '\0', so callers can look ahead without a bounds check of their own.
    char peek(size_t ahead = 0) const { return pos_ + ahead < source_.size() ? source_[pos_ + ahead] : '\0'; }
    // Needs a character to be left. Newlines are counted here alone, so whatever may cross a line
    // end has to go through this method.
    char take() {
        char c = source_[pos_++];
        if (c == '\n') ++line_;
        return c;
    }
    [[noreturn]] void fail(const std::string& message) const { throw CompileError({file_, line_}, message); }

    void skip_blanks_and_comments() {
        while (!at_end()) {
            if (std::isspace(static_cast<unsigned char>(peek()))) {
                take();
            } else if (peek() == '/' && peek(1) == '/') {
                while (!at_end() && peek() != '\n') take();
            } else if (peek() == '/' && peek(1) == '*') {
                // Kept so that the error names the line where the comment opens, not the last line
                // of the script.
                int start = line_;
                take(), take();
                while (!at_end() && !(peek() == '*' && peek(1) == '/')) take();
                if (at_end()) throw CompileError({file_, start}, "unterminated comment");
                take(), take();
            } else {
                return;
            }
        }
    }

    // Walks back to the line's start and accepts only blanks before the '#', which leaves the '#'
    // of an ordinal such as `CONTROL #5` to next_token().
    bool at_include_line() const {
        if (source_.compare(pos_, 8, "#include") != 0) return false;
        for (size_t at = pos_; at > 0 && source_[at - 1] != '\n'; --at)
            if (!std::isspace(static_cast<unsigned char>(source_[at - 1]))) return false;
        return true;
    }

    // Scripts include the system's headers for the names of styles and keys,
    // which this compiler knows itself; other files it does not include.
    void system_include() {
        // The skipped word holds no newline, so bypassing take() keeps the line count right.
        pos_ += 8;
        while (peek() == ' ' || peek() == '\t') take();
        std::string name;
        if (peek() == '<')
            for (take(); !at_end() && peek() != '>' && peek() != '\n';) name += take();
        if (peek() != '>') fail("expected #include <header>");
        take();
        // The match is exact, case included: <Windows.h> is refused. Text after the '>' is read as
        // ordinary tokens.
        for (const char* known : {"windows.h", "winresrc.h", "winres.h", "winuser.h"})
            if (name == known) return;
        fail("#include <" + name + ">: only <windows.h>, <winresrc.h>, <winres.h> and <winuser.h>, whose names are built in");
    }

    Token next_token() {
        Token token;
        token.line = line_;
        char c = peek();
        if (c == ',') {
            take();
            token.kind = TokenKind::Comma;
        } else if (c == '#') {
            take();
            token.kind = TokenKind::Hash;
        } else if (c == '|') {
            take();
            token.kind = TokenKind::Bar;
        } else if (c == '"') {
            token.kind = TokenKind::String;
            token.text = string_literal();
        } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && std::isdigit(static_cast<unsigned char>(peek(1))))) {
            // A minus sign counts only with a digit right behind it; `- 5` ends in the
            // unexpected-character error.
            token.kind = TokenKind::Number;
            token.value = number();
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            token.kind = TokenKind::Word;
            while (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_') token.text += take();
        } else {
            fail(std::string("unexpected character '") + c + "'");
        }
        return token;
    }

    // Bytes other than escapes are copied unchanged, so UTF-8 sequences pass through here and are
    // checked when the parser converts the text.
    std::string string_literal() {
        take();  // opening quote
        std::string text;
        for (;;) {
            if (at_end() || peek() == '\n') fail("unterminated string");
            char c = take();
            if (c == '"') return text;
            if (c != '\\') {
                text += c;
                continue;
            }
            // A backslash as the script's last character yields '\0' here and so ends in the
            // unknown-escape error.
            switch (at_end() ? '\0' : take()) {
                case 'r': text += '\r'; break;
                case 'n': text += '\n'; break;
                case 't': text += '\t'; break;
                case '\\': text += '\\'; break;
                case '"': text += '"'; break;
                default: fail("unknown escape in string (use \\r \\n \\t \\\\ or \\\")");
            }
        }
    }

    // Reads decimal or 0x-prefixed digits: 0x1F gives 1 * 16 + 15 = 31. A leading zero does not
    // mean octal, so 010 is ten. Letters are consumed too, which makes `12ab` an error instead of
    // a number followed by a word.
    int64_t number() {
        bool negative = peek() == '-';
        if (negative) take();
        int base = 10;
        if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
            take(), take();
            base = 16;
            if (!std::isxdigit(static_cast<unsigned char>(peek()))) fail("hexadecimal number without digits");
        }
        int64_t value = 0;
        while (std::isalnum(static_cast<unsigned char>(peek()))) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(take())));
            // 99 is above both bases, so a letter past 'f' fails the check below.
            int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99);
            if (digit >= base) fail(std::string("bad digit '") + c + "' in number");
            value = value * base + digit;
            // Checked after each digit: the value stays within 32 bits before the next
            // multiplication, so the 64-bit sum cannot overflow. The limit applies to the
            // magnitude, before the sign.
            if (value > 0xFFFFFFFFll) fail("number out of range");
        }
        return negative ? -value : value;
    }

    const std::string& source_;
    const std::string& file_;
    size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<Token> tokenize(const std::string& source, const std::string& file_name) {
    return Lexer(source, file_name).run();
}

}  // namespace rescomp
