// The stylus as every host hands it to the layer, in screen pixels (a host
// maps its window or page to them, and a point may lie outside the screen):
// a press inside the screen takes the stylus down, and it is then followed,
// clamped to the screen's edge, until it is released or cancelled (the host
// lost the focus, the pointer was taken away), which releases it where it
// last was. A press outside the screen is a tap beside it, where no window
// lies: it acts on no control, yet as any tap it ends the celebration; the
// rest of that press is not followed.
#pragma once

#include <algorithm>

#include "gdi/surface.h"
#include "user/input.h"

namespace win::user {

class Stylus {
public:
    // True when the stylus went down (the press was inside the screen).
    bool press(int x, int y);
    void move(int x, int y);
    void release(int x, int y);
    void cancel();
    bool pressed() const { return pressed_; }

private:
    bool pressed_ = false;
    int last_x_ = 0;
    int last_y_ = 0;
};

// Inline: the SDL2 host's module uses it, and finds in the executable only
// what the executable itself uses.
inline bool stylus_on_screen(int x, int y) {
    const gdi::Surface& screen = gdi::screen();
    return x >= 0 && y >= 0 && x < screen.width && y < screen.height;
}

inline int stylus_clamp_x(int x) { return std::clamp(x, 0, gdi::screen().width - 1); }
inline int stylus_clamp_y(int y) { return std::clamp(y, 0, gdi::screen().height - 1); }

inline bool Stylus::press(int x, int y) {
    if (pressed_) return false;
    if (!stylus_on_screen(x, y)) {
        input::pointer(input::Button::Down, x, y);
        input::pointer(input::Button::Up, x, y);
        return false;
    }
    pressed_ = true;
    last_x_ = x;
    last_y_ = y;
    input::pointer(input::Button::Down, x, y);
    return true;
}

inline void Stylus::move(int x, int y) {
    if (!pressed_) return;
    last_x_ = stylus_clamp_x(x);
    last_y_ = stylus_clamp_y(y);
    input::pointer(input::Button::Move, last_x_, last_y_);
}

inline void Stylus::release(int x, int y) {
    if (!pressed_) return;
    pressed_ = false;
    input::pointer(input::Button::Up, stylus_clamp_x(x), stylus_clamp_y(y));
}

inline void Stylus::cancel() {
    if (!pressed_) return;
    pressed_ = false;
    input::pointer(input::Button::Up, last_x_, last_y_);
}

}  // namespace win::user
