#pragma once
// A tappable building of the town map: its colliders carry the tag "SLGBuilding"
// (possibly on child objects); a tap plays its click animation and sound, and it
// offers stand points to the town hero.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {
class Animator;
}

namespace tavrin {

class BaseSLGBuilding : public engine::Behaviour {
public:
    struct Range {
        engine::Color color;
        engine::Vec4 range{0, 0, 0, 0};
        engine::Vec3 centerOffset() const { return {(range.z + range.w) / 2, (range.x + range.y) / 2, 0}; }
        float size() const { return range.x - range.y; }
    };

    int id = 0;
    std::string name;
    std::vector<std::string> words;
    Range repairRange, cameraRange;
    engine::Animator* anim = nullptr;

    void Start() override;

    // `words` in the player's language; read from the table again after a language change.
    const std::vector<std::string>& LocalWords();

    void OnClick();
    virtual void OnLongPress();
    engine::Vec2 GetRandomPoint() const;
    engine::Vec2 GetClosestPoint(engine::Vec2 position) const;

    // designer tools
    void SetTempNavPoint();
    // Names the building after its object, gives it three placeholder lines, stores them
    // in the building table and writes the table back to `tableFile`.
    void SaveData(const std::string& tableFile);
    void SetPointOffsets(std::vector<engine::Vec2> offsets) { pointOffsets = std::move(offsets); }
    const std::vector<engine::Vec2>& PointOffsets() const { return pointOffsets; }

protected:
    virtual void OnClickEffect();

private:
    void LoadFromTable();
    std::vector<engine::Vec2> pointOffsets;
    int wordsLanguage_ = 0;  // the language `words` were read in (0: not from the table)
};

} // namespace tavrin
