#pragma once
// The looks of one building, entry k for level k, and the point in front of it
// where the town hero stands and the camera centres.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "town/show_hide_objects.h"

namespace tavrin {

class AnimObjectShow : public engine::Behaviour {
public:
    engine::GameObject* parentPivot = nullptr;
    engine::Transform* tempNavPoint = nullptr;
    std::string buildingName;
    std::vector<ShowHideObjects> levelUpEvents;
    int testId = 0;

    // Shows the look of a level, clamped into the looks there are.
    void ExecuteIndex(int index);
    // The look `index` as it is (no clamping); false when there is no such look.
    bool Apply(int index);

    // Level designer's step-through: apply look testId and move on / step back and undo it.
    void TestOneByOne();
    void ReTestOneByOne();
};

} // namespace tavrin
