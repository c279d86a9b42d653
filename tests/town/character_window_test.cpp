// The character window in the assembled town: opening, browsing by arrows and swipes,
// the four states, buying with coins or money (granted once whatever is tapped or
// answered twice), earning by construction, equipping, the power upgrades and their
// material prices, the obtain panel, and the trace events.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "characters/choose_charcter_controller.h"
#include "characters/role_pre_and_next.h"
#include "characters/suit_change.h"
#include "foundation/character_data.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "town/town_links.h"
#include "platform/services/scripted_services.h"
#include "platform/time/time.h"
#include "runner/run_trace.h"
#include "tests/town/town_fixture.h"

namespace tavrin::testing {
namespace {

// Drives the character window through the town as a player would: taps are scripted by target
// name, time is stepped by Frames and Seconds, and the results are read from three places, namely
// the window's own fields, the saved profile and the trace file. Open has to run before window(),
// carousel() or Events are of use, since it loads the town, starts the trace and opens the window.
// Tests that change prices do so before Open.
class CharacterWindowTest : public TownTest {
protected:
    // Declared before the trace, so it is destroyed after it: the folder outlives the object
    // writing into it.
    TempDir dir;
    RunTrace trace;
    std::string tracePath;

    void SetUp() override {
        TownTest::SetUp();
        tracePath = (dir.path() / "trace.jsonl").string();
    }
    // The trace is closed while the town it listens to still stands; the character table is reset
    // last, after the town is gone.
    void TearDown() override {
        trace.Close();
        TownTest::TearDown();
        CharacterData::ResetInstance();  // a test may have changed prices in memory
    }
    engine::ScriptedAndroidSide& store() { return static_cast<engine::ScriptedAndroidSide&>(engine::AndroidSide::Get()); }
    // The table row is the id less 1000, so 1004 is row 4. Values go in as text, as in the table
    // itself.
    static void SetCell(const char* column, int id, const std::string& value) {
        CharacterData::Instance().SetProperty(column, id - 1000, value);
    }
    // Counts the entries of one character in the saved string, where an entry looks like
    // "1001:5,0,0,0". Searching for the id with its colon finds the start of an entry, and going
    // on from at + 1 finds a repeated one too, so a double grant gives 2. It reads the save, not
    // the profile in memory.
    int OwnedTimes(int id) {
        const std::string all = Saved().characters;
        int n = 0;
        for (size_t at = all.find(std::to_string(id) + ":"); at != std::string::npos; at = all.find(std::to_string(id) + ":", at + 1))
            ++n;
        return n;
    }
    // The trace is installed before the tap, so that what the opening causes is recorded as well.
    // A failed ASSERT here leaves only this helper, not the test that called it.
    void Open() {
        LoadTown();
        ASSERT_TRUE(trace.Open(tracePath));
        trace.Install();
        Tap("Button_OpenChangeCharacterWindow");
        ASSERT_TRUE(window().shown());
    }
    ChooseCharcterController& window() { return *ChooseCharcterController::Instance; }
    RolePreAndNext& carousel() { return *RolePreAndNext::instance; }
    int shownId() { return window().currentId(); }
    // Scripts name absolute frames, so the tap is set for the next one: at frame 100 the line
    // reads "101 tap Button_Buy". At least one frame must therefore run for the tap to happen.
    void Tap(const std::string& name, int frames = 3) {
        engine::ScriptedInput::Play(engine::ScriptedInput::Parse(std::to_string(engine::Time::frameCount + 1) + " tap " + name + "\n"));
        Frames(frames);
    }
    // browse and let the carousel settle
    void Browse(const char* button, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Tap(button, 1);
            // A browse during a turn is ignored, so without this wait the next tap of the loop
            // would be lost.
            Seconds(1.1f);
        }
    }
    void BrowseTo(int id) {
        // The 13 characters form a ring, so 13 steps reach each id from wherever the window
        // stands; the bound keeps an id that never comes up from looping forever.
        for (int i = 0; i < 13 && shownId() != id; ++i) Browse("Button_ShowNextCharacter");
        ASSERT_EQ(shownId(), id);
    }
    // the trace so far (events are flushed as they come)
    std::vector<nlohmann::json> Events(const std::string& kind) {
        std::vector<nlohmann::json> out;
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);) {
            // With exceptions turned off, a line that is not valid JSON gives a discarded value,
            // which is no object and is skipped below.
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == kind) out.push_back(j);
        }
        return out;
    }
    bool ButtonShown(const char* name) { return Shown(&TownButton(name).gameObject()); }
    // Slots count from 0 while the button names count from 1: slot 2 belongs to
    // Button_Ability3Upgrate.
    std::string NeedText(int slot) { return window().slots[static_cast<size_t>(slot)].need->text; }
};

TEST_F(CharacterWindowTest, OpensOverTheTownBrowsesUpgradesEquipsAndCloses) {
    Open();
    EXPECT_EQ(town().showUI, "Role");
    EXPECT_TRUE(Shown(town().characterCamera));
    EXPECT_EQ(shownId(), 1001);
    EXPECT_TRUE(Shown(window().equippedState)) << "the equipped character";
    EXPECT_TRUE(Shown(window().upAbilityUpgratePanel));
    // the carousel's centre figure wears the shown character
    auto centre = [&] { return carousel().transform().GetChild(2).gameObject().GetComponent<SuitChange>()->currentId; };
    EXPECT_EQ(centre(), 1001);

    Browse("Button_ShowNextCharacter");
    EXPECT_EQ(shownId(), 1002);
    EXPECT_EQ(centre(), 1002);
    EXPECT_EQ(window().characterName->text, CharacterData::Instance().GetCharacter(1002).name);
    Browse("Button_ShowPreCharacter");
    EXPECT_EQ(shownId(), 1001);
    // a second browse while the carousel turns is ignored
    Tap("Button_ShowNextCharacter", 1);
    Tap("Button_ShowNextCharacter", 1);
    // One wait is enough for both taps, as only the first started a turn: the result is 1002, not
    // 1003.
    Seconds(1.1f);
    EXPECT_EQ(shownId(), 1002);
    // a swipe to the left shows the next one, to the right the one before
    engine::ScriptedInput::Play(engine::ScriptedInput::Parse(std::to_string(engine::Time::frameCount + 1) +
                                                             " swipe left\n"));
    Seconds(1.2f);
    EXPECT_EQ(shownId(), 1003);
    // Two steps back from 1003, because the upgrades below are expected on 1001.
    Browse("Button_ShowPreCharacter", 2);
    EXPECT_EQ(shownId(), 1001);

    // five upgrades of the shield from level 1 to its maximum 6: 10, 12, 14, 16, 18 materials
    profile().SetMat_BroleNum(100);
    // The materials were set in the profile directly, so the window is told to rebuild its texts
    // before they are read.
    window().RefreshCharacter();
    EXPECT_EQ(NeedText(0), "100/10");
    int held = 100;
    // The balance runs 100, 90, 78, 64, 48, 30, and is compared after each press, so a wrong price
    // shows at its own step.
    for (int price : {10, 12, 14, 16, 18}) {
        Tap("Button_Ability1Upgrate");
        held -= price;
        EXPECT_EQ(profile().GetMat_BroleNum(), held) << price;
    }
    // The profile stores the number of upgrades made, not the level: five upgrades are kept as 5,
    // while the trace below reports level 6. The first 12 characters are exactly the entry's id
    // and its four slots.
    EXPECT_EQ(profile().GetHadCharactersStr().substr(0, 12), "1001:5,0,0,0");
    EXPECT_TRUE(Shown(window().slots[0].full)) << "full after five";
    EXPECT_FALSE(ButtonShown("Button_Ability1Upgrate")) << "a full slot has no upgrade button";
    window().Button_Ability1Upgrate();  // as the guide calls it: nothing spent
    Frames(1);
    // 30 materials are left, more than the highest price paid, 18.
    EXPECT_EQ(profile().GetMat_BroleNum(), held);
    auto ups = Events("upgrade");
    ASSERT_EQ(ups.size(), 5u);
    EXPECT_EQ(ups[0]["character"], 1001);
    EXPECT_EQ(ups[0]["slot"], 0);
    // The level reported is the one reached, so the first upgrade from level 1 gives 2.
    EXPECT_EQ(ups[0]["level"], 2);
    EXPECT_EQ(ups[4]["level"], 6);

    // equip another character the player owns
    profile().SetHadCharacters(CharacterData::Instance().GetCharacter(1004));
    BrowseTo(1004);
    EXPECT_TRUE(Shown(window().ownedState));
    Tap("Button_Equip");
    EXPECT_EQ(profile().GetChosenCharacter(), 1004);
    EXPECT_TRUE(Shown(window().equippedState));
    auto eq = Events("equip");
    ASSERT_EQ(eq.size(), 1u);
    EXPECT_EQ(eq[0]["character"], 1004);
    // The first and the last occurrence are at the same place, so equipping added no second entry.
    EXPECT_EQ(Saved().characters.find("1004"), Saved().characters.rfind("1004"));

    // browse away and close: the town hero wears the equipped character again
    Browse("Button_ShowNextCharacter");
    Tap("Button_CloseChangeCharacterWindow");
    EXPECT_FALSE(window().shown());
    EXPECT_EQ(town().showUI, "Main");
    EXPECT_FALSE(Shown(town().characterCamera));
    // The window had been browsed on from 1004; closing brings it back to the equipped character
    // rather than leaving the one last looked at.
    EXPECT_EQ(shownId(), 1004);
    EXPECT_TRUE(ButtonShown("Button_Go")) << "the town's menus are back";
}

TEST_F(CharacterWindowTest, NextFromTheLastShowsTheFirst) {
    Open();
    Browse("Button_ShowPreCharacter");
    EXPECT_EQ(shownId(), 1013);
    Browse("Button_ShowNextCharacter");
    EXPECT_EQ(shownId(), 1001);
    // the carousel keeps the ids in order round the end
    for (int i = 0; i < 5; ++i) {
        // Child 2 is the centre and shows 1001, so the offsets -2 to 2 should give 1012, 1013,
        // 1001, 1002, 1003. Adding 13 before the second remainder is needed because % keeps the
        // sign in C++: -2 % 13 is -2, which becomes 11.
        int expect = 1001 + ((i - 2) % 13 + 13) % 13;
        EXPECT_EQ(carousel().transform().GetChild(i).gameObject().GetComponent<SuitChange>()->currentId,
                  expect == 1000 ? 1013 : expect)
            << i;
    }
}

TEST_F(CharacterWindowTest, CoinPurchaseSpendsOnceAndGrantsOnce) {
    Open();
    profile().SetCoinNum(25000);
    BrowseTo(1008);
    EXPECT_TRUE(Shown(window().unBoughtState)) << "for sale";
    EXPECT_TRUE(Shown(window().dontHadCharacterUpgradeMask));
    EXPECT_TRUE(ButtonShown("Button_Buy"));
    EXPECT_EQ(window().payNum->text, "20000");
    Tap("Button_Buy");
    // Both direct calls go round the button, which is no longer offered for an owned character, so
    // the purchase code itself has to refuse them.
    window().Button_Buy();  // a second tap that got through
    window().BuyCharacterBack(0, "1");  // and a second grant
    Frames(2);
    // 25000 less the price of 20000, taken once.
    EXPECT_EQ(profile().GetCoinNum(), 5000);
    EXPECT_EQ(OwnedTimes(1008), 1);
    EXPECT_EQ(Saved().coins, 5000) << "the coins and the character in one save";
    EXPECT_TRUE(Shown(window().ownedState));
    EXPECT_FALSE(Shown(window().dontHadCharacterUpgradeMask));
    auto buys = Events("buy");
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0]["character"], 1008);
    // too few coins for the next one: the pop-up, nothing changes
    Browse("Button_ShowNextCharacter");
    // This part needs 1009 to cost more than the 5000 coins that are left.
    EXPECT_EQ(shownId(), 1009);
    Tap("Button_Buy");
    EXPECT_EQ(profile().GetCoinNum(), 5000);
    EXPECT_EQ(OwnedTimes(1009), 0);
    EXPECT_TRUE(Shown(warnings().popUpWarningPanel));
    EXPECT_EQ(warnings().popUpWarningText->text, "not enough coins");
    EXPECT_TRUE(store().pays.empty()) << "coins only, never the store";
}

TEST_F(CharacterWindowTest, MoneyPurchaseGrantsOnlyOnOneAndOnlyOnce) {
    Open();
    BrowseTo(1004);
    EXPECT_TRUE(ButtonShown("Button_Buy"));
    // The first literal is the euro sign in UTF-8. It ends before the digits because a hex escape
    // takes all hex digits that follow, and "\xac2" would be read as one escape.
    EXPECT_EQ(window().payNum->text, "\xe2\x82\xac" "2.99");
    Tap("Button_Buy");
    ASSERT_EQ(store().pays.size(), 1u);
    EXPECT_EQ(store().pays[0].payId, 12);
    store().Reply("0");
    Frames(2);
    EXPECT_EQ(OwnedTimes(1004), 0) << "a refusal grants nothing";
    Tap("Button_Buy");
    // The refusal must not block the character: a new tap sends a new request to the store.
    ASSERT_EQ(store().pays.size(), 2u);
    // the player browses on before the store answers: the character paid for is granted
    Browse("Button_ShowNextCharacter");
    store().Reply("1");
    store().Reply("1");
    Frames(2);
    // Called directly with the pay id, as an answer arriving after both the request and its
    // duplicate were dealt with.
    window().BuyCharacterBack(12, "1");  // a late third answer
    EXPECT_EQ(OwnedTimes(1004), 1);
    // 1005 was on show when the answers came, so a grant by the shown id would have landed here.
    EXPECT_EQ(OwnedTimes(1005), 0);
    EXPECT_EQ(Events("buy").size(), 1u);
    Browse("Button_ShowPreCharacter");
    EXPECT_FALSE(ButtonShown("Button_Buy")) << "owned: no buy button";
}

TEST_F(CharacterWindowTest, WhatTheBuyButtonTakes) {
    // a coin and a money price: coins; a jewel price: shown, not taken; a money price
    // without a pay item: not for sale
    SetCell("CoinPrice", 1004, "500");
    // With no coin price and 30 jewels, the jewel price is the one the window shows for 1010.
    SetCell("CoinPrice", 1010, "0");
    SetCell("GemPrice", 1010, "30");
    SetCell("BulidPrice", 1005, "0");
    Open();
    profile().SetCoinNum(600);
    profile().SetJewelNum(100);
    BrowseTo(1004);
    EXPECT_EQ(window().payNum->text, "\xe2\x82\xac" "2.99") << "the money price is the one shown";
    Tap("Button_Buy");
    EXPECT_TRUE(store().pays.empty());
    // 600 less the coin price of 500, although the bar showed the money price.
    EXPECT_EQ(profile().GetCoinNum(), 100);
    EXPECT_EQ(OwnedTimes(1004), 1);

    Browse("Button_ShowNextCharacter");
    EXPECT_EQ(shownId(), 1005);
    EXPECT_FALSE(ButtonShown("Button_Buy"));
    // The button is hidden, so the call is made directly: the method must also refuse by itself.
    window().Button_Buy();
    EXPECT_TRUE(store().pays.empty());
    EXPECT_EQ(OwnedTimes(1005), 0);

    BrowseTo(1010);
    EXPECT_TRUE(ButtonShown("Button_Buy"));
    EXPECT_EQ(window().payNum->text, "30");
    EXPECT_EQ(window().payIcon->sprite, engine::SpriteResources::Get(window().gemIcon));
    Tap("Button_Buy");
    // 100 jewels would cover the price of 30, so the unchanged balance is not due to a lack of
    // jewels.
    EXPECT_EQ(profile().GetJewelNum(), 100);
    EXPECT_EQ(profile().GetCoinNum(), 100);
    EXPECT_EQ(OwnedTimes(1010), 0);
    EXPECT_TRUE(store().pays.empty());
}

TEST_F(CharacterWindowTest, EarningByConstructionWaitsForTheStepsAndGrantsOnce) {
    Open();
    BrowseTo(1003);
    EXPECT_TRUE(Shown(window().lockedState));
    EXPECT_EQ(engine::ScriptedInput::FindTapTargets("Button_Bulid").size(), 1u) << "the locked bar earns it";
    EXPECT_TRUE(engine::ScriptedInput::FindTapTargets("Button_Buy").empty());
    EXPECT_TRUE(Shown(window().text2)) << "how it is earned";
    Tap("Button_Bulid");
    // Too few steps are built at this point, so the tap gives notice 40 and no character.
    EXPECT_EQ(OwnedTimes(1003), 0);
    auto notices = Events("notice");
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back()["text"], 40);
    // 36 steps built
    profile().SetBuildLevelStr("4;4;4;4;4;4;3;3;2;2;1;1");
    // The score factor is one more than the steps built: six times 4, then 3, 3, 2, 2, 1 and 1
    // make 36, and the factor is 37.
    ASSERT_EQ(profile().GetScoreFactor() - 1, 36);
    Tap("Button_Bulid");
    // The conditions are still met on this second call, so only the existing ownership can stop a
    // second grant.
    window().Button_Bulid();
    EXPECT_EQ(OwnedTimes(1003), 1);
    auto earned = Events("earn");
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0]["character"], 1003);
}

TEST_F(CharacterWindowTest, TooLittleMaterialOpensTheObtainPanelThatGoesToTheBoxes) {
    bool boxes = false;
    Open();
    // Set after Open, because loading the town links the scene's own treasure-box window, which
    // this replaces.
    TownLinks::Get().treasureBoxWindowShow = [&] { boxes = true; };
    profile().SetMat_MagNum(4);
    window().RefreshCharacter();
    // An amount below the price is wrapped in red, with the price left plain.
    EXPECT_EQ(NeedText(2), "<color=#ff0000>4</color>/10");
    Tap("Button_Ability3Upgrate");
    EXPECT_EQ(profile().GetMat_MagNum(), 4) << "nothing spent";
    EXPECT_TRUE(Shown(warnings().ObtainWarningPanel));
    // The text names what is missing on a line of its own: 10 needed less 4 held is 6.
    EXPECT_NE(warnings().obtainWarningText->text.find("\n6"), std::string::npos) << warnings().obtainWarningText->text;
    EXPECT_TRUE(Shown(window().materialHints[2]));
    EXPECT_FALSE(Shown(window().materialHints[0]));
    Tap("ObtainButton");
    EXPECT_TRUE(boxes) << "on to the treasure boxes";
    EXPECT_FALSE(window().shown());
    EXPECT_EQ(warnings().ObtainButton->onClick.GetListenerCount(), 0) << "its listeners went with it";
}

TEST_F(CharacterWindowTest, ClosingDuringATurnLeavesTheCarouselReady) {
    Open();
    // Ten frames instead of the usual full wait leave the turn unfinished; the assertion below
    // makes sure of it.
    Tap("Button_ShowNextCharacter", 10);
    ASSERT_TRUE(carousel().isMoving);
    Tap("Button_CloseChangeCharacterWindow");
    Tap("Button_OpenChangeCharacterWindow");
    EXPECT_FALSE(carousel().isMoving);
    Browse("Button_ShowNextCharacter");
    // Had the interrupted step to 1002 been kept, this browse would have ended on 1003.
    EXPECT_EQ(shownId(), 1002) << "reopened on the equipped one, and browsing works";
}

} // namespace
} // namespace tavrin::testing
