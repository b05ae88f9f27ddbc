// What a screen reader says of the main window (winlayer/accessible.h): the
// names of the rows and of Play, which the main window answers for, and
// what the game announces as it goes (the dice rolled, a score placed, the
// game's end).
#pragma once

#include <windows.h>
#include <winlayer/accessible.h>

// Fills in the description of a row or of Play; FALSE for other controls.
BOOL DescribeMainControl(WINDESCRIPTIONW* description);
// The announcement last made, for OBJID_WINLAYER_ANNOUNCEMENT.
void TakeAnnouncement(WINDESCRIPTIONW* description);

// "Roll 2: two, three, three, five, six" (the five dice as they lie).
void AnnounceRoll(void);
// "Full House scored 25, total 143".
void AnnounceScorePlaced(int rowId);
// "Game over with 231 points" or "New best score: 231 points".
void AnnounceGameEnd(BOOL newBest);
