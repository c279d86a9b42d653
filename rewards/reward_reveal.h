#pragma once
// The reward display's motion: the box shakes and glows while it opens, each revealed
// reward pops in, and one pip per reward lights up as it is seen.
#include <vector>

#include "platform/core/behaviour.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class GetObjectsShow;

class RewardReveal : public engine::Behaviour {
public:
    GetObjectsShow* show = nullptr;
    engine::Transform* rays = nullptr;
    std::vector<engine::Transform*> boxes;
    engine::Transform* item = nullptr;
    std::vector<engine::ui::Image*> pips;
    engine::ui::Text* tapHint = nullptr;
    engine::ui::Image* closeLabel = nullptr;

    void OnEnable() override;
    void Update() override;

private:
    float t_ = 0;
    float popT_ = 1;
    int lastUnshown_ = -1;
};

} // namespace tavrin
