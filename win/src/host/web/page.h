// The page's side of the web host, written in JavaScript (web/page_host.js):
// the canvas, the event queue, Web Audio and localStorage.
#pragma once

#include <cstdint>

extern "C" {

// Sizes the canvas to the screen and starts listening to the page. `scale`
// 0 fits the largest whole factor into the window, as its size changes.
void qce_page_start(int width, int height, int scale);

// Takes the oldest event of the page into `event` ({type, a, b}); 0 when
// there is none.
int qce_next_event(int32_t* event);

// Unwinds to the browser until the page has an event, qce_wake() is called
// or `timeout_ms` have passed (never, when negative).
void qce_wait(double timeout_ms);
// Unwinds to the browser for `ms`; events wait in the queue meanwhile.
void qce_sleep(double ms);
void qce_wake();

// Asks for the page's next animation frame, at which the page calls
// qce_take_frame() (web_host.cpp) and puts what it gives on the canvas.
void qce_present();

void qce_set_title(const char* utf8);

// Text copied to the clipboard: the Web Share API's sheet on a phone (a
// touch screen that can share text), navigator.clipboard elsewhere.
void qce_share_text(const char* utf8);

// 1 when the page's user prefers reduced motion (the media query
// prefers-reduced-motion: reduce), else 0.
int qce_reduced_motion();

// Plays mono samples at their rate, stopping what still plays.
void qce_play(const int16_t* samples, int count, int sample_rate);
void qce_stop();

// localStorage: the value of `key` as UTF-8 (malloc'd, `length` bytes) or
// null with `state` 0 when it is missing, 2 when storage cannot be read.
char* qce_storage_get(const char* key, int* length, int* state);
// 0 stored, 1 storage full, 2 storage refused.
int qce_storage_set(const char* key, const char* utf8, int length);
}

// Event types of qce_next_event.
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
