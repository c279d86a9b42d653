#pragma once
// Shows exactly one of the two roots of "UIScene", the town interface or the run
// world; decides at launch which one a player sees first, and cleans up when a
// run is left for the town.
#include "platform/core/behaviour.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

namespace tavrin {

class TavrinSceneManager : public engine::Behaviour {
public:
    static inline TavrinSceneManager* Instance = nullptr;

    engine::GameObject* UIScenObj = nullptr;
    engine::GameObject* RunSceneObj = nullptr;
    engine::ui::Text* ScoreText = nullptr;
    engine::GameObject *cats = nullptr, *RenWuHand = nullptr, *newTask = nullptr;
    bool hasShowMission = false;
    float adjustor = 0;
    // launch straight into a run through the start button's path, whatever the tutorial state
    bool startRunAtLaunch = false;

    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override;

    void GotoRunScene();
    void GotoUIScene();
    void BackToUIScene();
    void RunSceneReInit();

    // (750 / 1334) / (width / height) for screens taller than the reference, else 0
    static float AdjustorFor(float width, float height);
    // The town figures' places for a screen narrower than the reference (adjustor not 0) or not.
    static void PlaceTownFigures(bool narrow, engine::GameObject* cats, engine::GameObject* newTask,
                                 engine::GameObject* renWuHand);
    bool inRun() const;

private:
    // the trace's scene event for a switch between the town and the run
    void TraceRoot(const char* name);
    const char* tracedRoot_ = nullptr;
    float standard_width = 750, standard_height = 1334;
    float device_width = 0, device_height = 0;
};

} // namespace tavrin
