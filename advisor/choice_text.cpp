/*
 * Puts a choice into words, either a row's label or the places of the dice to roll, counted from
 * 1.
 */
#include "advisor/choice_text.h"

#include "app/control_map.h"
#include "app/sheet_rows.h"

// The sheet's labels are ASCII.
static std::string Narrow(LPCWSTR text) {
    std::string out;
    for (; *text; ++text) out += (char)*text;
    return out;
}

std::string ChoiceText(const AdvisorChoice* choice) {
    if (choice->scoreRow) {
        // An identifier that is no category row becomes "?", and its label is never looked up.
        bool category = RowCategory(choice->scoreRow) >= 0;
        return std::string("score ") + (category ? Narrow(RowLabel(choice->scoreRow)) : "?");
    }
    int places[DiceCount], count = 0;
    for (int die = 0; die < DiceCount; ++die)
        if (choice->rollDice & (1 << die)) places[count++] = die + 1;
    if (count == 0) return "roll no dice";
    if (count == 1) return "roll die " + std::to_string(places[0]);
    std::string out = "roll dice";
    // Dice 0, 2 and 4 give "roll dice 1, 3 and 5".
    for (int i = 0; i < count; ++i)
        out += (i == 0 ? " " : i == count - 1 ? " and " : ", ") + std::to_string(places[i]);
    return out;
}
