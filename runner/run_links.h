#pragma once
// The runner's upward needs: every call the run makes into a layer above it. Each
// link names its provider; the wiring file of each scene installs them
// (presentation/ui_scene_wiring.cpp for the main scene) and reports the empty ones
// once. An empty link is skipped: that part is not in the scene.
//
// The pattern for every layer (runner/run_links.h, track/track_links.h,
// runflow/run_flow_links.h, services' AdHelper::Links, foundation/profile_link.h,
// and the town's own table): declare the need here with its provider, call it with
// CallLink, install it in the scene's wiring file, and list it there as absent
// while its provider is not built.
#include <string>
#include <string_view>

#include "platform/core/link.h"

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace tavrin {

using engine::CallLink;
using engine::Link;

class RoadNode;

struct RunLinks : engine::LinkTable {
    RunLinks() : LinkTable("RunLinks") {}

    // services: AudioManger (through runflow's PlayUISound for effects)
    Link<void(const std::string& name, float volume)> playSound{this, "playSound"};
    Link<void(const std::string& name, float volume)> playMusic{this, "playMusic"};

    // daily missions: DailyMissionManager.AddDailyNums(counter name, amount) (not built yet)
    Link<void(std::string_view mission, int amount)> addDailyNums{this, "addDailyNums"};

    // runflow: the in-run display GameMainUI
    Link<void()> mainUIInit{this, "mainUIInit"};
    Link<void(float)> mainUISetCoinNum{this, "mainUISetCoinNum"};
    Link<void(float)> mainUISetScoreNum{this, "mainUISetScoreNum"};
    Link<void(int type)> mainUIStartUsePropTime{this, "mainUIStartUsePropTime"};
    Link<void()> mainUIStopBroleProp{this, "mainUIStopBroleProp"};
    Link<void()> mainUIResetPropsImgPos{this, "mainUIResetPropsImgPos"};
    Link<void()> mainUISetScoreFactor{this, "mainUISetScoreFactor"};
    Link<void()> mainUIRemoveAllPropEffect{this, "mainUIRemoveAllPropEffect"};
    // runflow: GameMainUI has no SetPause yet
    Link<void(bool)> mainUISetPause{this, "mainUISetPause"};

    // runflow: results (GameSuccessUI), revive offer (GameReviveUI), transition overlay (GameTransUI)
    Link<void(bool newBest)> successUIShow{this, "successUIShow"};
    Link<void()> reviveUIShow{this, "reviveUIShow"};
    Link<void()> reviveUIHide{this, "reviveUIHide"};
    Link<void()> transUIShow{this, "transUIShow"};
    Link<void()> transUIHide{this, "transUIHide"};

    // runflow: the run tutorial (NoviceGuideManager, GameGuideUI): whether a step is
    // showing, and a swipe handed to it (direction id 2..5)
    Link<bool()> guideInShow{this, "guideInShow"};
    Link<void(int dir)> guideTouchMove{this, "guideTouchMove"};

    // track: the road (RoadCreaterManager) and the items (ItemsCreateManager), through
    // TrackWorld::InstallLinks
    Link<void()> roadInit{this, "roadInit"};
    Link<void()> createRandomRoad{this, "createRandomRoad"};
    Link<void(RoadNode&)> delayRemoveRoad{this, "delayRemoveRoad"};
    Link<void()> removeAllRoads{this, "removeAllRoads"};
    Link<void()> itemsResetPastPartNum{this, "itemsResetPastPartNum"};
    Link<void()> itemsTouchTable{this, "itemsTouchTable"};
    Link<void()> flyCoinDisappear{this, "flyCoinDisappear"};
    Link<void()> removeDownItems{this, "removeDownItems"};
    Link<void()> createStartFlyCoins{this, "createStartFlyCoins"};
    Link<void(bool)> setDoubleCoinModelShow{this, "setDoubleCoinModelShow"};
    // track: the world curve (TrackMoveData.ResetCurverControl)
    Link<void()> resetCurverControl{this, "resetCurverControl"};
    // track: the hero trigger met an "Item", "AppearCollider" or "DanQi" collider (items
    // and gates belong to the track); `heroTrigger` is the hero's trigger node
    Link<void(engine::Collider& other, engine::Transform& heroTrigger)> heroTriggerItem{this, "heroTriggerItem"};

    // theme lights: LightsController (presentation)
    Link<void()> changeSubjectLight{this, "changeSubjectLight"};
    // weather: the weather anchor follows the hero (WeatherManager, presentation)
    Link<void(float x, float y, float z)> placeWeather{this, "placeWeather"};

    // observers, not providers: runner/run_trace (--trace) and tests. Notable moments of
    // the run: "jump", "bigJump", "roll", "fly", "laneLeft", "laneRight", "death",
    // "revive", "pickup"; value: jump height, death type, coins, ...
    Link<void(const char* name, float value)> runEvent{this, "runEvent"};
    // Something taken from the road: kind "coin", "coinHeap", "shield", "magnet", "plane",
    // "doubleCoin", "doubleScore", "box", "shieldMedal", "magnetMedal", "planeMedal",
    // "doubleCoinMedal"; value: coins credited (0 for the rest).
    Link<void(const char* kind, float value)> pickupEvent{this, "pickupEvent"};

    static RunLinks& Get();
    // every link empty again (tests)
    static void Reset();
};

} // namespace tavrin
