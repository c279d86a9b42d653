/*
 * Turns the hero's local z into a tutorial step and asks GameGuideUI to show it. Update does this
 * while the guide is still due, and holds back as long as a step is on screen.
 */
#include "runflow/novice_guide_manager.h"

#include "platform/core/game_object.h"
#include "profile/new_player_data.h"
#include "runflow/game_guide_ui.h"
#include "runflow/game_main_ui.h"
#include "runflow/run_ui_common.h"
#include "runner/player_controller.h"

namespace tavrin {

void NoviceGuideManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Negative states count as still in the guide, just like 0.
bool NoviceGuideManager::InRunGuide() { return NewPlayerData::Instance().GetGuideState() <= 0; }

bool NoviceGuideManager::GuideInShow() const {
    auto* g = GameGuideUI::Instance;
    return g && g->isShowing();
}

void NoviceGuideManager::Update() {
    auto* g = GameGuideUI::Instance;
    if (!g || g->isShowing() || !InRunGuide()) return;
    auto* pc = PlayerController::Instance;
    if (!pc) return;
    float z = pc->transform().localPosition().z;
    if (z < Guide1Pos) return;
    // The limits must rise from Guide1Pos to Guide6Pos, as each test relies on the one before: z =
    // 35 is past 30 but short of 40, giving step 3.
    if (z < Guide2Pos) {
        g->Show(1);
    } else if (z < Guide3Pos) {
        g->Show(2);
    } else if (z < Guide4Pos) {
        g->Show(3);
    } else if (z < Guide5Pos) {
        g->Show(4);
    } else if (z < Guide6Pos) {
        g->Show(5);
        if (auto* hud = GameMainUI::Instance) SetShown(hud->pauseObj, true);
    }
}

} // namespace tavrin
