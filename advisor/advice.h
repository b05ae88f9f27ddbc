// Advice on a position of the game: the expected final score with best play
// and every choice open to the player, valued and ranked.
#pragma once

#include <windows.h>

#include <string>

#include "app/sheet_rows.h"

// A row for each category, or a roll of any of the 31 non-empty sets of dice.
enum { MaxChoices = CategoryCount + (1 << DiceCount) - 1 };

// A position as the main window shows it.
struct AdvisorPosition {
    BOOL fresh;        // before the first game or after a game has ended
    unsigned filled;   // filled categories (bit i: category i of CategoryRow)
    int points;        // points in the filled rows
    int subtotal;      // of the filled upper rows, as their texts add up
    int rollsLeft;     // 0, 1 or 2
    int faces[DiceCount];  // dice 1000 to 1004
    BOOL facesKnown;   // every die shows a face from 1 to 6
};

// A choice: roll the dice of `rollDice` (bit i: die 1000 + i) again, or
// score the row `scoreRow`.
struct AdvisorChoice {
    int scoreRow;   // 0 for a roll
    int rollDice;
    double expected;
};

struct AdvisorAdvice {
    double expected;
    int rollsLeft;   // 3 for a fresh game
    int count;       // choices, best first
    AdvisorChoice choices[MaxChoices];
};

// Reads the position from the category rows' texts (the tentative row
// counts as empty), the dice and the turn state.
void ReadAdvisorPosition(HWND mainWindow, AdvisorPosition* position);

// Values every choice; waits for the table on its first use in the process.
void AdviseOn(const AdvisorPosition* position, AdvisorAdvice* advice);

// The expected final score after `choice` in `position` (any roll, also of
// no dice, or any empty row).
double ChoiceValue(const AdvisorPosition* position, const AdvisorChoice* choice);

// A choice as JSON: {"roll": [die ids]} or {"score": row id}.
std::string ChoiceJson(const AdvisorChoice& choice);

// The advice as the `advise` command prints it: one line of JSON.
std::string AdviceJson(const AdvisorAdvice* advice);
