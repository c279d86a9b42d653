/*
 * Gives the town's windows a shared opening and closing animation by adding a component to the
 * object each controller shows. AnimateTownWindows finds the windows through the controllers'
 * static instances, so it has to run after those are set, and AnimateWindow skips objects that are
 * already animated.
 */
#include "presentation/window_animations.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/window_animation.h"
#include "characters/choose_charcter_controller.h"
#include "characters/shop_controller.h"
#include "rewards/daily_mission_ui.h"
#include "rewards/game_gift_ui.h"
#include "rewards/tb_window_controller.h"
#include "services/setting_window.h"
#include "town/slg_warning_controller.h"
#include "town/task_controller.h"

namespace tavrin {

void AnimateWindow(engine::GameObject* window) {
    if (!window || window->GetComponent<engine::ui::WindowAnimation>()) return;
    // a window with its own opening and closing clips keeps them (one animation, not two)
    if (window->GetComponent<engine::Animator>()) return;
    window->AddComponent<engine::ui::WindowAnimation>();
}

// A controller without an instance is passed over. Calling this again is harmless and picks up
// windows that were assembled since the last call.
void AnimateTownWindows() {
    if (auto* t = TaskController::Instance) AnimateWindow(t->showObj);
    if (auto* b = TBWindowController::Instance) AnimateWindow(b->showObj);
    if (auto* d = DailyMissionUI::Instance) AnimateWindow(d->window);
    if (auto* s = ShopController::Instance) AnimateWindow(s->showObj);
    if (auto* s = SettingWindow::Instance) AnimateWindow(s->showObj);
    if (auto* g = GameGiftUI::Instance) AnimateWindow(g->panelObj);
    if (auto* c = ChooseCharcterController::Instance) AnimateWindow(c->showObj);
    // One controller owns four separate panels, and each needs its own animation.
    if (auto* w = SLGWarningController::instance) {
        AnimateWindow(w->popUpWarningPanel);
        AnimateWindow(w->wordsWarningPanel);
        AnimateWindow(w->ObtainWarningPanel);
        AnimateWindow(w->DaiBiWarningPanel);
    }
}

} // namespace tavrin
