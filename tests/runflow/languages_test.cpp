// Every text a player reads on the run's panels, the desktop store and the house
// adverts comes in the profile's language: each panel is walked in all five languages
// and a text that reads the same in all of them fails, unless it is one of the few
// that rightly never change (numbers, signs, the game's name).
#include <map>
#include <regex>
#include <set>
#include <string>

#include "platform/services/house_advert_sdk.h"
#include "platform/services/sandbox_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/loading_ui.h"
#include "runflow/game_buy_db_ui.h"
#include "runflow/game_guide_ui.h"
#include "runflow/game_main_ui.h"
#include "runflow/game_mission_ui.h"
#include "runflow/game_pause_ui.h"
#include "runflow/game_revive_ui.h"
#include "runflow/game_success_ui.h"
#include "runflow/game_trans_ui.h"
#include "tests/runflow/run_flow_fixture.h"

namespace tavrin::testing {
namespace {

// texts that rightly read the same in every language
bool Universal(const std::string& t) {
    // Built once, since it is matched against many texts. The hyphen stands last in the brackets
    // to be taken literally. "x2", "00:59:59" and "€0.99" match, while "5 s" does not, because of
    // its letter.
    static const std::regex signs(R"(^[0-9\s+×x%:./!,€-]*$)");  // numbers, signs, prices
    return t == "TAVRIN" || std::regex_match(t, signs);
}

// Walks up the parents and puts each name in front, giving a path from the root such as
// "RunUI/GameMainUI/PauseBtnClicked". The path makes the same text object recognisable in every
// language.
std::string PathOf(const engine::Transform& t) {
    std::string p = t.gameObject().name();
    for (auto* q = t.parent(); q; q = q->parent()) p = q->gameObject().name() + "/" + p;
    return p;
}

class LanguagesTest : public RunFlowTest {
protected:
    // Read by PrepareProfile and Collect alike, so the profile's language and the column a text is
    // stored under cannot drift apart.
    int language = 1;
    void PrepareProfile(NewPlayerData& p) override {
        p.SetGuideState(4);
        p.SetLanguage(language);
        // With no daibi the paid revive cannot go through, so pressing it opens the shop that the
        // walk has to visit.
        p.SetDaiBiNum(0);
    }
    // texts (by object path) and localised picture names on screen now
    void Collect(const char* moment) {
        for (auto* root : scene().roots()) {
            if (!root->activeInHierarchy()) continue;
            std::vector<engine::ui::Text*> texts;
            root->GetComponentsInChildren(texts);
            // Empty and hidden texts are left out. Objects with the same path at the same moment
            // share one entry, and the last one read stays.
            for (auto* t : texts)
                if (t->gameObject().activeInHierarchy() && !t->text.empty())
                    seen[std::string(moment) + " " + PathOf(t->transform())][language] = t->text;
            std::vector<engine::ui::Image*> images;
            root->GetComponentsInChildren(images);
            for (auto* i : images) {
                if (!i->gameObject().activeInHierarchy() || !i->sprite) continue;
                const std::string& n = i->sprite->name;
                if (n.rfind("LanImage/", 0) != 0) continue;
                // A localised picture carries its language as the last two characters of its name,
                // so "_3" is expected in language 3. This works because the languages have one
                // digit.
                EXPECT_EQ(n.substr(n.size() - 2), "_" + std::to_string(language))
                    << moment << " " << PathOf(i->transform()) << " shows " << n;
                EXPECT_TRUE(i->sprite->keepAspect) << n << ": words are shown smaller, never squeezed";
            }
        }
    }
    // Brings up one panel after another and collects what is on screen at each, in the order the
    // game's own buttons allow. A failed ASSERT ends the walk for this language only, and the
    // calling loop goes on with the next.
    void WalkEveryPanel() {
        auto store = std::make_unique<engine::SandboxStore>();
        // Ownership moves to AndroidSide below, so this plain pointer is good only until the store
        // is replaced at the end of the walk.
        auto* sandbox = store.get();
        engine::AndroidSide::Set(std::move(store));
        LoadUIScene();
        StartRunFromTown();
        Frames(1);
        ASSERT_TRUE(UntilRunning());
        Collect("hud");
        Press(ButtonAt(*ui().runRoot, "RunUI/GameMainUI/PauseBtnClicked"));
        Frames(2);
        Collect("pause");
        Press(ButtonAt(GamePauseUI::Instance->gameObject(), "Card/BackBtnClicked"));
        Seconds(0.5f);
        for (int step = 1; step <= 5; ++step) {
            GameGuideUI::Instance->Show(step);
            Frames(1);
            Collect(("guide" + std::to_string(step)).c_str());
        }
        GameGuideUI::Instance->Hide();
        GameMissionUI::Instance->Show();
        Frames(1);
        Collect("mission");
        GameMissionUI::Instance->Hide();
        GameTransUI::Instance->Show();
        Frames(1);
        Collect("trans");
        GameTransUI::Instance->Hide();
        LoadingUI::Instance->Show();
        Frames(1);
        Collect("loading");
        LoadingUI::Instance->Hide();
        Frames(1);
        // Makes the walk go on from a running game, whatever the panels shown above did to the
        // pause flag.
        run().pauseRun = false;
        DieAndWaitForOffer();
        Collect("revive");
        Press(ButtonAt(GameReviveUI::Instance->gameObject(), "Card/ClickCoinRevive"));  // too few daibi: the shop
        Frames(2);
        Collect("daibi shop");
        Press(ButtonAt(GameBuyDBUI::Instance->gameObject(), "Card/ClickBuyBtn"));  // the sandbox store asks
        Frames(2);
        ASSERT_TRUE(sandbox->isAsking());
        Collect("store");
        // The layers are closed from the top down, first the store, then the shop, then the revive
        // offer, because the results open only once the offer is declined.
        sandbox->Cancel();
        Press(ButtonAt(GameBuyDBUI::Instance->gameObject(), "Card/ClickCloseBtn"));
        Frames(1);
        Press(ButtonAt(GameReviveUI::Instance->gameObject(), "Card/ClickNoThanksBtn"));
        Seconds(1.f);
        ASSERT_TRUE(GameSuccessUI::Instance->isShowing());
        Collect("results");
        // the house adverts, as the desktop shows them
        engine::HouseAdvertOptions on;
        on.interstitials = true;
        engine::HouseAdvertSdk sdk(on);
        auto ad = sdk.CreateInterstitial("unit");
        ad->Load();
        Seconds(1.f);
        ad->Show();
        Frames(1);
        Collect("advert");
        // The advert is read twice, since its words change once it may be closed; the video below
        // is read again after 6 s for the same reason.
        Seconds(4.f);
        Collect("advert closable");
        ad->Destroy();
        sdk.rewardedVideo().Load("video");
        Seconds(1.f);
        sdk.rewardedVideo().Show();
        Frames(1);
        Collect("video");
        Seconds(6.f);
        Collect("video watched");
        engine::AndroidSide::Set(nullptr);
    }
    // Maps a moment and object path to the text shown in each language. It belongs to the fixture
    // object, so it outlives the SetUp and TearDown calls made between languages.
    std::map<std::string, std::map<int, std::string>> seen;
};

TEST_F(LanguagesTest, EveryPanelSpeaksEachOfTheFiveLanguages) {
    // Loops over the member itself, so that the profile prepared for the next pass gets the new
    // language. The first pass uses the SetUp already run by the framework with language 1.
    for (language = 1; language <= 5; ++language) {
        SCOPED_TRACE(language);
        if (language > 1) {
            TearDown();
            SetUp();
        }
        WalkEveryPanel();
    }
    int checked = 0;
    std::set<std::string> moments;
    for (const auto& [where, byLanguage] : seen) {
        // Keeps only the first word of the key, so "daibi shop" is counted as "daibi" and "advert
        // closable" as "advert".
        moments.insert(where.substr(0, where.find(' ')));
        if (byLanguage.size() < 5) continue;  // shown in some languages only (a longer text, a timer)
        std::set<std::string> distinct;
        for (const auto& [l, text] : byLanguage) distinct.insert(text);
        // A sign or number is skipped only when it is the same in all five languages; one that
        // differs still counts as compared.
        if (distinct.size() == 1 && Universal(*distinct.begin())) continue;
        ++checked;
        EXPECT_GT(distinct.size(), 1u) << where << " reads \"" << byLanguage.at(1) << "\" in every language";
    }
    // Guards against passing because hardly anything was collected; the list of moments below does
    // the same for each panel.
    EXPECT_GT(checked, 40) << "texts compared across the languages";
    for (const char* m : {"hud", "pause", "guide1", "guide4", "mission", "trans", "loading", "revive", "daibi",
                          "store", "results", "advert", "video"})
        EXPECT_TRUE(moments.count(m)) << m << " was walked";
}

} // namespace
} // namespace tavrin::testing
