// What the layer tells assistive technology: a window's description (its
// own answer to WM_GETOBJECT, its parent's, or defaults from its class and
// style), the win-event hooks, the count of changes a mirror watches, and
// the shown tree as the page's mirror takes it.
#include <winlayer/accessible.h>

#include <string>

#include "support/json_reader.h"
#include "user/accessible_tree.h"
#include "user_fixture.h"

namespace user_test {
namespace {

// Each test builds real windows and compares what the layer reports about them through four
// channels: WinLayerDescribeWindow, the win-event hooks, the change counter and the JSON tree.
// Descriptions are filled into a WINDESCRIPTIONW that the layer hands to windows through
// WM_GETOBJECT, falling back to class, style and text where nobody answers. The tree is parsed
// once into a json::Value, and the checks look windows up in it by handle. Tests destroy their
// top-level windows at the end, after the last check that needs them.
class AccessibilityTest : public UserTest {};

// The struct starts zeroed and the expectation is not fatal, so a refused call is reported and the
// caller then compares against an empty description instead of stale memory.
WINDESCRIPTIONW described(HWND hwnd) {
    WINDESCRIPTIONW d{};
    EXPECT_TRUE(WinLayerDescribeWindow(hwnd, &d));
    return d;
}

// For a child window the HMENU argument of CreateWindowExW carries the control id, hence the
// double cast. Every control starts as a 20 by 10 box at the parent's origin; a test that cares
// about position has to move it afterwards.
HWND control(HWND parent, LPCWSTR cls, LPCWSTR text, DWORD style, int id) {
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 20, 10, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// The expected names show how text is cleaned for reading: a single ampersand marks a mnemonic and
// vanishes, a doubled one becomes one, a tab becomes a comma and a space, and a carriage return
// becomes a space. The role follows the style as well as the class, so SS_NOTIFY turns a STATIC
// into a button and BS_GROUPBOX turns a BUTTON into text. Without text, a STATIC or a custom
// window has no role at all.
TEST_F(AccessibilityTest, WindowsLeftUndescribedTakeTheirRoleFromClassAndStyleAndTheirNameFromTheText) {
    HWND parent = make_window(u"Parent", WS_VISIBLE, {0, 0, 100, 100});
    struct Case {
        LPCWSTR cls;
        LPCWSTR text;
        DWORD style;
        UINT role;
        std::u16string name;
    } cases[] = {
        {u"BUTTON", u"&Close", BS_DEFPUSHBUTTON, WDR_BUTTON, u"Close"},
        {u"BUTTON", u"Salt && pepper", BS_PUSHBUTTON, WDR_BUTTON, u"Salt & pepper"},
        {u"BUTTON", u"Sound", BS_AUTOCHECKBOX, WDR_CHECKBOX, u"Sound"},
        {u"BUTTON", u"Group", BS_GROUPBOX, WDR_TEXT, u"Group"},
        {u"BUTTON", u"Row\t25", BS_OWNERDRAW, WDR_BUTTON, u"Row, 25"},
        {u"STATIC", u"Two\rlines", 0, WDR_TEXT, u"Two lines"},
        {u"STATIC", u"Tap me", SS_NOTIFY, WDR_BUTTON, u"Tap me"},
        {u"STATIC", u"", 0, WDR_NONE, u""},
        {kRecorderClass, u"", 0, WDR_NONE, u""},
        {kRecorderClass, u"Custom", 0, WDR_TEXT, u"Custom"},
    };
    int id = 10;
    for (const Case& c : cases) {
        // Narrowing UTF-16 units to char is enough here because the expected names are plain
        // ASCII; a case with other characters would only garble its trace.
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        // Ten cases take the ids 10 to 19, which keeps them clear of the id 30 used for the box
        // below.
        HWND hwnd = control(parent, c.cls, c.text, c.style, id++);
        ASSERT_NE(hwnd, nullptr);
        WINDESCRIPTIONW d = described(hwnd);
        EXPECT_EQ(d.hwnd, hwnd);
        EXPECT_EQ(d.role, c.role);
        EXPECT_EQ(std::u16string(d.name), c.name);
        // This holds for the checkbox row too, since a new box is unticked; the tick is tested
        // separately below.
        EXPECT_EQ(d.state, 0u);
    }
    HWND box = control(parent, u"BUTTON", u"Sound", BS_AUTOCHECKBOX, 30);
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(described(box).state, static_cast<UINT>(WDS_CHECKED));
    WINDESCRIPTIONW d{};
    // Called directly because described() would count the expected FALSE as a failure.
    EXPECT_FALSE(WinLayerDescribeWindow(nullptr, &d));
    DestroyWindow(parent);
}

TEST_F(AccessibilityTest, AWindowsOwnAnswerComesFirstAndTheParentAnswersForAChildThatGivesNone) {
    HWND parent = make_window(u"Parent", WS_VISIBLE, {0, 0, 100, 100});
    HWND own = make_child(parent, {0, 0, 10, 10}, 1);
    HWND silent = make_child(parent, {10, 0, 20, 10}, 2);
    HWND unknown = make_child(parent, {20, 0, 30, 10}, 3);
    SetWindowTextW(unknown, u"Its text");
    // Builds a window hook that answers only the description request and lets other messages
    // through by returning false. The struct to fill arrives as a pointer in wParam. The inner
    // lambda copies its captures, so it outlives this call, but `name` is copied as a pointer and
    // must point to something lasting, such as a literal.
    auto answer = [](const char16_t* name, UINT role, UINT state) {
        return [=](HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (msg != WM_GETOBJECT || lParam != OBJID_WINLAYER_DESCRIPTION) return false;
            auto* d = reinterpret_cast<WINDESCRIPTIONW*>(wParam);
            lstrcpynW(d->name, name, WINDESCRIPTION_NAME);
            d->role = role;
            d->state = state;
            result = 0;  // not read
            return true;
        };
    };
    behaviour(own).hook = answer(u"Its own", WDR_CHECKBOX, WDS_CHECKED);
    HWND asked_for = nullptr;
    // The parent is told which child is meant by the hwnd already in the struct. It returns true
    // for any child but writes a name only for `silent`, so `unknown` shows that a handled message
    // with an empty name still falls back to the text. The captures are references to locals,
    // which is fine as the parent is destroyed before the test returns.
    behaviour(parent).hook = [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT&) {
        if (msg != WM_GETOBJECT || lParam != OBJID_WINLAYER_DESCRIPTION) return false;
        auto* d = reinterpret_cast<WINDESCRIPTIONW*>(wParam);
        asked_for = d->hwnd;
        if (d->hwnd == silent) lstrcpynW(d->name, u"From its parent", WINDESCRIPTION_NAME);
        return true;
    };
    WINDESCRIPTIONW d = described(own);
    EXPECT_EQ(std::u16string(d.name), u"Its own");
    EXPECT_EQ(d.role, static_cast<UINT>(WDR_CHECKBOX));
    EXPECT_EQ(d.state, static_cast<UINT>(WDS_CHECKED));
    // This has to come before the other two descriptions, which overwrite `asked_for`; at this
    // point it is still null.
    EXPECT_NE(asked_for, own) << "the parent is not asked for a child that answered";
    d = described(silent);
    EXPECT_EQ(asked_for, silent);
    EXPECT_EQ(std::u16string(d.name), u"From its parent");
    EXPECT_EQ(d.role, static_cast<UINT>(WDR_TEXT)) << "a role left open comes from the class";
    d = described(unknown);
    EXPECT_EQ(asked_for, unknown);
    EXPECT_EQ(std::u16string(d.name), u"Its text") << "nobody answered: the text";
    DestroyWindow(parent);
}

struct Heard {
    DWORD event;
    HWND hwnd;
    LONG object;
    LONG child;
};
// A win-event callback has no user pointer, so the vector is reached through this global. It must
// point to a live vector for as long as a hook with hear() is installed.
std::vector<Heard>* g_heard = nullptr;
void CALLBACK hear(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    g_heard->push_back({event, hwnd, object, child});
}

TEST_F(AccessibilityTest, NotifyWinEventReachesTheHooksOfItsRangeAtOnceUntilUnhooked) {
    std::vector<Heard> heard;
    g_heard = &heard;
    HWND w = make_window(u"Window", WS_VISIBLE, {0, 0, 50, 50});
    HWINEVENTHOOK live = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, hear,
                                         0, 0, WINEVENT_INCONTEXT);
    // The range runs from 0x800A to 0x800C with both ends included. The hook is registered as out
    // of context, yet the test never pumps messages and still expects its events to be counted.
    HWINEVENTHOOK names = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, hear, 0, 0,
                                          WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(live, nullptr);
    ASSERT_NE(names, nullptr);
    // A range whose lower bound, 2, lies above its upper bound, 1, is refused with a null handle.
    EXPECT_EQ(SetWinEventHook(2, 1, nullptr, hear, 0, 0, 0), nullptr);
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, w, OBJID_CLIENT, CHILDID_SELF);
    ASSERT_EQ(heard.size(), 1u) << "before NotifyWinEvent returns";
    EXPECT_EQ(heard[0].hwnd, w);
    EXPECT_EQ(heard[0].object, OBJID_CLIENT);
    EXPECT_EQ(heard[0].child, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, w, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(0x800B, w, OBJID_CLIENT, CHILDID_SELF);  // inside the second range
    NotifyWinEvent(0x8000, w, OBJID_CLIENT, CHILDID_SELF);  // in none
    // One event from the live-region hook, then the name change and 0x800B from the second hook,
    // make three; 0x8000 lies below both ranges and adds nothing.
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_TRUE(UnhookWinEvent(live));
    EXPECT_FALSE(UnhookWinEvent(live));
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, w, OBJID_CLIENT, CHILDID_SELF);
    // The second hook is still installed here, but the live-region event is above its range, so
    // the count stays at three.
    EXPECT_EQ(heard.size(), 3u);
    // Both hooks are gone before the global is cleared; otherwise an event raised by DestroyWindow
    // could reach hear() with a null vector.
    EXPECT_TRUE(UnhookWinEvent(names));
    g_heard = nullptr;
    DestroyWindow(w);
}

TEST_F(AccessibilityTest, TheCountOfChangesMovesOnWithWhatAMirrorShows) {
    HWND parent = make_window(u"Parent", WS_VISIBLE, {0, 0, 100, 100});
    HWND child = make_child(parent, {0, 0, 10, 10}, 1);
    // The cases run in order on the same child and build on each other, so the win event at the
    // end is raised for a child that is already disabled and hidden, and must count all the same.
    struct Case {
        const char* what;
        std::function<void()> action;
        bool changes;
    } cases[] = {
        {"reading a text", [&] { WCHAR t[8]; GetWindowTextW(child, t, 8); }, false},
        {"asking for a description", [&] { WINDESCRIPTIONW d; WinLayerDescribeWindow(child, &d); }, false},
        {"a text set", [&] { SetWindowTextW(child, u"new"); }, true},
        {"a window disabled", [&] { EnableWindow(child, FALSE); }, true},
        {"a move", [&] { MoveWindow(child, 5, 5, 10, 10, TRUE); }, true},
        {"hiding", [&] { ShowWindow(child, SW_HIDE); }, true},
        {"a child made", [&] { make_child(parent, {20, 20, 30, 30}, 2); }, true},
        {"a win event", [&] { NotifyWinEvent(EVENT_OBJECT_STATECHANGE, child, OBJID_CLIENT, CHILDID_SELF); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DWORD before = WinLayerAccessibleChanges();
        c.action();
        // Only a difference is checked, not its size: one action may move the counter by several
        // steps.
        EXPECT_EQ(WinLayerAccessibleChanges() != before, c.changes);
    }
    DestroyWindow(parent);
}

// Searches direct children only and returns null when the handle is not among them. The pointer
// refers into the parsed tree and is valid only while that tree lives. Handles are compared as
// doubles because JSON numbers are read that way.
const json::Value* find_child(const json::Value& w, double hwnd) {
    for (const json::Value& c : w["children"].array())
        if (c["hwnd"].number() == hwnd) return &c;
    return nullptr;
}

TEST_F(AccessibilityTest, TheTreeListsShownWindowsBottomFirstAModalDialogOverItsInertOwner) {
    HWND main = make_window(u"Main", WS_VISIBLE, {0, 0, 100, 100});
    HWND button = control(main, u"BUTTON", u"Go", BS_PUSHBUTTON, 1);
    MoveWindow(button, 10, 20, 30, 15, TRUE);
    HWND picture = control(main, u"STATIC", u"", 0, 2);  // nothing to tell: left out, its children too
    control(picture, u"STATIC", u"Inside", 0, 3);
    control(main, u"BUTTON", u"Hidden", BS_PUSHBUTTON, 4);
    ShowWindow(GetDlgItem(main, 4), SW_HIDE);
    HWND box = control(main, u"BUTTON", u"Tick", BS_AUTOCHECKBOX, 5);
    EnableWindow(box, FALSE);
    // An owned window over a disabled owner is what a modal dialog looks like to the tree; this
    // setup gives `main` its inert mark and the dialog its role.
    HWND dialog = make_window(u"Dialog", WS_VISIBLE, {20, 20, 80, 80}, main);
    EnableWindow(main, FALSE);
    SetFocus(dialog);

    json::Value tree = json::parse(win::user::accessible_tree_json());
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);
    EXPECT_EQ(tree["width"].number(), screen.right);
    EXPECT_EQ(tree["height"].number(), screen.bottom);
    const auto& windows = tree["windows"].array();
    std::vector<double> order;
    for (const json::Value& w : windows) order.push_back(w["hwnd"].number());
    // Gives the position in the list, or order.size() when the window is missing. The fatal checks
    // that follow are therefore needed before the result is used as an index.
    auto at = [&](HWND hwnd) { return std::find(order.begin(), order.end(), (double)(uintptr_t)hwnd) - order.begin(); };
    ASSERT_LT(at(main), (long)order.size());
    ASSERT_LT(at(dialog), (long)order.size());
    EXPECT_LT(at(main), at(dialog)) << "the owner is read first";
    const json::Value& m = windows[at(main)];
    const json::Value& d = windows[at(dialog)];
    EXPECT_EQ(m["role"].string(), "window");
    EXPECT_EQ(m["name"].string(), "Main");
    EXPECT_TRUE(m["inert"].boolean());
    EXPECT_TRUE(m["disabled"].boolean());
    EXPECT_EQ(d["role"].string(), "dialog");
    // The key is left out when it does not apply, so its absence is tested and not a false value.
    EXPECT_FALSE(d.has("inert"));
    const json::Value* go = find_child(m, (double)(uintptr_t)button);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ((*go)["role"].string(), "button");
    EXPECT_EQ((*go)["name"].string(), "Go");
    RECT r{};
    GetWindowRect(button, &r);
    EXPECT_EQ((*go)["rect"][0].number(), r.left);
    EXPECT_EQ((*go)["rect"][3].number(), r.bottom);
    const auto& children = m["children"].array();
    // Fatal, because the lines below index into the list. The hidden button is not in it, and
    // `Inside` takes the slot of the picture that holds it.
    ASSERT_EQ(children.size(), 3u) << "Go, Inside (the picture's child in its place), Tick";
    EXPECT_EQ(children[1]["name"].string(), "Inside");
    EXPECT_EQ(children[1]["role"].string(), "text");
    EXPECT_EQ(children[2]["role"].string(), "checkbox");
    EXPECT_TRUE(children[2]["disabled"].boolean());
    EXPECT_FALSE(children[2]["checked"].boolean());
    EXPECT_EQ(tree["focus"].number(), (double)(uintptr_t)GetFocus());
    // The owner is enabled before the dialog goes, the usual order for a modal dialog, so that it
    // can take the activation back.
    EnableWindow(main, TRUE);
    DestroyWindow(dialog);
    DestroyWindow(main);
}

}  // namespace
}  // namespace user_test
