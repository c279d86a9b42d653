// The developer table checker (tools/check_tables.py) runs with the tests, so a table or
// template profile that breaks what the game relies on fails the build's tests too.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kNewData = fs::path(TAVRIN_SOURCE_CONTENT) / "NewData";
const fs::path kChecker = fs::path(TAVRIN_SOURCE_CONTENT).parent_path() / "tools" / "check_tables.py";

struct CheckRun {
    int status = -1;
    std::string output;
};

// Runs the checker on a folder; status -1 when there is no Python to run it.
CheckRun Check(const fs::path& folder) {
    CheckRun r;
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0) return r;
    std::string cmd = "python3 '" + kChecker.string() + "' '" + folder.string() + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) r.output.append(buf.data(), n);
    int raw = pclose(pipe.release());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
    return r;
}

TEST(TableCheck, ShippedTablesAndTemplatePass) {
    CheckRun r = Check(kNewData);
    if (r.status < 0) GTEST_SKIP() << "python3 not available";
    EXPECT_EQ(r.status, 0) << r.output;
}

// The checker is only worth running if it catches a broken template.
TEST(TableCheck, BrokenOrMissingTemplateFails) {
    tavrin::testing::TempDir dir;
    for (auto& e : fs::directory_iterator(kNewData))
        if (e.path().extension() == ".csv") fs::copy_file(e.path(), dir.path() / e.path().filename());
    CheckRun missing = Check(dir.path());
    if (missing.status < 0) GTEST_SKIP() << "python3 not available";
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("template profile is missing"), std::string::npos) << missing.output;

    std::ifstream in(kNewData / "NewPlayerData", std::ios::binary);
    auto t = nlohmann::json::parse(in);
    t["ChosenCharacter"] = 1013;        // not owned
    t["DailyNums"] = "0;0;0";           // eight counters expected
    t["Coin"] = "500";                  // a number key as text
    std::ofstream(dir.path() / "NewPlayerData", std::ios::binary) << t.dump();
    CheckRun broken = Check(dir.path());
    EXPECT_EQ(broken.status, 1);
    for (const char* what : {"'ChosenCharacter' is not one of", "'DailyNums' needs eight", "'Coin' is not a whole number"})
        EXPECT_NE(broken.output.find(what), std::string::npos) << what << "\n" << broken.output;
}

} // namespace

namespace {

// Every box draws four different rows: a box reward with three drawable rows (the others
// moved to a reward no box uses) is caught before a player opens that box.
TEST(TableCheck, ABoxRewardWithFewerThanFourDrawableRowsFails) {
    tavrin::testing::TempDir dir;
    for (auto& e : fs::directory_iterator(kNewData)) fs::copy_file(e.path(), dir.path() / e.path().filename());
    std::ifstream in(kNewData / "RewardData.csv", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string out;
    int kept = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\r', start);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(start, end - start);
        size_t c1 = row.find(',');
        if (c1 != std::string::npos && row.compare(c1 + 1, 5, "1004,") == 0 && ++kept > 3)
            row.replace(c1 + 1, 4, "9999");
        out += row;
        if (end < text.size()) out += '\r';
        start = end + 1;
    }
    ASSERT_GT(kept, 3) << "the shipped big box has more than three rows";
    std::ofstream(dir.path() / "RewardData.csv", std::ios::binary) << out;
    CheckRun r = Check(dir.path());
    if (r.status < 0) GTEST_SKIP() << "python3 not available";
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("box reward 1004 has 3 drawable rows, needs 4"), std::string::npos) << r.output;
}

} // namespace
