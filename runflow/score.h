#pragma once
// The town's best-score panel: the stored best score, a character-upgrade hint
// and a building hint.
#include "platform/core/behaviour.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class Score : public engine::Behaviour {
public:
    engine::ui::Text* ScoreT = nullptr;
    engine::GameObject* TiShi = nullptr;
    engine::ui::Image* dffbImg = nullptr;

    void OnEnable() override;
    void Update() override;
};

} // namespace tavrin
