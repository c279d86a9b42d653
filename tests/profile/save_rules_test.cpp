// Saves an adversary wrote: nested too deep, or values outside the profile's own rules.
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/profile/profile_fixture.h"

namespace tavrin {
namespace {

using testing::ProfileTest;
using Json = nlohmann::json;

// Returns an empty string for n = 0. A negative n is not allowed: the cast would turn it into a
// huge size and reserve would throw.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Deep(2) gives "[[]]": nested arrays with an empty one in the middle.
std::string Deep(int levels) { return Repeat("[", levels) + Repeat("]", levels); }

// Nesting beyond a few levels is an unreadable save: set aside, and the backup (or the
// template) goes on; saving afterwards works.
TEST_F(ProfileTest, DeeplyNestedSavesAreUnreadable) {
    // The outer object counts as a level, so kMaxSaveNesting arrays inside it are one level too
    // many. The same shape with one array fewer must load in the next test.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"100000 levels", Deep(100000)},
        {"deep value in a good save", R"({"Coin":1,"ShopObjectList":)" + Deep(5000) + "}"},
        {"deep objects", Repeat(R"({"a":)", 20000) + "1" + Repeat("}", 20000)},
        {"just past the limit", R"({"Coin":2,"X":)" + Deep(NewPlayerData::kMaxSaveNesting) + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is not emptied between cases, so each one writes both its save and its backup
        // anew.
        TearDown();
        SetUp();
        auto backup = Json::parse(TemplateText());
        backup["Coin"] = 321;
        WriteSave(backup.dump(), "NewPlayerData.bak");
        WriteSave(c.text);
        // Must be open before the profile is built, because loading happens in the constructor.
        engine::LogCapture log;
        NewPlayerData p;
        EXPECT_EQ(p.GetCoinNum(), 321);
        EXPECT_TRUE(log.Contains("nests deeper than")) << "said why";
        bool aside = false;
        for (auto& n : Others()) aside = aside || n.rfind("NewPlayerData.unreadable-", 0) == 0;
        EXPECT_TRUE(aside);
        p.SaveData();
        EXPECT_FALSE(p.saveFailing());
        EXPECT_EQ(SavedJson()["Coin"], 321);
    }
}

TEST_F(ProfileTest, ShallowNestingAndBracketsInTextsStillRead) {
    // Only real nesting counts. The third case has 2000 brackets inside a string. In the fourth,
    // the escaped quote does not end the string, so the brackets after it are still text, and the
    // final pair of backslashes is one backslash before the closing quote.
    const std::string cases[] = {
        R"({"Coin":7,"X":{"a":{"b":[1,[2]]}}})",
        R"({"Coin":7,"X":)" + Deep(NewPlayerData::kMaxSaveNesting - 1) + "}",
        R"({"Coin":7,"ShopObjectList":")" + Repeat("[{", 1000) + R"("})",
        R"({"Coin":7,"ShopObjectList":"\"[[[[[[[[[[[[\\"})",
    };
    for (const auto& text : cases) {
        // The texts can be thousands of characters long, so the trace shows just the start.
        SCOPED_TRACE(text.substr(0, 60));
        TearDown();
        SetUp();
        WriteSave(text);
        NewPlayerData p;
        EXPECT_EQ(p.GetCoinNum(), 7);
    }
}

// What the profile's rules bound is brought back in range at load, with one log line;
// everything else in the save stays.
TEST_F(ProfileTest, OutOfRangeValuesAreClampedAtLoad) {
    const std::string twelveMax = Repeat("2147483647;", 11) + "2147483647";
    // 999,999 times "1;" and a last "1" make exactly a million entries.
    const std::string million = Repeat("1;", 999999) + "1";
    const struct {
        const char* name;
        // A null value removes the key from the save, as in the cases where the hero or the owned
        // list is missing.
        Json changes;
        // Runs twice, on the loaded profile and again after saving and reloading, so it must only
        // read.
        std::function<void(NewPlayerData&)> check;
    } cases[] = {
        {"negative coins", {{"Coin", -5}}, [](auto& p) { EXPECT_EQ(p.GetCoinNum(), 0); }},
        {"negative jewels and daibi", {{"Jewel", -1}, {"DaiBi", INT32_MIN}},
         [](auto& p) {
             EXPECT_EQ(p.GetJewelNum(), 0);
             EXPECT_EQ(p.GetDaiBiNum(), 0);
         }},
        {"negative counters", {{"RunLevel", -2}, {"Mat_Mag", -9}, {"BoxTimeNum", -1}},
         [](auto& p) {
             EXPECT_EQ(p.GetRunLevel(), 0);
             EXPECT_EQ(p.GetMat_MagNum(), 0);
             EXPECT_EQ(p.GetBoxNum(), 0);
         }},
        {"huge building levels", {{"BuildLevel", twelveMax}},
         [](auto& p) {
             // The factor is 1 plus the sum of the levels. Each of the twelve is cut to 4, so 1 +
             // 12 * 4 = 49.
             EXPECT_EQ(p.GetScoreFactor(), 49);
             EXPECT_EQ(p.GetBuildLevelById(12), 4);
         }},
        {"a million buildings", {{"BuildLevel", million}},
         [](auto& p) {
             // The list is cut to twelve entries of level 1, which gives 1 + 12 = 13.
             EXPECT_EQ(p.GetBuildLeve()->size(), 12u);
             EXPECT_EQ(p.GetScoreFactor(), 13);
         }},
        {"two buildings", {{"BuildLevel", "1;2"}},
         [](auto& p) {
             // Missing buildings are filled in with level 0, and the factor is 1 + 1 + 2 = 4.
             EXPECT_EQ(p.GetText("BuildLevel"), "1;2;0;0;0;0;0;0;0;0;0;0");
             EXPECT_EQ(p.GetScoreFactor(), 4);
         }},
        {"negative level", {{"BuildLevel", "-3;5;1;0;0;0;0;0;0;0;0;0"}},
         [](auto& p) { EXPECT_EQ(p.GetText("BuildLevel"), "0;4;1;0;0;0;0;0;0;0;0;0"); }},
        {"unknown hero", {{"ChosenCharacter", 999999}}, [](auto& p) { EXPECT_EQ(p.GetChosenCharacter(), 1001); }},
        {"hero not owned", {{"ChosenCharacter", 1002}}, [](auto& p) { EXPECT_EQ(p.GetChosenCharacter(), 1001); }},
        {"unknown owned character", {{"HadCharacters", "1001:1,0,0,0;999999:1,1,1,1"}, {"ChosenCharacter", 999999}},
         [](auto& p) {
             // The unknown entry is dropped from the owned list, so the chosen hero is no longer
             // owned and falls back to 1001.
             EXPECT_EQ(p.GetHadCharactersStr(), "1001:1,0,0,0");
             EXPECT_EQ(p.GetChosenCharacter(), 1001);
         }},
        {"only unknown characters", {{"HadCharacters", "999999:0,0,0,0"}, {"ChosenCharacter", 999999}},
         [](auto& p) {
             // With nothing valid left in the list, 1001 is put in with all upgrades at 0.
             EXPECT_EQ(p.GetHadCharactersStr(), "1001:0,0,0,0");
             EXPECT_EQ(p.GetChosenCharacter(), 1001);
         }},
        {"negative upgrades", {{"HadCharacters", "1001:0,0,0,0;1002:-3,1,0,-1"}, {"ChosenCharacter", 1002}},
         [](auto& p) {
             // Negative upgrades become 0 one by one. The 1 stays, and 1002 remains chosen because
             // it is owned.
             EXPECT_EQ(p.GetHadCharactersStr(), "1001:0,0,0,0;1002:0,1,0,0");
             EXPECT_EQ(p.GetChosenCharacter(), 1002);
         }},
        // the default character, owned again if the save lost it
        {"hero missing, owned another", {{"ChosenCharacter", nullptr}, {"HadCharacters", "1002:0,0,0,0"}},
         [](auto& p) {
             EXPECT_EQ(p.GetChosenCharacter(), 1001);
             EXPECT_EQ(p.GetHadCharactersStr(), "1001:0,0,0,0;1002:0,0,0,0");
         }},
        {"unknown hero, owned others", {{"ChosenCharacter", 4242}, {"HadCharacters", "1004:1,2,3,0;1002:0,0,0,0"}},
         [](auto& p) {
             // 1001 goes to the front, while the others keep their order and upgrades.
             EXPECT_EQ(p.GetChosenCharacter(), 1001);
             EXPECT_EQ(p.GetHadCharactersStr(), "1001:0,0,0,0;1004:1,2,3,0;1002:0,0,0,0");
         }},
        {"owned missing, hero another", {{"ChosenCharacter", 1002}, {"HadCharacters", nullptr}},
         [](auto& p) { EXPECT_EQ(p.GetChosenCharacter(), 1001); }},
        {"language", {{"Language", 9}, {"Music", 50}, {"Sound", -1}},
         [](auto& p) {
             // Too high falls to the top of the range, 9 to 5 and 50 to 10; too low rises to 0.
             EXPECT_EQ(p.GetLanguage(), 5);
             EXPECT_EQ(p.GetMusic(), 10);
             EXPECT_EQ(p.GetSound(), 0);
         }},
        {"short daily counters", {{"DailyNums", "3;-1"}},
         [](auto& p) { EXPECT_EQ(p.GetDailyNumsStr(), "3;0;0;0;0;0;0;0"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Json changes = c.changes;
        // A value outside the rules under test travels with each case, to show that a bad entry
        // does not cost the player the others.
        changes["Score"] = 4242;
        WriteSaveWith(changes);
        engine::LogCapture log;
        NewPlayerData p;
        c.check(p);
        EXPECT_EQ(p.GetScore(), 4242) << "the rest of the save stays";
        // Some cases break several rules at once, such as language, music and sound, and still get
        // a single line.
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [](const std::string& l) { return l.find("out of range") != std::string::npos; }),
                  1)
            << "said once";
        // Writes the corrected values, so the second profile has nothing left to correct and must
        // stay silent.
        p.SaveData();
        engine::LogCapture again;
        NewPlayerData reloaded;
        c.check(reloaded);
        EXPECT_FALSE(again.Contains("out of range")) << "the save now keeps the rules";
    }
}

TEST_F(ProfileTest, ASaveWithinTheRulesIsLeftAlone) {
    // These values sit on the edges of their ranges: 0 coins, levels 4 and 0, language 5, music
    // 10. An edge treated as out of range would show up here.
    WriteSaveWith({{"Coin", 0}, {"BuildLevel", "4;4;4;4;4;4;4;4;4;4;4;0"}, {"Language", 5}, {"Music", 10},
                   {"HadCharacters", "1001:0,0,0,0;1002:3,1,0,0"}, {"ChosenCharacter", 1002}});
    const std::string text = ReadSave();
    engine::LogCapture log;
    NewPlayerData p;
    EXPECT_FALSE(log.Contains("out of range"));
    p.SaveData();
    // Compared as parsed JSON, since a save may differ in spacing or key order and still hold the
    // same values.
    EXPECT_EQ(SavedJson(), Json::parse(text));
}

} // namespace
} // namespace tavrin
