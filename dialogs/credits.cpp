/*
 * Holds the credits as one string, joined from its pieces at compile time; two BREAKs in a row
 * leave an empty line between paragraphs.
 */
#include "dialogs/credits.h"

#define BREAK TEXT("\r\r\n")

const WCHAR CreditsTextContent[] =
    TEXT("This game is free: play it, copy it and share it, just leave this notice in.") BREAK BREAK
    TEXT("QuintroCE began in 2004 as an evening project to bring the old five-dice pastime ")
    TEXT("to the stylus, and grew up on the author's own handheld.") BREAK BREAK
    TEXT("Many thanks to our beta tester, who rolled thousands of dice and found every rough edge.") BREAK BREAK
    TEXT("Roll hard, score high!") BREAK BREAK
    TEXT("Updates and news: http://www.quintroce.org/");
