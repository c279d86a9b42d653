#pragma once
// The track's calls into parts built elsewhere (run panels, tutorial, weather).
// An empty hook means that part does not exist and the call is skipped.
#include <functional>

namespace tavrin {

struct TrackLinks {
    // NoviceGuideManager.InRunGuide(): the run tutorial is running
    std::function<bool()> inRunGuide;
    // GameMainUI: the white flash of a used-up shield, the box counter, the coin-heap reward
    std::function<void()> showBaiPing;
    std::function<void()> updateBoxShow;
    std::function<void(int coins)> showMissionReward;
    // WeatherManager: noise fog off, rain particles stopped
    std::function<void()> noiseFogOff;
    std::function<void()> stopRain;

    static TrackLinks& Get();
    static void Reset();
};

} // namespace tavrin
