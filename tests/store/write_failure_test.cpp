// Writes that the file system refuses: every operation reports 0, reads go
// on as before and the file is left as it was.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/control_map.h"
#include "game/score_sheet.h"
#include "store/settings_store.h"
#include "store_files.h"
#include "support/game_harness.h"

namespace store_test {
namespace {

using WriteFailure = StoreTest;

TEST_F(WriteFailure, DirectoryReplacedByAFile) {
    std::filesystem::create_directories(file.config_home);
    std::ofstream(file.dir()) << "not a directory";

    EXPECT_FALSE(RegWriteDword(HKEY_CURRENT_USER, kGameKey, u"HighScore", 1));
    EXPECT_EQ(SaveSoundOff(1), 0);
    EXPECT_EQ(SaveHighScore(300), 0);
    EXPECT_EQ(CountGamePlayed(), 0);
    EXPECT_EQ(LoadSoundOff(), 0u);
    EXPECT_EQ(LoadHighScore(), 0u);

    std::ifstream in(file.dir());
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents, "not a directory");
}

TEST_F(WriteFailure, ReadOnlyDirectory) {
    file.write({"\"HighScore\"=dword:00000007", "\"GamesPlayed\"=dword:00000003"});
    const std::string old_file = file.read();
    give_to_nobody(file.config_home + "/..");
    ASSERT_EQ(chmod(file.dir().c_str(), 0500), 0);

    // Each check has its own exit code, so that a failure says which one.
    int status = in_child([] {
        if (!drop_root()) return 100;
        if (SaveHighScore(8) != 0) return 1;
        if (SaveSoundOff(1) != 0) return 2;
        if (CountGamePlayed() != 0) return 3;
        if (RegWriteDword(HKEY_CURRENT_USER, kGameKey, u"New", 1)) return 4;
        if (LoadHighScore() != 7) return 5;  // reading still works
        return 0;
    });
    EXPECT_EQ(status, 0);
    chmod(file.dir().c_str(), 0700);
    EXPECT_EQ(file.read(), old_file);
}

// With the figures of a real sheet: a greater stored figure needs no write
// and so still reports TRUE; an equal one is written again and so fails.
TEST(StatisticWriteFailure, ReadOnlyDirectoryFailsEveryUpdateThatWrites) {
    test::Game game;
    StoreFile file{game.home()};
    file.write({"\"HighestLeftSide\"=dword:00000050", "\"HighestRightSide\"=dword:00000064"});
    const std::string old_file = file.read();
    SetDlgItemTextW(game.main(), SubTotalRow, u"SubTotal \t60");
    SetDlgItemTextW(game.main(), ScoreRow, u"Score \t160");  // lower figure 100: equal
    give_to_nobody(game.home());
    ASSERT_EQ(chmod(file.dir().c_str(), 0500), 0);

    int status = in_child([&game] {
        if (!drop_root()) return 100;
        if (UpdateHighestLeftSide(GetUpperSubtotal()) != TRUE) return 1;
        if (UpdateHighestRightSide(GetLowerTotal()) != FALSE) return 2;
        SetDlgItemTextW(game.main(), ScoreRow, u"Score \t200");  // lower figure 140: above
        if (UpdateHighestRightSide(GetLowerTotal()) != FALSE) return 3;
        return 0;
    });
    EXPECT_EQ(status, 0);
    chmod(file.dir().c_str(), 0700);
    EXPECT_EQ(file.read(), old_file);
}

}  // namespace
}  // namespace store_test
