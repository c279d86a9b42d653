#pragma once

namespace tavrin {

// Start-up of the player profile.
class ProfileBoot {
public:
    // Loads the profile now (at first launch this writes the save file from the template)
    // and saves it whenever the application quits or is paused. Call once, before the
    // first frame; later calls only load.
    static void LoadAtLaunch();
};

} // namespace tavrin
