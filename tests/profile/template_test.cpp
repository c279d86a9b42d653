/*
 * Parses the player profile template shipped with the content and pins its shape, so that a new
 * profile starts with the listed keys, their types and a few known values. The raw text is checked
 * before parsing, because the parsed object no longer shows how the file was written. The key
 * lists come next and the starting values last, since those read keys that the lists have already
 * proved present.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/convert_tool.h"

namespace tavrin {
namespace {

using Json = nlohmann::json;

// The shipped template profile: every key of the profile with a sound starting value.
TEST(TemplateProfile, HoldsEveryKeyAndTheInvariantsTheOperationsRelyOn) {
    std::ifstream in(std::string(TAVRIN_SOURCE_CONTENT) + "/NewData/NewPlayerData", std::ios::binary);
    ASSERT_TRUE(in) << "template profile missing";
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // The parser skips a UTF-8 byte order mark without complaint, so one would go unnoticed unless
    // the raw bytes are checked here.
    ASSERT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    const Json t = Json::parse(text);
    ASSERT_TRUE(t.is_object());
    // dump() writes no whitespace and may order the keys differently, so lengths are compared
    // rather than texts. A single newline at the end of the file is enough to fail.
    EXPECT_EQ(t.dump().size(), text.size()) << "the template is one compact JSON object";

    for (const char* key : {"Coin", "Jewel", "DaiBi", "MiaoBi", "SetMiaoBi", "BulId", "BoxTimeNum",
                            "CommonTreasureBoxNum", "Mat_Brole", "Mat_Double", "Mat_Mag", "Mat_Plane",
                            "ChosenCharacter", "RunLevel", "Score", "GuideState", "PayPolicy", "NoviceBuy", "LoginDay",
                            "TodayGet", "LastGetDay", "Lianji", "LianjiReward", "VideoRewardNum", "FirstDay",
                            "Language", "Music", "Sound", "Buff_DoubleCoinNum", "Buff_BigNum", "DoubleCoinNum",
                            "DoubleScoreNum"}) {
        // t is const, and reading a missing key through operator[] on a const object is undefined,
        // so this must stop the test first.
        ASSERT_TRUE(t.contains(key)) << key;
        EXPECT_TRUE(t[key].is_number_integer()) << key;
    }
    for (const char* key : {"UnlockChar", "HadCharacters", "BuildLevel", "FinishedTasks", "CurrentDay",
                            "CurrentProgress", "HadNewDayList", "HangonTBList", "LastOpenFreeTBTime", "DailyNums",
                            "DailyMissionInfo", "UseHighQuality", "YULu", "ShopRefreshTime", "ShopObjectList"}) {
        ASSERT_TRUE(t.contains(key)) << key;
        EXPECT_TRUE(t[key].is_string()) << key;
    }

    auto levels = ConvertTool::StringToAnyTypeList<int>(t["BuildLevel"].get<std::string>(), ';');
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->size(), 12u);
    for (int l : *levels) EXPECT_EQ(l, 0);
    auto daily = ConvertTool::StringToAnyTypeList<int>(t["DailyNums"].get<std::string>(), ';');
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->size(), 8u);
    EXPECT_EQ(t["HadCharacters"], "1001:0,0,0,0");
    EXPECT_EQ(t["ChosenCharacter"], 1001);
    EXPECT_EQ(t["Language"], 1);
    EXPECT_EQ(t["Music"], 5);
    EXPECT_EQ(t["Sound"], 5);
    EXPECT_EQ(t["GuideState"], 0);  // a new player starts with the run tutorial
    EXPECT_GE(std::stoi(t["CurrentDay"].get<std::string>()), 1);
    EXPECT_EQ(t["HangonTBList"], "");
}

} // namespace
} // namespace tavrin
