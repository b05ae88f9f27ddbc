/*
 * Runs the game from the main window's messages. MainDialogProc sends accelerators to OnKey and
 * other commands to OnCommand, which calls the handler for Play, a die, a row or the banner; many
 * keys come back through OnCommand. The turn's state is in AppState: RollCount, ScorePending with
 * PendingCategory, and PlayEnabled, from which the Play caption is chosen. Tapping a row only
 * makes a tentative score; PressPlay commits it and then opens the next turn or ends the game.
 * Some steps pump messages, so handlers can run inside others and the state must be settled
 * beforehand.
 */
#include "game/turn_controller.h"

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/pump.h"
#include "app/reduced_motion.h"
#include "dialogs/about_dialog.h"
#include "dialogs/stats_dialog.h"
#include "dice/die_control.h"
#include "dice/rolling.h"
#include "app/daily_date.h"
#include "store/daily_result.h"
#include "game/game_record.h"
#include "game/kept_game.h"
#include "game/reader_names.h"
#include "game/score_sheet.h"
#include "sound/game_sound.h"
#include "store/game_in_progress.h"
#include "store/history.h"
#include "store/settings_store.h"
#include "ui/celebration.h"
#include "ui/sheet_painting.h"

enum { CaptionSize = 32, GlyphButtonSize = 20, BannerGestureTaps = 8 };

// The first matching test wins, so the end of the game outranks the rest. Callers change the state
// first and then call this: with RollCount 1, no score pending and Play enabled, the caption is
// "Roll 2".
void UpdatePlayCaption(void) {
    WCHAR caption[CaptionSize];
    if (AppState.RollCount == GameOverMark)
        wsprintfW(caption, TEXT("%s"), TEXT("Tap Play Button"));
    else if (AppState.RollCount > 1 && AppState.PlayEnabled == 0)
        wsprintfW(caption, TEXT("%s"), TEXT("Select Score"));
    else if (AppState.ScorePending == 1 && AppState.PlayEnabled == 1)
        wsprintfW(caption, TEXT("%s"), TEXT("Score"));
    else if (AppState.ScorePending == 1 && AppState.PlayEnabled == 0)
        wsprintfW(caption, TEXT("%s"), TEXT("Select Score"));
    else if (AppState.ScorePending == 0 && AppState.PlayEnabled == 1)
        wsprintfW(caption, TEXT("%s%d"), TEXT("Roll "), (int)(AppState.RollCount + 1));
    else
        wsprintfW(caption, TEXT("%s"), TEXT("Pick Dice or Score"));
    SetDlgItemTextW(AppState.MainWindow, PlayButton, caption);
}

void EnablePlay(void) {
    AppState.PlayEnabled = 1;
    UpdatePlayCaption();
    EnableWindow(AppState.PlayButtonWindow, TRUE);
}

void DisablePlay(void) {
    AppState.PlayEnabled = 0;
    UpdatePlayCaption();
    EnableWindow(AppState.PlayButtonWindow, FALSE);
}

int HitTestZones(LPARAM point) {
    // Taken as unsigned, a negative coordinate becomes large (-1 is 65535) and misses both zones,
    // which are 12 by 12 squares.
    unsigned x = LOWORD(point), y = HIWORD(point);
    if (x < 95 || x > 106) return 0;
    if (y >= 8 && y <= 19) return DeselectAllZone;
    if (y >= 24 && y <= 35) return SelectAllZone;
    return 0;
}

// Call it before PendingCategory is changed. With nothing pending it looks up id 0; if no control
// has that id the handle is NULL, GetWindowTextW returns 0 and ClearTentative changes nothing.
static HWND PendingRow(void) { return GetDlgItem(AppState.MainWindow, (int)AppState.PendingCategory); }

static void InitMainDialog(HWND window) {
    AppState.RollCount = 1;
    AppState.ScorePending = 0;
    AppState.LabelFont = CreateLabelFont();
    AppState.NumberFont = CreateNumberFont();
    AppState.MainWindow = window;
    POINT origin;
    GetControlOrigin(AboutButton, &origin);
    MoveWindow(GetDlgItem(window, AboutButton), origin.x, origin.y, GlyphButtonSize, GlyphButtonSize, TRUE);
    GetControlOrigin(NewGameButton, &origin);
    MoveWindow(GetDlgItem(window, NewGameButton), origin.x, origin.y, GlyphButtonSize, GlyphButtonSize, TRUE);
    AppState.HighScore = (LONG)LoadHighScore();
    AppState.SoundOff = LoadSoundOff();
    AppState.ReduceMotion = LoadReduceMotion();
    // The system menu brings the close box. Closing a dialog arrives as IDCANCEL, which OnCommand
    // takes as the order to exit.
    SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | WS_SYSMENU);
    InstallBannerZones(GetDlgItem(window, BannerPicture));
}

static void ExitProgram(void) {
    // Must come before DestroyWindow: the scores and dice are held in the child controls and go
    // with them.
    SaveGameInProgress();
    SaveSoundOff(AppState.SoundOff);
    DeleteObject(AppState.LabelFont);
    DeleteObject(AppState.NumberFont);
    FreeFaceIcons();
    DestroyWindow(AppState.MainWindow);
    ReleaseMutex(AppState.InstanceMutex);
    PostQuitMessage(0);
}

// A daily result left before its end counts as it stands, with its points
// so far: the dice of the date cannot be looked at first and played again.
static void LeaveDailyResult(void) {
    // A game that reached its end already has its history line from KeepFinishedGame, so
    // GameOverMark keeps it from getting a second one. Practice games get none here.
    if (!AppState.DailyDate || AppState.DailyPractice || !AppState.GameStarted ||
        AppState.RollCount == GameOverMark || !AppState.KeepProgress)
        return;
    WCHAR path[MAX_PATH];
    if (GetHistoryPath(path, TRUE)) AppendHistoryLine(path);
}

static void StartGame(void) {
    AppState.GameStarted = 1;
    AppState.ScorePending = 0;
    ResetScoreSheet(AppState.MainWindow);
    ForgetGameInProgress();
    // Cleared before RecordTurnOpening, so that nothing of the previous game's record is carried
    // into this one.
    ClearGameRecord();
    NewTurnRoll();
    RecordTurnOpening();
    // Set before DisablePlay and AnnounceRoll, which both read the count.
    AppState.RollCount = 1;
    DisablePlay();
    AnnounceRoll();
}

static void NewGame(void) {
    // Comes first, while the date and the sheet still belong to the game being left; the next
    // lines replace the date and StartGame wipes the scores.
    LeaveDailyResult();
    AppState.DailyDate = 0;
    AppState.DailyPractice = 0;
    StartGame();
}

void StartDailyGame(DWORD date) {
    LeaveDailyResult();
    AppState.DailyDate = date;
    // A date that cannot be claimed is still played, but as practice, which LeaveDailyResult does
    // not log.
    AppState.DailyPractice = !ClaimDailyResult(date);
    StartGame();
}

static void BannerGesture(void) {
    // Die, row and Play commands set the count back to 0, as does a surface tap outside the two
    // zones, so the eight taps must come without one of those between them.
    AppState.BannerTaps += 1;
    if (AppState.BannerTaps < BannerGestureTaps) return;
    // Taps pumped during the gesture start a count of their own: from 8 they
    // would start a second gesture inside this one.
    AppState.BannerTaps = 0;
    // Played directly, so it sounds even when the game is muted.
    PlaySoundW(TEXT("HighScore"), AppState.Instance, SND_RESOURCE);
    PumpMessages();
    Sleep(0);
    if (!MotionReduced()) BounceDice();
    // Drops the taps counted while messages were pumped, so the next gesture again needs all
    // eight.
    AppState.BannerTaps = 0;
}

// The finished game goes into the history, and is no longer in progress.
static void KeepFinishedGame(void) {
    if (!AppState.KeepProgress) return;
    WCHAR path[MAX_PATH];
    if (GetHistoryPath(path, TRUE)) AppendHistoryLine(path);
    ForgetGameInProgress();
}

static void EndGame(void) {
    // Marks the end before anything below can pump messages: TapCategory and the row keys refuse
    // to act on this value. DisablePlay also needs it for its caption.
    AppState.RollCount = GameOverMark;
    DisablePlay();
    KeepFinishedGame();
    UpdateHighestLeftSide(GetUpperSubtotal());
    UpdateHighestRightSide(GetLowerTotal());
    CountGamePlayed();
    // Compared before HighScore is replaced below; both the announcement and the choice of
    // celebration need the answer.
    BOOL newBest = CompareWithStored(GetTotalScore(), (DWORD)AppState.HighScore) > 0;
    // Said before the fanfare: the celebration lasts until a tap.
    AnnounceGameEnd(newBest);
    if (newBest) {
        PlayGameSound(TEXT("HIGHSCORE"));
        AppState.HighScore = GetTotalScore();
        // Saved before the dice bounce, which lasts until a tap, so the record is kept even if the
        // program ends during it.
        SaveHighScore((DWORD)AppState.HighScore);
        if (!MotionReduced()) BounceDice();
    } else {
        PlayGameSound(TEXT("GAMEOVER"));
    }
}

// Play has two jobs: with a score pending it commits that score, otherwise it rolls the picked
// dice again.
static void PressPlay(void) {
    if (AppState.ScorePending == 1) {
        int row = (int)AppState.PendingCategory;
        RecordRowChosen(row);
        // The row's text already holds the tentative score, so committing means adding it to the
        // totals and then dropping the pending state without clearing the row.
        BOOL full = UpdateTotals(AppState.MainWindow);
        AnnounceScorePlaced(row);
        if (full) {
            // The commit is complete before the ending pumps messages: a tap
            // during the fanfare must find no tentative score to take back.
            AppState.ScorePending = 0;
            AppState.PendingCategory = 0;
            EndGame();
        } else {
            AppState.RollCount = 1;
            AppState.PendingCategory = 0;
            NewTurnRoll();
            RecordTurnOpening();
            AnnounceRoll();
        }
        // Cleared before DisablePlay: on a new turn a score still pending would make the caption
        // "Select Score" instead of "Pick Dice or Score".
        AppState.ScorePending = 0;
        DisablePlay();
        AppState.PendingCategory = 0;
        return;
    }
    // Runs before RollCount goes up, so the caption follows the count before this roll: 1 gives
    // "Pick Dice or Score", 2 gives "Select Score".
    DisablePlay();
    if (AppState.RollCount >= RollsPerTurn) return;
    RecordRollStart();
    RollPicked(AppState.MainWindow);
    RecordRollEnd();
    // Raised only after the roll is recorded and before AnnounceRoll, which speaks the new number.
    AppState.RollCount += 1;
    AnnounceRoll();
}

static void TapDie(int id) {
    if (AppState.RollCount >= RollsPerTurn) return;
    if (AppState.ScorePending == 1) {
        // Going back to the dice takes the tentative score off the sheet. The flag must be down
        // before EnablePlay below, or the caption would be "Score" rather than the next roll.
        AppState.ScorePending = 0;
        ClearTentative(PendingRow());
        InvalidateRect(AppState.PlayButtonWindow, NULL, FALSE);
        AppState.PendingCategory = 0;
    }
    // A die showing 0 has no face to keep or roll again, so it cannot be picked.
    if (GetDlgItemInt(AppState.MainWindow, id, NULL, TRUE) == 0) return;
    HWND die = GetDlgItem(AppState.MainWindow, id);
    SendMessageW(die, BM_SETCHECK, SendMessageW(die, BM_GETCHECK, 0, 0) == 0 ? 1 : 0, 0);
    if (AnyPicked(AppState.MainWindow))
        EnablePlay();
    else
        DisablePlay();
}

static void TapCategory(int id) {
    if (AppState.GameStarted == 0 || AppState.RollCount == GameOverMark) return;
    // Placing comes before clearing. A row that already has a score, the pending one included, is
    // refused here, and the earlier tentative score then stays in place.
    if (!PlaceTentative(GetDlgItem(AppState.MainWindow, id), id)) return;
    // PendingCategory still names the earlier row here; set first, it would make this wipe the
    // score just placed.
    ClearTentative(PendingRow());
    AppState.PendingCategory = (UINT)id;
    AppState.ScorePending = 1;
    EnablePlay();
}

static INT_PTR OnCommand(WPARAM command) {
    // The whole wParam is compared, so a control's message matches only when its notification code
    // is 0, as for BN_CLICKED and STN_CLICKED.
    if (command == IDCANCEL || command == IDOK) {
        ExitProgram();
        return 1;
    }
    if (command == AboutButton) {
        if (ShowAboutDialog() == DailyButton) StartDailyGame(TodayDailyDate());
        return 0;
    }
    if (command == NewGameButton) {
        NewGame();
        return 0;
    }
    if (command == BannerPicture) {
        BannerGesture();
        return 0;
    }
    AppState.BannerTaps = 0;
    if (command == PlayButton)
        PressPlay();
    else if (command >= FirstDie && command < FirstDie + DiceCount)
        TapDie((int)command);
    else if (command >= OnesRow && command <= QuintroRow && command != BonusRow)
        TapCategory((int)command);
    return 0;
}

// A key of the main window does what the tap it stands for does, through
// the same command, and only when that tap could happen.
static void OnKey(int key) {
    if (key >= KeyPickDie1 && key < KeyPickDie1 + DiceCount) {
        int id = FirstDie + (key - KeyPickDie1);
        HWND die = GetDlgItem(AppState.MainWindow, id);
        if (IsWindowVisible(die) && IsWindowEnabled(die)) OnCommand((WPARAM)id);
    } else if (key == KeyPlay) {
        // Also with Play disabled the key is the main window's: it then does
        // nothing, rather than press whichever button has the focus.
        if (AppState.PlayEnabled) OnCommand(PlayButton);
    } else if (key == KeyNextRow || key == KeyPreviousRow) {
        if (AppState.GameStarted == 0 || AppState.RollCount == GameOverMark) return;
        // The pending row has a score in its text and so does not count as open: the search moves
        // on from it. With none pending, 0 gives the first or last open row. At the end of the
        // sheet nothing changes.
        int from = AppState.ScorePending ? (int)AppState.PendingCategory : 0;
        int row = NeighbourOpenRow(AppState.MainWindow, from, key == KeyNextRow);
        if (row) OnCommand((WPARAM)row);
    } else if (key == KeyNewGame) {
        OnCommand(NewGameButton);
    } else if (key == KeyAbout) {
        OnCommand(AboutButton);
    } else if (key == KeyDaily) {
        // This key does not pass through OnCommand, so it ends a run of banner taps itself.
        AppState.BannerTaps = 0;
        StartDailyGame(TodayDailyDate());
    } else if (key == KeySound) {
        // The main window's buttons never show the setting: nothing repaints.
        ToggleSoundOff();
    } else if (key == KeyStats) {
        ShowStatsDialog(AppState.MainWindow);
    }
}

static BOOL IsKeyCommand(WPARAM command) {
    // The high word tells an accelerator from a control's notification, so a control id that
    // equals a key id is not taken for a key.
    if (HIWORD(command) != AcceleratorCode) return FALSE;
    return (LOWORD(command) >= KeyPickDie1 && LOWORD(command) <= KeyAbout) || LOWORD(command) == KeySound ||
           LOWORD(command) == KeyStats || LOWORD(command) == KeyDaily;
}

static void OnSurfaceTap(LPARAM point) {
    if (AppState.ScorePending == 1) {
        AppState.ScorePending = 0;
        ClearTentative(PendingRow());
        AppState.PendingCategory = 0;
    }
    // The zones work only while the turn has rolls left, the same limit that TapDie keeps.
    if (AppState.RollCount < RollsPerTurn && AppState.GameStarted == 1) {
        int zone = HitTestZones(point);
        if (zone == DeselectAllZone) {
            UnpickAll();
            DisablePlay();
            return;
        }
        if (zone == SelectAllZone) {
            PickAll(0);
            EnablePlay();
            return;
        }
    }
    AppState.BannerTaps = 0;
}

static INT_PTR OnColorRequest(LPARAM control) {
    // The hollow brush leaves the background behind the dice unpainted; 0 for other buttons asks
    // for the default brush.
    for (int i = 0; i < DiceCount; ++i)
        if ((HWND)control == GetDlgItem(AppState.MainWindow, FirstDie + i)) return (INT_PTR)GetStockObject(NULL_BRUSH);
    return 0;
}

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM) return DrawItemDispatch((const DRAWITEMSTRUCT*)lParam);
    // A screen reader's questions: the rows and Play are named here, as
    // they are drawn here; the announcements are the main window's.
    if (message == WM_GETOBJECT && lParam == OBJID_WINLAYER_DESCRIPTION)
        return DescribeMainControl((WINDESCRIPTIONW*)wParam);
    if (message == WM_GETOBJECT && lParam == OBJID_WINLAYER_ANNOUNCEMENT) {
        TakeAnnouncement((WINDESCRIPTIONW*)wParam);
        return 1;
    }
    if (message == WM_INITDIALOG) {
        InitMainDialog(window);
        return 1;
    }
    if (message == WM_COMMAND) {
        // Keys are sorted out first, because OnCommand compares plain control ids and would not
        // recognise them.
        if (IsKeyCommand(wParam)) {
            OnKey(LOWORD(wParam));
            return 0;
        }
        return OnCommand(wParam);
    }
    if (message == WM_CTLCOLORBTN) return OnColorRequest(lParam);
    // Losing the desktop's focus (or the page's being hidden) may be the last
    // the program sees before it is ended without a word: keep the game.
    if (message == WM_ACTIVATEAPP && wParam == FALSE) {
        SaveGameInProgress();
        return 0;
    }
    if (message == WM_LBUTTONUP) {
        OnSurfaceTap(lParam);
        return 0;
    }
    return 0;
}
