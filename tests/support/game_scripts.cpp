/*
 * Only builds script text; nothing is played until a test hands the lines to the game.
 */
#include "support/game_scripts.h"

#include <utility>

std::string test::dice_lines(const std::string& faces) {
    std::string out;
    // A shorter string sets fewer dice: "66" gives lines for 1000 and 1001 only.
    for (size_t i = 0; i < faces.size() && i < 5; ++i)
        out += "settext " + std::to_string(1000 + i) + " " + faces[i] + "\n";
    return out;
}

std::string test::whole_game() {
    // Each row is used once, and 1012 is not among them.
    const std::pair<int, const char*> turns[] = {
        {1006, "11123"}, {1007, "22234"}, {1008, "33345"}, {1009, "44412"}, {1010, "55513"},
        {1011, "66661"}, {1013, "66123"}, {1014, "66553"}, {1015, "66634"}, {1016, "66662"},
        {1017, "12346"}, {1018, "23456"}, {1019, "66655"}, {1020, "66655"}, {1021, "66666"},
    };
    std::string script = "tap 1025\n";
    for (auto [row, faces] : turns)
        script += dice_lines(faces) + "tap " + std::to_string(row) + "\ntap 1005\n";
    return script;
}
