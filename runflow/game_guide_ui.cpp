/*
 * Steps a single panel through numbered guide stages while holding the run still. Show picks the
 * child for the stage and freezes the run for steps 1 to 5; then a tap, the matching swipe or a
 * three-second timer leads to Hide, which lets the run go on. m_GuideId ties these together: it
 * only grows, it decides which input counts, and it tells Hide how to leave touch input.
 */
#include "runflow/game_guide_ui.h"

#include "foundation/language_data.h"
#include "platform/core/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/game_main_ui.h"
#include "runflow/novice_guide_manager.h"
#include "runflow/run_ui_common.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "runner/player_input_controller.h"

namespace tavrin {

using engine::Vec3;

namespace {
void SetTouchInput(bool on) {
    if (auto* pc = PlayerController::Instance)
        if (auto* in = pc->input()) in->touchInput = on;
}
} // namespace

void GameGuideUI::OnEnable() {
    for (size_t i = 0; i < gImgs.size(); ++i)
        if (gImgs[i]) gImgs[i]->sprite = engine::SpriteResources::Get(LanImage("g" + std::to_string(i + 1)));
}

void GameGuideUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool GameGuideUI::isShowing() const { return gameObject().activeInHierarchy(); }

void GameGuideUI::Show(int guideId) {
    // Steps only go forward: once step 3 has been shown, Show(3) or Show(2) does nothing, so a
    // repeated trigger cannot freeze the run again.
    if (guideId <= m_GuideId) return;
    gameObject().SetActive(true);
    m_GuideId = guideId;
    auto& t = transform();
    // Children 0 to 6 belong to steps 1 to 7, so step 4 leaves child 3 active and turns the other
    // six off.
    for (int i = 0; i < 7 && i < t.childCount(); ++i) t.GetChild(i).gameObject().SetActive(i == guideId - 1);
    if (guideId == 4 && firstText) firstText->text = LanguageData::Instance().GetLanguageById(75);
    if (guideId >= 1 && guideId <= 5) {
        GameData::Instance()->pauseRun = true;
        if (auto* pc = PlayerController::Instance) pc->PlayerPauseAnimation();
        SetTouchInput(true);
    }
    // Steps 2 and 3 sweep the hand along y = -38, right then left; steps 4 and 5 sweep it along x
    // = 32, up then down. The arrow's angle follows the same direction.
    switch (guideId) {
    case 2: LoopHand(0, -45, -38, 110, -38); break;
    case 3: LoopHand(180, 110, -38, -45, -38); break;
    case 4: LoopHand(90, 32, -110, 32, 38); break;
    case 5: LoopHand(270, 32, 38, 32, -110); break;
    default:
        if (hand) engine::Tweens::Kill(hand);
        SetShown(arrow ? &arrow->gameObject() : nullptr, false);
        SetShown(hand ? &hand->gameObject() : nullptr, false);
        break;
    }
    // These two steps do not freeze the run and wait for no input, so a timer has to close them.
    if (guideId == 6 || guideId == 7) {
        StartRoutine(HideLater());
        if (guideId == 7)
            if (auto* m = NoviceGuideManager::Instance) m->mission1Finished = true;
    }
}

void GameGuideUI::LoopHand(float rotation, float fromX, float fromY, float toX, float toY) {
    if (arrow) {
        arrow->gameObject().SetActive(true);
        arrow->set_localEulerAngles(Vec3(0, 0, rotation));
    }
    if (!hand) return;
    hand->gameObject().SetActive(true);
    // The endless tween from an earlier step must go before the position is set, or it would keep
    // moving the hand along the old path.
    engine::Tweens::Kill(hand);
    hand->set_localPosition(Vec3(fromX, fromY, 0));
    engine::Tweens::LocalMove(*hand, Vec3(toX, toY, 0), 0.8f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetUpdate(true);  // the run is frozen, the hand is not
}

engine::Routine GameGuideUI::HideLater() {
    co_await engine::WaitSeconds(3.f);
    Hide();
}

void GameGuideUI::GuideTouchMove(int moveId) {
    if (!isShowing() || moveId != m_GuideId) return;
    auto* pc = PlayerController::Instance;
    switch (moveId) {
    case 2:
        if (pc) pc->ChangeLane(2);
        Hide();
        break;
    case 3:
        if (pc) pc->ChangeLane(1);
        Hide();
        break;
    case 4:
        if (pc) pc->PlayerJump(false);
        Hide();
        break;
    case 5:
        if (pc) pc->PlayerRoll();
        // GameMainUI::Show reads this state to decide whether the pause button appears. That
        // display is already up, so the button is also switched on directly.
        NewPlayerData::Instance().SetGuideState(1);
        if (auto* hud = GameMainUI::Instance) SetShown(hud->pauseObj, true);
        Hide();
        break;
    default: break;
    }
}

void GameGuideUI::ClickScreenContinue() {
    if (m_GuideId == 1) Hide();
}

void GameGuideUI::Hide() {
    GameData::Instance()->pauseRun = false;
    if (auto* pc = PlayerController::Instance) pc->PlayerResumeAnimation();
    // Steps 1 to 4 leave touch input off until the next frozen step turns it on; from step 5 on it
    // stays on.
    SetTouchInput(m_GuideId > 4);
    if (hand) engine::Tweens::Kill(hand);
    gameObject().SetActive(false);
}

// Unlike LoopHand, this does not activate the hand, so the motion is seen only if the hand is
// already shown.
void GameGuideUI::ShowHandClickAnimation() {
    if (!hand) return;
    engine::Tweens::Kill(hand);
    hand->set_localPosition(Vec3(0));
    engine::Tweens::LocalMove(*hand, Vec3(10, -10, 0), 0.5f).SetLoops(-1, engine::LoopType::Restart).SetUpdate(true);
}

} // namespace tavrin
