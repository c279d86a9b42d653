#pragma once
// The real "UIScene" with the town installed, headless, with scripted adverts and
// a scripted Android side; the profile past the run tutorial so the town shows.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/input/scripted_input.h"
#include "platform/services/scripted_services.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "presentation/game_scenes.h"
#include "tests/support/engine_fixture.h"
#include "town/anim_object_show.h"
#include "town/slg_controller.h"
#include "town/slg_warning_controller.h"
#include "town/task_controller.h"
#include "town/task_slot_controller.h"

namespace tavrin::testing {

class TownTest : public EngineTest {
protected:
    engine::ScriptedAdvertisingSdk* ads = nullptr;
    std::vector<int> umeng, interstitials;
    // every warning panel opened: type and language text id
    struct Notice {
        std::string type;
        int text;
    };

    void SetUp() override;
    void TearDown() override;
    // Profile values written before the scene loads (past the tutorial, else fresh).
    virtual void PrepareProfile(NewPlayerData&) {}
    // Loads "UIScene" with the town and runs until the town has started.
    void LoadTown();
    NewPlayerData& profile() { return NewPlayerData::Instance(); }
    SLGController& town() { return *SLGController::Instance; }
    TaskController& tasks() { return *TaskController::Instance; }
    SLGWarningController& warnings() { return *SLGWarningController::instance; }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
    // The slots of the task window, top to bottom.
    std::vector<TaskSlotController*> Slots();
    // Which look of a building is showing (-1: none or several).
    int LookShown(int buildingId);
    // The button named `name` anywhere below the town root.
    engine::ui::Button& TownButton(const std::string& name, int k = 1);
    // What the save file holds now, read as the next launch would read it.
    struct SavedState {
        std::string levels;
        int coins = 0, jewels = 0, daibi = 0;
        std::string characters;
    };
    static SavedState Saved();
};

} // namespace tavrin::testing
