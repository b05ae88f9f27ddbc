// FindResourceW over the program's table: names and string types without
// regard to case, integer identifiers exactly, the right error when nothing
// matches, and the same answers however the questions follow each other.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace {

struct Question {
    LPCWSTR name;
    LPCWSTR type;
    bool found;
};

HRSRC find(const Question& q) { return FindResourceW(GetModuleHandleW(nullptr), q.name, q.type); }

TEST(FindResource, NamesAndTypesMatchWithoutCase) {
    HRSRC wave = find({u"DICEROLL", u"WAVE", true});
    ASSERT_NE(wave, nullptr);
    int n = 0;
    for (Question q : {Question{u"DiceRoll", u"WAVE", true}, Question{u"diceroll", u"wave", true},
                       Question{u"DICEROLL", u"Wave", true}})
        EXPECT_EQ(find(q), wave) << "spelling " << n++;
    // A name that only begins or ends like one is another name.
    for (Question q : {Question{u"DICE", u"WAVE", false}, Question{u"DICEROLLS", u"WAVE", false},
                       Question{u"", u"WAVE", false}}) {
        SetLastError(0);
        EXPECT_EQ(find(q), nullptr) << "other name " << n;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)) << "other name " << n++;
    }
    SetLastError(0);
    EXPECT_EQ(find({u"DICEROLL", u"WAV", false}), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    // An integer identifier is never a string name, nor the other way round.
    EXPECT_NE(find({MAKEINTRESOURCEW(101), RT_GROUP_ICON, true}), nullptr);
    EXPECT_EQ(find({u"101", RT_GROUP_ICON, false}), nullptr);
    EXPECT_EQ(find({MAKEINTRESOURCEW(101), u"WAVE", false}), nullptr);
}

// The answers do not depend on what was asked before: every question of a
// mixed list, asked in turn many times over, gets what it got alone.
TEST(FindResource, AnswersDoNotDependOnTheQuestionsBefore) {
    const std::vector<Question> questions{
        {u"DICEROLL", u"WAVE", true},          {MAKEINTRESOURCEW(101), RT_GROUP_ICON, true},
        {u"GameOver", u"WAVE", true},          {u"HIGHSCORE", u"wave", true},
        {u"NOSUCHSOUND", u"WAVE", false},      {MAKEINTRESOURCEW(102), RT_GROUP_ICON, true},
        {u"TopBounce", u"WAVE", true},         {MAKEINTRESOURCEW(130), RT_DIALOG, true},
        {u"SIDEBOUNCE", u"WAVE", true},        {MAKEINTRESOURCEW(9999), RT_GROUP_ICON, false},
    };
    std::vector<HRSRC> alone;
    for (const Question& q : questions) {
        alone.push_back(find(q));
        EXPECT_EQ(alone.back() != nullptr, q.found);
    }
    for (int round = 0; round < 5; ++round)
        for (size_t i = 0; i < questions.size(); i += 1 + round % 3)
            for (size_t j = i; j < questions.size(); j += 2 + round) EXPECT_EQ(find(questions[j]), alone[j]) << j;
}

}  // namespace
