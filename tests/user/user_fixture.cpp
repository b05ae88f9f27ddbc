/*
 * Runs the window layer inside the test process and turns what windows and dialogs receive into
 * data that tests can compare. Injected input waits until pump or drain dispatches it;
 * recorder_proc or recording_dialog_proc then logs each message before the per-window behaviour or
 * the dialog hook decides the answer. The log, creations, behaviours, paint rectangles and hook
 * are process-wide, so UserTest resets them around each test. The layer and its window classes are
 * set up once and stay.
 */
#include "user_fixture.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "host/headless/in_process.h"
#include "support/private_dirs.h"
#include "runtime/runtime.h"
#include "user/input.h"

namespace user_test {

const WCHAR kRecorderClass[] = u"UserTestRecorder";
const WCHAR kDoubleClickClass[] = u"UserTestDoubleClicks";

namespace {

// Keyed by handle and cleared between tests, since a later window could get the same handle value
// and would inherit the old settings.
std::map<HWND, Behaviour>& behaviours() {
    static std::map<HWND, Behaviour> b;
    return b;
}

std::map<HWND, RECT>& paint_rects() {
    static std::map<HWND, RECT> r;
    return r;
}

// The order is fixed: record, note the creation data, ask the hook, then apply the behaviour. A
// message that the hook handles is therefore still in the log, except WM_PAINT, which is logged
// only as kPainted when no hook took it.
LRESULT CALLBACK recorder_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) log().add({hwnd, msg, wParam, lParam});
    if (msg == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // lpszName may carry a number instead of a pointer. A null name counts as ordinal 0 here,
        // so the string branch is not given a null pointer.
        Creation c{hwnd, IS_INTRESOURCE(cs->lpszName) != 0, 0, u"", cs->hwndParent, cs->style, cs->lpCreateParams};
        if (c.name_is_ordinal)
            c.ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(cs->lpszName));
        else
            c.name = cs->lpszName;
        creations().push_back(c);
    }
    // A copy: the hook may destroy the window and with it the entry.
    Behaviour b = behaviour(hwnd);
    LRESULT result = 0;
    // During WM_NCCREATE the creator does not have the handle yet, so a new window normally runs
    // with the default behaviour and no hook.
    if (b.hook && b.hook(hwnd, msg, wParam, lParam, result)) return result;
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            // Logged after BeginPaint, with fErase showing whether the background still needs
            // erasing.
            log().add({hwnd, kPainted, static_cast<WPARAM>(ps.fErase), 0});
            paint_rects()[hwnd] = ps.rcPaint;
            // Paints far beyond its own client area: clipping must hold it in.
            RECT all{-1000, -1000, 1000, 1000};
            HBRUSH brush = CreateSolidBrush(b.fill);
            FillRect(hdc, &all, brush);
            DeleteObject(brush);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_NCHITTEST: {
            LRESULT hit = DefWindowProcW(hwnd, msg, wParam, lParam);
            // Only client-area hits are replaced; a hit on a border or caption keeps its real
            // answer.
            return hit == HTCLIENT ? b.hit_test : hit;
        }
        case WM_GETDLGCODE:
            return b.dialog_code;
        case WM_LBUTTONDOWN:
            if (b.capture_on_press) SetCapture(hwnd);
            return 0;
        case WM_LBUTTONUP:
            // Releases only a capture this window holds, so one that another window took in the
            // meantime is left alone.
            if (b.capture_on_press && GetCapture() == hwnd) ReleaseCapture();
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void register_classes() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSW wc{};
    wc.lpfnWndProc = recorder_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    // A class background may be a system colour index plus one in place of a brush; the one keeps
    // index 0 apart from "no brush".
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = kRecorderClass;
    if (!RegisterClassW(&wc)) throw std::runtime_error("cannot register the recorder class");
    // The rest of the structure is reused, so the two classes differ only in name and in
    // CS_DBLCLKS.
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = kDoubleClickClass;
    if (!RegisterClassW(&wc)) throw std::runtime_error("cannot register the double-click class");
}

bool g_started = false;

}  // namespace

// The private directories must be in place before the host starts, and the classes can be
// registered only once the layer runs.
void start_layer() {
    if (g_started) return;
    test::use_private_user_dirs();
    if (!win::runtime::start_headless_in_process()) throw std::runtime_error("the headless host cannot start");
    g_started = true;
    register_classes();
}

int Log::count(HWND hwnd, UINT msg) const {
    int n = 0;
    for (const Event& e : events_)
        if (e.hwnd == hwnd && e.msg == msg) ++n;
    return n;
}

int Log::first(HWND hwnd, UINT msg) const {
    for (size_t i = 0; i < events_.size(); ++i)
        if (events_[i].hwnd == hwnd && events_[i].msg == msg) return static_cast<int>(i);
    return -1;
}

// The result follows the order of arrival, not the order of `wanted`, so tests can compare whole
// sequences such as down, up, char.
std::vector<UINT> Log::messages_of(HWND hwnd, std::initializer_list<UINT> wanted) const {
    std::vector<UINT> out;
    for (const Event& e : events_)
        if (e.hwnd == hwnd)
            for (UINT w : wanted)
                if (e.msg == w) out.push_back(e.msg);
    return out;
}

// Returns copies, which stay valid when the log is cleared or grows.
std::vector<Event> Log::of(HWND hwnd, UINT msg) const {
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.hwnd == hwnd && e.msg == msg) out.push_back(e);
    return out;
}

std::vector<Creation>& creations() {
    static std::vector<Creation> c;
    return c;
}

Log& log() {
    static Log l;
    return l;
}

// Creates a default entry on first use. The reference stays valid while other windows are added,
// until the fixture clears the map.
Behaviour& behaviour(HWND hwnd) { return behaviours()[hwnd]; }

HWND make_window(LPCWSTR title, DWORD style, RECT r, HWND parent, int id, LPCWSTR cls) {
    // Without WS_POPUP or WS_CHILD the window would be an overlapped one with a caption, and
    // client coordinates would no longer start at the corner of `r`.
    if (!(style & WS_CHILD)) style |= WS_POPUP;
    // Turns edges into a size: {50, 50, 150, 150} becomes a 100 by 100 window at (50, 50). For a
    // child the menu argument carries the id.
    HWND hwnd = CreateWindowExW(0, cls, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                nullptr);
    return hwnd;
}

HWND make_child(HWND parent, RECT r, int id, DWORD style, LPCWSTR cls) {
    return make_window(u"", WS_CHILD | style, r, parent, id, cls);
}

void pump(HWND dialog) {
    MSG m;
    // Looks without removing, because a quit request must stay queued for the caller.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) {
        if (m.message == WM_QUIT) {
            // Taken only after everything else is handled; leave it.
            if (!PeekMessageW(&m, nullptr, 1, WM_QUIT - 1, PM_REMOVE) &&
                !PeekMessageW(&m, nullptr, WM_QUIT + 1, 0xFFFFFFFF, PM_REMOVE))
                return;
        } else {
            PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
        }
        // An earlier message may have destroyed the dialog, hence IsWindow. What IsDialogMessageW
        // has handled must not be dispatched a second time.
        if (dialog && IsWindow(dialog) && IsDialogMessageW(dialog, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

void drain() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT belongs to no window, so removing it is all that is needed.
        if (m.message == WM_QUIT) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

void tap(int x, int y) {
    win::input::pointer(win::input::Button::Down, x, y);
    win::input::pointer(win::input::Button::Up, x, y);
}

void key(int vk) {
    win::input::key(vk, true);
    win::input::key(vk, false);
}

POINT centre_of(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

COLORREF screen_pixel(int x, int y) {
    HDC dc = GetDC(nullptr);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(nullptr, dc);
    return c;
}

::testing::AssertionResult area_is(RECT r, COLORREF c) {
    HDC dc = GetDC(nullptr);
    int wrong = 0;
    POINT first{};
    COLORREF seen = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (COLORREF p = GetPixel(dc, x, y); p != c) {
                // The scan goes row by row, so the pixel reported is the leftmost one in the
                // topmost row that differs; the others are only counted.
                if (!wrong++) {
                    first = {x, y};
                    seen = p;
                }
            }
    ReleaseDC(nullptr, dc);
    if (!wrong) return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "%d pixels differ from %06X, the first at (%ld, %ld) is %06X", wrong,
                  static_cast<unsigned>(c), static_cast<long>(first.x), static_cast<long>(first.y),
                  static_cast<unsigned>(seen));
    return ::testing::AssertionFailure() << text;
}

void fill_screen(RECT r, COLORREF c) {
    HDC dc = GetDC(nullptr);
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(nullptr, dc);
}

// The pixel (x, y) is at index (y - r.top) * (r.right - r.left) + (x - r.left).
std::vector<COLORREF> snapshot(RECT r) {
    std::vector<COLORREF> out;
    HDC dc = GetDC(nullptr);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.push_back(GetPixel(dc, x, y));
    ReleaseDC(nullptr, dc);
    return out;
}

RECT last_paint_rect(HWND hwnd) {
    auto it = paint_rects().find(hwnd);
    // An empty rectangle means the window has not painted since the fixture's SetUp.
    return it == paint_rects().end() ? RECT{} : it->second;
}

std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>& dialog_hook() {
    static std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> hook;
    return hook;
}

INT_PTR CALLBACK recording_dialog_proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    log().add({dialog, msg, wParam, lParam});
    // A copy: the hook may end the test's use of it.
    auto hook = dialog_hook();
    if (hook) return hook(dialog, msg, wParam, lParam);
    // TRUE for WM_INITDIALOG lets the dialog manager set the default focus.
    return msg == WM_INITDIALOG;
}

std::vector<WPARAM> commands_of(HWND dialog) {
    std::vector<WPARAM> out;
    for (const Event& e : log().of(dialog, WM_COMMAND)) out.push_back(e.wParam);
    return out;
}

struct HangGuard::State {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};

// The watcher thread keeps the pointer `what`, not a copy, so the text must outlive the guard; a
// string literal does. The predicate covers a guard that ends before the wait begins. After 30
// seconds the process aborts, since a thread stuck in a modal loop cannot be unwound from outside.
HangGuard::HangGuard(const char* what) : state_(std::make_unique<State>()) {
    state_->thread = std::thread([s = state_.get(), what] {
        std::unique_lock<std::mutex> lock(s->mutex);
        if (!s->done.wait_for(lock, std::chrono::seconds(30), [s] { return s->finished; })) {
            std::fprintf(stderr, "%s did not return: the modal loop hangs\n", what);
            std::fflush(stderr);
            std::abort();
        }
    });
}

// The lock must be released before the join: the watcher needs the mutex to wake up and see
// `finished`, and holding it here would deadlock.
HangGuard::~HangGuard() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->finished = true;
    }
    state_->done.notify_one();
    state_->thread.join();
}

void UserTest::SetUp() {
    start_layer();
    // Must come before the clearing, because dispatching leftover messages can write to the log
    // and the paint rectangles.
    drain();
    behaviours().clear();
    paint_rects().clear();
    log().clear();
    creations().clear();
    dialog_hook() = nullptr;
}

void UserTest::TearDown() {
    // Capture, host focus and held modifier keys outlive a test's windows and would change how the
    // next test's input is routed or read.
    ReleaseCapture();
    win::input::host_focus(true);
    for (int vk : {VK_SHIFT, VK_CONTROL}) win::input::key(vk, false);
    drain();
    // Every top-level window the test made, dialogs included.
    while (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD)) {
        // Destroying the first window brings the next one to the front of the list. If one
        // refuses, the loop stops instead of asking for it forever.
        if (!DestroyWindow(top)) break;
    }
    // Handles what the destruction left in the queue, a quit request included, before the log is
    // emptied.
    drain();
    behaviours().clear();
    log().clear();
    dialog_hook() = nullptr;
}

}  // namespace user_test
