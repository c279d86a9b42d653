// The shop from outside: scripted taps open it from the town, buy a commodity, answer the
// sandbox store and buy the daibi coin pack; the trace and the next launch's save agree.
// Killed at random moments of scripted purchases, the save holds whole grants only.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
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

// What the save holds that a purchase changes.
struct Wallet {
    int daibi = 0, coins = 0, jewels = 0, novice = 0;
    std::set<int> characters;
    bool operator==(const Wallet&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Wallet& w) {
    o << "daibi " << w.daibi << ", coins " << w.coins << ", jewels " << w.jewels << ", novice " << w.novice
      << ", cats";
    for (int c : w.characters) o << " " << c;
    return o;
}

Wallet WalletOf(const nlohmann::json& save) {
    Wallet w;
    w.daibi = save["DaiBi"].get<int>();
    w.coins = save["Coin"].get<int>();
    w.jewels = save["Jewel"].get<int>();
    w.novice = save["NoviceBuy"].get<int>();
    std::istringstream had(save["HadCharacters"].get<std::string>());
    for (std::string c; std::getline(had, c, ';');)
        if (!c.empty()) w.characters.insert(std::stoi(c.substr(0, c.find(':'))));
    return w;
}

// The pay table's contents ("kind;amount#kind;amount") by pay id, as the game ships it.
std::map<int, std::vector<std::pair<int, int>>> PayContents() {
    std::map<int, std::vector<std::pair<int, int>>> out;
    std::string text = ReadFileText(fs::path(TAVRIN_EXE).parent_path() / "content" / "NewData" / "PayData.csv");
    for (char& c : text)
        if (c == '\r') c = '\n';
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream cs(line);
        for (std::string c; std::getline(cs, c, ',');) cells.push_back(c);
        if (cells.size() < 4 || cells[0].empty() || !std::isdigit(static_cast<unsigned char>(cells[0][0]))) continue;
        std::istringstream es(cells[3]);
        for (std::string e; std::getline(es, e, '#');)
            if (auto semi = e.find(';'); semi != std::string::npos)
                out[std::stoi(cells[0])].push_back({std::stoi(e.substr(0, semi)), std::stoi(e.substr(semi + 1))});
    }
    return out;
}

// The whole of one paid purchase of `payId`.
void Apply(Wallet& w, int payId, const std::map<int, std::vector<std::pair<int, int>>>& table) {
    const int base = payId > 20 ? payId - 12 : payId;
    if (base == 7) w.daibi -= 20;  // the daibi packs' prices
    if (base == 8) w.daibi -= 60;
    for (auto [kind, amount] : table.at(base)) {
        if (kind == 3) w.daibi += amount;
        else if (kind == 2) w.jewels += amount;
        else if ((kind == 1 || kind == 4) && base >= 7) w.coins += amount;
    }
    if (base == 9) {
        w.novice = 1;
        w.characters.insert(1004);
    }
    if (base == 10) w.characters.insert(1007);
    if (base == 11) w.characters.insert(1009);
}

// Scripted purchases over and over (store rows confirmed at the sandbox store, daibi
// packs, character packs), the game killed at a random moment of them: the save is always
// the state before some purchase, never part of one, never one twice.
TEST(ShopProgramTest, KilledDuringPurchasesTheSaveHoldsWholeGrantsOnly) {
    int rounds = 24;
    if (const char* env = std::getenv("TAVRIN_KILLS")) rounds = std::max(1, std::atoi(env));
    const auto table = PayContents();
    ASSERT_TRUE(table.count(1) && table.count(7) && table.count(11)) << "the pay table is read";
    TempDir dir;
    const fs::path data = dir.path() / "data";
    ASSERT_EQ(RunTavrin("--headless --frames 3 --data-dir '" + data.string() + "'").code, 0);
    auto save = nlohmann::json::parse(ReadFileText(data / "NewPlayerData"));
    save["GuideState"] = 5;  // past the town guide too
    save["DaiBi"] = 25;
    std::ofstream(data / "NewPlayerData") << save.dump();

    const fs::path input = dir.path() / "buy.txt";
    {
        std::ofstream s(input);
        for (int f = 20; f <= 600; f += 10) s << f << " tap? Button_Shop\n";
        const char* cycle[] = {"Buy#1", "Confirm", "ClickCloseSuccessTip", "Buy#4", "Confirm", "ClickCloseSuccessTip",
                               "ClickBuyGiftButton#1", "Confirm", "ClickBuyGiftButton#2", "Confirm"};
        for (int f = 620; f < 1400;)
            for (const char* tap : cycle) {
                s << f << " tap? " << tap << "\n";
                f += 6;
            }
    }
    std::mt19937 rng(1818);
    int kills = 0, purchases = 0, midway = 0, answersInAFullRun = 0;
    double span = 0;  // seconds from the first answer to the end of a run left alone
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const Wallet before = WalletOf(nlohmann::json::parse(ReadFileText(data / "NewPlayerData")));
        const fs::path trace = dir.path() / "trace.jsonl";
        fs::remove(trace);
        pid_t pid = SpawnTavrin({"--headless", "--frames", "1500", "--seed", std::to_string(round), "--now",
                                 "2026-03-05 12:00:00", "--data-dir", data.string(), "--input", input.string(),
                                 "--trace", trace.string()},
                                dir.path() / "game.log");
        ASSERT_GT(pid, 0);
        // The first round runs to its end and times the purchases. Of the others, most are
        // killed within 2 ms after a chosen answer (where a grant is on its way to the save),
        // some at any moment of the purchases, and every sixth is left alone.
        const bool strike = round > 0 && round % 6 != 5;
        const bool focused = strike && round % 2 == 1;
        const int waitFor = focused ? std::uniform_int_distribution<int>(1, std::max(1, answersInAFullRun))(rng) : 1;
        const auto start = std::chrono::steady_clock::now();
        auto paying = start;
        int status = 0;
        bool ended = false;
        {
            // answers counted as the trace grows (it is flushed at every event)
            std::ifstream in;
            std::string pending;
            int seen = 0;
            while (seen < waitFor) {
                if (!in.is_open()) in.open(trace);
                if (in.is_open()) {
                    in.clear();
                    char buf[65536];
                    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
                        pending.append(buf, static_cast<size_t>(in.gcount()));
                        if (in.gcount() < static_cast<std::streamsize>(sizeof buf)) break;
                    }
                    for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
                        if (pending.find("\"event\":\"pay\"") < nl) ++seen;
                }
                if (seen < waitFor && waitpid(pid, &status, WNOHANG) == pid) {
                    ended = true;  // it ended before that answer: nothing to kill
                    break;
                }
                if (seen < waitFor) std::this_thread::sleep_for(std::chrono::microseconds(100));
                paying = std::chrono::steady_clock::now();
                ASSERT_LT(paying - start, std::chrono::seconds(120)) << "the shop never sold";
            }
        }
        if (strike && !ended) {
            std::uniform_real_distribution<double> at(0, focused ? 0.002 : span);
            std::this_thread::sleep_for(std::chrono::duration<double>(at(rng)));
            if (kill(pid, SIGKILL) == 0) ++kills;
        }
        if (!ended) waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status);
        if (!killed) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFileText(dir.path() / "game.log");
            if (round == 0) span = std::chrono::duration<double>(std::chrono::steady_clock::now() - paying).count();
        }
        // every purchase the trace saw answered "1", in order, each applied whole
        std::vector<Wallet> states{before};
        for (const auto& p : Events(trace, "pay")) {
            if (p["result"] != "1" || p.contains("stale")) continue;
            Wallet w = states.back();
            Apply(w, p["id"].get<int>(), table);
            states.push_back(w);
        }
        const auto after = nlohmann::json::parse(ReadFileText(data / "NewPlayerData"), nullptr, false);
        ASSERT_TRUE(after.is_object()) << "the save reads after every kill";
        const Wallet held = WalletOf(after);
        size_t j = 0;
        while (j < states.size() && !(states[j] == held)) ++j;
        ASSERT_LT(j, states.size()) << "the save holds " << held << " after " << states.size() - 1
                                    << " purchases, which is no whole number of them; the last whole one: "
                                    << states.back();
        if (!killed) {
            EXPECT_EQ(j, states.size() - 1) << "a run left alone saves every purchase";
        }
        if (j + 1 < states.size()) ++midway;
        purchases += static_cast<int>(states.size()) - 1;
        if (round == 0) answersInAFullRun = static_cast<int>(Events(trace, "pay").size());
    }
    EXPECT_GT(purchases, rounds) << "the script buys in every round";
    std::cout << "purchase kills: " << rounds << " rounds, " << kills << " kills, " << purchases
              << " purchases answered, " << midway << " rounds whose save lags the trace\n";
}

} // namespace
} // namespace tavrin::testing
