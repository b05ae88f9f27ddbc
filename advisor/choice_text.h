// A choice in the words of the score sheet: the row by its label, the dice
// by their place from the left ("score Twos", "roll dice 3 and 5"), as the
// strip and the review write it.
#pragma once

#include <string>

#include "advisor/advice.h"

std::string ChoiceText(const AdvisorChoice* choice);
