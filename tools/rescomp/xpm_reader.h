// Reads XPM3 pictures as GIMP and ImageMagick write them:
//   static char * name[] = { "w h ncolors cpp", "<key> c #RRGGBB", ..., "<row>", ... };
// Colours are #RGB, #RRGGBB, #RRRRGGGGBBBB, the basic X11 names and grayN
// that ImageMagick writes, or None (transparent).
#pragma once

#include <string>

#include "image.h"

namespace rescomp {

// Throws CompileError naming `path` and the offending line.
Image read_xpm(const std::string& source, const std::string& path);

}  // namespace rescomp
