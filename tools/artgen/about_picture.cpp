#include "about_picture.h"

#include <numbers>

#include "dice_scene.h"
#include "logo.h"

namespace artgen {
namespace {

constexpr int kPhotoWidth = 84;

Scene tumbling_dice() {
    Scene scene;
    scene.cup = {{-3.7, 3.7, 1.6}, {0.8, -0.3, -0.5}, 3.2, 1.35, 1.55, 0.12};
    scene.dice = {
        // Still in the air, just out of the cup, blurred by their fall.
        {{-0.5, 2.35, -0.9}, {0.3, 0.8, 0.5}, 0.9, {0.05, -0.2, 0}, 0.25},
        {{0.75, 1.35, -1.7}, {0.9, 0.2, 0.4}, 2.1, {0.06, -0.15, 0}, 0.2},
        // Come to rest on the table.
        {{2.3, 0.5, 0.5}, {0, 1, 0}, 0.5, {}, 0},
        {{3.7, 0.5, -0.7}, {1, 0, 0}, std::numbers::pi / 2, {}, 0},
        {{1.9, 0.5, -2.6}, {0, 0, 1}, std::numbers::pi / 2, {}, 0},
    };
    scene.camera = {{1.0, 4.4, -10.5}, {0.9, 1.5, 0}, 38, 0.05, 11};
    return scene;
}

}  // namespace

Image about_picture() {
    Image picture(kAboutWidth, kAboutHeight, {from_hex(0xC0C0C0), 1});
    render(tumbling_dice(), picture, 0, 0, kPhotoWidth, kAboutHeight, 6);
    draw_logo(picture, kPhotoWidth, 0, kAboutWidth - kPhotoWidth, kAboutHeight);
    return picture;
}

}  // namespace artgen
