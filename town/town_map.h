#pragma once
// The town map in the scene: ground, parks, trees, the twelve buildings with
// their five looks, badges, the construction effect and the score pop.
// Built once under the town's root; the town's controller shows looks and badges.
#include <array>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/anim/animated_alpha.h"

namespace engine {
class GameObject;
class Scene;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace tavrin {

struct TownBuildingObjects {
    engine::GameObject* root = nullptr;  // "Building<id>", a Collider2D tagged "SLGBuilding" covering the plot
    std::array<engine::GameObject*, 5> looks{};  // "Level0".."Level4"; only the current level's is active
    engine::Transform* navPoint = nullptr;  // "NavPoint": where the town hero stands and the camera centres
    engine::Transform* pivot = nullptr;     // "Pivot": where the camera centres while building
    engine::GameObject* lockBadge = nullptr;  // "LockBadge": greyed plot and padlock (inactive)
    engine::GameObject* hintBadge = nullptr;  // "HintBadge": the next payable step (inactive)
};

struct TownMapObjects {
    engine::GameObject* mapRoot = nullptr;  // "TownMap"
    std::array<TownBuildingObjects, 12> buildings{};
    engine::GameObject* levelupEffect = nullptr;  // "LevelupEffect": dust, sparkles, hammer (inactive)
    engine::GameObject* jifen = nullptr;  // "jifen": Animator, state "jifen_1" pops the score star
    engine::GameObject* cats = nullptr;   // "Cats": the decorative cats
};

// Builds the map under `parent` (or at the scene's top). Every building shows look 0.
TownMapObjects BuildTownMap(engine::Scene& scene, engine::Transform* parent);

// Drawing order of a map sprite standing at world height y (lower on the screen draws later).
int TownSortingOrder(float y);
// Drawing order of a figure about 0.6 tall walking the streets at `at`: by height, but
// in front of a building whose front edges it stands before (pavements run along those
// edges, above the building's lowest corner) and behind one whose back edges it is past.
int TownFigureOrder(glm::vec2 at);
// how far above a building's own order the things in front of it draw (over its
// smoke, hint ring and lock veil)
inline constexpr int kInFrontOfBuilding = 8;

// Lets an animation clip fade the sprite of its object.
class TownSpriteAlpha : public engine::Component, public engine::AnimatedAlpha {
public:
    void SetAnimatedAlpha(float alpha) override;
};

// The small moving things of the map (smoke, flags, lights, balloons, badges):
// one behaviour walks a fixed list every frame, without allocating.
class TownMapLife : public engine::Behaviour {
public:
    enum class Kind { Smoke, Flag, Glow, Beam, Balloon, Spin, Hand, Bob, Pulse, Breathe, Float, Drift };
    struct Item {
        engine::Transform* t = nullptr;
        engine::SpriteRenderer* sprite = nullptr;
        Kind kind = Kind::Glow;
        float phase = 0;
        float base[3] = {0, 0, 0};  // local position at rest
        float alpha = 1;
    };
    std::vector<Item> items;
    float driftMinX = -10, driftMaxX = 10;  // cloud shadows wrap around between these
    void Update() override;
};

// The construction effect animates itself from the moment it is shown.
class TownConstructionEffect : public engine::Behaviour {
public:
    std::array<engine::Transform*, 8> dust{};
    std::array<engine::Transform*, 7> sparkles{};
    engine::Transform* hammer = nullptr;
    engine::Transform* planks = nullptr;
    float elapsed = 0;
    void OnEnable() override { elapsed = 0; }
    void Update() override;
    // the pose at a time since the effect was shown (Update calls it)
    void Pose(float t);
};

}  // namespace tavrin
