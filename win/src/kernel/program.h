// The program's name, version and per-user folder, as the program gave them
// (winlayer/program.h).
#pragma once

namespace win::program {

const char* name();
const char* version();
const char* folder();

}  // namespace win::program
