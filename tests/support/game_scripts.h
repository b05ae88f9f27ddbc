// Automation script lines that play the game: chosen dice, and a whole game.
#pragma once

#include <string>

namespace test {

// Script lines that set the five dice ("settext 1000 6" ...).
std::string dice_lines(const std::string& faces);

// A new game and fifteen turns with chosen dice, each a tap on its row and on
// Play; the last Play ends the game, in a fresh home with a new best score.
std::string whole_game();

}  // namespace test
