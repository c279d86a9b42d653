#pragma once
// The track's upward needs (the pattern: runner/run_links.h). Installed by the
// scene's wiring file; an empty link is skipped.
#include "platform/core/link.h"

namespace tavrin {

using engine::CallLink;
using engine::Link;

struct TrackLinks : engine::LinkTable {
    TrackLinks() : LinkTable("TrackLinks") {}

    // runflow: NoviceGuideManager.InRunGuide(), the run tutorial is running
    Link<bool()> inRunGuide{this, "inRunGuide"};
    // runflow: GameMainUI, the white flash of a used-up shield, the box counter, the coin-heap reward
    Link<void()> showBaiPing{this, "showBaiPing"};
    Link<void()> updateBoxShow{this, "updateBoxShow"};
    Link<void(int coins)> showMissionReward{this, "showMissionReward"};
    // weather: WeatherManager, noise fog off, rain particles stopped (presentation)
    Link<void()> noiseFogOff{this, "noiseFogOff"};
    Link<void()> stopRain{this, "stopRain"};

    static TrackLinks& Get();
    static void Reset();
};

} // namespace tavrin
