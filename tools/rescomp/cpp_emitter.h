// Writes the compiled resources as one C++ source that defines the table
// `win_program_resources` of <winlayer/resource_table.h>.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "compiler.h"

namespace rescomp {

void emit_resource_table(std::ostream& out, const std::vector<CompiledResource>& resources, const std::string& script_name);

}  // namespace rescomp
