// The registry's file format: the export format of the Windows registry
// editor, for the keys under HKEY_CURRENT_USER.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\SOFTWARE\Vendor\Program]
//   "HighScore"=dword:0000012c
//   "Name"="text with \\ and \" escaped"
//   "Blob"=hex:0a,1b
//   "Other"=hex(b):01,00,00,00,00,00,00,00
//
// Files are written as UTF-8 with LF line ends; UTF-16 (with a byte order
// mark) and CRLF are read as well.
#pragma once

#include <string>
#include <string_view>

#include "registry/registry_model.h"

namespace win::registry {

inline constexpr std::string_view kRegHeader = "Windows Registry Editor Version 5.00";
inline constexpr std::u16string_view kRootName = u"HKEY_CURRENT_USER";

struct ParsedFile {
    Hive hive;
    // Some line could not be understood and was skipped: rewriting the file
    // from `hive` would lose it.
    bool damaged = false;
};

// Reads what it can, line by line; never fails.
ParsedFile parse_reg(std::string_view bytes);

std::string format_reg(const Hive& hive);

}  // namespace win::registry
