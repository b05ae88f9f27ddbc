// The game played in this process as the benchmarks play it: messages
// pumped as the game's own loop does, commands sent to the main window, and
// a greedy choice of the row to score.
#pragma once

namespace benchkit {

// Dispatches every pending message, through IsDialogMessageW for the main
// window; a quit request is passed over.
void pump();
// WM_COMMAND `id` to the main window, then pump().
void command(int id);

// The row holds a score (its text has a tab before the number).
bool filled(int row);
// The empty row where the dice score most; the first of equals.
int best_row();

}  // namespace benchkit
