/*
 * Drives the game through its window messages alone. A command is sent synchronously and the queue
 * is then drained, so whatever it posted is handled before the caller looks at the result. The
 * state of the sheet is read back from the text of its row controls.
 */
#include "support/player.h"

#include <windows.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "game/scoring.h"

namespace benchkit {
namespace {

// The fifteen rows of the score sheet, top to bottom.
const int kRows[15] = {1006, 1007, 1008, 1009, 1010, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021};

}  // namespace

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        if (!IsDialogMessageW(AppState.MainWindow, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

void command(int id) {
    SendMessageW(AppState.MainWindow, WM_COMMAND, static_cast<WPARAM>(id), 0);
    pump();
}

bool filled(int row) {
    WCHAR text[32];
    GetDlgItemTextW(AppState.MainWindow, row, text, 32);
    for (WCHAR* c = text; *c; ++c)
        if (*c == u'\t') return true;
    return false;
}

int best_row() {
    int best = 0;
    // Starts at -1 so that a row worth 0 can still be chosen. With every row filled the result
    // stays 0, which is no row's id.
    LONG best_score = -1;
    for (int row : kRows) {
        if (filled(row)) continue;
        LONG score = CategoryScore(AppState.MainWindow, row);
        if (score > best_score) best = row, best_score = score;
    }
    return best;
}

}  // namespace benchkit
