// Histories planted for the statistics' tests: lines whose record is a
// whole game (every turn scores its opening roll, some after a roll of
// chosen dice) with the rows, subtotal, bonus and score that the record
// makes, so that what the advisor derives from them is a real game's.
#pragma once

#include <string>
#include <vector>

namespace stats_test {

struct PlantedGame {
    std::string ended = "2026-12-01T10:00:00Z";
    std::string daily;  // "YYYY-MM-DD" for a daily game
    unsigned seed = 1;  // the dice and the order of the rows
};

// The line of the game, with its line end; its score in *score.
std::string planted_line(const PlantedGame& game, int* score = nullptr);
// The header and the lines.
std::string planted_history(const std::vector<PlantedGame>& games);
// Writes `text` to DATA_HOME/quintroce/history.csv, making the folders.
void write_history(const std::string& data_home, const std::string& text);
// "YYYY-MM-DD" of today (UTC) minus `days_ago` days.
std::string date_days_ago(int days_ago);

}  // namespace stats_test
