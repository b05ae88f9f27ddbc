// A fresh main window for each test, with helpers that read and write the
// row controls as the game does, and a log of the writes that reach them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "support/game_harness.h"

namespace sheet {

// The fifteen category rows in sheet order: Ones to Sixes, then One Pair to Quintro.
inline constexpr int kCategoryRows[15] = {1006, 1007, 1008, 1009, 1010, 1011, 1013, 1014,
                                          1015, 1016, 1017, 1018, 1019, 1020, 1021};

// The label of each of the eighteen rows, by identifier.
std::u16string Label(int id);

// One message that reached a recorded control: a text set, or a show.
struct Write {
    int id;
    std::u16string text;  // the new text; u"<shown>" for a show
    bool operator==(const Write&) const = default;
};
void PrintTo(const Write& write, std::ostream* out);

// Subclasses controls of the main window so every WM_SETTEXT and every
// WM_SHOWWINDOW that shows them is appended to `writes`, in order.
class WriteLog {
public:
    explicit WriteLog(HWND dialog, std::vector<int> ids);
    ~WriteLog();
    WriteLog(const WriteLog&) = delete;
    WriteLog& operator=(const WriteLog&) = delete;

    const std::vector<Write>& writes() const;
    void clear();

private:
    HWND dialog_;
    std::vector<int> ids_;
};

class SheetTest : public ::testing::Test {
protected:
    test::Game game{1};

    HWND main() const { return game.main(); }
    HWND row(int id) const { return game.control(id); }
    std::u16string text(int id) const { return game.text(id); }
    // Sets a row's text as the score sheet itself writes it.
    void set_row(int id, const std::u16string& value) { SetDlgItemTextW(main(), id, value.c_str()); }
    // The label, a TAB and the score, as a scored category row holds it.
    void score_row(int id, int score) { set_row(id, Label(id) + u"\t" + Number(score)); }
    static std::u16string Number(int value);
};

}  // namespace sheet
