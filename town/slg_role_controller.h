#pragma once
// The town hero: a figure of the equipped character standing on the town map. It is
// placed in front of the building being built, greets the player now and then, walks
// along the streets to a building it is sent to and says one of that building's lines
// in its speech cloud. Drawn as a picture on the 2D map: it turns by flipping, bobs as
// it walks and is ordered among the buildings by where it stands.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {
class Animator;
class SpriteRenderer;
struct Sprite;
} // namespace engine

namespace tavrin {

class AnimObjectShow;
class BaseSLGBuilding;
class TownNavMesh;

class SLGRoleController : public engine::Behaviour {
public:
    static inline SLGRoleController* instance = nullptr;

    std::vector<engine::Vec2> path;  // points still to walk
    engine::Animator* anim = nullptr;
    bool isMoving = false;
    float moveSpeed = 1.6f;  // world units per second

    // where the figure may walk; without a mesh a walk is the straight line to the point
    TownNavMesh* navMesh = nullptr;
    // the figure's picture (on a child, so the walk bob and greetings can move it)
    engine::SpriteRenderer* figure = nullptr;
    engine::SpriteRenderer* shadow = nullptr;  // drawn just under the figure
    // shown while the equipped character has no "CharacterFigure/<id>" picture
    std::shared_ptr<engine::Sprite> fallbackPicture;
    // which way the pictures look when not flipped
    bool figureFacesLeft = false, fallbackFacesLeft = false;
    // how tall the figure stands on the map, whatever the picture's size
    float figureHeight = 0.5f;

    // Turning, as a yaw in degrees: 90 faces right (+x), -90 left.
    float facingAngle() const { return facing_; }
    // the building the last send went to, and how many sends in a row found the figure there
    const BaseSLGBuilding* target() const { return targetBuilding; }
    int sendsInARow() const { return thisTargetNum; }
    // the character whose picture is shown (0 before the first)
    int dressedAs() const { return dressed_; }

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void Update() override;

    void SetTo(const AnimObjectShow& target);
    void SetTo(engine::Vec3 pos);
    void SetToIdle();
    void PlayRandomShow();
    void MoveTo(BaseSLGBuilding* building);
    void ThreeDLookAtTwoD(engine::Vec2 target);

    // Which line a send to the building the figure stands at says: lines 0 and 1 for the
    // first sends, then 0 to 2, from the ninth on line 2; clamped to the lines there are,
    // -1 for none.
    int RepeatedLine(int sendsInARow, int lineCount);

private:
    engine::Routine Greeting();
    void Say(BaseSLGBuilding& building, int line);
    void Dress(int characterId);
    void Present();
    engine::Vec2 at() const;

    BaseSLGBuilding* targetBuilding = nullptr;
    int thisTargetNum = 0;
    float facing_ = 90;
    int dressed_ = 0;
    bool pictureFacesLeft_ = false;
    std::vector<engine::Vec2> found_;  // the path query's answer, storage kept
    // the hero's own random sequence (seeded from the game's seed), so that how long the
    // town was shown does not shift the game's one sequence that the runs draw from
    int Pick(int n);
    float Pick(float lo, float hi);
    uint32_t rng_ = 0x2545F491u;
};

} // namespace tavrin
