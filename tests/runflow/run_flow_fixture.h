#pragma once
// The real "UIScene", headless, with scripted adverts and a scripted Android side.
#include <memory>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/input/scripted_input.h"
#include "platform/render/sdl_host.h"
#include "platform/services/scripted_services.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "presentation/game_scenes.h"
#include "runflow/run_flow_links.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "runner/run_links.h"
#include "runner/run_profile.h"
#include "services/ad_helper.h"
#include "services/adv_mgr.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screen_shots.h"
#include "track/track_links.h"

namespace tavrin::testing {

class RunFlowTest : public EngineTest {
protected:
    engine::ScriptedAdvertisingSdk* ads = nullptr;
    engine::ScriptedAndroidSide* android = nullptr;
    std::vector<int> umeng, interstitials;

    void SetUp() override;
    void TearDown() override;

    // Profile values written before the scene loads (a fresh profile when empty).
    virtual void PrepareProfile(NewPlayerData&) {}
    // Loads "UIScene" and runs its first frame.
    void LoadUIScene();
    UIScene& ui() { return UIScene::Current(); }
    NewPlayerData& profile() { return NewPlayerData::Instance(); }
    GameData& run() { return *GameData::Instance(); }
    PlayerController& hero() { return *PlayerController::Instance; }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    // The town's start-run button.
    void StartRunFromTown();
    // Runs until the hero is running (the opening move done); false after `maxSeconds`.
    bool UntilRunning(float maxSeconds = 6.f);
    // Dies now and waits for the revive offer (1.5 s).
    void DieAndWaitForOffer();
    // A finger swipe or a tap through the real input path, then a few frames.
    void Swipe(engine::SwipeDirection dir, int framesAfter = 12);
    void Tap(float x = 202, float y = 300, int framesAfter = 4);
    static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
    static void Press(engine::ui::Button& b) { b.Press(); }
    // The button named `path` below `root`.
    static engine::ui::Button& ButtonAt(engine::GameObject& root, const std::string& path);
    static engine::ui::Text& TextAt(engine::GameObject& root, const std::string& path);
    std::string savedText() const;  // the save file as written last
};

// The same in a real window (Xvfb under ctest), playing as time goes; skipped without a display.
class RunFlowWindowTest : public RunFlowTest {
protected:
    std::unique_ptr<engine::SdlHost> host_;
    void SetUp() override {
        RunFlowTest::SetUp();
        std::string why;
        host_ = OpenShotWindow(why);
        if (!host_) GTEST_SKIP() << "no display: " << why;
        app().SetPaused(false);
    }
    void TearDown() override {
        app().Shutdown();
        host_.reset();
        RunFlowTest::TearDown();
    }
};

} // namespace tavrin::testing
