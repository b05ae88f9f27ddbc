// The window manager in the test process, on the headless host: windows of
// a recording class, in-memory dialog templates, pumping and a guard that
// ends a run whose modal loop never returns.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "support/dialog_template.h"

namespace user_test {

// Starts the layer once per test program, with private per-user directories.
void start_layer();

// What a recording window received, in order of arrival.
struct Event {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// WM_PAINT is recorded after BeginPaint returned (so after WM_ERASEBKGND,
// which BeginPaint sends); this marks it in the log.
constexpr UINT kPainted = 0x7F00;
// Messages of the tests' own (the layer has no WM_APP; these are clear of
// the dialog messages at WM_USER and WM_USER + 1).
constexpr UINT kPrivate = WM_USER + 0x100;

class Log {
public:
    void clear() { events_.clear(); }
    void add(const Event& e) { events_.push_back(e); }
    const std::vector<Event>& events() const { return events_; }
    int count(HWND hwnd, UINT msg) const;
    // Position of the first such event, or -1.
    int first(HWND hwnd, UINT msg) const;
    std::vector<UINT> messages_of(HWND hwnd, std::initializer_list<UINT> wanted) const;
    std::vector<Event> of(HWND hwnd, UINT msg) const;

private:
    std::vector<Event> events_;
};

Log& log();

// What CreateWindowExW handed a recording window in WM_NCCREATE.
struct Creation {
    HWND hwnd;
    bool name_is_ordinal;
    WORD ordinal;
    std::u16string name;
    HWND parent;
    LONG style;
    LPVOID param;
};
std::vector<Creation>& creations();

// How a recording window behaves; windows without an entry fill their
// client area with white and leave the rest to DefWindowProcW.
struct Behaviour {
    COLORREF fill = RGB(255, 255, 255);
    LRESULT hit_test = HTCLIENT;  // answer to WM_NCHITTEST in the client area
    LRESULT dialog_code = 0;      // answer to WM_GETDLGCODE
    bool capture_on_press = false;
    // Runs first; returning true means handled with `result`.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT& result)> hook;
};

Behaviour& behaviour(HWND hwnd);

// The recording classes: plain, and with CS_DBLCLKS.
extern const WCHAR kRecorderClass[];
extern const WCHAR kDoubleClickClass[];

// A window of a recording class: a child with WS_CHILD, else a WS_POPUP
// owned by `parent` (if any).
HWND make_window(LPCWSTR title, DWORD style, RECT rect, HWND parent = nullptr, int id = 0,
                 LPCWSTR cls = kRecorderClass);
HWND make_child(HWND parent, RECT rect, int id, DWORD style = WS_VISIBLE, LPCWSTR cls = kRecorderClass);

// Dispatches every pending message (and IsDialogMessageW for `dialog`);
// a quit request is left in the queue.
void pump(HWND dialog = nullptr);
// Takes everything out of the queue, the quit request too.
void drain();

void tap(int x, int y);
void key(int vk);
POINT centre_of(HWND hwnd);  // in screen pixels
COLORREF screen_pixel(int x, int y);
// Every screen pixel of `r` (screen pixels) has colour `c`.
::testing::AssertionResult area_is(RECT r, COLORREF c);
void fill_screen(RECT r, COLORREF c);  // drawn through GetDC(NULL)
std::vector<COLORREF> snapshot(RECT r);  // screen pixels, row by row
// The rcPaint of a recording window's last WM_PAINT.
RECT last_paint_rect(HWND hwnd);

// In-memory dialog templates (support/dialog_template.h).
using test::DialogTemplate;

// A dialog procedure that records into the log (under the dialog's handle)
// and then asks `dialog_hook()`; without a hook it answers TRUE to
// WM_INITDIALOG and 0 to everything else.
INT_PTR CALLBACK recording_dialog_proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>& dialog_hook();
// The commands a dialog received, as (id, code) in wParam.
std::vector<WPARAM> commands_of(HWND dialog);

constexpr WORD kButton = 0x0080;
constexpr WORD kStatic = 0x0082;

// Kills the test program when a call that should return (a modal loop) has
// not after a generous wall-clock time: a hang becomes a clear failure.
class HangGuard {
public:
    explicit HangGuard(const char* what);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Test parameters print as their name; gtest would otherwise dump their
// bytes, padding included. Each test file brings it in with
// `using user_test::PrintTo;` next to its parameter types.
template <class T>
    requires requires(const T& t) { *static_cast<std::ostream*>(nullptr) << t.name; }
void PrintTo(const T& param, std::ostream* os) {
    *os << param.name;
}

// Base fixture: a clean log and queue; windows made by the test are
// destroyed afterwards and the host has the focus again.
class UserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace user_test
