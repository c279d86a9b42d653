/*
 * Opens and closes the pause panel and keeps its mission block current. Show activates the object,
 * sets pauseRun in GameData, has the player play its pause animation and fills the mission.
 * Continuing takes two steps: BackBtnClicked starts the closing animation and the CloseSoon
 * routine, and pauseRun is cleared only when that routine reaches CloseGamePause. Giving up goes
 * through GameSuccessAddData instead and hides the panel at once.
 */
#include "runflow/game_pause_ui.h"
#include "platform/audio/audio_listener.h"

#include "foundation/time_tool.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "runflow/run_flow_links.h"
#include "runflow/run_ui_common.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"

namespace tavrin {

using engine::SpriteResources;

GamePauseUI::GamePauseUI() { path_.reserve(48); }

void GamePauseUI::OnEnable() {
    // one kept path for the three pictures: pausing makes no new text
    if (titleImg) {
        LanImageInto(path_, "jixu2");
        titleImg->sprite = SpriteResources::Get(path_);
    }
    LanImageInto(path_, "giveup");
    for (auto* i : giveUpImgs)
        if (i) i->sprite = SpriteResources::Get(path_);
    LanImageInto(path_, "continue");
    for (auto* i : continueImgs)
        if (i) i->sprite = SpriteResources::Get(path_);
}

// The comparison keeps an old panel, destroyed late, from clearing an Instance that a newer one
// has already taken.
void GamePauseUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool GamePauseUI::isShowing() const { return gameObject().activeInHierarchy(); }

void GamePauseUI::Show() {
    gameObject().SetActive(true);
    if (pauseAnimator) pauseAnimator->Play("GamePauseUI_1");
    GameData::Instance()->pauseRun = true;
    if (auto* pc = PlayerController::Instance) pc->PlayerPauseAnimation();
    InitMissionInfo();
}

// The title sits at 360 to leave room for the mission block, or at 90 when there is none.
void GamePauseUI::InitMissionInfo() {
    auto moveTitle = [this](float y) {
        if (!titleT) return;
        auto p = titleT->localPosition();
        titleT->set_localPosition({p.x, y, p.z});
    };
    if (MissionBlock::HasCurrentMission()) {
        SetShown(missionObj, true);
        moveTitle(360);
        mission.Fill();
        auto& l = RunFlowLinks::Get();
        if (remainTimeL && l.dailyMissionRemaining) {
            auto left = std::chrono::duration_cast<std::chrono::seconds>(l.dailyMissionRemaining()).count();
            // A mission that has just run out would give negative parts. The parts are not
            // zero-padded: 3725 seconds gives "1:2:5".
            if (left < 0) left = 0;
            remainTimeL->text = std::to_string(left / 3600) + ":" + std::to_string(left / 60 % 60) + ":" +
                                std::to_string(left % 60);
        }
    } else {
        SetShown(missionObj, false);
        moveTitle(90);
    }
}

void GamePauseUI::Update() {
    auto& l = RunFlowLinks::Get();
    // The links are optional callbacks, so each is tested before it is called. This rewrites the
    // text that InitMissionInfo set, in TimeTool's format.
    if (remainTimeL && l.dailyMissionExists && l.dailyMissionExists() && l.dailyMissionRemaining)
        remainTimeL->text = TimeTool::GetTimeStrByTimeSpan(l.dailyMissionRemaining());
}

void GamePauseUI::QuitBtnClicked() {
    if (!isShowing()) return;
    SendAnalytics(65);
    PlayUISound("se_101");
    GameData::Instance()->GameSuccessAddData(0.5f);
    ShowInterstitialCondition(4);
    Hide();
}

void GamePauseUI::BackBtnClicked() {
    // closing_ runs during the short wait, so a second tap cannot start another close.
    if (!isShowing() || IsRunning(closing_)) return;
    PlayUISound("backToUI");
    if (pauseAnimator) pauseAnimator->Play("GamePauseUI_3");
    closing_ = StartRoutine(CloseSoon());
    if (mainCameraListener) mainCameraListener->set_enabled(true);
    if (auto* pc = PlayerController::Instance) pc->OnEnterRunAnimation();
}

engine::Routine GamePauseUI::CloseSoon() {
    co_await engine::WaitSeconds(0.1f);
    CloseGamePause();
}

void GamePauseUI::CloseGamePause() {
    GameData::Instance()->pauseRun = false;
    if (auto* pc = PlayerController::Instance) pc->PlayerResumeAnimation();
    Hide();
}

void GamePauseUI::Hide() { gameObject().SetActive(false); }

} // namespace tavrin
