// The page's side of the web host, written in JavaScript (page_host.js):
// the canvas, the event queue and Web Audio (the registry declares the
// localStorage it imports itself, registry/page_store.cpp).
#pragma once

#include <cstdint>

extern "C" {

// Sizes the canvas to the screen and starts listening to the page. `scale`
// 0 fits the largest whole factor into the window, as its size changes.
void win_page_start(int width, int height, int scale);

// Takes the oldest event of the page into `event` ({type, a, b}); 0 when
// there is none.
int win_page_next_event(int32_t* event);

// Unwinds to the browser until the page has an event, win_page_wake() is called
// or `timeout_ms` have passed (never, when negative).
void win_page_wait(double timeout_ms);
// Unwinds to the browser for `ms`; events wait in the queue meanwhile.
void win_page_sleep(double ms);
void win_page_wake();

// Asks for the page's next animation frame, at which the page calls
// win_page_take_frame() (web_host.cpp) and puts what it gives on the canvas.
void win_page_present();

void win_page_set_title(const char* utf8);

// Text copied to the clipboard: the Web Share API's sheet on a phone (a
// touch screen that can share text), navigator.clipboard elsewhere.
void win_page_share_text(const char* utf8);

// 1 when the page's user prefers reduced motion (the media query
// prefers-reduced-motion: reduce), else 0.
int win_page_reduced_motion();

// Plays mono samples at their rate, stopping what still plays.
void win_page_play(const int16_t* samples, int count, int sample_rate);
void win_page_stop();

// The mirror of the window tree (page_mirror.js): the tree as JSON
// (user/accessible_tree.h), and a line for the live region.
void win_page_mirror_update(const char* json, int length);
void win_page_mirror_announce(const char* utf8);
}

// Event types of win_page_next_event.
namespace win::web {
enum EventType : int32_t {
    kPointerDown = 1,  // a, b: the point in screen pixels, outside the screen for the page around it
    kPointerMove = 2,
    kPointerUp = 3,
    kPointerCancel = 4,
    kKeyDown = 5,      // a: the virtual key or 0, b: the code point typed or 0
    kKeyUp = 6,        // a: the virtual key
    kFocus = 7,        // a: 1 when the page has the focus and shows, 0 when not
    kClose = 8,        // the page goes away
};
}  // namespace win::web
