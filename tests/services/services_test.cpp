#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/app/application.h"
#include "platform/app/input_events.h"
#include "platform/audio/audio_toolkit.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include <SDL2/SDL_keycode.h>
#include "platform/services/scripted_services.h"
#include "platform/time/time.h"
#include "profile/new_player_data.h"
#include "services/ad_helper.h"
#include "services/adv_mgr.h"
#include "services/adv_settings.h"
#include "services/audio_manger.h"
#include "services/pay_manager.h"
#include "tests/support/engine_fixture.h"

namespace tavrin::testing {
namespace {

// Installs new scripted services and a new profile for each test. The sdk and side objects belong
// to the engine once they are passed to Set; ads and android are plain pointers into them, usable
// until the base TearDown replaces both services.
class ServicesTest : public EngineTest {
protected:
    engine::ScriptedAdvertisingSdk* ads = nullptr;
    engine::ScriptedAndroidSide* android = nullptr;
    // Turns seconds into frames of 1/60 s, rounded to the nearest: 0.5 s gives 30.5, cut to 30
    // frames. Without the added half, a product just under a whole number would lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    void SetUp() override {
        EngineTest::SetUp();
        NewPlayerData::ResetInstance();
        // A static flag outlives the scene, so it is set back here; otherwise a test's first
        // interstitial would depend on which tests ran before it.
        ADVMgr::first = true;
        auto sdk = std::make_unique<engine::ScriptedAdvertisingSdk>();
        // The pointer has to be taken before the move, which leaves sdk empty.
        ads = sdk.get();
        engine::AdvertisingSdk::Set(std::move(sdk));
        auto side = std::make_unique<engine::ScriptedAndroidSide>();
        android = side.get();
        engine::AndroidSide::Set(std::move(side));
    }
    void TearDown() override {
        // The base goes first: it shuts the application down, and behaviours may still use the
        // profile while they go. The profile is dropped after that.
        EngineTest::TearDown();
        NewPlayerData::ResetInstance();
    }
    // Reads the profile from the test's private data folder. With no file the text is empty and
    // json::parse throws, so a call that returns also proves that something was saved.
    nlohmann::json Saved() {
        std::ifstream in(dataDir() + "NewPlayerData");
        std::stringstream ss;
        ss << in.rdbuf();
        return nlohmann::json::parse(ss.str());
    }
};

// ---- audio ----

TEST_F(ServicesTest, EverySoundOfTheRunIsInTheAudioConfiguration) {
    auto& am = engine::GameObject::Create("Audio").AddComponent<AudioManger>();
    ASSERT_EQ(AudioManger::Instance, &am);
    am.StopAll();  // the toolkit opens at the first call
    auto& tk = engine::AudioToolkit::Get();
    for (int i = 0; i < AudioManger::kRunSoundCount; ++i) EXPECT_TRUE(tk.HasItem(AudioManger::kRunSounds[i])) << AudioManger::kRunSounds[i];
}

TEST_F(ServicesTest, MusicVolumeZeroSilencesMusicOnlyAndANewTrackReplacesTheOld) {
    auto& am = engine::GameObject::Create("Audio").AddComponent<AudioManger>();
    am.StopAll();
    am.PlayMusic("slg_bkg", 0.5f);
    am.PlayMusic("rolebkg", 0.5f);
    auto& tk = engine::AudioToolkit::Get();
    // One track at a time: the second PlayMusic must both become the current music and stop the
    // first.
    EXPECT_EQ(tk.currentMusic(), "rolebkg");
    EXPECT_FALSE(tk.IsPlaying("slg_bkg"));
    am.set_MusicVolume(0);
    am.PlaySound("se_101");
    EXPECT_EQ(am.MusicVolume(), 0.f);
    // The flags make sure that the loop met a music voice and the effect. Without them the volume
    // checks would pass on an empty voice list.
    bool music = false, effect = false;
    for (auto& v : tk.Voices()) {
        if (v.music) {
            music = true;
            EXPECT_EQ(v.volume, 0.f);
        } else if (v.item == "se_101") {
            effect = true;
            EXPECT_GT(v.volume, 0.f);
        }
    }
    EXPECT_TRUE(music && effect);
    // Puts the volume back to full, since ResetProcessState has no step for audio.
    am.set_MusicVolume(1);
}

TEST_F(ServicesTest, SavedVolumeStepsReachTheCategoriesAtLaunchAndOnEveryChange) {
    auto& profile = NewPlayerData::Instance();
    EXPECT_EQ(profile.GetMusic(), 5) << "a new profile";
    profile.SetMusic(7);
    profile.SetSound(3);
    auto& tk = engine::AudioToolkit::Get();
    // Closes the toolkit in case an earlier test left it open; the check that creating the manager
    // opens no audio would mean nothing otherwise.
    tk.Shutdown();
    auto& am = engine::GameObject::Create("Audio").AddComponent<AudioManger>();
    EXPECT_FALSE(tk.initialized()) << "creating the manager opens no audio";
    am.PlaySound("se_101");  // opens the toolkit, which starts at full volume
    // A step is a tenth of full volume: 7 gives 0.7 for music and 3 gives 0.3 for sound.
    EXPECT_FLOAT_EQ(tk.GetCategoryVolume("Music"), 0.7f);
    EXPECT_FLOAT_EQ(tk.GetCategoryVolume("Sound"), 0.3f);
    for (auto& v : tk.Voices())
        if (v.item == "se_101") { EXPECT_FLOAT_EQ(v.volume, 0.3f) << "what plays follows the step"; }
    profile.SetMusic(2);
    profile.SetSound(10);
    EXPECT_FLOAT_EQ(am.MusicVolume(), 0.2f) << "a change applies at once";
    EXPECT_FLOAT_EQ(am.SoundVolume(), 1.f);
    // 14 is held to 10, which is volume 1, not 1.4.
    profile.SetSound(14);
    EXPECT_FLOAT_EQ(am.SoundVolume(), 1.f) << "a step out of range is held to the slider's ends";
    tk.Init();  // a reopened toolkit is brought back to the player's volumes
    am.PlayMusic("slg_bkg", 0.5f);
    // The 0.5 passed to PlayMusic leaves the category alone: it stays at 0.2, from step 2.
    EXPECT_FLOAT_EQ(tk.GetCategoryVolume("Music"), 0.2f);
    am.set_MusicVolume(1);
    am.set_SoundVolume(1);
}

// ---- adverts ----

TEST_F(ServicesTest, FirstInterstitialUsesTheLaunchUnitThenTheOther) {
    auto& s = AdvSettings::Get();
    auto* mgr = ADVMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(ads->initializedAppId, s.appId);
    Frames(1);  // Start: video and the first interstitial
    ASSERT_EQ(ads->interstitialUnits.size(), 1u);
    EXPECT_EQ(ads->interstitialUnits[0], s.firstInterstitialUnitId);
    EXPECT_EQ(ads->videoLoads, std::vector<std::string>{s.rewardedVideoUnitId});
    // loaded: a request shows it, keeping the first request's callbacks
    int closedA = 0, closedB = 0;
    // The load began in the first frame without this callback, so closing the advert must leave
    // closedB at 0.
    mgr->RequestInterstitial({}, {}, {}, [&] { ++closedB; });
    EXPECT_EQ(ads->interstitialShows, 1);
    ads->CloseInterstitial();
    EXPECT_EQ(closedB, 0) << "the earlier request's callbacks stay";
    Frames(1);
    // closed: the next one is preloaded with the later unit
    ASSERT_EQ(ads->interstitialUnits.size(), 2u);
    EXPECT_EQ(ads->interstitialUnits[1], s.interstitialUnitId);
    ads->holdLoads = true;
    mgr->RequestInterstitial();  // loaded already: shown
    ads->CloseInterstitial();
    mgr->RequestInterstitial({}, {}, {}, [&] { ++closedA; });
    EXPECT_EQ(ads->interstitialUnits.back(), s.interstitialUnitId);
}

TEST_F(ServicesTest, AFailedVideoLoadMakesTheNextShowOnlyLoadAgain) {
    // Set before the manager's first frame, because that frame makes the first video load, the one
    // that has to fail.
    ads->failLoads = true;
    auto* mgr = ADVMgr::Instance();
    Frames(1);
    EXPECT_TRUE(mgr->isVideoFaild);
    int calls = 0;
    auto count = [&] { ++calls; };
    // One counter serves the four callbacks, so a single check shows that none of them ran.
    mgr->ShowVideoAdvs(count, count, count, count);
    EXPECT_EQ(calls, 0);
    // One load from the first frame and one from the show, which asks again instead of playing.
    EXPECT_EQ(ads->videoLoads.size(), 2u);
    // Game time must keep running, as no video is there to end a pause.
    EXPECT_EQ(engine::Time::timeScale, 1.f);
}

TEST_F(ServicesTest, AVideoPaysOnceAndOnlyWhenWatchedToTheEnd) {
    auto* mgr = ADVMgr::Instance();
    Frames(1);
    int awards = 0, closes = 0;
    mgr->ShowVideoAdvs([&] { ++closes; }, [&] { ++awards; }, {}, {});
    // Game time stands still while the video is up, and either way of closing it must set the
    // scale back to 1.
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    ads->CloseVideoEarly();
    EXPECT_EQ(awards, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    mgr->ShowVideoAdvs([&] { ++closes; }, [&] { ++awards; }, {}, {});
    ads->WatchVideoToEnd();
    EXPECT_EQ(awards, 1);
    EXPECT_EQ(closes, 2);
    // an SDK repeating its reward and close for that video pays nothing more
    auto& v = ads->rewardedVideo();
    // Fires the SDK's events by hand after the video is over. Both counts must stay, so the
    // callbacks of a finished show can't be used twice.
    v.events.rewarded("coins", 1);
    v.events.closed();
    EXPECT_EQ(awards, 1);
    EXPECT_EQ(closes, 2);
}

TEST_F(ServicesTest, AndroidVideoResultPaysTheTownVideoOnceAndRoutesTheRevive) {
    auto& h = engine::GameObject::Create("AdHelper").AddComponent<AdHelper>();
    auto& p = NewPlayerData::Instance();
    int coins = p.GetCoinNum();
    std::vector<std::string> revive, popups;
    // The links stand in for the revive screen and the town, so the helper can be tested without
    // either scene.
    AdHelper::links().reviveScreenExists = [] { return true; };
    AdHelper::links().reviveWatchAdCallBack = [&](const std::string& r) { revive.push_back(r); };
    AdHelper::links().townPopUpWarning = [&](const std::string& t) { popups.push_back(t); };
    // No ShowVideoAd(2) came before, so the result goes to the town: 100 coins, one rewarded
    // video, a save and one popup.
    android->SendVideoResult("1");
    EXPECT_EQ(p.GetCoinNum(), coins + 100);
    EXPECT_EQ(p.GetVideoRewardNum(), 1);
    EXPECT_EQ(Saved()["Coin"].get<int>(), coins + 100);
    EXPECT_EQ(popups.size(), 1u);
    android->SendVideoResult("1");  // a repeat
    EXPECT_EQ(p.GetCoinNum(), coins + 100);
    // Sends the next result to the revive screen. It is called again before the second result, and
    // both "0" and "1" arrive there unchanged, without touching the coins.
    h.ShowVideoAd(2);
    android->SendVideoResult("0");
    h.ShowVideoAd(2);
    android->SendVideoResult("1");
    EXPECT_EQ(revive, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(p.GetCoinNum(), coins + 100);
}

TEST_F(ServicesTest, BackKeyQuitsOnlyFromTheTownsMainPanel) {
    engine::GameObject::Create("AdHelper").AddComponent<AdHelper>();
    // Captured by reference, so changing it later changes what the helper is told about the panel.
    bool mainFront = false;
    AdHelper::links().townMainPanelFront = [&] { return mainFront; };
    auto escape = [this] {
        engine::ScriptedInput s;
        // The frame is worked out at each call, so the second press also lies ahead of the clock.
        // The three frames that follow carry the game past it.
        s.AddKey(engine::Time::frameCount + 1, SDLK_ESCAPE);
        engine::ScriptedInput::Play(std::move(s));
        Frames(3);
    };
    engine::Input::Install();
    escape();
    EXPECT_FALSE(app().quitRequested());
    mainFront = true;
    escape();
    EXPECT_TRUE(app().quitRequested());
}

TEST_F(ServicesTest, GoingToTheBackgroundSavesAndSlowsTheFrameRate) {
    engine::GameObject::Create("AdHelper").AddComponent<AdHelper>();
    NewPlayerData::Instance().SetCoinNum(4321);
    app().SetPaused(true);
    // The pause itself must write the file; the test makes no save call of its own.
    EXPECT_EQ(Saved()["Coin"].get<int>(), 4321);
    app().SetPaused(false);
    EXPECT_EQ(engine::Time::targetFrameRate, 30);
}

// ---- payment ----

TEST_F(ServicesTest, PressesWithinASecondStartOnePaymentLaterOnesReplaceTheCallback) {
    auto& pm = engine::GameObject::Create("PayManager").AddComponent<PayManager>();
    // The first member tells which callback ran: 'a' or 'b' for the first two, and the digit of
    // the id for the third, so id 2 is recorded as '2'.
    std::vector<std::pair<char, std::string>> got;
    pm.Pay(1, [&](int, const std::string& r) { got.push_back({'a', r}); });
    Seconds(0.5f);
    pm.Pay(2, [&](int, const std::string& r) { got.push_back({'b', r}); });
    EXPECT_EQ(android->pays.size(), 1u) << "0.5 s later: dropped";
    Seconds(1.f);
    // 1.5 s after the first press, so this one starts a payment. Its callback replaces the first,
    // which is why the reply gives one entry, {'2', "0"}, and no 'a'.
    pm.Pay(2, [&](int id, const std::string& r) { got.push_back({static_cast<char>('0' + id), r}); });
    ASSERT_EQ(android->pays.size(), 2u);
    EXPECT_EQ(android->pays[1].receiver, "PayManager");
    EXPECT_EQ(android->pays[1].method, "CallBack");
    android->Reply("0");
    EXPECT_EQ(got, (std::vector<std::pair<char, std::string>>{{'2', "0"}}));
    // The callback and the busy flag are both cleared by the reply, so a second reply finds
    // nothing to call.
    EXPECT_TRUE(pm.payCallBack == nullptr);
    EXPECT_FALSE(pm.m_inPay);
    android->Reply("1");  // no request waits: nothing is called
    EXPECT_EQ(got.size(), 1u);
    EXPECT_NO_THROW(Saved());
}

TEST_F(ServicesTest, PayPolicyFromTheAndroidSide) {
    engine::GameObject::Create("PayManager").AddComponent<PayManager>();
    android->SendPolicy("3");
    EXPECT_EQ(NewPlayerData::Instance().GetPayPolicy(), 3);
    // Neither "x2" nor an empty text starts with a number, so the stored 3 stays. Blanks and a
    // line end around a number do no harm: " 2\n" is read as 2.
    android->SendPolicy("x2");
    android->SendPolicy("");
    EXPECT_EQ(NewPlayerData::Instance().GetPayPolicy(), 3) << "an unreadable policy keeps the stored one";
    android->SendPolicy(" 2\n");
    EXPECT_EQ(NewPlayerData::Instance().GetPayPolicy(), 2);
}

} // namespace
} // namespace tavrin::testing
