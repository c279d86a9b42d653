/*
 * Covers the screen for a short wait, then starts the run. Show picks one of the first two
 * children as the cover, and Count takes it away and calls StartRun on the player controller if
 * there is one.
 */
#include "runflow/game_trans_ui.h"

#include "platform/core/game_object.h"
#include "runflow/tavrin_scene_manager.h"
#include "runner/player_controller.h"

namespace tavrin {

void GameTransUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameTransUI::Show() {
    auto& t = transform();
    float adjustor = TavrinSceneManager::Instance ? TavrinSceneManager::Instance->adjustor : 0.f;
    // Child 1 covers screens with a non-zero adjustor, child 0 the rest, also when no scene
    // manager exists.
    int variant = adjustor != 0 ? 1 : 0;
    for (int i = 0; i < t.childCount() && i < 2; ++i) t.GetChild(i).gameObject().SetActive(i == variant);
    m_TotalTime = 1;
    // a second Show starts the count over, so the run starts once
    StopRoutine("Count");
    StartRoutine("Count", Count());
}

engine::Routine GameTransUI::Count() {
    for (;;) {
        co_await engine::WaitSeconds(1.f);
        m_TotalTime -= 1;
        // From 1 the total goes to 0 after one second and to -1 after two; the run starts at -1.
        if (m_TotalTime < 0) {
            Hide();
            if (auto* pc = PlayerController::Instance) pc->StartRun();
            co_return;
        }
    }
}

void GameTransUI::Hide() {
    auto& t = transform();
    for (int i = 0; i < t.childCount() && i < 2; ++i) t.GetChild(i).gameObject().SetActive(false);
}

bool GameTransUI::isShowing() const {
    auto& t = transform();
    for (int i = 0; i < t.childCount() && i < 2; ++i)
        if (t.GetChild(i).gameObject().activeSelf()) return true;
    return false;
}

} // namespace tavrin
