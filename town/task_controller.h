#pragma once
// The task window: the construction group of three buildings on offer, one slot per
// building with its four steps, and the build hint on the town's task button.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class TaskSlotController;

class TaskController : public engine::Behaviour {
public:
    static inline TaskController* Instance = nullptr;

    engine::GameObject* showObj = nullptr;
    // the slot template: builds one slot under the given parent
    std::function<TaskSlotController&(engine::Transform* parent)> taskSlotPrefab;
    engine::Transform* upSlot = nullptr;
    engine::ui::Text* progressTitle = nullptr;
    engine::GameObject* taskCamera = nullptr;
    engine::Animator* anim = nullptr;
    std::map<int, std::vector<int>> BuildDic;
    engine::GameObject* XianShi = nullptr;
    engine::GameObject *coins = nullptr, *Jewels = nullptr;
    TaskSlotController* firstSlotController = nullptr;
    engine::ui::Image* successImg = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Show();
    void ShowEnd();
    void Hide();
    void CloseTaskWindow();
    void BulidShow();
    void RefreshThreeSlots();
    // Buildings before the current construction group (0, 3, 6 or 9); sets the title.
    int GetUnlockSubject();
    void ButtonTask(int taskId);
    void SaveCallBack(int taskId);
    void TaskW();
    // The steps whose prerequisites are met, at most three; nothing when a started
    // profile has none left.
    std::optional<std::vector<int>> GetTargetTasks() const;
    void GenerateTaskSlot();
    // Whether the player can pay the next step of a building of the current group
    // (with `extraCoins` counted as held); false once the town is complete.
    static bool CanBuildSomething(int extraCoins = 0);
    // The current construction group from the profile alone (0, 3, 6 or 9).
    static int GroupFromLevels();

    bool shown() const;
    // how far below the building the camera centres while the window is open, in view half-heights
    static constexpr float kWindowViewShift = 0.4f;

private:
    void InitBuildData();
    void ShowSteps();
};

// A building's level as the town uses it: the profile's value kept within 0..4.
int TownLevel(int buildingId);
// The camera's x and y kept inside the drag bounds for a target, z = -10.
engine::Vec3 ClampedCameraTarget(engine::Vec3 target);

} // namespace tavrin
