/*
 * Shows and hides the mission panel through its first child, so the component's own object stays
 * active while the panel is hidden. Show freezes the run and the player; CloseBtnClicked resumes
 * the player's animation and calls realStartRun before hiding. Hide alone leaves pauseRun set.
 */
#include "runflow/game_mission_ui.h"

#include "platform/core/game_object.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"

namespace tavrin {

void GameMissionUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::GameObject* GameMissionUI::body() const {
    return transform().childCount() > 0 ? &transform().GetChild(0).gameObject() : nullptr;
}

void GameMissionUI::Show() {
    if (auto* b = body()) b->SetActive(true);
    GameData::Instance()->pauseRun = true;
    if (auto* pc = PlayerController::Instance) {
        pc->OnExitRunAnimation();
        pc->PlayerPauseAnimation();
    }
    InitMissionInfo();
}

void GameMissionUI::Hide() {
    if (auto* b = body()) b->SetActive(false);
}

void GameMissionUI::CloseBtnClicked() {
    if (auto* pc = PlayerController::Instance) {
        pc->PlayerResumeAnimation();
        pc->realStartRun();
    }
    Hide();
}

} // namespace tavrin
