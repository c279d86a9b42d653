/*
 * Fills the town's entries in the shared RunFlowLinks, so the run flow reaches the town through
 * callbacks. The lambdas capture nothing and look up their targets when called, so installing may
 * come before those objects exist.
 */
#include "town/town_wiring.h"

#include "foundation/language_data.h"
#include "platform/core/game_object.h"
#include "runflow/run_flow_links.h"
#include "runflow/run_ui_common.h"
#include "runflow/tavrin_scene_manager.h"
#include "services/ad_helper.h"
#include "town/persistent_data.h"
#include "town/slg_controller.h"
#include "town/slg_warning_controller.h"
#include "town/task_controller.h"
#include "town/town_links.h"

namespace tavrin {

namespace {

// The advert helper's questions about the town (after the run flow's own answers).
void InstallAdHelperLinks() {
}

} // namespace

void InstallTownLinks() {
    auto& r = RunFlowLinks::Get();
    InstallAdHelperLinks();
    r.getUnlockSubject = [] {
        // Without a live task controller the static GroupFromLevels answers instead, so the caller
        // still gets a group.
        if (auto* tc = TaskController::Instance) return tc->GetUnlockSubject();
        return TaskController::GroupFromLevels();
    };
    r.setTaskHint = [](bool show) {
        auto* tc = TaskController::Instance;
        // SetActive runs only when the state differs, so asking for the same state again does
        // nothing.
        if (tc && tc->XianShi && tc->XianShi->activeSelf() != show) tc->XianShi->SetActive(show);
    };
    r.setShopLastUI = [](const std::string& v) {
        if (auto& f = TownLinks::Get().shop.setLastUI) f(v);
    };
    r.persistentDataExists = [] { return PersistentData::Instance != nullptr; };
    r.setOpenBox = [] {
        // With no PersistentData the request is dropped, not kept for later.
        if (auto* p = PersistentData::Instance) p->openBox = true;
    };
    r.setOpenBuild = [] {
        if (auto* p = PersistentData::Instance) p->openBuild = true;
    };
}

} // namespace tavrin
