// The vocabulary of the game: constants, control identifiers of the main
// window and of the two dialogs, and the identifiers of every resource.
#pragma once

#include <windows.h>

// Constants.
constexpr int DiceCount = 5;
constexpr int DieSize = 16;
constexpr int DieDrop = 16;
constexpr int RollsPerTurn = 3;
constexpr int GameOverMark = 10;
constexpr int DeselectAllZone = 1;
constexpr int SelectAllZone = 2;

// Dialog templates.
constexpr int MainDialog = 130;
constexpr int AboutDialog = 108;
constexpr int HallOfFameDialog = 131;
constexpr int StatsDialog = 132;

// Controls of the main window.
constexpr int FirstDie = 1000;  // dice 1000 to 1004
constexpr int PlayButton = 1005;
constexpr int OnesRow = 1006;   // upper rows 1006 to 1011
constexpr int SixesRow = 1011;
constexpr int BonusRow = 1012;
constexpr int OnePairRow = 1013;  // lower rows 1013 to 1021
constexpr int QuintroRow = 1021;
constexpr int SubTotalRow = 1022;
constexpr int ScoreRow = 1023;
constexpr int NewGameButton = 1025;
constexpr int BannerPicture = 1028;
constexpr int AboutButton = 1029;
// Made at run time over PlayButton at the end of a daily game (advisor/share.h).
constexpr int ShareButton = 1043;

// The main window's keys: an accelerator table (resource 130, like the
// window's template) and the commands it sends, with notification code 1.
// They lie outside every control identifier, so no control's command can be
// taken for a key's.
constexpr int MainAccelerators = 130;
constexpr int KeyPickDie1 = 40001;  // keys 1 to 5: 40001 to 40005
constexpr int KeyPlay = 40006;      // Space, Return
constexpr int KeyNextRow = 40007;   // Down, Right
constexpr int KeyPreviousRow = 40008;  // Up, Left
constexpr int KeyNewGame = 40009;   // N
constexpr int KeyAbout = 40010;     // F1
constexpr int KeyAdvisor = 40011;   // H: the advisor strip (advisor/strip.h)
constexpr int KeySound = 40012;     // M: the sound switch of the About box
constexpr int KeyStats = 40013;     // S: the statistics
constexpr int KeyDaily = 40014;     // D: the daily game
constexpr int KeyShare = 40015;     // C: copy the daily game's share line (advisor/share.h)
constexpr int AcceleratorCode = 1;  // notification code of a key's command

// Controls of the About and Hall of Fame dialogs.
constexpr int HallOfFameButton = IDCANCEL;
constexpr int CreditsText = 1033;
constexpr int ClearButton = 1034;
constexpr int HighScoreText = 1035;
constexpr int SoundButton = 1038;
// The About box's second row of buttons.
constexpr int StatsButton = 1040;
constexpr int DailyButton = 1041;  // ends the About box and starts the daily game
constexpr int AdvisorButton = 1042;  // shows and hides the advisor strip, as the key H does

// Controls of the statistics dialog.
constexpr int StatsTitle = 1050;
constexpr int StatsStatus = 1051;
constexpr int StatsPrevious = 1052;
constexpr int StatsNext = 1053;

// Icons and bitmaps.
constexpr int AppIcon = 100;
constexpr int FaceIconBase = 101;  // faces 1 to 6: 101 to 106
constexpr int AboutGlyph = 142;
constexpr int NewGameGlyph = 143;
constexpr int DieBackResting = 151;
constexpr int DieBackPicked = 152;
constexpr int SoundOffOverlay = 157;
constexpr int SoundGlyph = 158;
constexpr int AboutBitmap = 119;
constexpr int BannerBitmap = 127;
