/*
 * Plays whole games from a seed and writes them as lines of a history file. Each turn rolls with
 * the local generator, fills the open row worth most by FacesScore and adds to the record as it
 * goes, so the columns and the record come from the same play. The lines are then joined under the
 * header, and saving them is a separate step for the caller.
 */
#include "planted_history.h"

#include <sys/stat.h>

#include <ctime>
#include <fstream>

#include "game/scoring.h"

namespace stats_test {

namespace {

// In the order of the header's row columns, so an index serves as column, record letter and
// section (0 to 5 are the upper rows). The ids skip 1012 and cannot be computed from the index.
const int kRows[15] = {1006, 1007, 1008, 1009, 1010, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021};

// A small generator of its own, so that a seed gives the same game whatever
// else runs.
struct Dice {
    unsigned state;
    int face() {
        // Unsigned arithmetic wraps by definition, which keeps the sequence the same everywhere;
        // the low bits of such a generator repeat quickly, so the face comes from the high ones.
        state = state * 1103515245u + 12345u;
        return 1 + (int)((state >> 16) % 6);
    }
};

// The face most dice show (the higher on a tie).
int most_common(const int faces[5]) {
    int counts[7] = {};
    for (int d = 0; d < 5; ++d) counts[faces[d]]++;
    int best = 6;
    for (int f = 6; f >= 1; --f)
        if (counts[f] > counts[best]) best = f;
    return best;
}

}  // namespace

std::string planted_line(const PlantedGame& game, int* score) {
    Dice dice{game.seed * 2654435761u + 7};
    int rows[15] = {};
    bool filled[15] = {};
    std::string record;
    for (int turn = 0; turn < 15; ++turn) {
        int faces[5];
        if (turn) record += '.';
        for (int& f : faces) record += (char)('0' + (f = dice.face()));
        // Up to two rolls of the dice that do not show the most common face
        // (as many as the seed says), then the open row that scores most.
        const int rolls = (int)(game.seed + (unsigned)turn) % 3;
        for (int roll = 0; roll < rolls; ++roll) {
            const int keep = most_common(faces);
            std::string picks;
            for (int d = 0; d < 5; ++d)
                if (faces[d] != keep) picks += (char)('1' + d);
            // The picks are dice positions from 1: 22415 keeps the twos and adds "-345-" and the
            // five new faces. Five equal dice leave the picks empty, and the roll is still
            // recorded.
            record += "-" + picks + "-";
            for (int d = 0; d < 5; ++d) {
                if (faces[d] != keep) faces[d] = dice.face();
                record += (char)('0' + faces[d]);
            }
        }
        int position = -1;
        // Starting below zero lets a row worth 0 be taken when nothing scores; on a tie the first
        // open row wins.
        long best = -1;
        for (int i = 0; i < 15; ++i) {
            if (filled[i]) continue;
            const long points = FacesScore(faces, kRows[i]);
            if (points > best) best = points, position = i;
        }
        filled[position] = true;
        rows[position] = (int)best;
        record += ':';
        record += (char)('a' + position);
    }
    int upper = 0, total = 0;
    for (int i = 0; i < 15; ++i) {
        total += rows[i];
        if (i < 6) upper += rows[i];
    }
    const int bonus = upper > 63 ? 50 : 0;
    total += bonus;
    if (score) *score = total;
    std::string line = game.ended + "," + std::to_string(total) + "," + std::to_string(upper) + "," + std::to_string(bonus);
    for (int r : rows) line += "," + std::to_string(r);
    return line + "," + game.daily + ",1.04," + record + "\r\n";
}

std::string planted_history(const std::vector<PlantedGame>& games) {
    std::string text =
        "Ended,Score,SubTotal,Bonus,Ones,Twos,Threes,Fours,Fives,Sixes,One Pair,Two Pair,Three Of A Kind,"
        "Four Of A Kind,Small Straight,Large Straight,Full House,Chance,Quintro,Daily,Version,Record\r\n";
    for (const PlantedGame& game : games) text += planted_line(game);
    return text;
}

void write_history(const std::string& data_home, const std::string& text) {
    // Each call makes one level, so the outer folder comes first and its own parent must exist.
    // The results are ignored because the folders may be there already.
    mkdir(data_home.c_str(), 0700);
    mkdir((data_home + "/quintroce").c_str(), 0700);
    std::ofstream(data_home + "/quintroce/history.csv", std::ios::binary) << text;
}

std::string date_days_ago(int days_ago) {
    std::time_t t = std::time(nullptr) - (std::time_t)days_ago * 86400;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

}  // namespace stats_test
