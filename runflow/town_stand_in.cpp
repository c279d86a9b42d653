/*
 * Plays the town music on start and lets the start button begin a run: Button_Go does nothing
 * during a run, otherwise it sets resurgenceNum before showing the run root.
 */
#include "runflow/town_stand_in.h"

#include "runflow/game_revive_ui.h"
#include "runflow/run_ui_common.h"
#include "runflow/tavrin_scene_manager.h"

namespace tavrin {

void TownStandIn::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// the town's music when the town starts
void TownStandIn::Start() { PlayUIMusic("slg_bkg", 0.5f); }

void TownStandIn::Button_Go() {
    auto* sm = TavrinSceneManager::Instance;
    if (!sm || sm->inRun()) return;
    GameReviveUI::resurgenceNum = 3;
    SendAnalytics(1);
    PlayUISound("se_104");
    sm->GotoRunScene();
}

} // namespace tavrin
