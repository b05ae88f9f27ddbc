// Parses a resource script:
//
//   name DIALOG x, y, cx, cy
//   STYLE n  EXSTYLE n  CAPTION "title"  FONT points, "face"
//   BEGIN
//       CONTROL text, id, class, style, x, y, cx, cy [, exstyle]
//   END
//   name ICON picture [, picture ...]
//   name BITMAP picture
//   name ACCELERATORS
//   BEGIN
//       key, command [, VIRTKEY | ASCII] [, NOINVERT] [, SHIFT] [, CONTROL] [, ALT]
//   END
//   name TYPE "file"                       (the file's bytes as they are)
//
// An accelerator's key is a number, a one-character string ("N"; "^C" for
// a control character) or a virtual-key name (VK_SPACE, VK_F1, ...); a
// VIRTKEY key given as a character is a digit or an upper-case letter.
// where picture is `"file" [CROP x, y, width, height] DEPTH bits`, a text is
// "string" or #ordinal, a class "string" (BUTTON, EDIT, STATIC, ... become
// their atoms) and a name a number or a word. Keywords ignore case.
#pragma once

#include <string>
#include <vector>

#include "rc_script.h"

namespace rescomp {

std::vector<ResourceStatement> parse_script(const std::string& source, const std::string& file_name);

}  // namespace rescomp
