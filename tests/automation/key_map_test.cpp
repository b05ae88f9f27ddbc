// The desktop's keys as the SDL2 host hands them to the layer.
#include <gtest/gtest.h>

#include <windows.h>

#include "host/sdl/key_map.h"

namespace {

struct KeyCase {
    SDL_Keycode key;
    int virtual_key;
};

class DesktopKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(DesktopKeys, BecomeTheirVirtualKey) { EXPECT_EQ(win::sdl::virtual_key(GetParam().key), GetParam().virtual_key); }

INSTANTIATE_TEST_SUITE_P(Keys, DesktopKeys,
                         testing::Values(KeyCase{SDLK_F1, VK_F1}, KeyCase{SDLK_a, 'A'}, KeyCase{SDLK_n, 'N'},
                                         KeyCase{SDLK_1, '1'}, KeyCase{SDLK_5, '5'}, KeyCase{SDLK_SPACE, VK_SPACE},
                                         KeyCase{SDLK_RETURN, VK_RETURN}, KeyCase{SDLK_KP_ENTER, VK_RETURN},
                                         KeyCase{SDLK_DOWN, VK_DOWN}, KeyCase{SDLK_ESCAPE, VK_ESCAPE},
                                         // Keys the layer does not know come as nothing.
                                         KeyCase{SDLK_F2, 0}, KeyCase{SDLK_CAPSLOCK, 0}));

}  // namespace
