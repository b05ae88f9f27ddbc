// Dialogs made from in-memory templates: the controls, their places in
// pixels, the messages of creation and the dialog's own frame and place.
#include <string>

#include "user_fixture.h"

namespace user_test {
namespace {

using user_test::PrintTo;

// Builds dialog templates in memory, creates modeless dialogs from them and measures the result:
// controls in order, pixel rectangles, the log of creation messages, and the frame and position of
// the dialog itself. The expected pixels rest on base units of 6 by 13, which make a horizontal
// unit 1.5 pixels and a vertical one 1.625. Windows of the recording class and
// recording_dialog_proc supply creations() and log(), and positions in that log prove the order of
// creation. The tests destroy their dialogs themselves, except where creation must fail.
constexpr LPARAM kInitParam = 0x1234;

std::u16string class_name(HWND hwnd) {
    WCHAR buffer[64] = {};
    GetClassNameW(hwnd, buffer, 64);
    return buffer;
}

std::u16string text_of(HWND hwnd) {
    WCHAR buffer[64] = {};
    GetWindowTextW(hwnd, buffer, 64);
    return buffer;
}

// A control's rectangle in its dialog's client coordinates.
RECT place_in(HWND dialog, HWND control) {
    // GetWindowRect answers in screen coordinates, so the client area's corner is subtracted. With
    // that corner at (45, 104), a control at screen (56, 112) comes out at (11, 8).
    RECT r{};
    GetWindowRect(control, &r);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    OffsetRect(&r, -origin.x, -origin.y);
    return r;
}

struct ExpectedControl {
    std::u16string cls;
    int id;
    DWORD style;
    std::u16string text;
    RECT pixels;
};

class DialogTemplateTest : public UserTest {};

TEST_F(DialogTemplateTest, ControlsComeInTemplateOrderWithClassIdStyleTextAndPlace) {
    DialogTemplate t(WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 100, 80);
    // Positions chosen so that MulDiv rounding shows: 7 units = 10.5 px -> 11,
    // 13 = 19.5 -> 20, 21 vertical = 34.125 -> 34, 13 vertical = 21.125 -> 21,
    // 3 vertical = 4.875 -> 5; sizes convert apart from positions.
    t.item(kButton, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {7, 5, 57, 19}, IDOK, u"OK");
    // Its left edge is 4.5 pixels, rounded to 5, and its width of 13 units is 19.5, rounded to 20,
    // which puts the right edge at 25. Converting the right edge itself, 16 units, would give 24.
    t.item(u"static", WS_VISIBLE | SS_CENTER, {3, 3, 16, 16}, 101, u"Label");
    t.item(kRecorderClass, WS_VISIBLE | WS_TABSTOP, {11, 21, 24, 34}, 102, u"Custom");
    t.item(kButton, WS_VISIBLE, {1, 50, 2, 51}, 103, u"");
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, recording_dialog_proc,
                                             kInitParam);
    ASSERT_NE(dialog, nullptr);

    // WS_CHILD appears in these styles though the items above do not ask for it, and the
    // lower-case static comes back under its registered name.
    const ExpectedControl expected[] = {
        {u"BUTTON", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, u"OK", {11, 8, 86, 31}},
        {u"STATIC", 101, WS_CHILD | WS_VISIBLE | SS_CENTER, u"Label", {5, 5, 25, 26}},
        {kRecorderClass, 102, WS_CHILD | WS_VISIBLE | WS_TABSTOP, u"Custom", {17, 34, 37, 55}},
        {u"BUTTON", 103, WS_CHILD | WS_VISIBLE, u"", {2, 81, 4, 83}},
    };
    // Children are walked from the top of the z-order down, which must be the order of the
    // template.
    HWND control = GetWindow(dialog, GW_CHILD);
    for (const ExpectedControl& e : expected) {
        SCOPED_TRACE(e.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(class_name(control), e.cls);
        EXPECT_EQ(GetDlgCtrlID(control), e.id);
        EXPECT_EQ(GetDlgItem(dialog, e.id), control);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)), e.style);
        EXPECT_EQ(text_of(control), e.text);
        RECT r = place_in(dialog, control);
        EXPECT_TRUE(EqualRect(&r, &e.pixels))
            << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        EXPECT_EQ(GetParent(control), dialog);
        control = GetWindow(control, GW_HWNDNEXT);
    }
    EXPECT_EQ(control, nullptr) << "more controls than the template has";
    DestroyWindow(dialog);
}

// Base units of 6 x 13 pixels: 1.5 pixels a horizontal unit, 1.625 a
// vertical one, with MulDiv's rounding (halves away from zero).
TEST_F(DialogTemplateTest, DialogUnitsMapWithBaseUnitsSixByThirteen) {
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(6, 13));
    // The temporary template lives until the end of this full expression, so the pointer from
    // get() holds for the whole call.
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), DialogTemplate(WS_POPUP, 0, 0, 10, 10).get(),
                                             nullptr, recording_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    struct {
        RECT units;
        RECT pixels;
    } cases[] = {
        {{0, 0, 75, 26}, {0, 0, 113, 42}},   // 112.5 and 42.25
        {{0, 0, 13, 13}, {0, 0, 20, 21}},    // 19.5 and 21.125
        {{1, 1, 3, 4}, {2, 2, 5, 7}},        // 1.5, 1.625, 4.5, 6.5
        {{-1, -4, 0, 0}, {-2, -7, 0, 0}},    // halves of negatives round away from zero too
    };
    for (const auto& c : cases) {
        RECT r = c.units;
        ASSERT_TRUE(MapDialogRect(dialog, &r));
        EXPECT_TRUE(EqualRect(&r, &c.pixels)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    DestroyWindow(dialog);
}

TEST_F(DialogTemplateTest, AnOrdinalTextReachesTheControlAsAnIntegerResource) {
    DialogTemplate t(WS_POPUP, 0, 0, 50, 50);
    t.item_with_ordinal(kRecorderClass, WS_VISIBLE, {0, 0, 10, 10}, 7, 321);
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, recording_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    // The dialog is not of the recording class, so its single control accounts for the one entry.
    ASSERT_EQ(creations().size(), 1u);
    const Creation& c = creations()[0];
    EXPECT_EQ(c.hwnd, GetDlgItem(dialog, 7));
    EXPECT_TRUE(c.name_is_ordinal);
    EXPECT_EQ(c.ordinal, 321);
    EXPECT_EQ(c.parent, dialog);
    EXPECT_TRUE(c.style & WS_CHILD);
    DestroyWindow(dialog);
}

TEST_F(DialogTemplateTest, InitDialogComesBeforeTheCallReturnsAndAfterTheFonts) {
    DialogTemplate t(WS_POPUP | DS_SETFONT, 0, 0, 80, 60);
    // A control without a tab stop comes first so that WM_INITDIALOG's wParam shows whether the
    // dialog looks for a tab stop or just takes the first child.
    t.item(kStatic, WS_VISIBLE, {0, 0, 20, 10}, 100, u"No tab stop");
    t.item(kRecorderClass, WS_VISIBLE | WS_TABSTOP, {0, 20, 20, 30}, 101, u"");
    t.item(kButton, WS_VISIBLE | WS_TABSTOP, {0, 40, 20, 50}, 102, u"B");
    bool controls_existed = false;
    // Runs inside the creation call: the controls must exist by the time WM_INITDIALOG arrives,
    // not merely when the handle is returned.
    dialog_hook() = [&](HWND d, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == WM_INITDIALOG)
            controls_existed = GetDlgItem(d, 100) && GetDlgItem(d, 101) && GetDlgItem(d, 102);
        return msg == WM_INITDIALOG;
    };
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, recording_dialog_proc,
                                             kInitParam);
    ASSERT_NE(dialog, nullptr);
    HWND custom = GetDlgItem(dialog, 101);

    auto init = log().of(dialog, WM_INITDIALOG);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].lParam, kInitParam);
    EXPECT_EQ(reinterpret_cast<HWND>(init[0].wParam), custom) << "the first tab stop";
    EXPECT_TRUE(controls_existed);

    int init_at = log().first(dialog, WM_INITDIALOG);
    int dialog_font_at = log().first(dialog, WM_SETFONT);
    int control_font_at = log().first(custom, WM_SETFONT);
    // A missing message must fail here, as a negative position would pass the less-than checks
    // below.
    ASSERT_GE(dialog_font_at, 0);
    ASSERT_GE(control_font_at, 0);
    EXPECT_LT(dialog_font_at, init_at);
    EXPECT_LT(control_font_at, init_at);
    EXPECT_LT(log().first(custom, WM_CREATE), control_font_at);
    EXPECT_NE(log().of(custom, WM_SETFONT)[0].wParam, 0u) << "a real font";
    DestroyWindow(dialog);
}

struct FrameCase {
    const char* name;
    DWORD style;
    RECT window;        // with DS_CENTER on the 240 x 320 screen
    POINT client_origin;
    bool modal_frame_ex_style;
};

class DialogFrameTest : public UserTest, public ::testing::WithParamInterface<FrameCase> {};

// 100 x 80 units make a 150 x 130 client area; the frame and caption come
// on top, and the whole window is centred.
TEST_P(DialogFrameTest, FrameAndCaptionSurroundTheTemplateClientAreaCentredOnTheScreen) {
    const FrameCase& c = GetParam();
    // DS_CENTER has to override the template's own place of 30, 40.
    DialogTemplate t(c.style | DS_CENTER, 30, 40, 100, 80);
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, recording_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    RECT window{}, client{};
    ASSERT_TRUE(GetWindowRect(dialog, &window));
    ASSERT_TRUE(GetClientRect(dialog, &client));
    EXPECT_TRUE(EqualRect(&window, &c.window))
        << window.left << "," << window.top << "," << window.right << "," << window.bottom;
    RECT expected_client{0, 0, 150, 130};
    EXPECT_TRUE(EqualRect(&client, &expected_client)) << client.right << "x" << client.bottom;
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    EXPECT_EQ(origin.x, c.client_origin.x);
    EXPECT_EQ(origin.y, c.client_origin.y);
    EXPECT_EQ((GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) != 0, c.modal_frame_ex_style);
    DestroyWindow(dialog);
}

// The bare window sits at (240 - 150) / 2 = 45 and (320 - 130) / 2 = 95. A border adds one pixel a
// side, the modal frame three. The caption adds 19 more in height: 130 + 6 + 19 = 155, so the top
// is 165 / 2 = 82 after dropping the half, and the client area starts at 82 + 3 + 19 = 104.
INSTANTIATE_TEST_SUITE_P(
    Styles, DialogFrameTest,
    ::testing::Values(FrameCase{"bare", WS_POPUP, {45, 95, 195, 225}, {45, 95}, false},
                      FrameCase{"border", WS_POPUP | WS_BORDER, {44, 94, 196, 226}, {45, 95}, false},
                      FrameCase{"modal_frame", WS_POPUP | DS_MODALFRAME, {42, 92, 198, 228}, {45, 95}, true},
                      FrameCase{"caption", WS_POPUP | WS_CAPTION | DS_MODALFRAME, {42, 82, 198, 237}, {45, 104},
                                true}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST_F(DialogTemplateTest, WithoutCentringTheTemplatePlaceIsRelativeToTheOwnersClientArea) {
    HWND owner = make_window(u"Owner", WS_VISIBLE | WS_BORDER, {20, 30, 200, 200});
    ASSERT_NE(owner, nullptr);
    DialogTemplate t(WS_POPUP, 10, 8, 40, 40);  // 15 x 13 pixels
    // With an owner the place counts from the owner's client corner: its window at (20, 30) has a
    // border of one pixel, so the corner is (21, 31) and the dialog lands at (36, 44). With no
    // owner it counts from the screen's corner.
    struct {
        HWND owner;
        POINT corner;
    } cases[] = {{nullptr, {15, 13}}, {owner, {21 + 15, 31 + 13}}};
    for (const auto& c : cases) {
        HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), c.owner, recording_dialog_proc, 0);
        ASSERT_NE(dialog, nullptr);
        RECT r{};
        GetWindowRect(dialog, &r);
        EXPECT_EQ(r.left, c.corner.x);
        EXPECT_EQ(r.top, c.corner.y);
        DestroyWindow(dialog);
    }
}

TEST_F(DialogTemplateTest, ATemplateWithoutVisibleStaysHiddenWithItsControls) {
    DialogTemplate t(WS_POPUP | WS_CAPTION, 0, 0, 60, 40);
    // The control has WS_VISIBLE itself, yet IsWindowVisible also asks the parents, so it stays
    // hidden until the dialog is shown.
    t.item(kRecorderClass, WS_VISIBLE, {0, 0, 20, 20}, 100, u"");
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, recording_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND control = GetDlgItem(dialog, 100);
    pump();
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_FALSE(GetWindowLongW(dialog, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(IsWindowVisible(control));
    EXPECT_EQ(log().count(control, kPainted), 0);
    EXPECT_NE(GetActiveWindow(), dialog);

    // Showing the dialog is enough to make the control appear and paint once; the control itself
    // is not touched.
    ShowWindow(dialog, SW_SHOW);
    pump();
    EXPECT_TRUE(IsWindowVisible(control));
    EXPECT_EQ(log().count(control, kPainted), 1);
    DestroyWindow(dialog);
}

// Counterpart of the hidden template: WS_VISIBLE alone makes creation show the dialog and activate
// it, with no ShowWindow call.
TEST_F(DialogTemplateTest, AVisibleTemplateIsShownAndActive) {
    DialogTemplate t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 60, 40);
    t.item(kRecorderClass, WS_VISIBLE, {0, 0, 20, 20}, 100, u"");
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, recording_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    pump();
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 100)));
    EXPECT_EQ(GetActiveWindow(), dialog);
    DestroyWindow(dialog);
}

TEST_F(DialogTemplateTest, AControlOfAnUnknownClassFailsTheWholeDialog) {
    DialogTemplate t(WS_POPUP | WS_VISIBLE, 0, 0, 60, 40);
    t.item(kRecorderClass, WS_VISIBLE, {0, 0, 20, 20}, 100, u"");
    t.item(u"NoSuchClass", WS_VISIBLE, {0, 20, 20, 30}, 101, u"");
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, recording_dialog_proc, 0);
    EXPECT_EQ(dialog, nullptr);
    // The recorder control comes before the unknown class in the template, so it was made and must
    // be destroyed with the dialog. Its stored handle serves only to ask IsWindow.
    ASSERT_EQ(creations().size(), 1u);
    EXPECT_FALSE(IsWindow(creations()[0].hwnd)) << "the half-made dialog is gone with its first control";
}

}  // namespace
}  // namespace user_test
