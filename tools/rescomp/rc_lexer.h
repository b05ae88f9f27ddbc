// Splits a resource script into numbers, strings, words and punctuation.
// Comments are C and C++ style; strings are UTF-8 with a few escapes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics.h"

namespace rescomp {

enum class TokenKind { Number, String, Word, Comma, Hash, Bar, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;   // the word, or the string after escapes
    int64_t value = 0;  // the number
    int line = 0;
};

std::vector<Token> tokenize(const std::string& source, const std::string& file_name);

}  // namespace rescomp
