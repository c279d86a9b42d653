#pragma once
// The autoplayer: reads the live items ahead (lanes, heights, kinds, moving
// traffic) and plays with swipes pushed through the same raw input events as a
// finger, so the run cannot tell it from a player.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/app/input_events.h"
#include "platform/core/behaviour.h"
#include "platform/input/swipe_direction.h"

namespace engine {
class BoxCollider;
class Component;
class Transform;
} // namespace engine

namespace tavrin {

class AutoPlayer : public engine::Behaviour {
public:
    // What lies ahead in one lane, in seconds from now at the current closing speed.
    enum class Need : uint8_t { Nothing, Jump, Roll, Avoid };
    struct LaneView {
        float blockAt = 1e9f;  // first hazard that only a lane change passes
        float actAt = 1e9f;    // first hazard passed by a jump or a roll
        float actEnd = 1e9f;
        Need act = Need::Nothing;
        float coinAt = 1e9f;   // first coins or prop
    };

    AutoPlayer() { seen_.reserve(256); }

    bool enabledPlay = true;
    // After a crash: take the revive offer after a moment and run on (soak runs and
    // demonstrations); the run's own panels still show and hide as for a player.
    bool autoRevive = false;
    int revives = 0;
    // seconds ahead it reads; a human sees about this far
    float horizon = 2.5f;
    int swipes = 0;  // swipes made (tests, traces)
    bool busy() const { return frame_ < busyUntil_; }
    // the last few swipes, newest last ("L@1234 dodge"), for traces of a crash
    std::array<char, 160> history{};

    void Update() override;

    // The lanes as seen now (index 0 left, 1 middle, 2 right).
    std::array<LaneView, 3> Look() const;
    // A finger swipe over the next three frames (ignored while one is under way).
    void Swipe(engine::SwipeDirection dir, const char* why = "");

private:
    // What each road item is, looked up once while it stays in the list and no component
    // comes or goes anywhere: the per-item lookups were most of what a look read.
    enum class Kind : uint8_t { Other, Obstacle, Grow, Collapse, CoinGroup };
    struct Seen {
        engine::Transform* t;
        engine::Component* part;  // the obstacle, or the coin group
        engine::BoxCollider* box;
        Kind kind;
    };
    static Seen Classify(engine::Transform& t);
    // the list's items in its order (it only drops items and adds them at the end)
    mutable std::vector<Seen> seen_;
    mutable unsigned long seenChanges_ = ~0ul;
    void PushDue();
    void AutoRevive();
    void Tap();
    // a run-tutorial step is showing: tap, then try each swipe until the step takes one
    void TutorialStep();
    int tutorialTry_ = 0;
    struct Step {
        int frame;
        engine::InputEvent event;
    };
    std::array<Step, 4> steps_{};
    int stepCount_ = 0, stepNext_ = 0;
    int frame_ = 0;
    int busyUntil_ = 0;
    float deadFor_ = -1;     // seconds since the crash, while reviving
    float startingFor_ = -1;  // seconds since the revive, until the run moves again
};

} // namespace tavrin
