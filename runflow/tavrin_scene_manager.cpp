/*
 * Switches between the town root and the run root by showing one and hiding the other. Start
 * measures the screen, places the town figures and picks the first root; after that the public
 * Goto and Back methods do the switching. BackToUIScene also resets the player and stops the run's
 * tweens, which GotoUIScene does not do.
 */
#include "runflow/tavrin_scene_manager.h"

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/game_revive_ui.h"
#include "runflow/run_flow_links.h"
#include "runflow/run_ui_common.h"
#include "platform/tween/tweens.h"
#include "platform/render/camera.h"
#include "runner/camera_follower.h"
#include "runner/player_controller.h"
#include "runner/run_trace.h"
#include "platform/time/time.h"
#include "services/adv_mgr.h"

namespace tavrin {

using engine::Vec3;

float TavrinSceneManager::AdjustorFor(float width, float height) {
    // A size of zero or less counts as not narrow, which also keeps the divisions below from
    // failing. A 1080 by 2400 screen has ratio 0.45 and gives about 0.5622 / 0.45 = 1.249; 1080 by
    // 1920 has 0.5625, just above the reference, and gives 0.
    if (width <= 0 || height <= 0) return 0;
    float ratio = width / height;
    const float reference = 750.f / 1334.f;
    return ratio < reference ? reference / ratio : 0.f;
}

void TavrinSceneManager::PlaceTownFigures(bool narrow, engine::GameObject* cats, engine::GameObject* newTask,
                                          engine::GameObject* renWuHand) {
    if (narrow) {
        if (cats) cats->transform().set_localPosition(Vec3(25.4f, -20.31f, -3.11f));
        if (newTask) newTask->transform().set_localPosition(Vec3(-167, 243, 0));
        if (renWuHand) renWuHand->transform().set_localPosition(Vec3(227, 426, 0));
    } else {
        if (cats) cats->transform().set_position(Vec3(26.5f, -20.31f, -3.11f));
        if (newTask) newTask->transform().set_localPosition(Vec3(-279, 243, 0));
        if (renWuHand) renWuHand->transform().set_localPosition(Vec3(289, 426, 0));
    }
}

void TavrinSceneManager::Start() {
    device_width = static_cast<float>(engine::Screen::width);
    device_height = static_cast<float>(engine::Screen::height);
    adjustor = AdjustorFor(device_width, device_height);
    PlaceTownFigures(adjustor != 0, cats, newTask, RenWuHand);
    if (startRunAtLaunch) {
        // TownStandIn::Button_Go sets the same value before it enters a run, so both ways in start
        // alike.
        GameReviveUI::resurgenceNum = 3;
        GotoRunScene();
    } else if (NewPlayerData::Instance().GetGuideState() != 0) {
        GotoUIScene();
    } else {
        GotoRunScene();
    }
    if (auto* adv = ADVMgr::Instance()) adv->RequestInterstitial();
}

void TavrinSceneManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool TavrinSceneManager::inRun() const { return RunSceneObj && RunSceneObj->activeSelf(); }

void TavrinSceneManager::TraceRoot(const char* name) {
    // Showing the root that was traced last adds no second event. The pointer itself is kept and
    // compared, so the name must outlive this object, as a string literal does.
    if (tracedRoot_ == name) return;
    tracedRoot_ = name;
    RunTrace::Emit(std::string("{\"event\":\"scene\",\"frame\":") + std::to_string(engine::Time::frameCount) +
                   ",\"name\":\"" + name + "\"}");
}

void TavrinSceneManager::GotoRunScene() {
    SetShown(UIScenObj, false);
    SetShown(RunSceneObj, true);
    TraceRoot("Run");
}

void TavrinSceneManager::GotoUIScene() {
    hasShowMission = false;
    SetShown(UIScenObj, true);
    SetShown(RunSceneObj, false);
    TraceRoot("Town");
    if (ScoreText) ScoreText->text = std::to_string(NewPlayerData::Instance().GetScoreFactor());
}

void TavrinSceneManager::BackToUIScene() {
    hasShowMission = false;
    // The reset comes before the swap, while this call has not yet hidden the run root.
    RunSceneReInit();
    SetShown(UIScenObj, true);
    SetShown(RunSceneObj, false);
    TraceRoot("Town");
    if (ScoreText) ScoreText->text = std::to_string(NewPlayerData::Instance().GetScoreFactor());
    if (auto& f = RunFlowLinks::Get().checkShowYuLu) f();
    PlayUIMusic("slg_bkg", 0.5f);
}

void TavrinSceneManager::RunSceneReInit() {
    auto* pc = PlayerController::Instance;
    // Without a player the camera's tweens are left alone too.
    if (!pc) return;
    // a run left during its opening move must not finish that move in the town
    engine::Tweens::Kill(&pc->transform());
    if (auto* cf = CameraFollower::Instance; cf && cf->startCamera) engine::Tweens::Kill(&cf->startCamera->transform());
    pc->ReInit();
}

} // namespace tavrin
