/*
 * Runs the building task window and decides what can be built. Building levels give the open group
 * of three, from which the slots, the title and the affordability check follow. Show sets the
 * zoom, fills the window and calls ButtonTask, which points the camera at the building that the
 * score factor names. Finished tasks are kept in the profile: SaveCallBack adds to them and
 * GetTargetTasks reads them to find the tasks whose prerequisites are met.
 */
#include "town/task_controller.h"

#include <algorithm>

#include "foundation/language_data.h"
#include "foundation/task_data.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/run_ui_common.h"
#include "runflow/tavrin_scene_manager.h"
#include "town/anim_object_show.h"
#include "town/slg_camera_move.h"
#include "town/slg_camera.h"
#include "town/slg_camera_zoom.h"
#include "town/slg_controller.h"
#include "town/slg_scene_camera_controller.h"
#include "town/slg_warning_controller.h"
#include "town/task_slot_controller.h"
#include "town/town_links.h"

namespace tavrin {

using engine::Vec3;

// The clamp keeps step numbers right: each building owns four steps, so a level outside 0 to 4
// would run into a neighbour's.
int TownLevel(int buildingId) {
    return std::clamp(NewPlayerData::Instance().GetBuildLevelById(buildingId), 0, 4);
}

Vec3 ClampedCameraTarget(Vec3 target) {
    Vec3 at{target.x, target.y, -10};
    auto* ctl = SLGController::Instance;
    if (!ctl || !ctl->MainCamere) return at;
    if (auto* move = ctl->MainCamere->gameObject().GetComponent<SLGCameraMove>()) {
        // The limits are recomputed before they are read, so the clamp does not work with old
        // ones. Without a controller, camera or move component the target comes back unclamped.
        move->RecomputeClamps();
        at = SLGCameraMove::Clamp(at, move->widthClamp, move->heightClamp);
    }
    return at;
}

namespace {

void SetShopLastUI(const std::string& v) {
    engine::CallLink(TownLinks::Get().shopSetLastUI, v);
}
void SetShopLastUITag(const std::string& v) {
    engine::CallLink(TownLinks::Get().shopSetLastUITag, v);
}

} // namespace

void TaskController::Awake() {
    Instance = this;
    InitBuildData();
}

void TaskController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TaskController::OnEnable() {
    if (successImg) successImg->sprite = engine::SpriteResources::Get(LanImage("cg"));
}

void TaskController::InitBuildData() {
    // Cleared first, so that a second call does not list every task twice. Task ids run from 1 up
    // to and including the row count.
    BuildDic.clear();
    auto& td = TaskData::Instance();
    for (int id = 1; id <= td.GetDataRow(); ++id) BuildDic[td.GetBuildId(id)].push_back(id);
}

bool TaskController::shown() const { return IsShown(showObj); }

// Gives the number of buildings in fully finished groups: 0, 3, 6 or 9. One unfinished building
// holds back all later groups: with 1 to 3 at level 4 and building 4 at level 2, the answer is 3,
// so 4 to 6 are open.
int TaskController::GroupFromLevels() {
    auto done = [](int upTo) {
        for (int b = 1; b <= upTo; ++b)
            if (TownLevel(b) < 4) return false;
        return true;
    };
    return done(9) ? 9 : done(6) ? 6 : done(3) ? 3 : 0;
}

int TaskController::GetUnlockSubject() {
    int result = GroupFromLevels();
    // Groups 0, 3, 6 and 9 give texts 34, 35, 36 and 37. The title is refreshed as a side effect,
    // also when CanBuildSomething asks.
    int title = 34 + result / 3;
    if (progressTitle) {
        const std::string& t = LanguageData::Instance().GetLanguageById(title);
        if (progressTitle->text != t) progressTitle->text = t;
    }
    return result;
}

// Lists up to three open tasks, lowest ids first. With nothing finished yet, these are the tasks
// without prerequisites, and the list may be empty; later on, finding none gives nullopt instead.
std::optional<std::vector<int>> TaskController::GetTargetTasks() const {
    auto& td = TaskData::Instance();
    auto& p = NewPlayerData::Instance();
    std::vector<int> out;
    int rows = td.GetDataRow();
    auto finished = p.GetFinishedTasks();
    if (!finished || finished->empty()) {
        for (int id = 1; id <= rows && out.size() < 3; ++id)
            if (td.GetTaskPrepose(id).empty()) out.push_back(id);
        return out;
    }
    auto isDone = [&finished](int id) { return std::find(finished->begin(), finished->end(), id) != finished->end(); };
    for (int id = 1; id <= rows && out.size() < 3; ++id) {
        if (isDone(id)) continue;
        auto pre = td.GetTaskPrepose(id);
        // A task without prerequisites passes too, as all_of is true for an empty list.
        if (std::all_of(pre.begin(), pre.end(), isDone)) out.push_back(id);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

void TaskController::RefreshThreeSlots() {
    if (upSlot) {
        // A copy, because detaching a child changes the list that would otherwise be walked.
        std::vector<engine::Transform*> old(upSlot->children());
        for (auto* c : old) {
            c->SetParent(nullptr, false);
            engine::Destroy(c->gameObject());
        }
    }
    // It points into the slots just destroyed, and GenerateTaskSlot only sets it while it is null.
    firstSlotController = nullptr;
    auto targets = GetTargetTasks();
    if (!targets) return;
    for (size_t i = 0; i < targets->size(); ++i) GenerateTaskSlot();
}

void TaskController::GenerateTaskSlot() {
    if (!taskSlotPrefab || !upSlot) return;
    int s = GetUnlockSubject();
    for (int b = s + 1; b <= s + 3; ++b) {
        TaskSlotController& slot = taskSlotPrefab(upSlot);
        if (!firstSlotController) firstSlotController = &slot;
        // For building 5 at level 2 the second number is 4 * 4 + 2 = 18, one below the step whose
        // price CanBuildSomething checks.
        slot.InitTask(b, 4 * (b - 1) + TownLevel(b));
    }
}

void TaskController::ShowSteps() {
    auto* ctl = SLGController::Instance;
    SetShown(showObj, true);
    RefreshThreeSlots();
    SetShopLastUI("Task");
    if (ctl) {
        SetShown(ctl->Cats, true);
        SetShown(ctl->GemUp, false);
        SetShown(ctl->ScoreUp, false);
        SetShown(ctl->CommonUp, true);
    }
}

void TaskController::Show() {
    auto* ctl = SLGController::Instance;
    if (ctl && ctl->MainCamere) {
        auto* sm = TavrinSceneManager::Instance;
        float size = sm && sm->adjustor != 0 ? 4.5f : 6.f;
        // Has to come before ButtonTask, which reads this size to work out how far to shift the
        // view.
        ctl->MainCamere->orthographicSize = size * SLGCameraZoom::ReferenceScale();
    }
    if (ctl) ctl->showUI = "Build";
    ShowSteps();
    ButtonTask(0);
}

void TaskController::ShowEnd() { ShowSteps(); }

// The argument is ignored; the score factor alone chooses the building.
void TaskController::ButtonTask(int /*taskId*/) {
    auto& p = NewPlayerData::Instance();
    int score = p.GetScoreFactor();
    // 48 is the fourth step of building 12, the last one the groups reach: 4 * 11 + 4. Beyond it
    // the player gets a notice and the window closes again, even when Show has only just opened
    // it.
    if (score > 48) {
        if (auto* w = SLGWarningController::instance) w->OpenWarningPanel(WarningType::Words, 27);
        Hide();
        return;
    }
    SetShopLastUITag("Build");
    auto& td = TaskData::Instance();
    Task task;
    task.buildingId = td.GetTaskBuildingId(score);
    task.finishConversationId = 0;
    auto* ctl = SLGController::Instance;
    // Building ids start at 1 and shows at 0, so an id of 0 or one past the list must stop here.
    if (!ctl || task.buildingId < 1 || task.buildingId > static_cast<int>(ctl->shows.size())) return;
    auto* show = ctl->shows[static_cast<size_t>(task.buildingId - 1)];
    if (!show) return;
    // the window covers the lower part of the screen: the building shows above it
    float size = ctl->MainCamere ? ctl->MainCamere->orthographicSize : 0;
    // Lowering the camera raises the building on the screen. The shift grows with the camera size,
    // so it stays the same share of the view at any zoom.
    Vec3 at = ClampedCameraTarget(show->transform().position() - Vec3{0, kWindowViewShift * size, 0});
    if (auto* sc = SLGSceneCameraController::instance) sc->MoveTo(at, 0, task);
}

// Clears the screen for the building itself: unlike Hide, it keeps Downs hidden and does not set
// showUI back to Main.
void TaskController::BulidShow() {
    auto* ctl = SLGController::Instance;
    if (ctl) {
        SetShown(ctl->Downs, false);
        SetShown(ctl->ScoreUp, true);
        SetShown(ctl->CommonUp, false);
    }
    SetShown(showObj, false);
}

void TaskController::Hide() {
    auto* ctl = SLGController::Instance;
    if (ctl) {
        ctl->showUI = "Main";
        SetShown(ctl->GemUp, true);
        SetShown(ctl->ScoreUp, true);
        SetShown(ctl->CommonUp, false);
        SetShown(ctl->Downs, true);
        SetShown(ctl->ChooseRoleTavrinSuitChange, true);
    }
    SetShown(showObj, false);
}

// Hide alone also serves ButtonTask; only this way of closing clears the shop's last window and
// goes on to the interstitial check.
void TaskController::CloseTaskWindow() {
    Hide();
    SetShopLastUI("");
    ShowInterstitialCondition(3);
}

void TaskController::TaskW() { gameObject().SetActive(false); }

// Call it once per finished task: a second call would append the id again and add its progress
// twice.
void TaskController::SaveCallBack(int taskId) {
    auto& p = NewPlayerData::Instance();
    auto list = p.GetFinishedTasks().value_or(std::vector<int>{});
    list.push_back(taskId);
    p.SetFinishedTasks(list);
    int progress = p.GetCurrentProgress() + TaskData::Instance().GetTaskProgress(taskId);
    // Progress beyond 100 is not carried over: 90 plus 15 starts the next day at 0, not at 5.
    if (progress >= 100) {
        p.SetCurrentDay(p.GetCurrentDay() + 1);
        progress = 0;
    }
    p.SetCurrentProgress(progress);
    p.SaveData();
}

// True as soon as one of the three open buildings has an affordable next step. extraCoins is added
// to the coins only, so jewels must already be there. Without an Instance the group comes straight
// from the levels.
bool TaskController::CanBuildSomething(int extraCoins) {
    auto& p = NewPlayerData::Instance();
    if (p.GetScoreFactor() > 48) return false;
    int s = Instance ? Instance->GetUnlockSubject() : GroupFromLevels();
    auto& td = TaskData::Instance();
    for (int b = s + 1; b <= s + 3; ++b) {
        int level = TownLevel(b);
        // A finished building has no next step: for building 5 at level 4 the formula below would
        // give 21, the first step of building 6.
        if (level >= 4) continue;
        int step = 4 * (b - 1) + 1 + level;
        if (p.GetCoinNum() + extraCoins >= td.GetCoinNum(step) && p.GetJewelNum() >= td.GetJewelNum(step)) return true;
    }
    return false;
}

} // namespace tavrin
