// Rolling the dice: the game's one source of chance and the roll animation.
#pragma once

#include <windows.h>

LONG RandomUpTo(LONG n);
LPCWSTR RandomFaceText(LONG n);
BOOL RollDie(HWND dialog, int id);
BOOL RollPicked(HWND dialog);
BOOL NewTurnRoll(void);
void PickAll(BOOL roll);
void UnpickAll(void);
BOOL AnyPicked(HWND dialog);
BOOL CheckFiveOfAKind(void);
