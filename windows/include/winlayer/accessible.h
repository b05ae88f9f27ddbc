// What the game tells assistive technology, on desktop Windows: the layer's
// own object identifiers and description, which the game answers wherever
// it runs and which no Windows screen reader asks for; the live-region
// event where the headers leave it to a later Windows.
#pragma once

#include <windows.h>

#ifndef EVENT_OBJECT_LIVEREGIONCHANGED
#define EVENT_OBJECT_LIVEREGIONCHANGED 0x8019
#endif

#include "../../../win/include/winlayer/accessible.h"
