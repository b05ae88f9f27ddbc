// The daily game through the real program: the same faces for every player
// of a date whatever they choose, one result a day in the history, the
// share line copied by the key C, and the ways that start it.
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "dice/daily_dice.h"
#include "store/history.h"
#include "store_files.h"
#include "support/json_reader.h"
#include "support/program.h"

namespace store_test {
namespace {

// Rolls and rows by keys only: D starts today's daily game, 1 to 5 pick the
// dice, Return plays, Down and Up score the next or the previous open row.
std::string turns(int count, const std::string& rolls, const char* row_key) {
    std::string script;
    for (int turn = 0; turn < count; ++turn) script += rolls + "key " + row_key + "\nkey Return\n";
    return script;
}

const std::string kStill = "\"ReduceMotion\"=dword:00000001";  // no celebration waits for a tap

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.push_back("");
    return fields;
}

std::vector<std::vector<std::string>> history(const std::string& home) {
    std::ifstream in(home + "/config/quintroce/history.csv");
    std::vector<std::vector<std::string>> lines;
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (header) {
            header = false;
            continue;
        }
        lines.push_back(split(line));
    }
    return lines;
}

// The faces a record shows after each roll of each turn, by (turn, roll,
// place), for the places that roll rolled.
using Faces = std::map<std::tuple<int, int, int>, int>;
Faces rolled_faces(const std::string& record) {
    Faces faces;
    int turn = 1;
    size_t at = 0;
    while (at < record.size()) {
        for (int place = 1; place <= 5; ++place) faces[{turn, 1, place}] = record[at + place - 1] - '0';
        at += 5;
        int roll = 1;
        while (at < record.size() && record[at] == '-') {
            size_t end = record.find('-', at + 1);
            std::string picks = record.substr(at + 1, end - at - 1);
            ++roll;
            for (char pick : picks) faces[{turn, roll, pick - '0'}] = record[end + pick - '0'] - '0';
            at = end + 6;
        }
        if (at < record.size() && record[at] == ':') at += 2;
        if (at < record.size() && record[at] == '.') ++at;
        ++turn;
    }
    return faces;
}

const json::Value* window_of_class(const json::Value& dump, const std::string& name) {
    for (const json::Value& w : dump["windows"].array())
        if (w["class"].string() == name) return &w;
    return nullptr;
}

std::vector<json::Value> dumps_of(const std::string& out) {
    std::vector<json::Value> dumps;
    std::stringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{' && line.find("\"time_ms\"") != std::string::npos)
            dumps.push_back(json::parse(line));
    return dumps;
}

// Two players of one date, with other seeds and other choices: every face
// that both rolled at a (turn, roll, place) is the same, and is the keyed
// face of that moment.
TEST(DailyGame, TheDateAloneGivesTheFacesWhateverTheChoices) {
    test::TempDir first, second;
    StoreFile{first.path() + "/config"}.write({kStill});
    StoreFile{second.path() + "/config"}.write({kStill});
    const std::vector<std::string> daily = {"--with-history", "--daily=2026-06-01"};
    // One keeps dice 2, 4 and 5 and rolls once, scoring in sheet order; the
    // other rolls all five and then dice 2 and 4, scoring from the last row.
    test::Run a = test::run_game(turns(15, "key 1\nkey 3\nkey Return\n", "Down"), first.path(), daily, 5);
    test::Run b = test::run_game(
        turns(15, "key 1\nkey 2\nkey 3\nkey 4\nkey 5\nkey Return\nkey 2\nkey 4\nkey Return\n", "Up"), second.path(),
        daily, 77);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    auto lines_a = history(first.path()), lines_b = history(second.path());
    ASSERT_EQ(lines_a.size(), 1u);
    ASSERT_EQ(lines_b.size(), 1u);
    EXPECT_EQ(lines_a[0][19], "") << "a past date is practice";
    Faces faces_a = rolled_faces(lines_a[0][21]), faces_b = rolled_faces(lines_b[0][21]);
    EXPECT_EQ(faces_a.size(), 15u * 7) << lines_a[0][21];
    EXPECT_EQ(faces_b.size(), 15u * 12) << lines_b[0][21];
    int shared = 0;
    for (const auto& [moment, face] : faces_a) {
        auto [turn, roll, place] = moment;
        EXPECT_EQ(face, DailyFace(20260601, turn, roll, place)) << turn << " " << roll << " " << place;
        auto other = faces_b.find(moment);
        if (other == faces_b.end()) continue;
        EXPECT_EQ(face, other->second) << turn << " " << roll << " " << place;
        ++shared;
    }
    EXPECT_EQ(shared, 15 * 5 + 15 * 2) << "every opening roll, and dice 1 and 3 at each second roll";
    // The rest of the game is the players' own.
    EXPECT_NE(lines_a[0][21], lines_b[0][21]);
}

// The published example of docs/automation.md, for anyone who reproduces
// a date's dice.
TEST(DailyGame, TheDocumentedExampleHolds) {
    const int opening[5] = {6, 4, 2, 1, 4};
    for (int place = 1; place <= 5; ++place) EXPECT_EQ(DailyFace(20261231, 1, 1, place), opening[place - 1]);
    EXPECT_EQ(DailyFace(20261231, 7, 2, 4), 2);
}

// The first daily game started on a date is its result, in the history
// with its date; a second of that day, also in a later run, is practice.
TEST(DailyGame, TheFirstOfTheDayIsItsResultAndLaterOnesPractice) {
    test::TempDir home;
    StoreFile store{home.path() + "/config"};
    store.write({kStill});
    const std::vector<std::string> day = {"--with-history", "--utc-start", "2026-07-04T10:00:00Z"};
    test::Run run = test::run_game("key d\n" + turns(15, "", "Down") + "key d\n" + turns(15, "", "Down") + "dump\n",
                                   home.path(), day, 3);
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = history(home.path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][19], "2026-07-04");
    EXPECT_EQ(lines[1][19], "") << "practice";
    EXPECT_EQ(lines[0][21], lines[1][21]) << "the same dice, and the same choices";
    EXPECT_NE(store.read().find("\"DailyStarted\"=dword:01352760"), std::string::npos) << store.read();

    // A later run of that day: practice from the start, as the strip says.
    test::Run later = test::run_game("key d\ndump\n", home.path(), day, 4);
    ASSERT_EQ(later.status, 0) << later.err;
    auto dumps = dumps_of(later.out);
    ASSERT_EQ(dumps.size(), 1u);
    const json::Value* strip = window_of_class(dumps[0], "AdvisorStrip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ((*strip)["text"].string(), "Daily 2026-07-04, practice");
    EXPECT_TRUE((*strip)["visible"].boolean());
}

// A result left by New game counts as it stands: a history line with its
// date, its open rows empty, that the history's reader takes.
TEST(DailyGame, AResultLeftByNewGameCountsWithItsPointsSoFar) {
    test::TempDir home;
    StoreFile{home.path() + "/config"}.write({kStill});
    test::Run run = test::run_game("key d\n" + turns(2, "", "Down") + "key n\n", home.path(),
                                   {"--with-history", "--utc-start", "2026-07-05T23:59:00Z"}, 8);
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = history(home.path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][19], "2026-07-05");
    for (int row = 6; row < 19; ++row) EXPECT_EQ(lines[0][row], "") << row;

    HistoryCounts counts{};
    struct Seen {
        int games = 0;
        BOOL finished = TRUE;
        DWORD filled = 0;
        LONG score = -1;
    } seen;
    std::string path = home.path() + "/config/quintroce/history.csv";
    std::u16string wide(path.begin(), path.end());
    ASSERT_TRUE(ReadHistory(
        wide.c_str(),
        [](const HistoryGame* game, void* context) {
            auto* s = static_cast<Seen*>(context);
            s->games++;
            s->finished = game->Finished;
            s->filled = game->RowsFilled;
            s->score = game->Score;
        },
        &seen, &counts));
    EXPECT_EQ(counts.Damaged, 0u);
    ASSERT_EQ(seen.games, 1);
    EXPECT_FALSE(seen.finished);
    EXPECT_EQ(seen.filled, 3u) << "Ones and Twos";
    EXPECT_EQ(seen.score, std::stol(lines[0][4]) + std::stol(lines[0][5]));
}

// The share line of a planted game: its figures are the review's, its
// symbols the review's losses summed turn by turn; the key C copies it, the
// dump shows it, and --daily-share prints it in a later start.
TEST(DailyGame, TheShareLineSaysWhatTheReviewSays) {
    test::TempDir home;
    StoreFile{home.path() + "/config"}.write({kStill});
    // Each turn rolls dice 4 and 5 once, then scores the first open row.
    std::string script = "key d\n" + turns(15, "key 4\nkey 5\nkey Return\n", "Down") + "dump\nkey c\ndump\nreview\n";
    test::Run run = test::run_game(script, home.path(), {"--with-history", "--utc-start", "2026-08-09T12:00:00Z"}, 2);
    ASSERT_EQ(run.status, 0) << run.err;
    auto dumps = dumps_of(run.out);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(dumps[0]["clipboard"].is_null()) << "copied only when asked";
    ASSERT_TRUE(dumps[1]["clipboard"].is_string());
    const std::string line = dumps[1]["clipboard"].string();

    double turn_loss[16] = {};
    double expected = 0, lost = 0, luck = 0;
    int score = 0;
    std::stringstream review(run.out);
    for (std::string text; std::getline(review, text);) {
        int turn = 0;
        double loss = 0;
        if (std::sscanf(text.c_str(), "game 1 turn %d", &turn) == 1) {
            std::sscanf(text.c_str() + text.rfind("loss ") + 5, "%lf", &loss);
            turn_loss[turn] += loss;
        }
        std::sscanf(text.c_str(), "game 1: %lf expected, %lf lost, luck %lf", &expected, &lost, &luck);
        std::sscanf(text.c_str(), "game 1: final score %d", &score);
    }
    ASSERT_GT(expected, 0) << run.out;
    char figures[160];
    std::snprintf(figures, sizeof figures, "QuintroCE daily 2026-08-09: %d points, lost %.1f to best play, luck %+.1f ",
                  score, lost, score - std::round(expected * 10) / 10 + std::round(lost * 10) / 10);
    std::string symbols;
    for (int turn = 1; turn <= 15; ++turn)
        symbols += turn_loss[turn] <= 0.5 ? "\xF0\x9F\x9F\xA9" : turn_loss[turn] <= 3 ? "\xF0\x9F\x9F\xA8" : "\xF0\x9F\x9F\xA5";
    EXPECT_EQ(line, figures + symbols);

    test::Run printed = test::run_executable({"--daily-share"}, home.path());
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.out, line + "\n");
    test::TempDir empty;
    test::Run none = test::run_executable({"--daily-share"}, empty.path());
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "quintroce: no daily game has ended yet\n");
}

// The daily game of today by the key D and by a tap on the About box's
// Daily button: the strip names the date, the dice are the date's.
TEST(DailyGame, TheKeyDAndTheAboutBoxsButtonStartIt) {
    for (const char* start : {"key d\n", "tap 1029\ntap 1041\n"}) {
        test::TempDir home;
        test::Run run = test::run_game(std::string(start) + "dump\n", home.path(),
                                       {"--utc-start", "2026-12-31T08:00:00Z"}, 6);
        ASSERT_EQ(run.status, 0) << start << run.err;
        auto dumps = dumps_of(run.out);
        ASSERT_EQ(dumps.size(), 1u);
        const json::Value* strip = window_of_class(dumps[0], "AdvisorStrip");
        ASSERT_NE(strip, nullptr) << start;
        EXPECT_EQ((*strip)["text"].string(), "Daily 2026-12-31") << start;
        const json::Value* main = window_of_class(dumps[0], "#32770");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ((*main)["text"].string(), "QuintroCE!") << "the About box has gone; the title is the game's";
        std::string faces;
        for (const json::Value& child : (*main)["children"].array()) {
            int id = (int)child["id"].number();
            if (id >= 1000 && id < 1005) faces += child["text"].string();
        }
        EXPECT_EQ(faces, "64214") << start;
    }
}

// --daily=DATE checks its date.
TEST(DailyGame, ABadDateIsRefused) {
    test::TempDir home;
    for (const char* date : {"2026-02-29", "2026-13-01", "26-01-01", "2026-01-01x"}) {
        test::Run run = test::run_game("dump\n", home.path(), {std::string("--daily=") + date});
        EXPECT_EQ(run.status, 2) << date;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
                  std::string("quintroce: bad value '") + date + "' for --daily: a date YYYY-MM-DD");
        EXPECT_NE(run.err.find("\nusage: "), std::string::npos) << "the usage follows";
    }
}

}  // namespace
}  // namespace store_test

namespace store_test {
namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A recording of a daily game started by the key D names the moment it was
// played in its replay line, and replays to the same dump; --review reviews
// it on that date's dice, whatever day it is. One of --daily=DATE names the
// date as well, and its review plays that date's game.
TEST(DailyGame, ARecordingReplaysOnTheDateItWasPlayed) {
    test::TempDir home;
    const std::string recording = home.path() + "/recording.txt", original = home.path() + "/original.json";
    // Idle at the end for a while: the dump added to the recording comes
    // where the recorded run ended, once the last roll is over.
    test::Run run = test::run_game("key d\n" + turns(3, "key 2\nkey Return\n", "Down") + "wait 10000\ndump " +
                                       original + "\n",
                                   home.path(), {"--record", recording, "--utc-start", "2026-02-02T10:00:00Z"}, 21);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string text = slurp(recording);
    std::string first = text.substr(0, text.find('\n'));
    std::smatch moment;
    ASSERT_TRUE(std::regex_search(first, moment, std::regex(" --utc-start (\\d{4})-(\\d\\d)-(\\d\\d)T\\S+Z ")))
        << first;
    const DWORD date = std::stoul(moment[1].str() + moment[2].str() + moment[3].str());
    EXPECT_EQ(date, 20260202u);

    // The replay, as its first line says, with a dump at the end.
    std::vector<std::string> args;
    std::istringstream words(first.substr(first.find("--headless")));
    for (std::string word; words >> word;) args.push_back(word);
    std::ofstream(recording, std::ios::app) << "dump " << home.path() << "/replay.json\n";
    test::Run replay = test::run_executable(args, home.path());
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_TRUE(slurp(home.path() + "/replay.json") == slurp(original)) << "the replay ends in the recorded run's dump";

    test::Run review = test::run_executable({"--review", recording}, home.path());
    ASSERT_EQ(review.status, 0) << review.err;
    std::string opening;
    for (int place = 1; place <= 5; ++place) opening += std::to_string(DailyFace(date, 1, 1, place));
    EXPECT_EQ(review.out.rfind("game 1 turn 1 roll 1 dice " + opening + ": roll die 2", 0), 0u) << review.out;

    test::Run flagged =
        test::run_game("key 1\nkey Return\n", home.path(), {"--daily=2026-03-03", "--record", recording}, 21);
    ASSERT_EQ(flagged.status, 0) << flagged.err;
    EXPECT_NE(slurp(recording).find(" --daily=2026-03-03 --utc-start "), std::string::npos) << slurp(recording);
    test::Run flagged_review = test::run_executable({"--review", recording}, home.path());
    ASSERT_EQ(flagged_review.status, 0) << flagged_review.err;
    std::string flagged_opening;
    for (int place = 1; place <= 5; ++place) flagged_opening += std::to_string(DailyFace(20260303, 1, 1, place));
    EXPECT_EQ(flagged_review.out.rfind("game 1 turn 1 roll 1 dice " + flagged_opening + ": roll die 1", 0), 0u)
        << flagged_review.out;
}

}  // namespace
}  // namespace store_test

namespace store_test {
namespace {

// A daily result is kept in progress with its date (G2) and goes on as the
// date's result after a restart; once it has ended, a tap on the Share
// button over Play copies its line.
TEST(DailyGame, AKeptDailyResultGoesOnAfterARestartAndSharesByItsButton) {
    test::TempDir home;
    StoreFile store{home.path() + "/config"};
    store.write({kStill});
    const std::vector<std::string> day = {"--with-history", "--utc-start", "2026-07-06T09:00:00Z"};
    test::Run first = test::run_game("key d\n" + turns(4, "", "Down") + "key Escape\n", home.path(), day, 12);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string kept = store.read();
    const size_t value = kept.find("\"GameInProgress\"=\"G2;");
    ASSERT_NE(value, std::string::npos) << kept;
    EXPECT_NE(kept.find(";2026-07-06;", value), std::string::npos) << "the date's result, no practice mark";

    test::Run second =
        test::run_game("dump\n" + turns(11, "", "Down") + "dump\ntap 1043\ndump\n", home.path(), day, 13);
    ASSERT_EQ(second.status, 0) << second.err;
    auto dumps = dumps_of(second.out);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ((*window_of_class(dumps[0], "AdvisorStrip"))["text"].string(), "Daily 2026-07-06");
    EXPECT_TRUE(dumps[1]["clipboard"].is_null());
    ASSERT_TRUE(dumps[2]["clipboard"].is_string()) << "the Share button copied";
    const std::string line = dumps[2]["clipboard"].string();
    EXPECT_EQ(line.rfind("QuintroCE daily 2026-07-06: ", 0), 0u) << line;
    EXPECT_EQ(line.size() - line.rfind(' ') - 1, 15u * 4) << "fifteen squares of four bytes: the whole game's, " << line;
    auto lines = history(home.path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][19], "2026-07-06");
}

}  // namespace
}  // namespace store_test
