// The user's preferences that SystemParametersInfoW answers, as the host
// knows them: the runtime (above) attaches the host when it starts. Until
// then, or for a host with no such setting, animations are on.
#pragma once

namespace win {

class DesktopPreferences {
public:
    virtual ~DesktopPreferences() = default;
    // Whether the user wants animations inside windows; a page answers from
    // its reduced-motion preference.
    virtual bool client_area_animation() { return true; }
};

namespace user {

void attach_preferences(DesktopPreferences& preferences);
bool client_area_animation();

}  // namespace user
}  // namespace win
