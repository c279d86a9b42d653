#pragma once
// The character window's carousel: five figures in front of its camera, the centre
// one (index 2, big and near) the shown character; browsing turns them one place.
#include <array>
#include <vector>

#include "platform/core/behaviour.h"

namespace engine {
class Animator;
class GameObject;
} // namespace engine

namespace tavrin {

class SuitChange;

class RolePreAndNext : public engine::Behaviour {
public:
    static inline RolePreAndNext* instance = nullptr;

    engine::GameObject* bg = nullptr;
    // the shown character's suit changer: the centre figure starts dressed as it
    SuitChange* shown = nullptr;
    bool isMoving = false;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Init();
    void Next();
    void Pre();
    void LeveUp();
    void PlayerS();

    // the figures' places: index 0 to 4 from the right of the screen to the left
    static constexpr float kX[5] = {5, 2, 0, -2, -5};

private:
    struct Figure {
        engine::GameObject* go;
        SuitChange* suit;
        engine::Animator* anim;
    };
    Figure At(int index) const;
    void Play(int index, const char* state);
    void Settle(bool next);
    std::vector<int> idList;
    bool turningNext_ = true;
};

} // namespace tavrin
