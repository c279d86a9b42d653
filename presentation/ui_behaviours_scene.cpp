/*
 * Attaches small animated helpers to objects the scene builders have already made: a hopping start
 * button, the reward box's opening, a wobbling task mark and the warning pop-up's close.
 * BuildUIBehaviours takes its targets from the UIScene or from a controller's static instance, and
 * leaves out a helper whose target is absent. It has to run after the town, the rewards and those
 * controllers exist, because a target created later gets nothing.
 */
#include "presentation/ui_behaviours_scene.h"

#include <memory>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "presentation/ui_behaviours.h"
#include "presentation/ui_scene.h"
#include "rewards/get_objects_show.h"
#include "runflow/tavrin_scene_manager.h"
#include "town/slg_warning_controller.h"
#include "town/task_controller.h"

namespace tavrin {

using engine::Vec3;

namespace {

// "go1": the start button hops to catch the eye
void GoButtonHop(engine::GameObject& go) {
    // No transition leads into go1, so the hop has to be played from code; its exit time of 1
    // hands back to idle after the full 0.6 s.
    auto c = std::make_shared<engine::AnimatorController>("Button_Go");
    auto idle = std::make_shared<engine::AnimationClip>("idle", 0.1f);
    idle->Scale({{0, Vec3(1)}, {0.1f, Vec3(1)}});
    auto hop = std::make_shared<engine::AnimationClip>("go1", 0.6f);
    hop->Scale({{0, Vec3(1)}, {0.12f, Vec3(1.1f, 0.92f, 1)}, {0.26f, Vec3(0.95f, 1.07f, 1)}, {0.42f, Vec3(1.03f, 0.98f, 1)},
                {0.6f, Vec3(1)}});
    c->AddState("BaseLayer.idle", idle);
    c->AddState("BaseLayer.go1", hop).AddTransition("BaseLayer.idle").ExitTime(1.f);
    auto& a = go.AddComponent<engine::Animator>();
    a.controller = c;
    a.unscaledTime = true;
    go.AddComponent<GoTime>().anim = &a;
}

// the treasure box's opening: its end lets the reward display take taps
void BoxOpening(GetObjectsShow& show) {
    if (!show.panel) return;
    auto& fx = show.panel->AddComponent<baoxiangEffect>();
    fx.Button_image = show.ButtonImage;
    fx.CloseImage = show.closeButton;
    fx.BottomButton = &show;
    auto c = std::make_shared<engine::AnimatorController>("baoxiang");
    // This clip has no keys. It works as a timer of openSeconds whose end event unlocks the
    // display.
    auto open = std::make_shared<engine::AnimationClip>("baoxiang_open", show.openSeconds);
    // The event keeps a reference to the effect, so the component must outlive the clip; both hang
    // on the same panel. The scale is reset before touch is enabled.
    open->AddEventAtEnd([&fx](engine::Animator&) {
        fx.ResetScale();
        fx.EnableTouch();
    });
    auto rest = std::make_shared<engine::AnimationClip>("baoxiang_idle", 0.1f);
    c->AddState("BaseLayer.baoxiang_open", open).AddTransition("BaseLayer.baoxiang_idle").ExitTime(1.f);
    c->AddState("BaseLayer.baoxiang_idle", rest);
    auto& a = show.panel->AddComponent<engine::Animator>();
    a.controller = c;
    a.unscaledTime = true;
    fx.anim = &a;
}

} // namespace

void BuildUIBehaviours(UIScene& s) {
    if (s.townRoot && s.sceneManager) {
        auto& fit = s.townRoot->AddComponent<ShiPei>();
        fit.cats = s.sceneManager->cats;
        fit.RenWuHand = s.sceneManager->RenWuHand;
        fit.newTask = s.sceneManager->newTask;
        if (auto* go = s.townRoot->transform().Find("Downs/Button_Go")) GoButtonHop(go->gameObject());
    }
    // the task button's "something to build" mark wobbles
    if (auto* t = TaskController::Instance; t && t->XianShi) {
        auto& j = t->XianShi->AddComponent<JellyEffect>();
        j.Duration = 1.4f;
        j.Strenth = 0.16f;
        j.Vibrato = 6;
        j.Randomness = 30.f;
        j.DelayTime = 0.3f;
    }
    if (s.rewards.rewardShow) BoxOpening(*s.rewards.rewardShow);
    // the warning pop-up's confirm closes it the game's way
    if (auto* w = SLGWarningController::instance; w && w->popUpWarningPanel && w->confirmButton) {
        auto& pop = w->popUpWarningPanel->AddComponent<PopScrip>();
        w->confirmButton->onClick.AddPersistentListener([&pop] { pop.Button_PopUpWarningPanelClose(); });
    }
}

} // namespace tavrin
