/*
 * Turns a list of decisions into a report, as text or as JSON, that sets each choice beside the
 * best one and sums up each game. ReviewText and ReviewJson feed it the watched decisions; the
 * functions ending in Of take any list. Both go through Accounts, which groups the decisions by
 * game, has ReviewDecision value each one and closes each game with its score and how it ended.
 * The luck line comes from LuckUnitsOf, for finished games only.
 */
#include "advisor/review.h"

#include <cstdio>
#include <vector>

#include "advisor/choice_text.h"
#include "advisor/decisions.h"
#include "advisor/luck.h"
#include "advisor/rules.h"
#include "advisor/table_cache.h"
#include "app/app_state.h"
#include "app/control_map.h"
#include "app/sheet_rows.h"

enum { AllFilled = (1 << CategoryCount) - 1 };

// One decision with its verdict.
struct ReviewedDecision {
    // Not owned: the caller's decision must outlive the account.
    const AdvisorDecision* decision;
    AdvisorChoice best;
    double chosen, bestValue, loss;
};

enum GameEnd { Finished, InProgress, LeftUnfinished };

struct GameAccount {
    int game;
    std::vector<ReviewedDecision> decisions;
    double loss;
    GameEnd end;
    int score;  // after the last decision, the bonus included
};

// Needs at least one decision. A full sheet counts as finished even when the game is still the
// current one; `current` only tells the two unfinished ends apart.
static void CloseAccount(GameAccount* account, BOOL current) {
    unsigned filled;
    account->score = ScoreAfterDecision(account->decisions.back().decision, &filled);
    account->end = filled == AllFilled ? Finished : current ? InProgress : LeftUnfinished;
}

// The decisions so far, game by game.
static std::vector<GameAccount> Accounts(const std::vector<const AdvisorDecision*>& decisions, int currentGame) {
    std::vector<GameAccount> accounts;
    for (const AdvisorDecision* decision : decisions) {
        // A new account starts whenever the game number changes, so the decisions of one game must
        // stand together; a number that came back later would open a second account.
        if (accounts.empty() || accounts.back().game != decision->game) {
            if (!accounts.empty()) CloseAccount(&accounts.back(), FALSE);
            // The end and score given here are placeholders until CloseAccount sets them.
            accounts.push_back(GameAccount{decision->game, {}, 0, InProgress, 0});
        }
        ReviewedDecision reviewed = {decision, {}, 0, 0, 0};
        ReviewDecision(decision, &reviewed.best, &reviewed.chosen, &reviewed.loss);
        // Built from the loss rather than taken from the advice: ReviewDecision never gives a loss
        // below zero, so the best value is never shown below the chosen one.
        reviewed.bestValue = reviewed.chosen + reviewed.loss;
        accounts.back().loss += reviewed.loss;
        accounts.back().decisions.push_back(reviewed);
    }
    // Only the last game in the list can still be in progress; those before it were closed above
    // as not current.
    if (!accounts.empty()) CloseAccount(&accounts.back(), accounts.back().game == currentGame);
    return accounts;
}

static std::vector<const AdvisorDecision*> WatchedDecisions(void) {
    std::vector<const AdvisorDecision*> decisions;
    for (int i = 0; i < DecisionCount(); ++i) decisions.push_back(DecisionAt(i));
    return decisions;
}

// Every argument reaches printf as a double, so formats may use only %f and its kin, and whole
// numbers go through as %.0f. Values the format does not name are ignored, and text beyond 159
// characters is cut.
static std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// The luck figures of a finished game, rounded to `decimals` so that they
// add up as printed.
static bool LuckUnitsOf(const GameAccount& account, int decimals, LuckUnits* units) {
    std::vector<const AdvisorDecision*> decisions;
    for (const ReviewedDecision& r : account.decisions) decisions.push_back(r.decision);
    GameLuck luck;
    // A finished account may still have no luck: if watching began in mid-game, the last position
    // shows a full sheet but the first is no opening roll, and LuckOfDecisions refuses it. Testing
    // the end first spares unfinished games that call.
    if (account.end != Finished || !LuckOfDecisions(decisions, &luck)) return false;
    *units = RoundLuck(luck, decimals);
    return true;
}

// Each turn fills one row, so three filled rows mean turn 4.
static int TurnOf(const AdvisorPosition& p) { return __builtin_popcount(p.filled) + 1; }
// The roll whose dice are on the table: each roll taken lowers rollsLeft by one and raises this by
// one.
static int RollOf(const AdvisorPosition& p) { return RollsPerTurn - p.rollsLeft; }

std::string ReviewText(void) { return ReviewTextOf(WatchedDecisions(), CurrentGame()); }

std::string ReviewJson(void) { return ReviewJsonOf(WatchedDecisions(), CurrentGame()); }

std::string ReviewTextOf(const std::vector<const AdvisorDecision*>& decisions, int currentGame) {
    std::vector<GameAccount> accounts = Accounts(decisions, currentGame);
    // An empty list returns before the table is asked for.
    if (accounts.empty()) return "no decisions\n";
    const double fresh = TableValue(GameTable(), 0, 0);
    std::string out;
    for (const GameAccount& account : accounts) {
        const std::string game = "game " + std::to_string(account.game);
        for (const ReviewedDecision& r : account.decisions) {
            const AdvisorPosition& p = r.decision->position;
            out += game + " turn " + std::to_string(TurnOf(p)) + " roll " + std::to_string(RollOf(p)) + " dice ";
            for (int die = 0; die < DiceCount; ++die) out += std::to_string(p.faces[die]);
            out += ": " + ChoiceText(&r.decision->choice) + Format(" (%.4f), best ", r.chosen) + ChoiceText(&r.best) +
                   Format(" (%.4f), loss %.4f\n", r.bestValue, r.loss);
        }
        out += game + Format(": total expected loss %.4f\n", account.loss);
        LuckUnits luck;
        if (account.end == Finished) {
            out += game + Format(": final score %.0f against %.4f expected\n", account.score, fresh);
            // A game watched from its opening roll also shows its luck.
            if (LuckUnitsOf(account, 4, &luck))
                out += game + ": " + UnitsText(luck.expected, 4, false) + " expected, " +
                       UnitsText(luck.lost, 4, false) + " lost, luck " + UnitsText(luck.luck, 4, true) + "\n";
        } else if (account.end == InProgress)
            out += game + Format(": not finished, %.0f points so far, %.4f expected at the start\n", account.score, fresh);
        else
            out += game + Format(": left unfinished with %.0f points, %.4f expected at the start\n", account.score, fresh);
    }
    return out;
}

static const char* EndName(GameEnd end) {
    return end == Finished ? "finished" : end == InProgress ? "not finished" : "left unfinished";
}

std::string ReviewJsonOf(const std::vector<const AdvisorDecision*>& decisions, int currentGame) {
    std::vector<GameAccount> accounts = Accounts(decisions, currentGame);
    // Unlike the text, an empty list still gives a valid object, with an empty "games" array.
    const double fresh = TableValue(GameTable(), 0, 0);
    std::string out = "{\"review\": {\"games\": [";
    for (size_t g = 0; g < accounts.size(); ++g) {
        const GameAccount& account = accounts[g];
        // The std::string in the middle is needed: without it the separator and the literal would
        // be two character pointers, which cannot be added.
        out += (g ? ", " : "") + std::string("{\"game\": ") + std::to_string(account.game) + ", \"decisions\": [";
        for (size_t i = 0; i < account.decisions.size(); ++i) {
            const ReviewedDecision& r = account.decisions[i];
            const AdvisorPosition& p = r.decision->position;
            out += (i ? ", " : "") + std::string("{\"turn\": ") + std::to_string(TurnOf(p)) +
                   ", \"roll\": " + std::to_string(RollOf(p)) + ", \"dice\": [";
            for (int die = 0; die < DiceCount; ++die) out += (die ? ", " : "") + std::to_string(p.faces[die]);
            out += "], \"action\": " + ChoiceJson(r.decision->choice) + Format(", \"expected\": %.6f", r.chosen) +
                   ", \"best\": " + ChoiceJson(r.best) + Format(", \"best_expected\": %.6f, \"loss\": %.6f}", r.bestValue, r.loss);
        }
        // This closes the array of decisions; the game's own object stays open until the luck is
        // written.
        out += Format("], \"total_loss\": %.6f", account.loss) + ", \"end\": \"" + EndName(account.end) +
               "\", \"score\": " + std::to_string(account.score) + Format(", \"expected_at_start\": %.6f", fresh);
        LuckUnits luck;
        // No plus sign here, since a JSON number may not begin with one. LuckUnitsOf runs as the
        // condition, so `luck` is filled before UnitsText reads it; a game without luck figures
        // gets null.
        out += ", \"luck\": " + (LuckUnitsOf(account, 6, &luck) ? UnitsText(luck.luck, 6, false) : std::string("null")) + "}";
    }
    return out + "]}}";
}
