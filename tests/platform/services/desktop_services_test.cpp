#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/content/prefs.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/services/house_advert_sdk.h"
#include "platform/services/sandbox_store.h"
#include "platform/services/service_panel.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/support/engine_fixture.h"

namespace tavrin::testing {
namespace {

using engine::GameObject;

class DesktopServicesTest : public EngineTest {
protected:
    // Counts 60 frames to a second. Adding 0.5 rounds to the nearest frame, so a product just
    // under a whole number does not lose one: 0.2 s is 12 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    // Searches only the scene's roots and skips inactive ones, so null means that no such panel is
    // showing.
    GameObject* Panel(const char* name) {
        for (auto* r : scene().roots())
            if (r->name() == name && r->activeInHierarchy()) return r;
        return nullptr;
    }
    // Paths are relative to the panel's Card child. A missing node gives null, which callers can
    // assert on.
    engine::ui::Button* ButtonIn(GameObject& panel, const char* path) {
        auto* t = panel.transform().Find(std::string("Card/") + path);
        return t ? t->gameObject().GetComponent<engine::ui::Button>() : nullptr;
    }
    // A missing node reads as empty text, so a search in it simply fails. A node that exists must
    // carry a Text, because its field is read directly.
    std::string TextIn(GameObject& panel, const char* path) {
        auto* t = panel.transform().Find(std::string("Card/") + path);
        return t ? t->gameObject().GetComponent<engine::ui::Text>()->text : "";
    }
};

TEST_F(DesktopServicesTest, InterstitialsAreOffByDefaultAndAPreferenceTurnsThemOn) {
    EXPECT_FALSE(engine::HouseAdvertOptions{}.interstitials);
    EXPECT_FALSE(engine::HouseAdvertOptions::FromPrefs().interstitials);
    engine::HouseAdvertSdk sdk(engine::HouseAdvertOptions::FromPrefs());
    auto ad = sdk.CreateInterstitial("unit");
    int loaded = 0, failed = 0;
    ad->events.loaded = [&] { ++loaded; };
    ad->events.failedToLoad = [&](const std::string&) { ++failed; };
    // With interstitials off, loading still answers, but with a single failure. The two seconds
    // give a repeated report time to show up.
    ad->Load();
    Seconds(2.f);
    EXPECT_EQ(failed, 1) << "reported once, as a network with nothing to show does";
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(ad->IsLoaded());
    // Showing an advert that never loaded must open nothing.
    ad->Show();
    EXPECT_EQ(Panel("HouseAdvert"), nullptr);
    // the rewarded video stays offered
    int videoLoaded = 0;
    sdk.rewardedVideo().events.loaded = [&] { ++videoLoaded; };
    sdk.rewardedVideo().Load("video");
    Seconds(1.f);
    EXPECT_EQ(videoLoaded, 1);
    engine::Prefs::SetInt(engine::HouseAdvertOptions::kInterstitialsPref, 1);
    EXPECT_TRUE(engine::HouseAdvertOptions::FromPrefs().interstitials);
    // Removes the key again so that later tests see the default.
    engine::Prefs::DeleteKey(engine::HouseAdvertOptions::kInterstitialsPref);
}

TEST_F(DesktopServicesTest, InterstitialClosesOnlyAfterItsCountdown) {
    // In order: 0.3 s to load, 3 s until an interstitial can be closed and 5 s of video. The
    // checks sit on both sides of each limit: 0.2 and 0.4 s for loading, 2.5 and 3.1 s for
    // closing.
    engine::HouseAdvertOptions on{0.3f, 3.f, 5.f};
    on.interstitials = true;
    engine::HouseAdvertSdk sdk(on);
    auto ad = sdk.CreateInterstitial("unit");
    int loaded = 0, opened = 0, closed = 0;
    ad->events.loaded = [&] { ++loaded; };
    ad->events.opening = [&] { ++opened; };
    ad->events.closed = [&] { ++closed; };
    ad->Load();
    Seconds(0.2f);
    EXPECT_FALSE(ad->IsLoaded());
    Seconds(0.2f);
    ASSERT_TRUE(ad->IsLoaded());
    EXPECT_EQ(loaded, 1);
    engine::Time::timeScale = 0;  // the countdown runs in real time
    ad->Show();
    EXPECT_EQ(opened, 1);
    GameObject* panel = Panel("HouseAdvert");
    ASSERT_NE(panel, nullptr);
    auto* close = ButtonIn(*panel, "Close");
    ASSERT_NE(close, nullptr);
    // The button exists from the start but stays inactive until the countdown ends.
    EXPECT_FALSE(close->gameObject().activeSelf());
    EXPECT_NE(TextIn(*panel, "Countdown").find("3"), std::string::npos);
    EXPECT_NE(TextIn(*panel, "Kind").find("House advert"), std::string::npos) << "says what it is";
    Seconds(2.5f);
    EXPECT_FALSE(close->gameObject().activeSelf());
    Seconds(0.6f);
    ASSERT_TRUE(close->gameObject().activeSelf());
    close->Press();
    // The panel object leaves the scene during the next frame, so one has to run before the search
    // comes back empty.
    Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Panel("HouseAdvert"), nullptr);
    engine::Time::timeScale = 1;
}

TEST_F(DesktopServicesTest, RewardedVideoPaysOnlyWhenPlayedToTheEnd) {
    engine::HouseAdvertSdk sdk({0.1f, 3.f, 5.f});
    auto& video = sdk.rewardedVideo();
    int rewarded = 0, closed = 0;
    video.events.rewarded = [&](const std::string&, double) { ++rewarded; };
    video.events.closed = [&] { ++closed; };
    video.Load("v");
    Seconds(0.2f);
    ASSERT_TRUE(video.IsLoaded());
    video.Show();
    Seconds(2.f);
    GameObject* panel = Panel("HouseVideo");
    ASSERT_NE(panel, nullptr);
    // Two of the five seconds have played, so closing now ends the showing without a reward.
    ButtonIn(*panel, "Close")->Press();  // closed early
    Frames(1);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(video.IsLoaded()) << "a shown video must be loaded again";
    video.Load("v");
    Seconds(0.2f);
    video.Show();
    // 4.9 s is just short of the end and the next 0.2 s passes it, so the reward falls in between.
    // The finished panel stays up until it is closed.
    Seconds(4.9f);
    EXPECT_EQ(rewarded, 0);
    Seconds(0.2f);
    EXPECT_EQ(rewarded, 1);
    Seconds(2.f);
    EXPECT_EQ(rewarded, 1) << "pays once";
    ButtonIn(*Panel("HouseVideo"), "Close")->Press();
    // No frame has run since the press: the closed event fires inside it.
    EXPECT_EQ(closed, 2);
}

TEST_F(DesktopServicesTest, SandboxStoreConfirmSaysOneCancelSaysZero) {
    std::vector<std::string> answers;
    // Joins target object, method and text into one string, so a single comparison covers the
    // address and the content of an answer.
    engine::AndroidSide::SetMessageSink([&](const std::string& o, const std::string& m, const std::string& t) {
        answers.push_back(o + "." + m + "=" + t);
    });
    engine::SandboxStore store;
    store.describe = [](int id) { return "pack " + std::to_string(id); };
    // 2 is the item, which the description shows as pack 2, and 7 is the request number that
    // returns in the answer as 7:1.
    store.Pay("PayManager", "CallBack", 2, 7);
    GameObject* panel = Panel("SandboxStore");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(TextIn(*panel, "Notice").find("no real money"), std::string::npos);
    EXPECT_NE(TextIn(*panel, "Item").find("pack 2"), std::string::npos);
    ButtonIn(*panel, "Confirm")->Press();
    Frames(1);
    EXPECT_EQ(Panel("SandboxStore"), nullptr);
    store.Pay("PayManager", "CallBack", 1, 8);
    ButtonIn(*Panel("SandboxStore"), "Cancel")->Press();
    // Cancelling took effect at once, with no frame in between, so this late confirm finds no open
    // request.
    store.Confirm();  // the panel is gone: no second answer
    // each answer names its request
    EXPECT_EQ(answers, (std::vector<std::string>{"PayManager.CallBack=7:1", "PayManager.CallBack=8:0"}));
    // The sink holds a reference to the local answers, so it must be removed before they go out of
    // scope.
    engine::AndroidSide::SetMessageSink(nullptr);
}

TEST_F(DesktopServicesTest, APanelGoesSafelyWithItsScene) {
    engine::ServicePanel panel;
    panel.Open("P", 300);
    EXPECT_TRUE(panel.isOpen());
    // The reset destroys the panel's objects while the handle lives on. The handle must notice
    // this, report closed and be able to open again in the new scene.
    app().ResetScene("Other");
    EXPECT_FALSE(panel.isOpen());
    panel.Close();  // nothing left to close
    panel.Open("P", 300);
    EXPECT_TRUE(panel.isOpen());
}

} // namespace
} // namespace tavrin::testing
