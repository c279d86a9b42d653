/*
 * Drives NewPlayerData through its whole round trip: a JSON save is written to disk, a profile is
 * constructed from it, getters and setters work on the live copy, and the file is read back for
 * comparison. WriteSaveWith prepares the file before the constructor reads it, so it has to come
 * first. liveData shows what is in memory and SavedJson what has reached the disk, and many cases
 * turn on the gap between the two, because some setters save by themselves and others wait for
 * SaveData. Later cases check the static hooks and the tables that read the shared profile
 * instance, both of which outlive a single test and are put back by hand.
 */
#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "foundation/language_data.h"
#include "foundation/power_upgrade_data.h"
#include "platform/core/log.h"
#include "tests/profile/profile_fixture.h"

namespace tavrin {
namespace {

using testing::ProfileTest;
using Json = nlohmann::json;

TEST_F(ProfileTest, FirstLaunchWritesExactlyTheTemplateAndFirstDayArrivesWithTheNextSave) {
    // The pinned date fixes FirstDay: 10 February is day 31 + 10 = 41 of the year.
    DateTime::SetNowOverride(DateTime::FromCivil(2024, 2, 10, 9));
    NewPlayerData p;
    EXPECT_EQ(ReadSave(), TemplateText());
    EXPECT_EQ(p.GetFirstDay(), 41);
    // The constructor puts the day into memory only, so the file still holds the template's 0
    // until SaveData runs.
    EXPECT_EQ(SavedJson()["FirstDay"], 0);
    p.SaveData();
    EXPECT_EQ(SavedJson()["FirstDay"], 41);
}

TEST_F(ProfileTest, SaveIsOneCompactObjectWithNumbersAndTextsAsSpecified) {
    NewPlayerData p;
    p.SetCoinNum(1234);
    p.SetCurrentDay(3);
    p.SetIfUseHighQuality(false);
    p.SaveData();
    std::string text = ReadSave();
    // These three bytes are the UTF-8 byte order mark, which must not precede the opening brace.
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(text.front(), '{');
    // The search covers stored texts as well as the layout, so it holds only while no saved value
    // contains a space, as a date with a time of day would.
    EXPECT_EQ(text.find_first_of(" \n\r\t"), std::string::npos);
    Json j = Json::parse(text);
    EXPECT_TRUE(j["Coin"].is_number_integer());
    EXPECT_EQ(j["Coin"], 1234);
    EXPECT_EQ(j["CurrentDay"], "3");
    EXPECT_EQ(j["UseHighQuality"], "0");
    EXPECT_EQ(j["HadCharacters"], "1001:0,0,0,0");
    // every template key is still there
    const Json templ = Json::parse(TemplateText());
    for (auto it = templ.begin(); it != templ.end(); ++it) EXPECT_TRUE(j.contains(it.key())) << it.key();
}

TEST_F(ProfileTest, ASavePointsReusedCaptureIsTheSaveTextAfterEveryChange) {
    NewPlayerData p;
    const std::string* buffer = &p.CaptureText();
    // The owned text goes from 12 characters to 25 and back to 12. The last round matters most: a
    // reused buffer that kept the tail of the longer text would differ from a fresh serialization
    // there.
    for (const char* owned : {"1001:0,0,0,0", "1001:2,0,1,0;1007:0,0,0,3", "1001:1,0,0,0"}) {
        p.SetHadCharactersStr(owned);
        p.SetCoinNum(static_cast<int>(std::string(owned).size()) * 1000);
        EXPECT_EQ(p.CaptureText(), p.SerializedText()) << owned;
        // Comparing addresses proves the buffer is the same string object on each call. A caller
        // holding the reference therefore sees its content replaced by the next capture.
        EXPECT_EQ(&p.CaptureText(), buffer);
    }
}

TEST_F(ProfileTest, MissingKeyReadsTheTemplateValueAndTheNextSaveWritesIt) {
    // A null here leaves the key out of the written save instead of storing a JSON null.
    WriteSaveWith({{"Jewel", nullptr}, {"Coin", 77}});
    NewPlayerData p;
    EXPECT_EQ(p.GetCoinNum(), 77);
    EXPECT_FALSE(p.liveData().contains("Jewel"));
    // This read changes the live data: the getter takes 10 from the template and inserts it under
    // the missing key. The file gets the key only with the next save.
    EXPECT_EQ(p.GetJewelNum(), 10);
    EXPECT_TRUE(p.liveData().contains("Jewel"));
    EXPECT_FALSE(SavedJson().contains("Jewel"));
    p.SaveData();
    EXPECT_EQ(SavedJson()["Jewel"], 10);
    // A key that the template lacks as well has no fallback, so the lookup throws.
    EXPECT_THROW(p.GetProperty("NoSuchKey"), KeyNotFoundError);
}

TEST_F(ProfileTest, IntegerGettersReadNumbersAndDecimalTextsAlike) {
    // Score is 2^32, one past what 32 unsigned bits hold, so it counts as unreadable for an int
    // getter just as "x1" does. The padded " 8 " is still accepted.
    WriteSaveWith({{"Coin", "250"}, {"Jewel", 5.0}, {"DaiBi", "x1"}, {"Score", 4294967296LL}, {"RunLevel", " 8 "}});
    NewPlayerData p;
    EXPECT_EQ(p.GetCoinNum(), 250);
    EXPECT_EQ(p.GetJewelNum(), 5);
    EXPECT_EQ(p.GetRunLevel(), 8);
    // unreadable numbers were replaced by the starting values at load
    EXPECT_EQ(p.GetDaiBiNum(), 20);
    EXPECT_EQ(p.GetScore(), 0);
    // Repair happens at load only. A bad text set afterwards stays in place, and the getter throws
    // instead of falling back.
    p.SetText("Coin", "abc");
    EXPECT_THROW(p.GetCoinNum(), FormatError);
}

TEST_F(ProfileTest, TextKeysHoldingNumbersReadThroughTheirText) {
    WriteSaveWith({{"CurrentDay", 3}, {"BuildLevel", 4}, {"DailyMissionInfo", Json::array()}, {"HangonTBList", true}});
    NewPlayerData p;
    EXPECT_EQ(p.GetCurrentDay(), 3);
    // The bare number 4 is read as the one-entry level list "4", giving 1 + 4 = 5.
    EXPECT_EQ(p.GetScoreFactor(), 5);
    EXPECT_EQ(p.GetDailyMissoinInfo(), "");  // replaced by the starting value
    // A boolean cannot serve as a box list, so the empty starting list takes its place.
    EXPECT_TRUE(p.GetHangonTBList().empty());
}

TEST_F(ProfileTest, SettersAddersAndEvents) {
    NewPlayerData p;
    std::vector<int> coins, jewels;
    int token = p.CoinChangeEvent.Add([&](int v) { coins.push_back(v); });
    p.JewelChangeEvent.Add([&](int v) { jewels.push_back(v); });
    p.SetCoinNum(100);
    p.AddCoin(25);
    p.AddCoin(-200);  // no clamping: callers check balances
    p.AddJewel(3);
    // Handlers receive the new balance, not the amount added: 100, then 100 + 25, then 125 - 200.
    EXPECT_EQ(coins, (std::vector<int>{100, 125, -75}));
    EXPECT_EQ(jewels, (std::vector<int>{13}));
    EXPECT_EQ(p.GetCoinNum(), -75);
    // The token returned by Add removes just that handler; the next set leaves coins at three
    // entries.
    p.CoinChangeEvent.Remove(token);
    p.SetCoinNum(1);
    EXPECT_EQ(coins.size(), 3u);
    NewPlayerData::ClearEvent(p.JewelChangeEvent);
    p.SetJewelNum(0);
    EXPECT_EQ(jewels.size(), 1u);
    // every event-carrying key raises its own event
    struct Raise {
        PlayerDataChangeHandler<int>* event;
        std::function<void()> act;
        int expected;
    };
    // Expected values are resulting totals. DaiBi starts at 20, so adding 5 reports 25, while the
    // other adders here start from 0.
    for (auto& r : std::vector<Raise>{{&p.DaibiChangeEvent, [&] { p.AddDaiBi(5); }, 25},
                                      {&p.MiaoBiChangeEvent, [&] { p.AddMiaoBi(2); }, 2},
                                      {&p.BulidChangeEvent, [&] { p.AddBulid(4); }, 4},
                                      {&p.BoxNumChangeEvent, [&] { p.SetBoxNum(6); }, 6},
                                      {&p.CommonTreasureBoxChangeEvent, [&] { p.SetCommonTreasureBoxNum(7); }, 7},
                                      {&p.Mat_BroleChangeEvent, [&] { p.SetMat_BroleNum(8); }, 8},
                                      {&p.Mat_DoubleChangeEvent, [&] { p.SetMat_DoubleNum(9); }, 9},
                                      {&p.Mat_MagChangeEvent, [&] { p.SetMat_MagNum(10); }, 10},
                                      {&p.Mat_PlaneChangeEvent, [&] { p.SetMat_PlaneNum(11); }, 11}}) {
        int got = -1;
        r.event->Add([&](int v) { got = v; });
        r.act();
        EXPECT_EQ(got, r.expected);
        // The handler refers to got, which lives for one round only. Clearing the event keeps a
        // later raise from writing to a variable that is gone.
        r.event->Clear();
    }
    EXPECT_EQ(p.SetBI(), 30);
    EXPECT_EQ(p.GetMat_PlaneNum(), 11);
}

// A balance at the edge of the 32-bit range stops there instead of wrapping round to a
// debt (or a fortune), whichever way the addition goes.
TEST_F(ProfileTest, AddersStopAtTheEndsOfTheIntegerRange) {
    NewPlayerData p;
    int last = 0;
    p.CoinChangeEvent.Add([&](int v) { last = v; });
    p.SetCoinNum(INT32_MAX - 1);
    p.AddCoin(5);
    EXPECT_EQ(p.GetCoinNum(), INT32_MAX);
    // The event must report the same capped balance that was stored, or a listener would show a
    // different number from the profile.
    EXPECT_EQ(last, INT32_MAX);
    p.SetJewelNum(INT32_MIN + 1);
    p.AddJewel(-5);
    EXPECT_EQ(p.GetJewelNum(), INT32_MIN);
    p.SetDaiBiNum(7);
    p.AddDaiBi(INT32_MAX);
    EXPECT_EQ(p.GetDaiBiNum(), INT32_MAX);
}

// Both texts are complete owned lists: entries joined by semicolons, each an id, a colon and four
// comma-separated upgrade counts.
struct OwnedCase {
    const char* name;
    const char* before;
    Character given;
    const char* after;
};

Character Ch(int id, engine::Vec4 up) {
    Character c;
    c.characterId = id;
    c.upgrateTimes = up;
    c.coinPrice = 999;  // not kept by the profile
    return c;
}

// Joins the profile fixture to the parameter interface, so each case runs with its own fixture
// setup.
class OwnedCharacters : public ProfileTest, public ::testing::WithParamInterface<OwnedCase> {};

// An entry with the same id is rewritten where it stands, and an unknown id goes to the end. The
// file is checked without calling SaveData, since this setter saves on its own.
TEST_P(OwnedCharacters, SetHadCharactersReplacesOrAppendsAndSaves) {
    WriteSaveWith({{"HadCharacters", GetParam().before}});
    NewPlayerData p;
    p.SetHadCharacters(GetParam().given);
    EXPECT_EQ(p.GetHadCharactersStr(), GetParam().after);
    EXPECT_EQ(SavedJson()["HadCharacters"], GetParam().after);
}

// Counts are cut toward zero, not rounded: 2.7 becomes 2 and 1.99 becomes 1. The lambda turns the
// name field into the test name, so names must be unique and made of characters valid in an
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Profile, OwnedCharacters,
    ::testing::Values(OwnedCase{"ReplacesOnlyThatEntry", "1001:0,0,0,0;1004:1,1,1,1;1007:0,0,0,0", Ch(1004, {2, 0, 3, 1}),
                                "1001:0,0,0,0;1004:2,0,3,1;1007:0,0,0,0"},
                      OwnedCase{"AppendsANewId", "1001:1,2,3,4", Ch(1009, {0, 0, 0, 0}), "1001:1,2,3,4;1009:0,0,0,0"},
                      OwnedCase{"DropsFractions", "1001:0,0,0,0", Ch(1001, {2.7f, 0.2f, 1.99f, 3.f}), "1001:2,0,1,3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, OwnedCharacterQueries) {
    WriteSaveWith({{"HadCharacters", "1001:2,0,1,0;1007:0,0,0,3"}, {"ChosenCharacter", 1007}});
    NewPlayerData p;
    auto list = p.GetHadCharacters();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].characterId, 1001);
    // The four counts fill x, y, z and w in text order, which is why the trailing 3 of entry 1007
    // is read from w below.
    EXPECT_EQ(list[0].upgrateTimes, engine::Vec4(2, 0, 1, 0));
    EXPECT_EQ(list[1].upgrateTimes.w, 3.f);
    EXPECT_TRUE(p.HasMofashiRole());
    EXPECT_FALSE(p.HasXihaRole());
    EXPECT_FALSE(p.HasDegulaRole());
    EXPECT_TRUE(p.HasCharacterId(1001));
    // Two kinds of damage give two errors: an empty list fails while its id is parsed, and an
    // entry with two of its four counts fails when the third is fetched.
    p.SetHadCharactersStr("");
    EXPECT_THROW(p.HasCharacterId(1001), FormatError);
    p.SetHadCharactersStr("1001:1,2");
    EXPECT_THROW(p.GetHadCharacters(), IndexError);
}

TEST_F(ProfileTest, BuildingLevelsAndTownScore) {
    WriteSaveWith({{"BuildLevel", "1;0;4;2;0;0;0;0;0;0;0;3"}});
    NewPlayerData p;
    // The factor is one plus the sum of the levels: 1 + (1 + 4 + 2 + 3) = 11.
    EXPECT_EQ(p.GetScoreFactor(), 11);
    // Building ids count from 1, so id 12 is the last of the twelve entries. Ids outside 1 to 12
    // read as level 0 without an error.
    EXPECT_EQ(p.GetBuildLevelById(1), 1);
    EXPECT_EQ(p.GetBuildLevelById(12), 3);
    EXPECT_EQ(p.GetBuildLevelById(0), 0);
    EXPECT_EQ(p.GetBuildLevelById(-4), 0);
    EXPECT_EQ(p.GetBuildLevelById(13), 0);
    p.SetBuildLevel(2, 3);
    EXPECT_EQ(SavedJson()["BuildLevel"], "1;3;4;2;0;0;0;0;0;0;0;3");
    p.SetBuildLevel(13, 4);  // out of range: unchanged, still saved
    p.SetBuildLevel(0, 4);
    EXPECT_EQ(SavedJson()["BuildLevel"], "1;3;4;2;0;0;0;0;0;0;0;3");
    EXPECT_EQ(p.GetScoreFactor(), 14);
    p.SetBuildLevelStr("");
    // An empty text means no list at all to this getter, yet the score factor treats the same
    // state as an error.
    EXPECT_FALSE(p.GetBuildLeve().has_value());
    EXPECT_THROW(p.GetScoreFactor(), FormatError);
    // The trailing semicolon leaves an empty last entry, and parsing it fails even though only
    // building 1 was asked for.
    p.SetBuildLevelStr("1;2;");
    EXPECT_THROW(p.GetBuildLevelById(1), FormatError);
    // the factor is kept between calls but follows every way the levels change
    p.SetBuildLevelStr("2;2");
    EXPECT_EQ(p.GetScoreFactor(), 5);
    p.SetBuildLevelStr("2;3");
    EXPECT_EQ(p.GetScoreFactor(), 6);
    // SetBuildLevelStr does not save, so the file still has the levels from the SetBuildLevel call
    // above, and 1 + 13 = 14 comes back.
    p.refresh();  // back to what the file holds
    EXPECT_EQ(p.GetScoreFactor(), 14);
}

TEST_F(ProfileTest, StoryDayListsAndTasks) {
    NewPlayerData p;
    p.SetCurrentDay(15);
    // The cap of 12 applies on reading only; the stored text keeps the real 15.
    EXPECT_EQ(p.GetCurrentDay(), 12);
    EXPECT_EQ(p.liveData()["CurrentDay"], "15");
    p.SetCurrentProgress(75);
    EXPECT_EQ(p.liveData()["CurrentProgress"], "75");
    EXPECT_EQ(p.GetCurrentProgress(), 75);
    EXPECT_FALSE(p.GetFinishedTasks().has_value());
    EXPECT_FALSE(p.GetHadNewDayList().has_value());
    // Each call appends one day to the list instead of replacing it.
    p.SetHadNewDayList(2);
    p.SetHadNewDayList(3);
    EXPECT_EQ(*p.GetHadNewDayList(), (std::vector<int>{2, 3}));
    int refreshed = 0;
    // The hook is static and captures a local counter, so it has to be unset before this test
    // returns.
    NewPlayerData::finishedTasksChanged = [&] { ++refreshed; };
    p.SetFinishedTasks({1, 2, 5});
    NewPlayerData::finishedTasksChanged = nullptr;
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(SavedJson()["FinishedTasks"], "1;2;5");
    EXPECT_EQ(*p.GetFinishedTasks(), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(*p.GetUnlockCharList(), (std::vector<int>{1002, 1003, 1005}));
}

struct SlotCase {
    const char* before;
    bool accepted;
    const char* after;
};

// A slot is written as type, ampersand and begin time, with nothing after the ampersand when no
// time is set. GetTB adds a box and saves, or returns false and leaves four boxes as they are.
TEST_F(ProfileTest, HangOnSlotsHoldFourBoxes) {
    for (const SlotCase& c : {SlotCase{"", true, "4&"}, SlotCase{"2&2024-01-01 10:00:00;3&;2&", true,
                                                                 "2&2024-01-01 10:00:00;3&;2&;4&"},
                              // numbers as other writers put them come back in the usual form
                              SlotCase{"+3&; 02&2024-01-01 10:00:00", true, "3&;2&2024-01-01 10:00:00;4&"},
                              SlotCase{"2&;2&;2&;2&", false, "2&;2&;2&;2&"}}) {
        WriteSaveWith({{"HangonTBList", c.before}});
        NewPlayerData::ResetInstance();
        NewPlayerData p;
        // TbFull must be asked before GetTB: in the second case there are three boxes, and the
        // successful GetTB brings them to four.
        EXPECT_EQ(p.TbFull(), !c.accepted) << c.before;
        EXPECT_EQ(p.GetTB(TBType::CoinTB), c.accepted) << c.before;
        EXPECT_EQ(p.GetText("HangonTBList"), c.after);
        EXPECT_EQ(SavedJson()["HangonTBList"], c.after) << c.before;
    }
    NewPlayerData p;
    // The list is a copy. Edits to it reach the profile and the file only through SetHangonTBList.
    auto list = p.GetHangonTBList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].type, TBType::BigTB);
    EXPECT_EQ(list[0].beginTime, "");
    list[0].beginTime = "2024-05-01 08:00:00";
    list.erase(list.begin() + 1);
    p.SetHangonTBList(list);
    EXPECT_EQ(SavedJson()["HangonTBList"], "2&2024-05-01 08:00:00;2&;2&");
    EXPECT_FALSE(p.TbFull());
}

TEST_F(ProfileTest, LastFreeBoxTime) {
    NewPlayerData p;
    // A profile that has no opening time yet answers with the minimum date instead of throwing.
    EXPECT_EQ(p.GeTLastOpenFreeTBTime(), DateTime::MinValue());
    DateTime t = DateTime::FromCivil(2025, 7, 4, 20, 0, 1);
    p.SetLastOpenFreeTBTime(t);
    EXPECT_EQ(p.GeTLastOpenFreeTBTime(), t);
    NewPlayerData again;  // it was saved
    EXPECT_EQ(again.GeTLastOpenFreeTBTime(), t);
}

TEST_F(ProfileTest, SwitchesAndSettings) {
    NewPlayerData p;
    std::vector<int> events;
    NewPlayerData::analyticsEvent = [&](int e) { events.push_back(e); };
    p.SetYuLu(false);
    EXPECT_FALSE(p.GetYuLu());
    p.SetYuLu(true);
    NewPlayerData::analyticsEvent = nullptr;
    // Switching off reports 68 and switching on reports 69, in call order.
    EXPECT_EQ(events, (std::vector<int>{68, 69}));
    EXPECT_EQ(p.liveData()["YULu"], "1");
    p.SetIfUseHighQuality(false);
    EXPECT_FALSE(p.GetIfUseHightQuality());
    p.SetText("UseHighQuality", "true");  // only "1" is on
    EXPECT_FALSE(p.GetIfUseHightQuality());
    p.SetMusicOn(3);
    EXPECT_EQ(p.GetMusic(), 3);
    p.SetSound(7);
    EXPECT_EQ(p.GetSoundOn(), 7);
}

TEST_F(ProfileTest, SettersThatSaveWriteTheFile) {
    NewPlayerData p;
    struct Saving {
        const char* key;
        std::function<void()> act;
        Json value;
    };
    // The rows share one profile, and no row calls SaveData, so each value found in the file was
    // put there by the setter itself.
    for (auto& s : std::vector<Saving>{{"Buff_DoubleCoinNum", [&] { p.SetBuff_DoubleCoinNum(3); }, 3},
                                       {"Buff_BigNum", [&] { p.SetBuff_BigNum(4); }, 4},
                                       {"BuildLevel", [&] { p.SetBuildLevel(1, 2); }, "2;0;0;0;0;0;0;0;0;0;0;0"},
                                       {"HadCharacters", [&] { p.SetHadCharacters(Ch(1002, {})); }, "1001:0,0,0,0;1002:0,0,0,0"},
                                       {"HangonTBList", [&] { p.GetTB(TBType::BigTB); }, "2&"}}) {
        s.act();
        EXPECT_EQ(SavedJson()[s.key], s.value) << s.key;
    }
    p.SetCoinNum(9);  // plain setters do not save
    // The file still holds the starting 500 while memory already has 9.
    EXPECT_EQ(SavedJson()["Coin"], 500);
}

TEST_F(ProfileTest, NestedMaps) {
    NewPlayerData p;
    p.SetProperty("Shop", "Slot1", Json(5));
    EXPECT_EQ(p.GetProperty("Shop", "Slot1"), 5);
    // An inner key that was not set throws; there is no default for it.
    EXPECT_THROW(p.GetProperty("Shop", "Slot2"), KeyNotFoundError);
    p.SaveData();
    EXPECT_EQ(SavedJson()["Shop"]["Slot1"], 5);
}

struct LangCase {
    const char* lang;  // nullptr: unset
    int language;
};

// Language and region both count for Chinese, as zh_TW falls back to 1 while zh_CN gives 2. The
// text "dee" shows that merely beginning with a known code is not enough.
TEST_F(ProfileTest, FirstLaunchLanguageFollowsLang) {
    const char* old = std::getenv("LANG");
    // Copied because later setenv calls may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    for (const LangCase& c : {LangCase{"zh_CN.UTF-8", 2}, LangCase{"es_ES.UTF-8", 3}, LangCase{"fr_FR", 4},
                              LangCase{"de_DE.UTF-8", 5}, LangCase{"en_GB.UTF-8", 1}, LangCase{"ja_JP.UTF-8", 1},
                              LangCase{"zh_TW.UTF-8", 1}, LangCase{"C", 1}, LangCase{"dee", 1}, LangCase{nullptr, 1}}) {
        // The save and its .bak are both removed, so each round starts without the profile the
        // previous round saved.
        std::filesystem::remove(Path());
        std::filesystem::remove(Path("NewPlayerData.bak"));
        if (c.lang) setenv("LANG", c.lang, 1);
        else unsetenv("LANG");
        NewPlayerData p;
        EXPECT_EQ(p.GetLanguage(), c.language) << (c.lang ? c.lang : "(unset)");
        // an existing save keeps its language whatever LANG says
        p.SetLanguage(4);
        p.SaveData();
        NewPlayerData again;
        EXPECT_EQ(again.GetLanguage(), 4);
    }
    // The environment belongs to the whole process, so the old value, or its absence, is restored
    // for the tests that follow.
    if (old) setenv("LANG", saved.c_str(), 1);
    else unsetenv("LANG");
}

TEST_F(ProfileTest, TablesReadTheProfilesLanguageAndHero) {
    // Both tables are process-wide singletons. They are reset here so they start anew with this
    // profile, and again at the end so nothing carries over to other tests.
    LanguageData::ResetInstance();
    PowerUpgradeData::ResetInstance();
    WriteSaveWith({{"Language", 2}, {"HadCharacters", "1001:2,0,0,0"}});
    EXPECT_EQ(LanguageData::Instance().GetLanguageById(2), "金币");
    // 5 + (owned 2 + start 1) * 1
    EXPECT_FLOAT_EQ(PowerUpgradeData::Instance().GetBroleTime(), 8.f);
    // the owned list is kept between questions: an upgrade reaches the next one
    NewPlayerData::Instance().SetHadCharactersStr("1001:4,0,0,0");
    // With 4 owned upgrades the sum is 5 + (4 + 1) * 1 = 10.
    EXPECT_FLOAT_EQ(PowerUpgradeData::Instance().GetBroleTime(), 10.f);
    // Language 9 has no texts of its own, so the lookup falls back to the English one.
    NewPlayerData::Instance().SetLanguage(9);
    EXPECT_EQ(LanguageData::Instance().GetLanguageById(2), "Coins");
    LanguageData::ResetInstance();
    PowerUpgradeData::ResetInstance();
}

} // namespace
} // namespace tavrin
