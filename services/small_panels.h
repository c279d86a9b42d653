#pragma once
// Two small panel behaviours of the town's screens: a confirmation panel that closes
// with its window animation, and the explanation of the game's loop (run, open
// chests, collect materials, upgrade, run farther).
#include <array>

#include "platform/core/behaviour.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace tavrin {

class ConFirm : public engine::Behaviour {
public:
    static inline ConFirm* intance = nullptr;
    void Awake() override;
    void OnDestroy() override;
    // the panel's close button; the closing animation is a picture of the panel, so
    // the panel goes at once (ConClose)
    void CloseConfirmPanel();
    void ConClose();
};

class OutAllExplain : public engine::Behaviour {
public:
    engine::GameObject* explainBG = nullptr;
    engine::GameObject* PlayerButton = nullptr;
    // tips1 .. tips9
    std::array<engine::ui::Text*, 9> tips{};
    void OnEnable() override;
    void Button_OutAll();
    // the language texts of tips1 .. tips9, in order
    static constexpr std::array<int, 9> kTipTexts{67, 68, 69, 68, 70, 68, 71, 68, 72};
};

} // namespace tavrin
