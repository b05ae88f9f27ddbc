// The texts of the About dialog: the credits' paragraphs and line breaks,
// the two-line product text and the slogan.
#include <gtest/gtest.h>

#include <regex>

#include "dialog_run.h"
#include "dialogs/credits.h"

namespace dialogs_test {
namespace {

// Keeps empty parts, so n separators give n + 1 parts: "a|||b" split at "|" gives "a", "", "",
// "b". The separator must not be empty, as the search would then never advance.
std::vector<std::u16string> split(const std::u16string& text, const std::u16string& separator) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::u16string::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

TEST(CreditsText, FiveParagraphsWithEightSoftLineBreaks) {
    const std::u16string credits = CreditsTextContent;
    std::vector<std::u16string> lines = split(credits, u"\r\r\n");
    ASSERT_EQ(lines.size(), 9u) << "eight CR CR LF breaks";
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        // Even indices 0 to 8 are the five paragraphs, odd ones the empty lines between them.
        EXPECT_EQ(lines[i].empty(), i % 2 == 1) << "paragraphs with one empty line between";
        EXPECT_EQ(lines[i].find_first_of(u"\r\n"), std::u16string::npos) << "no other line breaks";
    }
    EXPECT_NE(lines[4].find(u"beta tester"), std::u16string::npos);
    // std::regex has no traits for char16_t, so the line is narrowed first; the ASCII check below
    // covers the characters this relies on.
    EXPECT_TRUE(std::regex_search(std::string(lines[8].begin(), lines[8].end()), std::regex("https?://[a-z0-9.-]+\\.[a-z]+")));
    for (char16_t c : credits) EXPECT_LT(c, 0x80) << "plain ASCII, which every font of the layer has";
}

// The three statics of the template, in template order: the product text,
// the picture and the slogan.
std::vector<std::string> about_statics() {
    ScriptRun run;
    run.run("tap 1029\ndump\n");
    std::vector<std::string> texts;
    // A fatal assertion cannot be used in a function that returns a value. The empty list makes
    // the callers' check for three statics fail instead.
    if (run.dumps().size() != 1u) return texts;
    const json::Value* about = top_window(run.dump(0), kAboutTitle);
    if (!about) return texts;
    // Callers index the result by position, so it keeps the order of the dump.
    for (const json::Value& control : (*about)["children"].array())
        if (control["class"].string() == "STATIC") texts.push_back(control["text"].string());
    return texts;
}

TEST(AboutTexts, ProductTextIsTwoLinesSplitByASingleCarriageReturn) {
    std::vector<std::string> statics = about_statics();
    ASSERT_EQ(statics.size(), 3u);
    const std::string& product = statics[0];
    EXPECT_EQ(std::count(product.begin(), product.end(), '\r'), 1) << product;
    EXPECT_EQ(product.find('\n'), std::string::npos) << product;
    // Without a CR both parts become the whole text, because npos + 1 wraps to 0; the checks below
    // then still run without an exception.
    std::string first = product.substr(0, product.find('\r')), second = product.substr(product.find('\r') + 1);
    EXPECT_NE(first.find("QuintroCE"), std::string::npos);
    EXPECT_TRUE(std::regex_search(first, std::regex("2002.*2003"))) << first;
    EXPECT_NE(second.find("1.04"), std::string::npos) << second;
    EXPECT_TRUE(std::regex_search(second, std::regex("\\b20[0-9][0-9]\\b"))) << second;
}

TEST(AboutTexts, SloganIsOneLineWithOneBlankOnEachSide) {
    std::vector<std::string> statics = about_statics();
    ASSERT_EQ(statics.size(), 3u);
    const std::string& slogan = statics[2];
    ASSERT_GE(slogan.size(), 3u);
    // The second and the second-last character must not be blanks, so " ab " matches while two
    // blanks at either end do not.
    EXPECT_TRUE(std::regex_match(slogan, std::regex(" [^ \r\n][^\r\n]*[^ \r\n] "))) << '"' << slogan << '"';
    EXPECT_EQ(statics[1], "") << "the picture's static has no text";
}

}  // namespace
}  // namespace dialogs_test
