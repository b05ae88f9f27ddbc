/*
 * Starts a game, taps three controls, prints the screen rectangles of the main window and several
 * controls, and saves a screenshot; it asserts nothing, so the printed numbers and the picture are
 * its whole result.
 */
#include <gtest/gtest.h>
#include "support/game_harness.h"
#include "app/app_state.h"
#include "app/control_map.h"
#include <cstdio>

TEST(Look, Screen) {
    test::Game game(3);
    game.command(NewGameButton);
    game.tap(1001);
    game.tap(1003);
    game.tap(1015);
    RECT r; GetWindowRect(game.main(), &r);
    printf("main %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    for (int id : {1000,1001,1006,1007,1008,1012,1022,1013,1014,1023,1005,1028}) { GetWindowRect(game.control(id), &r); printf("%d: %ld %ld %ld %ld\n", id, r.left, r.top, r.right, r.bottom);}
    printf("origin %ld %ld\n", AppState.DieRowOrigin.x, AppState.DieRowOrigin.y);
    test::save_screen("/tmp/tpaint-look.png");
}
