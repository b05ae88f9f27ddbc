/*
 * Shared steps and readings for the turn tests, all made through the game's controls and its
 * global state. The score helpers build on each other: score_turn plays one row, score_all_but
 * repeats it, and reach_last_commit adds a pending last row for commit_without_best to finish.
 */
#include "turn_fixture.h"

namespace turn {

int TurnTest::picked_count() const {
    int n = 0;
    for (int die = FirstDie; die < FirstDie + DiceCount; ++die) n += picked(die) ? 1 : 0;
    return n;
}

std::u16string TurnTest::dice() const {
    std::u16string faces;
    for (int die = FirstDie; die < FirstDie + DiceCount; ++die) faces += game.text(die);
    return faces;
}

int TurnTest::row_score(int id) const {
    std::u16string text = row(id);
    size_t tab = text.find(u'\t');
    // A row without a TAB has no score yet and gives -1, so a scored 0 stays distinct: "Ones\t2"
    // gives 2.
    if (tab == std::u16string::npos) return -1;
    return std::stoi(utf8(text.substr(tab + 1)));
}

void TurnTest::tap_client(int x, int y) {
    POINT point = {x, y};
    ClientToScreen(game.main(), &point);
    game.tap_at(point.x, point.y);
}

void TurnTest::score_turn(int row_id, const std::string& faces) {
    game.set_dice(faces);
    game.tap(row_id);
    game.tap(PlayButton);
}

void TurnTest::score_all_but(int last, const std::string& faces) {
    for (int id : kCategoryRows)
        if (id != last) score_turn(id, faces);
}

void TurnTest::reach_last_commit() {
    game.tap(NewGameButton);
    score_all_but(QuintroRow, "13346");
    // Needed again because the previous commit rolled new dice for this turn.
    game.set_dice("12346");
    game.tap(QuintroRow);
}

void TurnTest::commit_without_best() {
    AppState.HighScore = 100000;
    game.tap(PlayButton);
}

std::u16string row_text(const std::u16string& label, int score) {
    std::string number = std::to_string(score);
    return label + u"\t" + std::u16string(number.begin(), number.end());
}

std::string utf8(const std::u16string& text) {
    std::string out;
    // Only ASCII survives; each other UTF-16 unit becomes one '?', so a surrogate pair gives two.
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

}  // namespace turn
