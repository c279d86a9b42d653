// The shop from outside: scripted taps open it from the town, buy a commodity, answer the
// sandbox store and buy the daibi coin pack; the trace and the next launch's save agree.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/program.h"
#include "tests/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace tavrin::testing {
namespace {

std::vector<nlohmann::json> Events(const fs::path& trace, const std::string& kind) {
    std::vector<nlohmann::json> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("event") && j["event"] == kind) out.push_back(j);
    }
    return out;
}

TEST(ShopProgramTest, ScriptedPurchasesAreGrantedOnceAndSaved) {
    TempDir dir;
    const std::string data = "--data-dir '" + dir.path().string() + "'";
    ASSERT_EQ(RunTavrin("--headless --frames 3 " + data).code, 0);
    auto save = nlohmann::json::parse(ReadFileText(dir.path() / "NewPlayerData"));
    save["GuideState"] = 5;  // past the town guide too
    save["DaiBi"] = 25;
    std::ofstream(dir.path() / "NewPlayerData") << save.dump();
    const int daibi = 25, coins = save["Coin"].get<int>();

    fs::path input = dir.path() / "taps.txt";
    {
        std::ofstream s(input);
        // wait for the town and open the shop; buy the first row, tap buy again, confirm
        for (int f = 20; f <= 600; f += 10) s << f << " tap? Button_Shop\n";
        s << "700 tap Buy#1\n702 tap? Buy#1\n720 tap Confirm\n";
        // the success tip, then the first daibi pack shown
        s << "760 tap ClickCloseSuccessTip\n";
        s << "800 tap? ClickBuyGiftButton#1\n";
        s << "900 tap CloseShopWindow\n";
    }
    fs::path trace = dir.path() / "shop.jsonl";
    auto r = RunTavrin("--headless --frames 1000 " + data + " --input '" + input.string() + "' --trace '" + trace.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    auto grants = Events(trace, "grant");
    auto pays = Events(trace, "pay");
    int daibiGranted = 0, coinsGranted = 0;
    for (auto& g : grants) {
        if (g["kind"] == "daibi") daibiGranted += g["amount"].get<int>();
        if (g["kind"] == "coins") coinsGranted += g["amount"].get<int>();
    }
    ASSERT_GE(pays.size(), 1u);
    EXPECT_EQ(pays[0]["id"], 1);
    EXPECT_EQ(pays[0]["result"], "1");
    EXPECT_EQ(daibiGranted, 50) << "one row paid once";
    auto after = nlohmann::json::parse(ReadFileText(dir.path() / "NewPlayerData"));
    // the daibi pack shown first (coin pack 7 for 20, jewel pack 8 for 60), bought once
    int spent = 0, packs = 0;
    for (auto& p : pays)
        if (p["id"] == 7 || p["id"] == 8) {
            spent += p["id"] == 7 ? 20 : 60;
            ++packs;
        }
    EXPECT_EQ(packs, 1);
    EXPECT_GT(coinsGranted, 0);
    EXPECT_EQ(after["DaiBi"].get<int>(), daibi + 50 - spent);
    EXPECT_EQ(after["Coin"].get<int>(), coins + coinsGranted);
}

} // namespace
} // namespace tavrin::testing
