// The layer's own fonts for dialogs, and the base units that dialog layout
// derives from them.
#include <map>
#include <string>
#include <tuple>

#include "gdi/dc.h"
#include "gdi/font_engine.h"
#include "gdi/glyph_run.h"
#include "kernel/text.h"

namespace win::gdi {

HFONT dialog_font(LPCWSTR face, int points, int weight, bool italic) {
    static std::map<std::tuple<std::u16string, int, int, bool>, HFONT> fonts;
    std::u16string name(text::view(face).empty() ? u"MS Sans Serif" : text::view(face));
    for (char16_t& c : name) c = text::to_upper(c);
    HFONT& font = fonts[{name, points, weight, italic}];
    if (!font) {
        LOGFONTW lf{};
        lf.lfHeight = -((points * 96 + 36) / 72);  // points at 96 dpi, rounded
        lf.lfWeight = weight ? weight : FW_NORMAL;
        lf.lfItalic = italic ? 1 : 0;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        text::copy_to_buffer(text::view(face).empty() ? u"MS Sans Serif" : text::view(face), lf.lfFaceName,
                             LF_FACESIZE);
        font = static_cast<HFONT>(permanent_object(GdiObject{Font{lf}}));
    }
    return font;
}

// Win32's rule: the average width of the 52 Latin letters, rounded, and the
// cell height.
SIZE font_base_units(HFONT font) {
    Font* f = find<Font>(font);
    if (!f || !f->face()) return {0, 0};
    int width = run_width(*f->face(), u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {(width / 26 + 1) / 2, f->face()->metrics().height};
}

}  // namespace win::gdi
