/*
 * Gives the run tests a fresh headless game: SetUp resets shared singletons and plants scripted
 * advert and Android services, LoadUIScene builds the scene from the prepared profile, and the
 * other helpers press, swipe and step frames. SetUp must come first, and LoadUIScene before
 * anything that reaches the town, the run or the hero.
 */
#include "tests/runflow/run_flow_fixture.h"

#include <fstream>
#include <sstream>

#include "platform/core/scene.h"
#include "runflow/game_revive_ui.h"
#include "runflow/game_start_count_ui.h"
#include "runflow/tavrin_scene_manager.h"

namespace tavrin::testing {

void RunFlowTest::SetUp() {
    EngineTest::SetUp();
    NewPlayerData::ResetInstance();
    // These statics outlive a test, so values left by the previous case are put back here.
    GameReviveUI::resurgenceNum = 3;
    ADVMgr::first = true;
    auto sdk = std::make_unique<engine::ScriptedAdvertisingSdk>();
    ads = sdk.get();
    engine::AdvertisingSdk::Set(std::move(sdk));
    auto side = std::make_unique<engine::ScriptedAndroidSide>();
    android = side.get();
    engine::AndroidSide::Set(std::move(side));
    AdHelper::onUmengEvent = [this](int i) { umeng.push_back(i); };
    AdHelper::onInterstitialAd = [this](int c) { interstitials.push_back(c); };
}

void RunFlowTest::TearDown() {
    // The hooks capture this fixture, so they are cleared before it is destroyed.
    AdHelper::onUmengEvent = nullptr;
    AdHelper::onInterstitialAd = nullptr;
    EngineTest::TearDown();
    RunProfile::Set(nullptr);
    NewPlayerData::ResetInstance();
}

void RunFlowTest::LoadUIScene() {
    PrepareProfile(NewPlayerData::Instance());
    GameSceneOptions o;
    o.ui.prewarmPools = false;
    RegisterGameScenes(o);
    app().LoadScene("UIScene");
    Frames(1);
}

void RunFlowTest::StartRunFromTown() { Press(ButtonAt(*ui().townRoot, "Downs/Button_Go")); }

// At the default 6 s this steps at most 360 frames and returns on the first that meets the
// condition.
bool RunFlowTest::UntilRunning(float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
        Frames(1);
        // past the opening move (or the revive overlay) and moving
        if (!run().pauseRun && hero().playerState != PlayerState_Dead && hero().transform().localPosition().z > 0.5f)
            return true;
    }
    return false;
}

void RunFlowTest::DieAndWaitForOffer() {
    // Cleared so the death does not depend on invincibility still being set; 90 + 1 frames then
    // pass the offer's 1.5 s.
    hero().m_Invincible = false;
    hero().PlayerDead(1, false);
    Seconds(1.5f);
    Frames(1);
}

void RunFlowTest::Swipe(engine::SwipeDirection dir, int framesAfter) {
    engine::ScriptedInput s;
    s.AddSwipe(engine::Time::frameCount + 1, dir);
    engine::ScriptedInput::Play(std::move(s));
    Frames(framesAfter);
}

void RunFlowTest::Tap(float x, float y, int framesAfter) {
    engine::ScriptedInput s;
    // Press and release fall on the next two frames, so framesAfter must be at least 2 for the tap
    // to end within the call.
    s.AddPress(engine::Time::frameCount + 1, x, y);
    s.AddRelease(engine::Time::frameCount + 2, x, y);
    engine::ScriptedInput::Play(std::move(s));
    Frames(framesAfter);
}

engine::ui::Button& RunFlowTest::ButtonAt(engine::GameObject& root, const std::string& path) {
    auto* t = root.transform().Find(path);
    if (!t) throw std::runtime_error("no object " + path);
    auto* b = t->gameObject().GetComponent<engine::ui::Button>();
    if (!b) throw std::runtime_error("no button at " + path);
    return *b;
}

engine::ui::Text& RunFlowTest::TextAt(engine::GameObject& root, const std::string& path) {
    auto* t = root.transform().Find(path);
    if (!t) throw std::runtime_error("no object " + path);
    auto* x = t->gameObject().GetComponent<engine::ui::Text>();
    if (!x) throw std::runtime_error("no text at " + path);
    return *x;
}

std::string RunFlowTest::savedText() const {
    // A file that does not exist yet gives an empty string.
    std::ifstream in(dataDir() + "NewPlayerData", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace tavrin::testing
