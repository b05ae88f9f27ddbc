// Finding windows: FindWindowW by exact title, GetWindow, GetParent, IsChild.
#include "user_fixture.h"

namespace user_test {
namespace {

class RelationsTest : public UserTest {};

TEST_F(RelationsTest, FindWindowMatchesTheExactTitleOfTopLevelWindows) {
    HWND shown = make_window(u"Find Me Exactly", WS_VISIBLE, {0, 0, 50, 50});
    HWND hidden = make_window(u"Hidden One", 0, {0, 0, 50, 50});
    HWND parent = make_window(u"Parent", WS_VISIBLE, {60, 0, 100, 50});
    make_window(u"A Child Title", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, parent, 1);
    // A null class matches any class. Each miss differs from a hit in one respect: case, a shorter
    // title, a trailing space, another class, or being a child.
    struct {
        LPCWSTR cls;
        LPCWSTR title;
        HWND found;
    } cases[] = {
        {nullptr, u"Find Me Exactly", shown},
        {kRecorderClass, u"Find Me Exactly", shown},
        {u"usertestrecorder", u"Find Me Exactly", shown},  // class names ignore case
        {nullptr, u"Hidden One", hidden},
        {nullptr, u"find me exactly", nullptr},            // titles do not
        {nullptr, u"Find Me", nullptr},
        {nullptr, u"Find Me Exactly ", nullptr},
        {u"BUTTON", u"Find Me Exactly", nullptr},
        {nullptr, u"A Child Title", nullptr},              // only top-level windows
    };
    for (const auto& c : cases) {
        // Narrows the first four characters one by one, so a title in this table must have at
        // least four, all ASCII.
        SCOPED_TRACE(std::string(c.title, c.title + 4));
        EXPECT_EQ(FindWindowW(c.cls, c.title), c.found);
    }
    DestroyWindow(shown);
    // A destroyed window must drop out of the search at once, without a pump.
    EXPECT_EQ(FindWindowW(nullptr, u"Find Me Exactly"), nullptr);
}

TEST_F(RelationsTest, GetWindowWalksSiblingsInZOrderAndFindsOwners) {
    HWND parent = make_window(u"Parent", WS_VISIBLE, {0, 0, 100, 100});
    HWND a = make_child(parent, {0, 0, 10, 10}, 1);
    HWND b = make_child(parent, {0, 0, 10, 10}, 2);
    HWND c = make_child(parent, {0, 0, 10, 10}, 3);
    // The parent argument makes an owner here, because make_window turns whatever is not a child
    // into a popup. It is therefore missing from the parent's list of children.
    HWND popup = make_window(u"Popup", WS_VISIBLE, {0, 0, 10, 10}, parent);
    struct {
        HWND from;
        UINT relation;
        HWND to;
    } cases[] = {
        {parent, GW_CHILD, a}, {a, GW_HWNDNEXT, b},  {b, GW_HWNDNEXT, c},    {c, GW_HWNDNEXT, nullptr},
        {c, GW_HWNDPREV, b},   {a, GW_HWNDPREV, nullptr}, {b, GW_HWNDFIRST, a}, {b, GW_HWNDLAST, c},
        {a, GW_CHILD, nullptr}, {popup, GW_OWNER, parent}, {a, GW_OWNER, nullptr}, {parent, GW_OWNER, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.relation);
        EXPECT_EQ(GetWindow(k.from, k.relation), k.to);
    }
}

TEST_F(RelationsTest, GetParentGivesTheParentOfAChildAndTheOwnerOfAPopup) {
    HWND top = make_window(u"Top", WS_VISIBLE, {0, 0, 100, 100});
    HWND child = make_child(top, {0, 0, 50, 50}, 1);
    HWND grandchild = make_child(child, {0, 0, 10, 10}, 2);
    HWND popup = make_window(u"Popup", WS_VISIBLE, {0, 0, 10, 10}, top);
    // The child is handed in as owner, but the top-level window above it is what gets stored.
    HWND popup_of_child = make_window(u"Popup of a child", WS_VISIBLE, {0, 0, 10, 10}, child);
    // Made directly, because make_window would add WS_POPUP, and that style decides whether
    // GetParent reports the owner. GW_OWNER gives it in both cases.
    HWND overlapped = CreateWindowExW(0, kRecorderClass, u"Overlapped", WS_OVERLAPPED, 0, 0, 10, 10, top, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetParent(grandchild), child);
    EXPECT_EQ(GetParent(popup), top);
    EXPECT_EQ(GetParent(popup_of_child), top) << "the owner is always a top-level window";
    EXPECT_EQ(GetParent(top), nullptr);
    ASSERT_NE(overlapped, nullptr);
    EXPECT_EQ(GetParent(overlapped), nullptr) << "owned, but not a popup";
    EXPECT_EQ(GetWindow(overlapped, GW_OWNER), top);

    EXPECT_TRUE(IsChild(top, grandchild));
    EXPECT_TRUE(IsChild(child, grandchild));
    EXPECT_FALSE(IsChild(grandchild, top));
    EXPECT_FALSE(IsChild(top, popup)) << "owned is not a child";
}

TEST_F(RelationsTest, OwnedWindowsGoWithTheirOwnerAndStayAboveIt) {
    HWND owner = make_window(u"Owner", WS_VISIBLE, {0, 0, 100, 100});
    HWND owned = make_window(u"Owned", WS_VISIBLE, {0, 0, 50, 50}, owner);
    // Made last and so on top at first. Bringing the owner to the front must lift owner and owned
    // together past it, giving the order owned, owner, other.
    HWND other = make_window(u"Other", WS_VISIBLE, {0, 0, 50, 50});
    pump();
    SetForegroundWindow(owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDFIRST), owned) << "the owned window comes along, above its owner";
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
    // Destroying the owner destroys what it owns as well; the unrelated window must be left alone.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_TRUE(IsWindow(other));
}

}  // namespace
}  // namespace user_test
