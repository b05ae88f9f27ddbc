// The score sheet as the turn controller drives it: taps on the real main
// window, with the dice set as a roll would leave them.
#include <vector>

#include "app/app_state.h"
#include "app/control_map.h"
#include "game/score_sheet.h"
#include "sheet/sheet_fixture.h"

namespace sheet {
namespace {

// Relies on the row identifiers being contiguous from 1006 to 1023, so Bonus, SubTotal and Score
// are watched along with the fifteen categories.
std::vector<int> AllRows() {
    std::vector<int> rows;
    for (int id = OnesRow; id <= ScoreRow; ++id) rows.push_back(id);
    return rows;
}

// The label writes of ResetScoreSheet, in the order it makes them.
std::vector<Write> LabelWrites() {
    // Not the order of the identifiers: SubTotal (1022) and Score (1023) come right after Bonus,
    // before the lower rows.
    const int order[] = {1006, 1007, 1008, 1009, 1010, 1011, 1012, 1022, 1023,
                         1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021};
    std::vector<Write> writes;
    for (int id : order) writes.push_back({id, Label(id)});
    return writes;
}

class SheetInPlayTest : public SheetTest {
protected:
    void SetUp() override {
        // A best score out of reach: a game that ended by mistake would
        // otherwise start the celebration, which waits for a tap.
        AppState.HighScore = 1000;
        // The tests go through the real button, so the game state and the sheet start as they do
        // for a player.
        game.tap(NewGameButton);
        ASSERT_EQ(AppState.GameStarted, 1);
    }
    // Taps a category row with the dice showing `dice`.
    void TapRow(int id, const char* dice) {
        game.set_dice(dice);
        game.tap(id);
    }
    // Plays one whole turn: the tap places a tentative score, and the play button makes it final.
    // It cannot serve for the last open row, since it insists that the game goes on afterwards.
    void Commit(int id, const char* dice) {
        TapRow(id, dice);
        ASSERT_EQ(AppState.PendingCategory, static_cast<UINT>(id));
        game.tap(PlayButton);
        ASSERT_EQ(AppState.ScorePending, 0);
        ASSERT_NE(AppState.RollCount, GameOverMark);
    }
};

TEST_F(SheetInPlayTest, TheFirstCommitOfAZeroInALowerRowWritesOnlyTheScoreRow) {
    // 12345 holds no pair, so the row gets a written 0, and Score stays bare until the play button
    // commits it.
    TapRow(OnePairRow, "12345");
    EXPECT_EQ(text(OnePairRow), u"One Pair\t0");
    EXPECT_EQ(AppState.ScorePending, 1);
    EXPECT_EQ(text(ScoreRow), u"Score");
    game.tap(PlayButton);
    EXPECT_EQ(text(ScoreRow), u"Score \t0");
    // The upper rows add up to 0, so SubTotal and Bonus keep their bare labels even though Score
    // now shows a figure.
    EXPECT_EQ(text(SubTotalRow), u"SubTotal");
    EXPECT_EQ(text(BonusRow), u"Bonus");
    // Committed: the text stays, and the row is closed for the rest of the game.
    EXPECT_EQ(text(OnePairRow), u"One Pair\t0");
    EXPECT_EQ(AppState.PendingCategory, 0u);
    // Five sixes would score 12 here, so a row that had wrongly stayed open would change its text.
    TapRow(OnePairRow, "66666");
    EXPECT_EQ(text(OnePairRow), u"One Pair\t0");
    EXPECT_EQ(AppState.ScorePending, 0);
}

TEST_F(SheetInPlayTest, TappingTheTentativeRowAgainChangesNothing) {
    TapRow(1020, "25555");
    ASSERT_EQ(text(1020), u"Chance\t22");
    // Made after the first tap, so the list holds only what the second tap writes.
    WriteLog log(main(), AllRows());
    game.tap(1020);
    EXPECT_EQ(log.writes(), std::vector<Write>{});
    EXPECT_EQ(text(1020), u"Chance\t22");
    EXPECT_EQ(AppState.PendingCategory, 1020u);
    EXPECT_EQ(AppState.ScorePending, 1);
    EXPECT_FALSE(PlaceTentative(row(1020), 1020));
    EXPECT_EQ(text(1020), u"Chance\t22");
}

TEST_F(SheetInPlayTest, MovingTheTentativeScoreWritesTheNewRowFirst) {
    TapRow(1019, "33355");
    ASSERT_EQ(text(1019), u"Full House\t19");
    WriteLog log(main(), AllRows());
    game.tap(OnePairRow);
    // The new row is filled before the old one is cut back to its label; the comparison covers the
    // order as well as the texts.
    EXPECT_EQ(log.writes(), (std::vector<Write>{{OnePairRow, u"One Pair\t10"}, {1019, u"Full House"}}));
    EXPECT_EQ(AppState.PendingCategory, static_cast<UINT>(OnePairRow));
    EXPECT_EQ(AppState.ScorePending, 1);
}

TEST_F(SheetInPlayTest, BetweenTheTwoStepsOfAMoveBothRowsHoldAScore) {
    game.set_dice("33355");
    // What a tap on Three Of A Kind does while Full House holds the tentative score.
    ASSERT_TRUE(PlaceTentative(row(1019), 1019));
    // PlaceTentative looks only at the row it is given, so the score in Full House does not stop
    // it. Clearing is just as local, which is why the 9 survives it below.
    ASSERT_TRUE(PlaceTentative(row(1015), 1015));
    EXPECT_EQ(text(1015), u"Three Of A Kind\t9");
    EXPECT_EQ(text(1019), u"Full House\t19");
    ASSERT_TRUE(ClearTentative(row(1019)));
    EXPECT_EQ(text(1019), u"Full House");
    EXPECT_EQ(text(1015), u"Three Of A Kind\t9");
}

TEST_F(SheetInPlayTest, ATapOnAScoredRowLeavesTheTentativeScoreWhereItIs) {
    Commit(1011, "66612");
    ASSERT_EQ(text(1011), u"Sixes\t18");
    TapRow(1020, "55555");
    WriteLog log(main(), AllRows());
    // Sixes was committed with 18, so the tap is refused and must neither write to a row nor move
    // the pending category.
    game.tap(1011);
    EXPECT_EQ(log.writes(), std::vector<Write>{});
    EXPECT_EQ(text(1020), u"Chance\t25");
    EXPECT_EQ(AppState.PendingCategory, 1020u);
}

TEST_F(SheetInPlayTest, ResetOverATentativeScoreRestoresEveryLabel) {
    Commit(1011, "66612");
    Commit(1019, "33355");
    TapRow(1021, "44444");
    ASSERT_EQ(text(1021), u"Quintro\t50");
    ASSERT_EQ(AppState.PendingCategory, 1021u);
    // 18 + 19 = 37: the tentative 50 in Quintro is not part of the total.
    ASSERT_EQ(text(ScoreRow), u"Score \t37");
    WriteLog log(main(), AllRows());
    // Called directly, without the new game button, so the log holds the writes of the reset
    // alone. The dice are not among the watched controls, so showing them adds no entry.
    EXPECT_TRUE(ResetScoreSheet(main()));
    EXPECT_EQ(AppState.PendingCategory, 0u);
    for (int id : AllRows()) EXPECT_EQ(text(id), Label(id));
    EXPECT_EQ(log.writes(), LabelWrites());
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id) EXPECT_TRUE(IsWindowVisible(row(id)));
}

TEST_F(SheetInPlayTest, ANewGameOverATentativeScoreStartsABareSheet) {
    Commit(1006, "11123");
    TapRow(1013, "22345");
    ASSERT_EQ(AppState.ScorePending, 1);
    game.tap(NewGameButton);
    EXPECT_EQ(AppState.ScorePending, 0);
    EXPECT_EQ(AppState.PendingCategory, 0u);
    // The committed Ones score, the tentative One Pair score and the total must all be gone.
    for (int id : AllRows()) EXPECT_EQ(text(id), Label(id));
}

TEST_F(SheetInPlayTest, AGameWithEveryUpperRowAtZeroKeepsTheBareSubTotal) {
    // Each upper roll lacks the face of its row, so all six score 0. The lower rows then give 12,
    // 22, 18, 24, 25, 40, 28 and 29, which add up to 198.
    const struct {
        int id;
        const char* dice;
    } turns[] = {{1006, "23456"}, {1007, "13456"}, {1008, "12456"}, {1009, "12356"}, {1010, "12346"},
                 {1011, "12345"}, {1013, "66123"}, {1014, "66553"}, {1015, "66612"}, {1016, "66661"},
                 {1017, "12346"}, {1018, "23456"}, {1019, "66655"}, {1020, "66665"}};
    for (const auto& turn : turns) Commit(turn.id, turn.dice);
    EXPECT_EQ(text(SubTotalRow), u"SubTotal");
    EXPECT_EQ(text(ScoreRow), u"Score \t198");
    TapRow(1021, "11111");
    ASSERT_EQ(text(1021), u"Quintro\t50");
    // Pressed here and not through Commit, because filling the fifteenth row ends the game. The
    // total becomes 198 + 50 = 248, below the best score of 1000 set at the start.
    game.tap(PlayButton);
    EXPECT_EQ(AppState.RollCount, GameOverMark);
    EXPECT_EQ(text(SubTotalRow), u"SubTotal");
    EXPECT_EQ(text(BonusRow), u"Bonus");
    EXPECT_EQ(text(ScoreRow), u"Score \t248");
    EXPECT_EQ(GetUpperSubtotal(), 0);
    EXPECT_EQ(GetTotalScore(), 248);
    // The lower total is Score minus SubTotal, and a bare SubTotal counts as 0.
    EXPECT_EQ(GetLowerTotal(), 248);
}

using ResetScoreSheetTest = SheetTest;

TEST_F(ResetScoreSheetTest, ShowsTheDiceThenWritesTheLabelsInSheetOrder) {
    // The template creates the dice hidden; the first new game shows them.
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id) EXPECT_FALSE(IsWindowVisible(row(id))) << id;
    for (int id : kCategoryRows) score_row(id, 3);
    // No row was tapped, so a pending category is set by hand to show that the reset clears it.
    AppState.PendingCategory = 1014;
    std::vector<int> watched = AllRows();
    // The dice are watched too, so that their being shown can be placed in order against the label
    // writes.
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id) watched.push_back(id);
    WriteLog log(main(), watched);
    EXPECT_TRUE(ResetScoreSheet(main()));
    std::vector<Write> expected;
    // Five shows come first, then eighteen labels: 23 entries in all, and an extra, missing or
    // misplaced one fails the comparison.
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id) expected.push_back({id, u"<shown>"});
    for (const Write& label : LabelWrites()) expected.push_back(label);
    EXPECT_EQ(log.writes(), expected);
    EXPECT_EQ(AppState.PendingCategory, 0u);
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id) EXPECT_TRUE(IsWindowVisible(row(id))) << id;
}

}  // namespace
}  // namespace sheet
