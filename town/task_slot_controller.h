#pragma once
// One building's slot in the task window: its four steps with done marks, the
// price of the next step and the build button.
#include <array>

#include "platform/core/behaviour.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class TaskSlotController : public engine::Behaviour {
public:
    static inline TaskSlotController* intance = nullptr;  // never set

    std::array<engine::ui::Image*, 4> icon{}, icon1{};
    std::array<engine::GameObject*, 4> ok{};
    engine::ui::Text *NeedCoin = nullptr, *NeedJewel = nullptr, *StockJewel = nullptr;
    engine::GameObject *needCoin = nullptr, *needJewel = nullptr;
    engine::GameObject *Ok = nullptr, *Need = nullptr, *BG = nullptr;
    int myTaskID = 0;
    int taskID = 0, Bulidid = 0, levelUpEvents = 0, Coin = 0;  // serialised, read by nothing
    // the building's name over the slot (layout)
    engine::ui::Text* title = nullptr;
    engine::ui::Button* buildButton = nullptr;

    void Start() override;
    void InitTask(int index, int taskId);
    // The build button (Coin 0); the guide's free first step (Coin -100).
    void NoTimeConstructButtonOnClick(int Coin);
    int myBuildId() const { return myBuildId_; }

private:
    int myBuildId_ = 0;
};

} // namespace tavrin
