#pragma once
// The run's calls into parts that are built elsewhere (track, run panels, tutorial,
// daily missions, audio, lights). Each hook is empty until its owner installs it;
// an empty hook means "that part does not exist", and the call is skipped.
#include <functional>
#include <string>

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace tavrin {

class RoadNode;

struct RunLinks {
    // audio
    std::function<void(const std::string& name, float volume)> playSound;
    std::function<void(const std::string& name, float volume)> playMusic;

    // daily missions (DailyMissionManager.AddDailyNums): counter name, amount
    std::function<void(const std::string& mission, int amount)> addDailyNums;

    // in-run display (GameMainUI)
    std::function<void()> mainUIInit;
    std::function<void(float)> mainUISetCoinNum;
    std::function<void(float)> mainUISetScoreNum;
    std::function<void(int type)> mainUIStartUsePropTime;
    std::function<void()> mainUIStopBroleProp;
    std::function<void()> mainUIResetPropsImgPos;
    std::function<void()> mainUISetScoreFactor;
    std::function<void()> mainUIRemoveAllPropEffect;
    std::function<void(bool)> mainUISetPause;

    // results, revive offer, transition overlay
    std::function<void(bool newBest)> successUIShow;
    std::function<void()> reviveUIShow;
    std::function<void()> reviveUIHide;
    std::function<void()> transUIShow;
    std::function<void()> transUIHide;

    // run tutorial: whether a step is showing, and a swipe handed to it (direction id 2..5)
    std::function<bool()> guideInShow;
    std::function<void(int dir)> guideTouchMove;

    // road (RoadCreaterManager) and items (ItemsCreateManager)
    std::function<void()> roadInit;
    std::function<void()> createRandomRoad;
    std::function<void(RoadNode&)> delayRemoveRoad;
    std::function<void()> removeAllRoads;
    std::function<void()> itemsResetPastPartNum;
    std::function<void()> itemsTouchTable;
    std::function<void()> flyCoinDisappear;
    std::function<void()> removeDownItems;
    std::function<void()> createStartFlyCoins;
    std::function<void(bool)> setDoubleCoinModelShow;
    // world curve (TrackMoveData.ResetCurverControl) and theme lights
    std::function<void()> resetCurverControl;
    std::function<void()> changeSubjectLight;
    // the hero trigger met an "Item", "AppearCollider" or "DanQi" collider (items and gates
    // belong to the track); `heroTrigger` is the hero's trigger node
    std::function<void(engine::Collider& other, engine::Transform& heroTrigger)> heroTriggerItem;

    // notable moments of the run (traces, bug reports): "jump", "bigJump", "roll", "fly",
    // "laneLeft", "laneRight", "death", "revive", "pickup"; value: jump height, death type, coins, ...
    std::function<void(const char* name, float value)> runEvent;
    // something taken from the road: kind "coin", "coinHeap", "shield", "magnet", "plane",
    // "doubleCoin", "doubleScore", "box", "shieldMedal", "magnetMedal", "planeMedal",
    // "doubleCoinMedal"; value: coins credited (0 for the rest). Provider: the run trace.
    std::function<void(const char* kind, float value)> pickupEvent;

    // weather anchor follows the hero
    std::function<void(float x, float y, float z)> placeWeather;

    static RunLinks& Get();
    // all hooks empty again (tests)
    static void Reset();
};

// Calls a hook when it is installed.
template <class F, class... A> inline void CallLink(const F& fn, A&&... args) {
    if (fn) fn(std::forward<A>(args)...);
}

} // namespace tavrin
