// Lays a dialog out as an in-memory template: DLGTEMPLATE, menu, class,
// title and font, then each DWORD-aligned DLGITEMTEMPLATE with its class,
// text and an empty creation-data block.
#pragma once

#include <cstdint>
#include <vector>

#include "rc_script.h"

namespace rescomp {

std::vector<uint8_t> encode_dialog(const DialogSpec& dialog);

}  // namespace rescomp
