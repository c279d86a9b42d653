/*
 * Shows one building's four steps with their done marks and price, and buys the next step on a
 * tap. InitTask stores the building and its last finished step, which Start and the button handler
 * read later, so it has to run before them. A purchase first writes coins, jewels and level to the
 * profile and then starts the window, camera, role and effect. When coins are short a notice
 * opens; when jewels alone are short the panel leads to the shop.
 */
#include "town/task_slot_controller.h"

#include "foundation/building_data.h"
#include "foundation/language_data.h"
#include "foundation/task_data.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/run_ui_common.h"
#include "town/anim_object_show.h"
#include "town/slg_controller.h"
#include "town/slg_role_controller.h"
#include "town/slg_scene_camera_controller.h"
#include "town/slg_warning_controller.h"
#include "town/task_controller.h"
#include "town/town_trace.h"

namespace tavrin {

using engine::Vec3;

// taskId is the last finished step, not the next one. Building 3 owns steps 9 to 12: with taskId
// 10, steps 9 and 10 are marked done and the price shown is that of step 11.
void TaskSlotController::InitTask(int index, int taskId) {
    myBuildId_ = index;
    myTaskID = taskId;
    auto& td = TaskData::Instance();
    if (title) {
        try {
            title->text = BuildingData::Instance().GetLocalName(index);
        } catch (const std::exception&) {
            title->text.clear();
        }
    }
    int first = 4 * index - 3;
    bool anyDone = taskId >= first;
    for (int i = 0; i < 4; ++i) {
        int step = first + i;
        auto sprite = engine::SpriteResources::Get(td.GetIconPath(step));
        if (icon[i]) icon[i]->sprite = sprite;
        if (icon1[i]) icon1[i]->sprite = sprite;
        // With no step done the marks and icons keep the visibility they already had.
        if (!anyDone) continue;
        bool done = step <= taskId;
        SetShown(ok[i], done);
        if (icon1[i]) icon1[i]->gameObject().SetActive(done);
        if (icon[i]) icon[i]->gameObject().SetActive(!done);
    }
    // Step 48 is building 12's fourth and the last one, so from there on the finished step's own
    // price is looked up instead of that of a step 49.
    int priced = taskId >= 48 ? taskId : taskId + 1;
    int coin = td.GetCoinNum(priced), jewel = td.GetJewelNum(priced);
    if (NeedCoin) NeedCoin->text = std::to_string(coin);
    if (NeedJewel) NeedJewel->text = std::to_string(jewel);
    SetShown(needCoin, coin != 0);
    SetShown(needJewel, coin == 0);
}

void TaskSlotController::Start() {
    auto& p = NewPlayerData::Instance();
    if (StockJewel) StockJewel->text = LanguageData::Instance().GetLanguageById(26) + std::to_string(p.GetJewelNum());
    if (TownLevel(myBuildId_) >= 4) {
        SetShown(BG, true);
        SetShown(Ok, true);
        SetShown(Need, false);
    }
}

// -100 waives the coin price alone; a jewel price is still checked and paid.
void TaskSlotController::NoTimeConstructButtonOnClick(int coinArg) {
    SendAnalytics(8);
    auto* ctl = SLGController::Instance;
    auto* warn = SLGWarningController::instance;
    // one step at a time: a tap that arrives while a step is being presented pays nothing
    if (ctl && ctl->constructing()) return;
    if (TownLevel(myBuildId_) > 3) {
        SetShown(BG, true);
        if (warn) warn->OpenWarningPanel(WarningType::Words, 38);
        return;
    }
    int t = myTaskID + 1;
    auto& td = TaskData::Instance();
    auto& p = NewPlayerData::Instance();
    int coinPrice = coinArg == -100 ? 0 : td.GetCoinNum(t);
    int jewelPrice = td.GetJewelNum(t);
    int coins = p.GetCoinNum(), jewels = p.GetJewelNum();
    if (coins >= coinPrice && jewels >= jewelPrice) {
        Task task;
        task.taskId = td.GetTaskTaskId(t);
        task.id = task.taskId;
        task.buildingId = td.GetTaskBuildingId(t);
        task.finishConversationId = 0;
        int raised = td.GetBuildId(t);
        int level = TownLevel(raised) + 1;
        // pay and raise together, in one save, before anything of the presentation can fail
        p.SetCoinNum(coins - coinPrice);
        p.SetJewelNum(jewels - jewelPrice);
        p.SetBuildLevel(raised, level);
        TownTrace::Build(raised, level);

        auto* tc = TaskController::Instance;
        if (tc) tc->BulidShow();
        if (ctl && task.buildingId >= 1 && task.buildingId <= static_cast<int>(ctl->shows.size())) {
            auto* show = ctl->shows[static_cast<size_t>(task.buildingId - 1)];
            // Buildings and steps count from 1 and the arrays from 0, hence the two subtractions,
            // each with its bounds check.
            int look = task.taskId - 1;
            if (show && look >= 0 && look < static_cast<int>(show->levelUpEvents.size()) &&
                show->levelUpEvents[static_cast<size_t>(look)].pivot) {
                Vec3 pivot = show->levelUpEvents[static_cast<size_t>(look)].pivot->position();
                ctl->PlaceOnSite(*show);
                Vec3 at = ClampedCameraTarget(pivot);
                if (auto* sc = SLGSceneCameraController::instance) sc->MoveToTarget(at, 0, task);
            }
            if (auto* role = SLGRoleController::instance; role && show && show->tempNavPoint)
                role->SetTo(show->tempNavPoint->position());
        }
        // The camera was handed the building number from the task table; the effect gets the
        // slot's own.
        task.buildingId = myBuildId_;
        if (ctl) ctl->playEffectAndChangeLook(task);
    } else if (coins >= coinPrice) {
        if (!warn) return;
        warn->monyeLessType = 2;
        if (warn->ObtainButton) {
            engine::ui::Button* obtain = warn->ObtainButton;
            // Works once: the handler clears the button's listeners, its own included, after
            // opening the shop.
            obtain->onClick.AddListener([obtain] {
                SendAnalytics(73);
                if (auto* c = SLGController::Instance) c->Button_OpenShopWindowInMain();
                obtain->onClick.RemoveAllListeners();
            });
        }
        if (auto* tc = TaskController::Instance) tc->Show();
        // The difference is above zero here, since the coins suffice and the joint test still
        // failed: price 5 with 3 held shows 2.
        warn->OpenWarningPanel(WarningType::obtain,
                               LanguageData::Instance().GetLanguageById(39) + " " + std::to_string(jewelPrice - jewels),
                               nullptr, 39);
        SetShown(warn->TiShi, true);
        if (auto* tc = TaskController::Instance) {
            SetShown(tc->Jewels, true);
            SetShown(tc->coins, false);
        }
    } else if (warn) {
        // Reached whenever coins are short, even if jewels are short as well.
        warn->OpenWarningPanel(WarningType::Words, 25);
    }
}

} // namespace tavrin
