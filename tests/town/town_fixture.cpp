/*
 * Gives each town test a clean start and a running headless town. SetUp resets the state that
 * outlives a test and installs scripted services, LoadTown writes the profile and loads the scene,
 * and the lookups then search that scene. TearDown undoes SetUp, so the next test meets nothing
 * left over.
 */
#include "tests/town/town_fixture.h"

#include <fstream>
#include <sstream>

#include "platform/core/scene.h"
#include "platform/time/time.h"
#include "runflow/game_revive_ui.h"
#include "runflow/run_flow_links.h"
#include "presentation/ui_scene.h"
#include "runner/run_links.h"
#include "runner/run_profile.h"
#include "services/ad_helper.h"
#include "services/adv_mgr.h"
#include "town/town_links.h"
#include "track/track_links.h"

namespace tavrin::testing {

void TownTest::SetUp() {
    EngineTest::SetUp();
    NewPlayerData::ResetInstance();
    RunLinks::Reset();
    TrackLinks::Reset();
    RunFlowLinks::Reset();
    TownLinks::Reset();
    GameReviveUI::resurgenceNum = 3;
    ADVMgr::first = true;
    engine::Time::timeScale = 1;
    auto sdk = std::make_unique<engine::ScriptedAdvertisingSdk>();
    // `ads` only borrows the object; ownership moves to AdvertisingSdk on the next line and ends
    // when TearDown sets it to null.
    ads = sdk.get();
    engine::AdvertisingSdk::Set(std::move(sdk));
    engine::AndroidSide::Set(std::make_unique<engine::ScriptedAndroidSide>());
    // Both callbacks capture this fixture, so TearDown must clear them before it is destroyed.
    AdHelper::onUmengEvent = [this](int i) { umeng.push_back(i); };
    AdHelper::onInterstitialAd = [this](int c) { interstitials.push_back(c); };
}

void TownTest::TearDown() {
    engine::ScriptedInput::Stop();
    AdHelper::onUmengEvent = nullptr;
    AdHelper::onInterstitialAd = nullptr;
    // The engine goes down while the scripted services and links are still in place.
    EngineTest::TearDown();
    engine::AdvertisingSdk::Set(nullptr);
    engine::AndroidSide::Set(nullptr);
    RunLinks::Reset();
    TrackLinks::Reset();
    RunFlowLinks::Reset();
    TownLinks::Reset();
    RunProfile::Set(nullptr);
    NewPlayerData::ResetInstance();
}

void TownTest::LoadTown() {
    auto& p = NewPlayerData::Instance();
    p.SetGuideState(5);  // past the town guide: its screens would cover the town
    // Runs after the guide state is set, so an override can change that too, and before the scene
    // reads the profile.
    PrepareProfile(p);
    GameSceneOptions o;
    o.ui.prewarmPools = false;
    o.ui.track = false;
    RegisterGameScenes(o);
    app().LoadScene("UIScene");
    Frames(2);
}

std::vector<TaskSlotController*> TownTest::Slots() {
    std::vector<TaskSlotController*> out;
    for (auto* c : tasks().upSlot->children())
        if (auto* s = c->gameObject().GetComponent<TaskSlotController>()) out.push_back(s);
    return out;
}

int TownTest::LookShown(int buildingId) {
    auto* show = town().shows.at(static_cast<size_t>(buildingId - 1));
    int found = -1;
    for (size_t k = 0; k < show->levelUpEvents.size(); ++k) {
        auto& look = show->levelUpEvents[k];
        bool on = !look.showObjects.empty() && look.showObjects[0]->activeSelf();
        if (!on) continue;
        // A second active look gives -1, the same answer as none.
        if (found >= 0) return -1;
        found = static_cast<int>(k);
    }
    return found;
}

engine::ui::Button& TownTest::TownButton(const std::string& name, int k) {
    std::vector<engine::ui::Button*> all;
    UIScene::Current().townRoot->GetComponentsInChildren<engine::ui::Button>(all, true);
    // k drops only on a matching name, so k = 2 skips the first match. Hidden buttons count too.
    for (auto* b : all)
        if (b->gameObject().name() == name && --k == 0) return *b;
    throw std::runtime_error("no town button " + name);
}

TownTest::SavedState TownTest::Saved() {
    NewPlayerData next;  // loads the file, as a launch does
    SavedState s;
    s.levels = next.GetText("BuildLevel");
    s.coins = next.GetCoinNum();
    s.jewels = next.GetJewelNum();
    s.daibi = next.GetDaiBiNum();
    s.characters = next.GetHadCharactersStr();
    return s;
}

} // namespace tavrin::testing
