#include "advisor/choice_text.h"

#include "advisor/rules.h"
#include "app/control_map.h"

static const char* const RowLabels[15] = {
    "Ones",     "Twos",           "Threes",         "Fours",           "Fives",
    "Sixes",    "One Pair",       "Two Pair",       "Three Of A Kind", "Four Of A Kind",
    "Small Straight", "Large Straight", "Full House", "Chance",       "Quintro",
};

std::string ChoiceText(const AdvisorChoice* choice) {
    if (choice->scoreRow) {
        int category = RowCategory(choice->scoreRow);
        return std::string("score ") + (category >= 0 ? RowLabels[category] : "?");
    }
    int places[DiceCount], count = 0;
    for (int die = 0; die < DiceCount; ++die)
        if (choice->rollDice & (1 << die)) places[count++] = die + 1;
    if (count == 0) return "roll no dice";
    if (count == 1) return "roll die " + std::to_string(places[0]);
    std::string out = "roll dice";
    for (int i = 0; i < count; ++i)
        out += (i == 0 ? " " : i == count - 1 ? " and " : ", ") + std::to_string(places[i]);
    return out;
}
