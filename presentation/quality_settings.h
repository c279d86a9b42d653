#pragma once
// The graphics quality level the game asks for (0 low, 1 high), the player's
// high-quality switch, and the operating-system text the start-up and settings
// screens log.
//
// The switch decides what is drawn: every expensive look (multisampled edges,
// extra scenery, heavy effects, weather) follows highQuality(). A look either
// reads highQuality() when it is enabled or subscribes to changed() to follow
// the switch at once; the settings window sets it through SetHighQuality.
#include <string>

#include "platform/core/change_event.h"

namespace tavrin {

class QualitySettings {
public:
    static int GetQualityLevel() { return level_; }
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);

    static bool highQuality() { return high_; }
    // Applies the switch: multisampling at once, then every subscriber of changed()
    // (only when the value changes).
    static void SetHighQuality(bool on);
    static engine::ChangeEvent<bool>& changed();
    // samples per pixel of the 3D image for a switch value: 4 with the switch where
    // a graphics card draws (a processor-drawn frame cannot afford them), else 0
    static int MultisampleSamples(bool high);
    // The edge smoothing pass where the image is not multisampled: on a graphics
    // card in both qualities (it costs little there); a processor-drawn frame pays
    // about 6 ms of processor time and a wait for its 3D image, so only with the switch.
    static bool EdgeSmoothing(bool high);

    // "Linux 6.1.0-13-amd64" and the like; tests may replace it
    static std::string OperatingSystem();
    static inline std::string operatingSystemOverride;

    // back to the start-up state (tests)
    static void Reset();

private:
    static inline int level_ = 1;
    static inline bool high_ = true;
};

} // namespace tavrin
