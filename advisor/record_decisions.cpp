#include "advisor/record_decisions.h"

#include "game/game_record.h"
#include "game/scoring.h"

static BOOL ReadFaces(LPCWSTR record, int* at, int faces[DiceCount]) {
    for (int die = 0; die < DiceCount; ++die) {
        WCHAR c = record[*at + die];
        if (c < u'1' || c > u'6') return FALSE;
        faces[die] = c - u'0';
    }
    *at += DiceCount;
    return TRUE;
}

BOOL DecisionsOfRecord(LPCWSTR record, std::vector<AdvisorDecision>* decisions) {
    decisions->clear();
    int length = lstrlenW(record);
    if (!ParseGameRecord(record, length, NULL, NULL, NULL)) return FALSE;
    AdvisorPosition position = {};
    position.facesKnown = TRUE;
    for (int at = 0; at < length;) {
        if (record[at] == u'.') ++at;
        if (!ReadFaces(record, &at, position.faces)) return FALSE;
        position.rollsLeft = RollsPerTurn - 1;
        while (at < length && record[at] == u'-') {
            AdvisorDecision roll = {1, position, {0, 0, 0}};
            for (++at; record[at] != u'-'; ++at) roll.choice.rollDice |= 1 << (record[at] - u'1');
            ++at;
            decisions->push_back(roll);
            if (!ReadFaces(record, &at, position.faces)) return FALSE;
            position.rollsLeft -= 1;
        }
        if (at >= length) break;  // the turn being played
        int row = RowOfLetter(record[at + 1]);
        at += 2;
        AdvisorDecision score = {1, position, {row, 0, 0}};
        decisions->push_back(score);
        int category = row <= SixesRow ? row - OnesRow : 6 + (row - OnePairRow);
        int points = (int)FacesScore(position.faces, row);
        position.filled |= 1u << category;
        position.points += points;
        if (row <= SixesRow) position.subtotal += points;
    }
    return TRUE;
}
