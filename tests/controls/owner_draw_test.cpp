// Owner-drawn buttons: the parent's brush and the parent's drawing, done
// synchronously.
#include <gtest/gtest.h>

#include <windows.h>

#include "test_window.h"

namespace {

using controls_test::TestWindow;

constexpr int kId = 1013;
// The row is 80 pixels wide and 15 high.
constexpr RECT kRowRect{10, 10, 90, 25};

class OwnerDrawTest : public testing::Test {
protected:
    TestWindow parent;
    HWND row = parent.add(u"BUTTON", u"One Pair", WS_VISIBLE | BS_LEFT | BS_OWNERDRAW, kRowRect, kId);

    // Drawing done while the window was being created must not count, so the records start empty
    // for each test.
    void SetUp() override {
        parent.draw_items.clear();
        parent.pixel_at_draw_item.clear();
    }
};

TEST_F(OwnerDrawTest, SettingTheTextDrawsAtOnce) {
    SetWindowTextW(row, u"One Pair\t12");
    ASSERT_EQ(parent.draw_items.size(), 1u);  // before any message was dispatched
    const DRAWITEMSTRUCT& item = parent.draw_items[0];
    EXPECT_EQ(item.CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(item.CtlID, static_cast<UINT>(kId));
    EXPECT_EQ(item.itemID, 0u);
    EXPECT_EQ(item.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(item.itemState, 0u);
    EXPECT_EQ(item.hwndItem, row);
    EXPECT_NE(item.hDC, nullptr);
    // The item rectangle is in the button's own client coordinates, so it starts at 0, 0 and comes
    // to 80 by 15.
    RECT expected{0, 0, kRowRect.right - kRowRect.left, kRowRect.bottom - kRowRect.top};
    EXPECT_TRUE(EqualRect(&item.rcItem, &expected));
    EXPECT_EQ(item.itemData, 0u);
}

TEST_F(OwnerDrawTest, PushStateIsASelectAction) {
    // Setting and clearing the push state each draw once. Both carry the select action, and only
    // the ODS_SELECTED bit tells them apart.
    SendMessageW(row, BM_SETSTATE, TRUE, 0);
    ASSERT_EQ(parent.draw_items.size(), 1u);
    EXPECT_EQ(parent.draw_items[0].itemAction, static_cast<UINT>(ODA_SELECT));
    EXPECT_TRUE(parent.draw_items[0].itemState & ODS_SELECTED);
    SendMessageW(row, BM_SETSTATE, FALSE, 0);
    ASSERT_EQ(parent.draw_items.size(), 2u);
    EXPECT_FALSE(parent.draw_items[1].itemState & ODS_SELECTED);
}

TEST_F(OwnerDrawTest, FocusIsAFocusAction) {
    SetFocus(row);
    ASSERT_FALSE(parent.draw_items.empty());
    // Only the latest item is checked, because a focus change may draw more than once.
    EXPECT_EQ(parent.draw_items.back().itemAction, static_cast<UINT>(ODA_FOCUS));
    EXPECT_TRUE(parent.draw_items.back().itemState & ODS_FOCUS);
}

TEST_F(OwnerDrawTest, DisabledStateIsReported) {
    EnableWindow(row, FALSE);
    // Setting the text forces a draw after the window was disabled, so the last item must carry
    // the disabled bit.
    SetWindowTextW(row, u"Chance");
    ASSERT_FALSE(parent.draw_items.empty());
    EXPECT_TRUE(parent.draw_items.back().itemState & ODS_DISABLED);
}

// Each text change asks the parent for a brush, fills with it and then has the parent draw. The
// pixel is read at the moment of drawing, so it shows the fill alone.
TEST_F(OwnerDrawTest, ParentBrushFillsFirstAndTheHollowBrushFillsNothing) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    parent.button_brush = red;
    SetWindowTextW(row, u"a");
    // The hollow brush paints nothing, which is why the red of the step before is still there in
    // the second sample.
    parent.button_brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    SetWindowTextW(row, u"b");
    parent.button_brush = nullptr;  // DefWindowProcW's brush: the button face
    SetWindowTextW(row, u"c");
    ASSERT_EQ(parent.pixel_at_draw_item.size(), 3u);
    EXPECT_EQ(parent.pixel_at_draw_item[0], RGB(255, 0, 0));
    EXPECT_EQ(parent.pixel_at_draw_item[1], RGB(255, 0, 0));  // left as it was
    EXPECT_EQ(parent.pixel_at_draw_item[2], GetSysColor(COLOR_BTNFACE));
    // SetUp does not reset this counter, so it can be higher than the three draws made here.
    EXPECT_EQ(parent.ctlcolor_btn_count >= 3, true);
    // The brush belongs to the test and has to live until the last fill that uses it. By now
    // button_brush no longer refers to it.
    DeleteObject(red);
}

TEST_F(OwnerDrawTest, DoubleClickOfAnOwnerDrawnButtonIsReported) {
    // The message is sent directly, so the test does not depend on the system making a double
    // click out of two taps. The point is in client coordinates.
    SendMessageW(row, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(parent.count(kId, BN_DOUBLECLICKED), 1);
    EXPECT_FALSE(SendMessageW(row, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

TEST_F(OwnerDrawTest, HiddenButtonDrawsNothing) {
    // Setting the text normally draws at once, but a hidden button must not reach the parent at
    // all.
    ShowWindow(row, SW_HIDE);
    SetWindowTextW(row, u"hidden");
    EXPECT_TRUE(parent.draw_items.empty());
}

}  // namespace
