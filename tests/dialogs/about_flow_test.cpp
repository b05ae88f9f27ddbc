// The About dialog driven through the real program: its ways out, the way
// to the Hall of Fame, the sound toggle and the credits box.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialog_run.h"
#include "dialogs/credits.h"

namespace dialogs_test {
namespace {

using Titles = std::vector<std::string>;

// One byte per character, so the size of this string can be compared with that of a dumped text.
std::string credits_utf8() {
    std::string out;
    for (const WCHAR* p = CreditsTextContent; *p; ++p) out += static_cast<char>(*p);  // the credits are ASCII
    return out;
}

// Also false when the main window is absent, so a false result means "disabled" only together with
// a check of the titles.
bool main_enabled(const json::Value& dump) {
    const json::Value* main = top_window(dump, kMainTitle);
    return main && (*main)["enabled"].boolean();
}

TEST(AboutFlow, OpensModallyOverTheMainWindowAndCloseReturnsToIt) {
    ScriptRun run;
    // The first dump is taken while the dialog's modal loop runs, the second after control 1 has
    // ended it.
    run.run("tap 1029\ndump\ntap 1\ndump\n");
    ASSERT_EQ(run.dumps().size(), 2u);
    EXPECT_EQ(top_titles(run.dump(0)), (Titles{kAboutTitle, kMainTitle}));
    EXPECT_EQ(foreground_title(run.dump(0)), kAboutTitle);
    EXPECT_FALSE(main_enabled(run.dump(0)));
    EXPECT_EQ(top_titles(run.dump(1)), (Titles{kMainTitle}));
    EXPECT_EQ(foreground_title(run.dump(1)), kMainTitle);
    EXPECT_TRUE(main_enabled(run.dump(1)));
}

// The cancel command of the About dialog is "High Score": whatever sends it
// opens the Hall of Fame over the About dialog.
class CancelInAbout : public testing::TestWithParam<const char*> {};

TEST_P(CancelInAbout, OpensTheHallOfFame) {
    ScriptRun run;
    // For "key Escape" the script is: tap 1029, key Escape, dump, tap 1, dump. The last tap goes
    // to the Hall of Fame, yet the second dump must show the About dialog gone as well.
    run.run(std::string("tap 1029\n") + GetParam() + "\ndump\ntap 1\ndump\n");
    ASSERT_EQ(run.dumps().size(), 2u);
    EXPECT_EQ(top_titles(run.dump(0)), (Titles{kHallOfFameTitle, kAboutTitle, kMainTitle}));
    EXPECT_EQ(foreground_title(run.dump(0)), kHallOfFameTitle);
    EXPECT_FALSE((*top_window(run.dump(0), kAboutTitle))["enabled"].boolean());
    EXPECT_EQ(top_titles(run.dump(1)), (Titles{kMainTitle}));
}

INSTANTIATE_TEST_SUITE_P(Ways, CancelInAbout, testing::Values("tap 2", "key Escape", "close"));

// Every way out of the Hall of Fame closes the About dialog too.
struct WayOut {
    const char* name;
    const char* lines;
    // HighScore in the store once both dialogs are closed: the seeded 300, or 0 if the scores were
    // cleared on the way.
    uint32_t stored_after;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class HallOfFameWayOut : public testing::TestWithParam<WayOut> {};

TEST_P(HallOfFameWayOut, ClosesBothDialogs) {
    ScriptRun run({.sound_off = std::nullopt, .high_score = 300});
    // The main window is still open at the dump, so a cleared score has to be in the store before
    // the program exits.
    run.run(std::string("tap 1029\ntap 2\n") + GetParam().lines + "\ndump\n");
    ASSERT_EQ(run.dumps().size(), 1u);
    const json::Value& after = run.dump(0);
    EXPECT_EQ(top_titles(after), (Titles{kMainTitle}));
    EXPECT_EQ(foreground_title(after), kMainTitle);
    EXPECT_TRUE(main_enabled(after));
    EXPECT_EQ(dumped_value(after, "HighScore"), GetParam().stored_after);
}

// The name of each case becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ways, HallOfFameWayOut,
                         testing::Values(WayOut{"Close", "tap 1", 300}, WayOut{"ClearThenClose", "tap 1034\ntap 1", 0},
                                         WayOut{"ClearTwiceThenClose", "tap 1034\ntap 1034\ntap 1", 0},
                                         WayOut{"Escape", "key Escape", 300},
                                         WayOut{"ClearThenEscape", "tap 1034\nkey Escape", 0},
                                         WayOut{"CloseRequest", "close", 300}),
                         [](const testing::TestParamInfo<WayOut>& info) { return info.param.name; });

// The sound toggle, by a tap on the switch or the key M: 0 becomes 1 and
// anything else 0, and the registry hears of it at once (a killed program
// never gets to the exit path), and again at exit.
struct Toggle {
    // Empty means the value is not seeded, and the dumps must then show it missing too.
    std::optional<uint32_t> stored;
    int taps;
    uint32_t saved;
};

void PrintTo(const Toggle& t, std::ostream* os) {
    *os << (t.stored ? std::to_string(*t.stored) : "none") << " tapped " << t.taps;
}

class SoundToggle : public testing::TestWithParam<std::tuple<Toggle, const char*>> {};

TEST_P(SoundToggle, SavedAtOnceAndAtExit) {
    const auto& [toggle, way] = GetParam();
    ScriptRun run({.sound_off = toggle.stored, .high_score = std::nullopt});
    std::string script = "tap 1029\n";
    for (int i = 0; i < toggle.taps; ++i) script += std::string(way) + "\ndump\n";
    script += "tap 1\ndump\nclose\n";
    run.run(script);
    ASSERT_EQ(run.dumps().size(), static_cast<size_t>(toggle.taps) + 1);
    std::optional<uint32_t> value = toggle.stored;
    for (int i = 0; i < toggle.taps; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(top_titles(run.dump(i)), (Titles{kAboutTitle, kMainTitle})) << "the dialog stays open";
        value = value.value_or(0) == 0 ? 1 : 0;
        EXPECT_EQ(dumped_value(run.dump(i), "SoundOff"), value);
    }
    EXPECT_EQ(dumped_value(run.dumps().back(), "SoundOff"), value);
    EXPECT_EQ(run.stored("SoundOff"), toggle.saved);
}

INSTANTIATE_TEST_SUITE_P(Values, SoundToggle,
                         testing::Combine(testing::Values(Toggle{std::nullopt, 1, 1}, Toggle{0, 1, 1}, Toggle{0, 2, 0},
                                                          Toggle{1, 1, 0}, Toggle{1, 2, 1}, Toggle{2, 1, 0},
                                                          Toggle{2, 2, 1}, Toggle{0xFFFFFFFF, 1, 0}, Toggle{1, 0, 1}),
                                          testing::Values("tap 1038", "key m")));

// M on any button of the About box is the switch; in the credits box it is a letter.
TEST(SoundKey, InTheCreditsBoxTypesALetter) {
    ScriptRun run({.sound_off = 0, .high_score = std::nullopt});
    run.run("tap 1029\ntap 1033\nkey m\ndump\n");
    ASSERT_EQ(run.dumps().size(), 1u);
    EXPECT_EQ(dumped_value(run.dump(0), "SoundOff"), 0u);
    EXPECT_EQ(control_text(run.dump(0), kAboutTitle, 1033).size(), credits_utf8().size() + 1);
}

// M in the main window is the same switch: the game plays silently from
// then on, and the setting is stored at once.
struct MainKeys {
    const char* keys;
    bool muted;
};

class SoundKeyInTheMainWindow : public testing::TestWithParam<MainKeys> {};

TEST_P(SoundKeyInTheMainWindow, MutesTheGame) {
    ScriptRun run;
    run.run(std::string(GetParam().keys) + "dump\ntap 1025\ndump\n");
    ASSERT_EQ(run.dumps().size(), 2u);
    const size_t before = run.dump(0)["sounds"].array().size();
    const size_t after = run.dump(1)["sounds"].array().size();
    EXPECT_EQ(after == before, GetParam().muted) << "the new game's roll sounds unless muted";
    EXPECT_EQ(dumped_value(run.dump(0), "SoundOff").value_or(0), GetParam().muted ? 1u : 0u);
    EXPECT_EQ(top_titles(run.dump(0)), (Titles{kMainTitle}));
}

INSTANTIATE_TEST_SUITE_P(Keys, SoundKeyInTheMainWindow,
                         testing::Values(MainKeys{"", false}, MainKeys{"key m\n", true},
                                         MainKeys{"key m\nkey m\n", false}));

TEST(CreditsBox, HoldsTheCreditsRightAfterOpening) {
    ScriptRun run;
    run.run("tap 1029\ndump\n");
    ASSERT_EQ(run.dumps().size(), 1u);
    EXPECT_EQ(control_text(run.dump(0), kAboutTitle, 1033), credits_utf8());
}

TEST(CreditsBox, TypedTextIsGoneAtTheNextOpening) {
    ScriptRun run;
    run.run("tap 1029\ntap 1033\ntype Hello\ndump\ntap 1\ntap 1029\ndump\n");
    ASSERT_EQ(run.dumps().size(), 2u);
    std::string typed = control_text(run.dump(0), kAboutTitle, 1033);
    EXPECT_NE(typed.find("Hello"), std::string::npos) << typed;
    // Exactly the five letters of "Hello" are added, so typing inserts text and replaces none of
    // the credits.
    EXPECT_EQ(typed.size(), credits_utf8().size() + 5);
    // The box's change notifications while typing are left alone.
    EXPECT_EQ(top_titles(run.dump(0)), (Titles{kAboutTitle, kMainTitle}));
    EXPECT_EQ(control_text(run.dump(1), kAboutTitle, 1033), credits_utf8());
}

TEST(CreditsBox, EnterInsertsALineBreakInsteadOfPressingAButton) {
    ScriptRun run;
    run.run("tap 1029\ntap 1033\nkey Return\ndump\n");
    ASSERT_EQ(run.dumps().size(), 1u);
    const json::Value& dump = run.dump(0);
    EXPECT_EQ(top_titles(dump), (Titles{kAboutTitle, kMainTitle}));
    std::string text = control_text(dump, kAboutTitle, 1033);
    // The line break is stored as CR LF, two characters. Its LF joins the eight in the credits,
    // which gives the nine counted below.
    EXPECT_EQ(text.size(), credits_utf8().size() + 2);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9) << text;
    const json::Value* box = child(*top_window(dump, kAboutTitle), 1033);
    ASSERT_NE(box, nullptr);
    // Windows are matched by handle: the focus must still be in the box after Return.
    EXPECT_EQ(dump["focus"].number(), (*box)["hwnd"].number());
}

TEST(CreditsBox, EnterOnTheCloseButtonStillPressesIt) {
    ScriptRun run;
    // Nothing taps the credits box first, so Return does not go there. Only the main window may
    // remain: had Return sent the cancel command, the Hall of Fame would be open.
    run.run("tap 1029\nkey Return\ndump\n");
    ASSERT_EQ(run.dumps().size(), 1u);
    EXPECT_EQ(top_titles(run.dump(0)), (Titles{kMainTitle}));
}

}  // namespace
}  // namespace dialogs_test
