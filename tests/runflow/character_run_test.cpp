// The run with the equipped character: its parts on the hero, its power levels in the
// power-up durations (the magnet from the table's second entry, the aeroplane from the
// third) and its revives in what the revive offer allows.
#include <gtest/gtest.h>

#include "foundation/character_data.h"
#include "foundation/power_upgrade_data.h"
#include "runflow/game_main_ui.h"
#include "runflow/tavrin_scene_manager.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "tests/runflow/run_flow_fixture.h"

namespace tavrin::testing {
namespace {

class CharacterRunTest : public RunFlowTest {
protected:
    void PrepareProfile(NewPlayerData& p) override {
        p.SetGuideState(4);
        p.SetHadCharactersStr("1001:0,0,0,0;1009:1,2,3,4");
        p.SetChosenCharacter(1009);
    }
    void TearDown() override {
        RunFlowTest::TearDown();
        CharacterData::ResetInstance();
    }
    bool PartShown(const char* name) {
        auto* t = hero().transform().GetChild(0).Find(name);
        return t && t->gameObject().activeInHierarchy();
    }
};

TEST_F(CharacterRunTest, TheEquippedCharacterRunsWithItsPowersAndRevives) {
    // the plane and magnet starting levels told apart, so a swapped entry shows
    auto& table = CharacterData::Instance();
    table.SetProperty("PlaneOriginal", 9, "2");
    table.SetProperty("MagnetOrigianl", 9, "5");
    LoadUIScene();
    StartRunFromTown();
    ASSERT_TRUE(UntilRunning());
    EXPECT_TRUE(PartShown("Count_Body"));
    EXPECT_TRUE(PartShown("Count_Cape"));
    EXPECT_FALSE(PartShown("J_Body"));
    EXPECT_FALSE(PartShown("Cowboy_Hat"));
    auto& pu = PowerUpgradeData::Instance();
    // original time + (upgrades + starting level) x upgrade time
    EXPECT_FLOAT_EQ(pu.GetBroleTime(), 4 + (1 + 4) * 1.f);
    EXPECT_FLOAT_EQ(pu.GetDoubleCoinTime(), 6 + (2 + 2) * 1.f);
    EXPECT_FLOAT_EQ(pu.GetMagTime(), 6 + (3 + 2) * 1.f) << "the magnet's level from the plane columns";
    EXPECT_FLOAT_EQ(pu.GetPlaneTime(), 5 + (4 + 5) * 0.5f) << "the aeroplane's from the magnet columns";
    auto* hud = GameMainUI::Instance;
    ASSERT_NE(hud, nullptr);
    EXPECT_FLOAT_EQ(hud->mangetfullTime, pu.GetMagTime());
    EXPECT_FLOAT_EQ(hud->planeFullTime, pu.GetPlaneTime());
    EXPECT_FLOAT_EQ(hero().FlightTime(), pu.GetPlaneTime());
    EXPECT_EQ(run().reviveNum, 2) << "Count Dracat's two revives";
}

TEST_F(CharacterRunTest, AnotherCharacterNextRunDressesTheHeroAgain) {
    LoadUIScene();
    StartRunFromTown();
    ASSERT_TRUE(UntilRunning());
    EXPECT_TRUE(PartShown("Count_Body"));
    profile().SetHadCharactersStr("1001:0,0,0,0;1009:1,2,3,4;1011:0,0,0,0");
    profile().SetChosenCharacter(1011);
    TavrinSceneManager::Instance->BackToUIScene();
    Seconds(0.5f);
    StartRunFromTown();
    ASSERT_TRUE(UntilRunning());
    EXPECT_TRUE(PartShown("Chef_Hat"));
    EXPECT_FALSE(PartShown("Count_Body"));
    EXPECT_EQ(run().reviveNum, CharacterData::Instance().GetResurrectionNum(1011));
}

} // namespace
} // namespace tavrin::testing
