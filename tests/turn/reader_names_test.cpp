// What a screen reader is told of the main window: the dice as check boxes
// named by their faces, the rows with their state, Play with its caption,
// the glyph buttons, and the announcements of each roll, each score placed
// and the game's end.
#include <winlayer/accessible.h>

#include <string>
#include <vector>

#include "turn_fixture.h"

namespace turn {
namespace {

// These tests check what the main window tells a screen reader, both when it is asked and when it
// speaks up by itself. Names, roles and states are read control by control through
// WinLayerDescribeWindow. Announcements arrive through a live-region event hook, whose callback
// fetches the text and appends it to the running test's list. The callback has no parameter for a
// fixture, so this pointer links the two and is set only while a test runs.
std::vector<std::u16string>* g_said = nullptr;

// As the page's mirror listens: the announcement is asked for at once.
void CALLBACK listen(HWINEVENTHOOK, DWORD, HWND hwnd, LONG, LONG, DWORD, DWORD) {
    WINDESCRIPTIONW d{};
    d.hwnd = hwnd;
    // The window writes its text into d through the pointer in wParam; SendMessageW returns only
    // after that, so d can live on the stack.
    SendMessageW(hwnd, WM_GETOBJECT, reinterpret_cast<WPARAM>(&d), OBJID_WINLAYER_ANNOUNCEMENT);
    g_said->push_back(d.name);
}

class ReaderNames : public TurnTest {
protected:
    void SetUp() override {
        g_said = &said;
        hook = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, listen, 0, 0,
                               WINEVENT_INCONTEXT);
    }
    void TearDown() override {
        // Unhook first: an event arriving after the pointer is cleared would make listen
        // dereference null.
        UnhookWinEvent(hook);
        g_said = nullptr;
        TurnTest::TearDown();
    }
    WINDESCRIPTIONW of(int id) const {
        WINDESCRIPTIONW d{};
        // A failed call is recorded but does not stop the test, and the caller still gets d.
        EXPECT_TRUE(WinLayerDescribeWindow(game.control(id), &d));
        return d;
    }
    std::u16string name(int id) const { return of(id).name; }
    std::u16string faces() const {
        static const char16_t* words[] = {u"one", u"two", u"three", u"four", u"five", u"six"};
        std::u16string out;
        // Face '1' maps to index 0, so dice "12345" give "one, two, three, four, five". A
        // character outside '1' to '6' would index past the table.
        for (char16_t face : dice()) out += (out.empty() ? u"" : u", ") + std::u16string(words[face - u'1']);
        return out;
    }
    std::u16string number(int n) const {
        std::string s = std::to_string(n);
        return std::u16string(s.begin(), s.end());
    }

    std::vector<std::u16string> said;
    HWINEVENTHOOK hook = nullptr;
};

TEST_F(ReaderNames, DiceAreCheckBoxesNamedByTheirFacesAndCheckedWhilePicked) {
    game.tap(NewGameButton);
    game.set_dice("12345");
    struct {
        int id;
        const char16_t* name;
    } cases[] = {{1000, u"Die 1, one"}, {1002, u"Die 3, three"}, {1004, u"Die 5, five"}};
    for (const auto& c : cases) {
        WINDESCRIPTIONW d = of(c.id);
        EXPECT_EQ(std::u16string(d.name), c.name);
        EXPECT_EQ(d.role, static_cast<UINT>(WDR_CHECKBOX));
        EXPECT_EQ(d.state, 0u);
    }
    game.tap(1002);
    EXPECT_EQ(of(1002).state, static_cast<UINT>(WDS_CHECKED));
    EXPECT_EQ(of(1000).state, 0u);
    game.tap(1002);
    EXPECT_EQ(of(1002).state, 0u);
}

TEST_F(ReaderNames, RowsSayWhetherTheyAreEmptyWouldScoreOrAreScoredAndPlaySaysItsCaption) {
    EXPECT_EQ(name(PlayButton), u"Play: Tap Play Button");
    game.tap(NewGameButton);
    game.set_dice("22333");
    EXPECT_EQ(name(1019), u"Full House, empty");
    EXPECT_EQ(of(1019).role, static_cast<UINT>(WDR_BUTTON));
    game.tap(1019);
    // The tentative score is read from the row itself, so the same number can be expected before
    // and after Play commits it.
    int score = row_score(1019);
    EXPECT_EQ(name(1019), u"Full House, would score " + number(score));
    EXPECT_EQ(name(PlayButton), u"Play: Score");
    EXPECT_EQ(of(PlayButton).role, static_cast<UINT>(WDR_BUTTON));
    game.tap(PlayButton);
    EXPECT_EQ(name(1019), u"Full House, scored " + number(score));
    EXPECT_EQ(name(ScoreRow), u"Score, " + number(score));
    EXPECT_EQ(of(ScoreRow).role, static_cast<UINT>(WDR_TEXT));
    EXPECT_EQ(name(1006), u"Ones, empty");
}

TEST_F(ReaderNames, GlyphButtonsAreNamedByWhatTheyDo) {
    for (auto [id, text] : {std::pair{NewGameButton, u"New game"}, std::pair{AboutButton, u"About"}}) {
        WINDESCRIPTIONW d = of(id);
        EXPECT_EQ(std::u16string(d.name), text);
        EXPECT_EQ(d.role, static_cast<UINT>(WDR_BUTTON));
    }
    WINDESCRIPTIONW banner = of(BannerPicture);
    EXPECT_EQ(banner.role, static_cast<UINT>(WDR_NONE)) << "the banner is a picture";
}

TEST_F(ReaderNames, EachRollEachScoreAndTheEndAreAnnounced) {
    game.tap(NewGameButton);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], u"Roll 1: " + faces());
    game.tap(1000);
    game.tap(PlayButton);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1], u"Roll 2: " + faces());
    // Five ones earn 5 in Ones, and as the first row scored it also makes the total 5.
    game.set_dice("11111");
    game.tap(1006);
    game.tap(PlayButton);
    // This one Play adds two entries, the committed score and then the next turn's opening roll.
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(said[2], u"Ones scored 5, total 5");
    EXPECT_EQ(said[3], u"Roll 1: " + faces());

    reach_last_commit();
    // The fourteen turns just played left their own announcements; only those of the final Play
    // count here.
    said.clear();
    commit_without_best();
    int total = row_score(ScoreRow);
    ASSERT_EQ(said.size(), 2u);
    // Fourteen characters cover "Quintro scored", leaving the points out of the comparison.
    EXPECT_EQ(said[0].substr(0, 14), u"Quintro scored");
    EXPECT_EQ(said[1], u"Game over with " + number(total) + u" points");
}

}  // namespace
}  // namespace turn
