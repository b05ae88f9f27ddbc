// The desktop's clipboard as the host has it: CF_UNICODETEXT set on the
// layer's clipboard also goes there. The runtime (above) attaches the host
// when it starts; until then, and for a host without one (the headless
// host), the layer's own clipboard is the only one.
#pragma once

#include <optional>
#include <string>

namespace win {

class DesktopClipboard {
public:
    virtual ~DesktopClipboard() = default;
    // Text copied: the desktop's clipboard, or in a page the share sheet of
    // a phone and the clipboard elsewhere.
    virtual void set_clipboard_text(const std::u16string& text) { (void)text; }
    // Text that the desktop's clipboard holds, if the host can read it.
    virtual std::optional<std::u16string> clipboard_text() { return std::nullopt; }
};

namespace user {

void attach_clipboard(DesktopClipboard& clipboard);
// The text on the layer's clipboard as CF_UNICODETEXT, if it holds any (the
// dump's "clipboard").
std::optional<std::u16string> clipboard_unicode_text();

}  // namespace user
}  // namespace win
