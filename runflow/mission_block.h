#pragma once
// The day's mission block shared by the mission, pause and results panels:
// icon, name line, progress and the star row.
#include <vector>

#include "foundation/convert_tool.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

struct MissionBlock {
    engine::ui::Image* iconImg = nullptr;  // absent on the results panel
    engine::ui::Text* nameText = nullptr;
    engine::ui::Text* missionTip = nullptr;
    std::vector<engine::GameObject*> starList;

    // A current daily mission exists (manager present and the profile's information not empty).
    static bool HasCurrentMission();
    // The profile's mission information as integers (first: mission id, second: its day),
    // read in place.
    static ConvertTool::FirstInts<8> MissionInfo();
    // Fills the block for the current mission; false (and nothing changed) when there is none.
    bool Fill() const;
};

} // namespace tavrin
