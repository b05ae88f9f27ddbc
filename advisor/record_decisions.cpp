/*
 * Replays a record's text into decisions, carrying one position along from turn to turn. A turn is
 * five faces, then for each roll the picked dice between two dashes and five new faces, then a
 * colon and the row's letter. ParseGameRecord must accept the text first, because the loop reads
 * ahead relying on its syntax.
 */
#include "advisor/record_decisions.h"

#include "advisor/rules.h"
#include "game/game_record.h"
#include "game/scoring.h"

bool DecisionsOfRecord(const char* record, int length, int game, std::vector<AdvisorDecision>* decisions) {
    WCHAR wide[GameRecordSize];
    // Leaves room for the closing zero.
    if (length < 0 || length >= GameRecordSize) return false;
    for (int i = 0; i < length; ++i) wide[i] = (WCHAR)(unsigned char)record[i];
    wide[length] = 0;
    if (!ParseGameRecord(wide, length, NULL, NULL, NULL)) return false;
    // The syntax is sound from here on: faces are digits 1 to 6, picks
    // ascending positions, rows letters that name a row.
    const AdvisorRules& rules = GameRules();
    AdvisorPosition position = {};
    position.facesKnown = TRUE;
    std::vector<AdvisorDecision> found;
    int at = 0;
    auto readFaces = [&] {
        for (int die = 0; die < 5; ++die) position.faces[die] = record[at++] - '0';
    };
    while (at < length) {
        if (record[at] == '.') ++at;
        readFaces();
        position.rollsLeft = 2;
        while (at < length && record[at] == '-') {
            AdvisorDecision roll = {game, position, {0, 0, 0}};
            // Die n sets bit n - 1: "-345-" gives 4 + 8 + 16 = 28, and "--" gives 0, a roll of no
            // dice.
            for (++at; record[at] != '-'; ++at) roll.choice.rollDice |= 1 << (record[at] - '1');
            ++at;
            // Stored before the new faces are read, so the decision keeps the dice the player saw.
            found.push_back(roll);
            readFaces();
            position.rollsLeft--;
        }
        if (at >= length || record[at] != ':') break;  // the turn being played
        const int row = RowOfLetter((WCHAR)record[at + 1]);
        at += 2;
        AdvisorDecision score = {game, position, {row, 0, 0}};
        found.push_back(score);
        const int category = RowCategory(row);
        const int points = (int)FacesScore(position.faces, row);
        // The row counts only from the next turn on: the decision above already holds its copy of
        // the position.
        position.filled |= 1u << category;
        position.points += points;
        if (rules.upper[category]) position.subtotal += points;
    }
    decisions->insert(decisions->end(), found.begin(), found.end());
    return true;
}
