// Raw input as hosts and the automation script deliver it, in screen pixels.
// The window manager turns it into window messages when the program next
// looks into its queue (hit testing, capture, focus and double-clicks follow
// Win32 then).
#pragma once

#include <cstdint>
#include <string_view>

namespace win::input {

enum class Button { Down, Move, Up };

void pointer(Button action, int x, int y);
void key(int virtual_key, bool down);
void text(std::u16string_view characters);  // WM_CHAR for each unit
// The host window gained or lost the desktop's focus.
void host_focus(bool focused);

// True while raw input waits to become messages.
bool pending();

// Sees every raw input as it arrives, from the host or from a script (the
// recorder of --record). Null stops it.
class Observer {
public:
    virtual ~Observer() = default;
    virtual void pointer(Button action, int x, int y) = 0;
    virtual void key(int virtual_key, bool down) = 0;
    virtual void text(std::u16string_view characters) = 0;
};
void observe(Observer* observer);

}  // namespace win::input
