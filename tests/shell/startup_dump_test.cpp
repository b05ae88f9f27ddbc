// The freshly started game as the automation dump shows it: the main window
// and its 27 controls, in template order, where the template puts them after
// the start-up adjustments.
#include <gtest/gtest.h>

#include "shell_fixtures.h"

namespace {

using shell_test::child;
using shell_test::dlu_x;
using shell_test::dlu_y;
using shell_test::integer;
using shell_test::rect_of;

// One expected control. The rows of kControls are in template order, which the order test relies
// on when it pairs row i with child i; the other tests look controls up by id.
struct TemplateControl {
    int id;
    const char* cls;
    const char* text;
    // Compared whole with the dumped style, and also the source of the expected visible and
    // enabled flags, so a changed bit here can shift three checks at once.
    unsigned style;
    // x and cx go through dlu_x, y and cy through dlu_y, before anything is compared in pixels.
    int x, y, cx, cy;  // dialog units
};

// The main window's template, control by control.
const TemplateControl kControls[] = {
    {1005, "BUTTON", "Tap Play Button", 0x58002001, 77, 1, 38, 26},
    {1013, "BUTTON", "One Pair", 0x5000010B, 54, 28, 77, 9},
    {1014, "BUTTON", "Two Pair", 0x5000010B, 54, 36, 77, 9},
    {1015, "BUTTON", "Three Of A Kind", 0x5000010B, 54, 44, 77, 9},
    {1016, "BUTTON", "Four Of A Kind", 0x5000010B, 54, 52, 77, 9},
    {1017, "BUTTON", "Small Straight", 0x5000010B, 54, 60, 77, 9},
    {1018, "BUTTON", "Large Straight", 0x5000010B, 54, 68, 77, 9},
    {1019, "BUTTON", "Full House", 0x5000010B, 54, 76, 77, 9},
    {1020, "BUTTON", "Chance", 0x5000010B, 54, 84, 77, 9},
    {1021, "BUTTON", "Quintro", 0x5000010B, 54, 92, 77, 9},
    {1000, "NXDice", "1", 0x4000000B, 4, 4, 11, 11},
    {1001, "NXDice", "2", 0x4000000B, 16, 4, 11, 11},
    {1002, "NXDice", "3", 0x4000000B, 28, 4, 11, 11},
    {1003, "NXDice", "4", 0x4000000B, 40, 4, 11, 11},
    {1004, "NXDice", "6", 0x4000000B, 52, 4, 11, 11},
    {1028, "STATIC", "", 0x5000010E, 1, 1, 75, 26},
    {1006, "BUTTON", "Ones", 0x5000010B, 1, 28, 53, 9},
    {1007, "BUTTON", "Twos", 0x5000010B, 1, 36, 53, 9},
    {1008, "BUTTON", "Threes", 0x5000010B, 1, 44, 53, 9},
    {1009, "BUTTON", "Fours", 0x5000010B, 1, 52, 53, 9},
    {1010, "BUTTON", "Fives", 0x5000010B, 1, 60, 53, 9},
    {1011, "BUTTON", "Sixes", 0x5000010B, 1, 68, 53, 9},
    {1012, "BUTTON", "Bonus", 0x5000010B, 1, 76, 53, 9},
    {1022, "BUTTON", "SubTotal", 0x5000010B, 1, 84, 53, 9},
    {1023, "BUTTON", "Score", 0x5000010B, 1, 92, 53, 9},
    {1029, "RVGlyphBtn", "", 0x50000000, 117, 15, 13, 13},
    {1025, "RVGlyphBtn", "", 0x50000000, 117, 1, 13, 13},
};

// The centring test works out the window's expected left and top from this size, so it has to
// match the screen the started game runs on.
constexpr int kScreenWidth = 240, kScreenHeight = 320;

// Where a control ends, in pixels from the client origin: its template
// place, changed only where start-up and initialisation move it on.
RECT expected_client_rect(const TemplateControl& c) {
    // Place and size are converted separately, so the right edge is dlu_x(x) + dlu_x(cx), which
    // rounding may make differ from dlu_x(x + cx).
    int left = dlu_x(c.x), top = dlu_y(c.y), width = dlu_x(c.cx), height = dlu_y(c.cy);
    switch (c.id) {
        case 1005:  // Play: one pixel lower, one wider, one shorter
            // The lower top and the smaller height cancel out: the bottom edge stays at dlu_y(1) +
            // dlu_y(26), and only the top and right edges move.
            top += 1;
            width += 1;
            height -= 1;
            break;
        case 1025:  // New game: 20 by 20, one pixel below its origin
            top += 1;
            width = height = 20;
            break;
        case 1029:  // About: 20 by 20, one pixel above its origin
            top -= 1;
            width = height = 20;
            break;
        case 1028:  // the banner takes the size of its 112 by 43 bitmap
            // Only the size is replaced; left and top stay at the converted template place.
            width = 112;
            height = 43;
            break;
    }
    return {left, top, left + width, top + height};
}

// Runs the game once for the whole suite and lets each test read that one dump. The tests may
// share the run because none of them changes it.
class FreshStart : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The directory object lives only until this function returns; the tests need just the
        // exit status and the captured output kept in run_.
        test::TempDir home;
        run_ = new test::Run(test::run_game("dump\n", home.path()));
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, which is why the tests can
        // use main_ without checking it for null.
        ASSERT_EQ(run_->status, 0) << run_->err;
        auto lines = shell_test::dumps(run_->out);
        ASSERT_EQ(lines.size(), 1u) << run_->out;
        dump_ = lines[0];
        ASSERT_EQ(dump_["windows"].array().size(), 1u) << "one top-level window, the main one";
        // Points into dump_, not into the local lines, so it stays valid through the test body.
        // Assigning dump_ again after this would leave it dangling.
        main_ = &dump_["windows"][0];
    }

    // Set only between SetUpTestSuite and TearDownTestSuite, and null outside that span.
    static test::Run* run_;
    json::Value dump_;
    const json::Value* main_ = nullptr;
};

test::Run* FreshStart::run_ = nullptr;

TEST_F(FreshStart, MainWindowIsTheCaptionedDialogWithACloseBox) {
    const json::Value& w = *main_;
    EXPECT_EQ(w["text"].string(), "QuintroCE!");
    // The class name Windows gives its standard dialogs.
    EXPECT_EQ(w["class"].string(), "#32770");
    EXPECT_TRUE(w["visible"].boolean());
    EXPECT_TRUE(w["enabled"].boolean());
    // The dump holds the style as a plain number; as unsigned it can be compared bit by bit. The
    // expected value comes to 0x12C808C0.
    unsigned style = static_cast<unsigned>(w["style"].number());
    // The template's style with WS_SYSMENU added and WS_VISIBLE from ShowWindow.
    EXPECT_EQ(style, 0x02C008C0u | WS_SYSMENU | WS_VISIBLE);
    EXPECT_EQ(integer(dump_["foreground"]), integer(w["hwnd"]));
}

TEST_F(FreshStart, ControlsComeInTemplateOrderWithTheirTextsAndStyles) {
    const json::Array& children = (*main_)["children"].array();
    // Must be fatal: the loop below indexes kControls by the child's position, and a 28th child
    // would read past its end.
    ASSERT_EQ(children.size(), std::size(kControls));
    for (size_t i = 0; i < children.size(); ++i) {
        const TemplateControl& c = kControls[i];
        const json::Value& w = children[i];
        SCOPED_TRACE("control #" + std::to_string(i + 1) + " (" + std::to_string(c.id) + ")");
        EXPECT_EQ(integer(w["id"]), c.id);
        EXPECT_EQ(w["class"].string(), c.cls);
        EXPECT_EQ(w["text"].string(), c.text);
        EXPECT_EQ(static_cast<unsigned>(w["style"].number()), c.style);
        // The dice's 0x4000000B lacks the WS_VISIBLE bit 0x10000000, so they must be hidden. In
        // the next check Play's 0x58002001 contains WS_DISABLED, 0x08000000, so it must be
        // disabled.
        EXPECT_EQ(w["visible"].boolean(), (c.style & WS_VISIBLE) != 0);
        EXPECT_EQ(w["enabled"].boolean(), (c.style & WS_DISABLED) == 0);
        EXPECT_TRUE(w["children"].array().empty());
        // NXDice and RVGlyphBtn count as buttons here too; of the 27 controls only the banner,
        // 1028, must come without a check state.
        bool button_kind = std::string(c.cls) != "STATIC";
        EXPECT_EQ(w.has("check"), button_kind);
        if (button_kind) {
            EXPECT_EQ(integer(w["check"]), 0);
        }
    }
}

TEST_F(FreshStart, DiceAreHiddenAndPlayIsDisabled) {
    for (int id = 1000; id <= 1004; ++id) {
        const json::Value* die = child(*main_, id);
        ASSERT_NE(die, nullptr) << id;
        EXPECT_FALSE((*die)["visible"].boolean()) << id;
    }
    const json::Value* play = child(*main_, 1005);
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE((*play)["enabled"].boolean());
    EXPECT_EQ((*play)["text"].string(), "Tap Play Button");
}

TEST_F(FreshStart, EveryControlSitsWhereItsTemplatePutsIt) {
    // Subtracting the client origin makes the check independent of where the window stands on the
    // screen.
    RECT client = rect_of(*main_, "client");
    for (const TemplateControl& c : kControls) {
        SCOPED_TRACE(c.id);
        const json::Value* w = child(*main_, c.id);
        ASSERT_NE(w, nullptr);
        RECT expected = expected_client_rect(c);
        RECT actual = rect_of(*w);
        EXPECT_EQ(actual.left - client.left, expected.left);
        EXPECT_EQ(actual.top - client.top, expected.top);
        EXPECT_EQ(actual.right - client.left, expected.right);
        EXPECT_EQ(actual.bottom - client.top, expected.bottom);
        // Child controls have no frame of their own here.
        EXPECT_EQ(rect_of(*w, "client").left, actual.left);
    }
}

TEST_F(FreshStart, GlyphButtonsAreTwentyPixelsSquareNewGameAboveAbout) {
    RECT client = rect_of(*main_, "client");
    RECT new_game = rect_of(*child(*main_, 1025)), about = rect_of(*child(*main_, 1029));
    for (const RECT& r : {new_game, about}) {
        EXPECT_EQ(r.right - r.left, 20);
        EXPECT_EQ(r.bottom - r.top, 20);
    }
    EXPECT_EQ(new_game.top - client.top, dlu_y(1) + 1);
    EXPECT_EQ(about.top - client.top, dlu_y(15) - 1);
    EXPECT_EQ(new_game.left, about.left);
    // New game ends at dlu_y(1) + 21 and About starts at dlu_y(15) - 1, so the two template rows
    // must lie at least 22 pixels apart. A bottom edge is exclusive, so equal values mean
    // touching, not overlapping.
    EXPECT_LE(new_game.bottom, about.top) << "New game lies above About without overlapping it";
}

TEST_F(FreshStart, MainWindowIsOnePixelWiderAndShorterThanItsTemplateAtTheCentredPlace) {
    RECT rect = rect_of(*main_), client = rect_of(*main_, "client");
    EXPECT_EQ(client.right - client.left, dlu_x(131) + 1);
    EXPECT_EQ(client.bottom - client.top, dlu_y(102) - 1);
    // The dialog manager centred the window at its template size; the final
    // resize kept the left and top edges.
    int template_width = (rect.right - rect.left) - 1, template_height = (rect.bottom - rect.top) + 1;
    // The final size would give the wrong centre. For example, a window now 201 wide was centred
    // at 200, so left is (240 - 200) / 2 = 20, while 201 would give 19.
    EXPECT_EQ(rect.left, (kScreenWidth - template_width) / 2);
    // Here the template was the taller one: a window now 200 high was centred at 201, giving 119 /
    // 2 = 59 after integer division, not 60.
    EXPECT_EQ(rect.top, (kScreenHeight - template_height) / 2);
    // A frame on every side and a caption bar on top.
    EXPECT_GT(client.left, rect.left);
    // The left frame's thickness is the measure for the right and bottom ones. The top need only
    // be thicker than the bottom, which leaves the caption's height open.
    EXPECT_EQ(rect.right - client.right, client.left - rect.left);
    EXPECT_EQ(rect.bottom - client.bottom, client.left - rect.left);
    EXPECT_GT(client.top - rect.top, rect.bottom - client.bottom);
}

}  // namespace
