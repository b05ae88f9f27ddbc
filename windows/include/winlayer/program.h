// The program's identity, declared by the layer in plain C++ that needs
// nothing of it: the same declaration serves desktop Windows.
#pragma once

#include "../../../win/include/winlayer/program.h"
