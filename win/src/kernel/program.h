// The program's name, version, per-user folder and the words of messages
// about it, as the program gave them (winlayer/program.h).
#pragma once

namespace win::program {

const char* name();
const char* version();
const char* folder();
const char* noun();
const char* chance();

}  // namespace win::program
