/*
 * Calls Init on the panels wired into it, in a fixed order from Start, and passes over those left
 * null.
 */
#include "runflow/run_scene_ui_controller.h"

#include "runflow/game_buy_db_ui.h"
#include "runflow/game_guide_ui.h"
#include "runflow/game_main_ui.h"
#include "runflow/game_pause_ui.h"
#include "runflow/game_revive_ui.h"
#include "runflow/game_success_ui.h"
#include "runflow/game_trans_ui.h"

namespace tavrin {

void RunSceneUIController::OnDestroy() {
    // A newer controller may have registered already, and its entry must stay.
    if (Instance == this) Instance = nullptr;
}

void RunSceneUIController::Init() {
    if (m_GameMainUI) m_GameMainUI->Init();
    if (m_GameUIReviveUI) m_GameUIReviveUI->Init();
    if (m_GameSuccessUI) m_GameSuccessUI->Init();
    // Calling an empty std::function throws, hence the test.
    if (m_LoadingUIInit) m_LoadingUIInit();
    if (m_TransUI) m_TransUI->Init();
    if (m_PauseUI) m_PauseUI->Init();
    if (m_GuideUI) m_GuideUI->Init();
    if (m_gameBuyDbUI) m_gameBuyDbUI->Init();
}

} // namespace tavrin
