/*
 * Writes a dialog and then its controls as one run of fields. A reader finds most fields only by
 * what comes before them, so the order of the calls is the format.
 */
#include "dialog_template.h"

#include "byte_writer.h"

namespace rescomp {
namespace {

constexpr uint32_t kSetFontStyle = 0x40;  // DS_SETFONT
constexpr uint16_t kOrdinalMark = 0xFFFF;

void write_text_or_ordinal(ByteWriter& out, const TextOrOrdinal& value) {
    // A leading 0xFFFF tells a reader that a number follows instead of a string: ordinal 0x80
    // becomes FF FF 80 00.
    if (value.ordinal) {
        out.u16(kOrdinalMark);
        out.u16(*value.ordinal);
    } else {
        out.text(value.text);
    }
}

void write_control(ByteWriter& out, const ControlSpec& control) {
    // The strings before this can end on any even offset; the padding counts from the start of the
    // template.
    out.align(4);
    out.u32(control.style);
    out.u32(control.extended_style);
    out.i16(control.x);
    out.i16(control.y);
    out.i16(control.cx);
    out.i16(control.cy);
    out.u16(control.id);
    write_text_or_ordinal(out, control.window_class);
    write_text_or_ordinal(out, control.text);
    out.u16(0);  // no creation data
}

}  // namespace

std::vector<uint8_t> encode_dialog(const DialogSpec& dialog) {
    ByteWriter out;
    out.u32(dialog.style);
    out.u32(dialog.extended_style);
    out.u16(static_cast<uint16_t>(dialog.controls.size()));
    out.i16(dialog.x);
    out.i16(dialog.y);
    out.i16(dialog.cx);
    out.i16(dialog.cy);
    out.u16(0);  // no menu
    out.u16(0);  // the standard dialog class
    out.text(dialog.caption);
    // A reader looks for font fields only when the style bit is set, so without it a font is left
    // out.
    if ((dialog.style & kSetFontStyle) && dialog.font) {
        out.u16(dialog.font->points);
        out.text(dialog.font->face);
    }
    for (const ControlSpec& control : dialog.controls) write_control(out, control);
    return out.take();
}

}  // namespace rescomp
