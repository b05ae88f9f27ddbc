// The history of finished games: written by the real program, one line per
// game, and read back whole past a torn line, with damaged lines counted.
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <winlayer/program.h>

#include "game/game_record.h"
#include "game/scoring.h"
#include "store/history.h"
#include "store_files.h"
#include "support/program.h"

namespace store_test {
namespace {

const int kRows[15] = {1006, 1007, 1008, 1009, 1010, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021};

// Games that score the opening roll of each turn in sheet order.
std::string games_script(int games) {
    std::string script;
    for (int game = 0; game < games; ++game) {
        script += "tap 1025\n";
        for (int row : kRows) script += "tap " + std::to_string(row) + "\ntap 1005\n";
    }
    return script;
}

struct ReadGames {
    std::vector<std::string> records;
    std::vector<std::vector<LONG>> rows;
    std::vector<std::string> versions;
};

void collect(const HistoryGame* game, void* context) {
    auto* read = static_cast<ReadGames*>(context);
    read->records.emplace_back(game->Record, game->RecordLength);
    read->rows.emplace_back(game->Rows, game->Rows + HistoryRowCount);
    read->versions.emplace_back(game->Version, game->VersionLength);
}

std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void append(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

TEST(History, AThousandGamesReadBackPastATornLine) {
    test::TempDir home;
    mkdir((home.path() + "/config").c_str(), 0700);
    const std::string path = home.path() + "/config/quintroce/history.csv";
    const std::string torn = "2026-12-31T12:00:00Z,123,4";
    // A best score no game beats: no celebration waits for a tap.
    StoreFile store{home.path() + "/config"};
    store.write({"\"HighScore\"=dword:000003e7"});

    test::Run first = test::run_game(games_script(500), home.path(), {"--with-history"}, 11);
    ASSERT_EQ(first.status, 0) << first.err;
    append(path, torn);  // a write cut short; the next game starts a line of its own
    test::Run second = test::run_game(games_script(500), home.path(), {"--with-history"}, 12);
    ASSERT_EQ(second.status, 0) << second.err;
    append(path, torn);

    ReadGames read;
    HistoryCounts counts{};
    ASSERT_TRUE(ReadHistory(wide(path).c_str(), collect, &read, &counts));
    EXPECT_EQ(counts.Games, 1000u);
    EXPECT_EQ(counts.Damaged, 1u) << "the torn line in the middle";
    EXPECT_TRUE(counts.Torn);
    ASSERT_EQ(read.records.size(), 1000u);

    // Every record is the game whose scores the line holds: each turn's
    // faces, scored in the row it names, give that row's score.
    for (size_t game = 0; game < read.records.size(); ++game) {
        const std::string& record = read.records[game];
        EXPECT_EQ(read.versions[game], win_program_identity.version);
        ASSERT_EQ(record.size(), 15u * 8 - 1) << record;
        for (int turn = 0; turn < 15; ++turn) {
            const std::string part = record.substr(turn * 8, 7);
            int faces[DiceCount];
            for (int d = 0; d < DiceCount; ++d) faces[d] = part[d] - '0';
            ASSERT_EQ(part[5], ':');
            int row = RowOfLetter(static_cast<WCHAR>(part[6]));
            ASSERT_EQ(row, kRows[turn]) << record;
            EXPECT_EQ(FacesScore(faces, row), read.rows[game][turn]) << "game " << game << ": " << record;
        }
    }

    // The file begins with its header, once.
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(text.rfind("Ended,Score,SubTotal,Bonus,Ones,", 0), 0u);
    EXPECT_EQ(text.find("Ended,", 1), std::string::npos);
}

TEST(History, ALineIsReadOnlyWhenItIsWhole) {
    const std::string good =
        "2026-12-31T19:40:00Z,120,70,50,1,4,9,16,20,20,0,0,0,0,0,0,0,0,0,,1.04,"
        "11111:a.22222:b.33333:c.44444:d.55555-123-55555:e.55556:f.11111:g.11111:h.11111:i.11111:j.11111:k."
        "11111:l.11111:m.11111:n.11111:o";
    HistoryGame game{};
    ASSERT_TRUE(ParseHistoryLine(good.data(), static_cast<int>(good.size()), &game));
    EXPECT_EQ(game.Score, 120);
    EXPECT_EQ(std::string(game.Version, game.VersionLength), "1.04");
    EXPECT_EQ(game.DailyLength, 0);

    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string line = good;
        line.replace(line.find(from), from.size(), to);
        return line;
    };
    const std::string quoted = replaced(",1.04,", ",\"1.04\",");
    EXPECT_TRUE(ParseHistoryLine(quoted.data(), static_cast<int>(quoted.size()), &game)) << "a spreadsheet's quotes";
    const std::vector<std::string> damaged = {
        replaced(",120,", ",121,"),                   // the score is not the rows' sum
        replaced(",70,50,", ",70,0,"),                // no bonus over 63
        replaced("2026-12-31T19:40:00Z", "yesterday"),  // not a time
        replaced(",1.04,", ",,"),                     // no version
        replaced(":o", ""),                           // the record does not end the game
        replaced(":b", ":a"),                         // a row chosen twice
        replaced(",1.04,", ",1.04,x,"),               // a field too many
        good.substr(0, good.size() / 2),              // cut short
        replaced(",1.04,", ",\"1.04,"),               // an unclosed quote
    };
    for (const std::string& line : damaged)
        EXPECT_FALSE(ParseHistoryLine(line.data(), static_cast<int>(line.size()), &game)) << line;
}

}  // namespace
}  // namespace store_test
