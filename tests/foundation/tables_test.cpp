/*
 * Reads the table classes over small fixture files and checks the records they build, from names
 * and prices to holidays, tasks and pay items. The language, the chosen hero and the owned
 * upgrades come through ProfileLink, whose hooks the fixture points at its own fields, so a test
 * steers them by plain assignment. The tables are shared instances, so SetUp switches the content
 * folder and drops whatever was loaded before, and TearDown undoes both for the tests that follow.
 */
#include <gtest/gtest.h>

#include "foundation/building_data.h"
#include "foundation/cat_story.h"
#include "foundation/character_data.h"
#include "foundation/character_material_data.h"
#include "foundation/daily_mission_data.h"
#include "foundation/errors.h"
#include "foundation/holiday_data.h"
#include "foundation/language_data.h"
#include "foundation/material_data.h"
#include "foundation/pay_data.h"
#include "foundation/power_upgrade_data.h"
#include "foundation/profile_link.h"
#include "foundation/reward_data.h"
#include "foundation/task_data.h"
#include "foundation/treasure_box_data.h"
#include "platform/content/paths.h"

namespace tavrin {
namespace {

// The catalogue over small fixture tables, with the profile side played by the test.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetContentOverride(std::string(TAVRIN_TEST_FIXTURES) + "/foundation/content");
        ResetAll();
        auto& link = ProfileLink::Get();
        // The hooks read the fields when they are called, so changing language or owned in the
        // middle of a test takes effect on the next query without reloading a table.
        link.language = [this] { return language; };
        link.chosenCharacter = [this] { return chosen; };
        link.ownedUpgrades = [this](int cid) -> std::optional<engine::Vec4> {
            if (cid == ownedId) return owned;
            return std::nullopt;
        };
    }
    void TearDown() override {
        // The hooks capture this fixture, which is about to be destroyed, so they must go before
        // another test can call them.
        ProfileLink::Get().Reset();
        ResetAll();
        engine::Paths::Reset();
    }
    // A table class left out here would carry its rows or in-memory edits from one test into the
    // next.
    static void ResetAll() {
        LanguageData::ResetInstance();
        CharacterData::ResetInstance();
        TreasureBoxData::ResetInstance();
        DailyMissionData::ResetInstance();
        HolidayData::ResetInstance();
        TaskData::ResetInstance();
        PowerUpgradeData::ResetInstance();
        MaterialData::ResetInstance();
        PayData::ResetInstance();
        BuildingData::ResetInstance();
        RewardData::ResetInstance();
        CatStory::ResetInstance();
        CharacterMaterialData::ResetInstance();
    }
    int language = 1;
    int chosen = 1001;
    int ownedId = 1001;
    engine::Vec4 owned{0.f};
};

struct LanguageCase {
    int language;
    const char* text;      // language text 1
    const char* name;      // character 1002
    const char* box;       // big box
    const char* explain;   // mission 1
};

TEST_F(Catalogue, LanguageColumnsFollowTheProfileAndFallBackToL1) {
    // Languages 0, 9 and -3 have no texts of their own and give the same ones as language 1.
    for (const LanguageCase& c : {LanguageCase{1, "Start", "Cat2", "Big box", "Jump 20 times"},
                                  LanguageCase{2, "开始", "猫2", "大宝箱", "跳20次"},
                                  LanguageCase{3, "Empezar", "Gato2", "Caja grande", "Salta 20 veces"},
                                  LanguageCase{5, "Starten", "Katze2", "Große Kiste", "20 Mal springen"},
                                  LanguageCase{0, "Start", "Cat2", "Big box", "Jump 20 times"},
                                  LanguageCase{9, "Start", "Cat2", "Big box", "Jump 20 times"},
                                  LanguageCase{-3, "Start", "Cat2", "Big box", "Jump 20 times"}}) {
        language = c.language;
        EXPECT_EQ(LanguageData::Instance().GetLanguageById(1), c.text) << c.language;
        EXPECT_EQ(CharacterData::Instance().GetCharacter(1002).name, c.name) << c.language;
        EXPECT_EQ(TreasureBoxData::Instance().GetTB(TBType::BigTB).name, c.box) << c.language;
        EXPECT_EQ(DailyMissionData::Instance().GetExplain(1), c.explain) << c.language;
    }
    // The language is still -3 here, so this is the fallback text, and the spaces around it
    // survive.
    EXPECT_EQ(LanguageData::Instance().GetLanguageById(3), " padded ");
    EXPECT_EQ(LanguageData::Instance().GetLanguageById(77), "");
}

struct PriceCase {
    int id;
    float rmb;
    int coins;
};

// The fixed list wins over the table for a hero it covers: row 8 holds 8000 coins, yet 1008 costs
// 20000. Hero 1012 lies past the list and keeps the 12000 of its row.
TEST_F(Catalogue, CharacterPricesComeFromTheFixedList) {
    // fixture CoinPrice is row * 1000
    for (const PriceCase& c : {PriceCase{1001, 0.f, 1000}, PriceCase{1004, 2.99f, 4000}, PriceCase{1007, 2.99f, 7000},
                               PriceCase{1008, 0.f, 20000}, PriceCase{1009, 0.f, 20000},
                               // past the fixed list: not sold for money, the table's coin price stands
                               PriceCase{1012, 0.f, 12000}, PriceCase{1013, 0.f, 13000}}) {
        Character ch = CharacterData::Instance().GetCharacter(c.id);
        EXPECT_EQ(ch.characterId, c.id);
        EXPECT_FLOAT_EQ(ch.RMBPrice, c.rmb) << c.id;
        EXPECT_EQ(ch.coinPrice, c.coins) << c.id;
    }
}

TEST_F(Catalogue, CharacterRecordFields) {
    Character c = CharacterData::Instance().GetCharacter(1003);
    EXPECT_EQ(c.gemPrice, 30);
    EXPECT_EQ(c.FuHuoNum, 0);
    EXPECT_EQ(c.BulidID, 6);
    EXPECT_EQ(c.fbxList, "fbx3/a;fbx3/b");
    EXPECT_EQ(c.costEachUpgrade, 15);
    ASSERT_EQ(c.originalAndMax.size(), 4u);
    // shield, double coin, plane, magnet
    EXPECT_EQ(c.originalAndMax[0], engine::Vec2(1, 5));
    EXPECT_EQ(c.originalAndMax[1], engine::Vec2(1, 5));
    EXPECT_EQ(c.originalAndMax[2], engine::Vec2(2, 6));
    EXPECT_EQ(c.originalAndMax[3], engine::Vec2(3, 7));
    EXPECT_EQ(c.upgrateTimes, engine::Vec4(0.f));
    EXPECT_EQ(CharacterData::Instance().GetResurrectionNum(1004), 1);
    EXPECT_EQ(CharacterData::Instance().GetCharacterId(4), 1004);
    // An id without a row yields empty cells, and empty text is not a number, hence the
    // FormatError.
    EXPECT_THROW(CharacterData::Instance().GetCharacter(1020), FormatError);
}

TEST_F(Catalogue, PowerUpDurationsUseTheChosenHerosUpgrades) {
    // row r: OriginalTime 4 + r, UpgradeTime 1, 1.5, 2, 2.5; character 1001: starts 1,1,2,3
    owned = {2, 1, 3, 4};
    auto& p = PowerUpgradeData::Instance();
    // A duration is OriginalTime plus UpgradeTime times the sum of bought upgrades and the hero's
    // starting level: 5 + (2 + 1) * 1 = 8 here, and 8 + (4 + 3) * 2.5 = 25.5 for the plane.
    EXPECT_FLOAT_EQ(p.GetBroleTime(), 5 + (2 + 1) * 1.f);
    EXPECT_FLOAT_EQ(p.GetDoubleCoinTime(), 6 + (1 + 1) * 1.5f);
    EXPECT_FLOAT_EQ(p.GetMagTime(), 7 + (3 + 2) * 2.f);
    EXPECT_FLOAT_EQ(p.GetPlaneTime(), 8 + (4 + 3) * 2.5f);
    ownedId = 0;  // chosen hero not owned: no upgrades count
    // The starting level still counts for a hero that is not owned, so the result is 6 and not the
    // bare 5.
    EXPECT_FLOAT_EQ(p.GetBroleTime(), 5 + 1 * 1.f);
    EXPECT_THROW(p.GetTime(4), IndexError);
}

TEST_F(Catalogue, TreasureBoxes) {
    TB big = TreasureBoxData::Instance().GetTB(TBType::BigTB);
    EXPECT_EQ(big.gemNum, 5);
    EXPECT_EQ(big.time, 7200);
    EXPECT_EQ(big.coinNumMin, 100);
    EXPECT_EQ(big.coinNumMax, 300);
    EXPECT_FLOAT_EQ(big.getPropChance, 0.5f);
    EXPECT_EQ(big.OpenCoin, 60);
    EXPECT_EQ(TreasureBoxData::Instance().GetPath(TBType::CoinTB), "Picture/TB/Coin");
    EXPECT_THROW(TreasureBoxData::Instance().GetTB(static_cast<TBType>(1)), IndexError);  // "100": one number
}

struct HolidayCase {
    int y, m, d;
    int left;
};

// The result is the number of holiday days left after the given one: 2, 1 and 0 across a three-day
// holiday, and -1 outside it. The year matters too, since 5 February counts in 2019 but not in
// 2021. Noon is passed in, so the time of day must not shift the count.
TEST_F(Catalogue, HolidayDaysLeft) {
    // 2019: 2/5 for 3 days, 10/1 for 7 days
    for (const HolidayCase& c : {HolidayCase{2019, 2, 5, 2}, HolidayCase{2019, 2, 6, 1}, HolidayCase{2019, 2, 7, 0},
                                 HolidayCase{2019, 2, 8, -1}, HolidayCase{2019, 2, 4, -1}, HolidayCase{2019, 10, 7, 0},
                                 HolidayCase{2018, 2, 16, 2}, HolidayCase{2020, 1, 27, 0}, HolidayCase{2021, 2, 5, -1},
                                 HolidayCase{2017, 10, 1, -1}, HolidayCase{2019, 3, 5, -1}})
        EXPECT_EQ(HolidayData::Instance().GetChineseHoliday(DateTime::FromCivil(c.y, c.m, c.d, 12)), c.left)
            << c.y << "-" << c.m << "-" << c.d;
    // Without an argument the current time is used: 3 October, in a holiday that ends on the 7th,
    // leaves 4 days.
    DateTime::SetNowOverride(DateTime::FromCivil(2019, 10, 3));
    EXPECT_EQ(HolidayData::Instance().GetChineseHoliday(), 4);
    // TearDown does not clear the override, so it has to be lifted here.
    DateTime::SetNowOverride(std::nullopt);
}

TEST_F(Catalogue, TasksWithAndWithoutConversations) {
    Task a = TaskData::Instance().GetTaskData(1);
    EXPECT_EQ(a.startConversationId, 101);
    EXPECT_EQ(a.finishConversationId, 102);
    EXPECT_EQ(a.needStar, 0);
    EXPECT_TRUE(a.prepose.empty());
    EXPECT_EQ(a.next, (std::vector<int>{2, 3}));
    EXPECT_FLOAT_EQ(a.time, 30.f);
    Task b = TaskData::Instance().GetTaskData(2);
    // -1 marks a task that has no such conversation.
    EXPECT_EQ(b.startConversationId, -1);
    EXPECT_EQ(b.finishConversationId, -1);
    EXPECT_EQ(b.prepose, (std::vector<int>{1}));
    EXPECT_EQ(TaskData::Instance().GetCoinNum(2), 200);
    EXPECT_EQ(TaskData::Instance().GetBuildId(2), 1);  // the day column
    EXPECT_THROW(TaskData::Instance().GetTaskData(3), FormatError);
}

TEST_F(Catalogue, MaterialIdSharedByTwoRowsGivesTheLaterRow) {
    // This lookup runs in reverse, from material id to row id, so a shared id needs a tie rule:
    // for 7 the answer is row 3, the later one.
    EXPECT_EQ(MaterialData::Instance().GetDataIdByMaterialID(7), 3);
    EXPECT_EQ(MaterialData::Instance().GetDataIdByMaterialID(9), 2);
    EXPECT_EQ(MaterialData::Instance().GetDataIdByMaterialID(5), 1);
}

TEST_F(Catalogue, PayItemsAndFixedLists) {
    Commodity c = PayData::Instance().GetCommodityData(1);
    EXPECT_EQ(c.type, MoneyType::Daibi);
    EXPECT_EQ(c.getNum, 60);
    EXPECT_FLOAT_EQ(c.RMBNum, 0.99f);
    EXPECT_EQ(c.name, "Daibi pack");
    Commodity pack = PayData::Instance().GetCommodityData(3);  // "1;1600#3;40": the first entry
    // Entries are split by # and an entry holds a type and an amount split by a semicolon, so
    // 1;1600 becomes Coin and 1600.
    EXPECT_EQ(pack.type, MoneyType::Coin);
    EXPECT_EQ(pack.getNum, 1600);
    EXPECT_EQ(PayData::Instance().GetContent(3), "1;1600#3;40");
    EXPECT_EQ(PayData::GetCharacterPayId(1004), 12);
    EXPECT_EQ(PayData::GetCharacterPayId(1006), 13);
    EXPECT_EQ(PayData::GetCharacterPayId(1013), 20);
    // 0 means that the hero has no pay item, whereas an id outside 1001 to 1013 raises.
    EXPECT_EQ(PayData::GetCharacterPayId(1001), 0);
    EXPECT_EQ(PayData::GetCharacterIdByPayId(12), 1004);
    EXPECT_EQ(PayData::GetCharacterIdByPayId(20), 1013);
    // Pay id 11 is in range but belongs to no hero, so it gives 0, while 0 and 21 raise.
    EXPECT_EQ(PayData::GetCharacterIdByPayId(11), 0);
    // The two lookups have to invert each other for every hero with a pay item, so a change to one
    // mapping must hold in the other.
    for (int cid = 1001; cid <= 1013; ++cid)
        if (int pid = PayData::GetCharacterPayId(cid)) {
            EXPECT_EQ(PayData::GetCharacterIdByPayId(pid), cid);
        }
    EXPECT_THROW(PayData::GetCharacterPayId(1000), IndexError);
    EXPECT_THROW(PayData::GetCharacterPayId(1014), IndexError);
    EXPECT_THROW(PayData::GetCharacterIdByPayId(0), IndexError);
    EXPECT_THROW(PayData::GetCharacterIdByPayId(21), IndexError);
    EXPECT_THROW(PayData::GetCharacterPrice(10), IndexError);
}

TEST_F(Catalogue, BuildingsAndSmallTables) {
    Building b = BuildingData::Instance().GetBuilding(1);
    EXPECT_EQ(b.name, "Bakery");
    EXPECT_EQ(b.words, (std::vector<std::string>{"Hello", "Fresh bread", "Come in"}));
    // A building without words gives an empty list, not a list with one empty word.
    EXPECT_TRUE(BuildingData::Instance().GetBuilding(2).words.empty());
    b.words = {"New", "Lines"};
    BuildingData::Instance().SetBuilding(1, b);
    // SetBuilding joins the words with semicolons into one cell. The change stays in the shared
    // instance until TearDown drops it.
    EXPECT_EQ(BuildingData::Instance().GetProperty("Words", 1), "New;Lines");
    EXPECT_EQ(RewardData::Instance().GetRewardId(2), 1001);
    EXPECT_EQ(DailyMissionData::Instance().GetDailyMissionType(1), 7);
    EXPECT_EQ(CharacterMaterialData::Instance().GetTavrinRoleName(1), "TavrinRole01");
    EXPECT_EQ(CatStory::Instance().CatWord(1), "Once upon a time");
}

} // namespace
} // namespace tavrin
