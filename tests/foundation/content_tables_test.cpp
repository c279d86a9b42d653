// The shipped design tables, read through the engine's resources exactly as the
// game's table loader reads them: rows split at CR only, row 0 the header, ids
// trimmed, cells untrimmed, short rows and repeated ids or columns rejected.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/resources.h"

namespace {

// Never returns an empty vector: an empty string gives one empty piece, and a trailing separator
// gives an empty last piece. Load indexes pieces[0] and cells[0] on the strength of this.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Text made of whitespace alone comes back empty. The cast to unsigned char is needed because
// UTF-8 bytes may be negative as plain char, which isspace must not be given.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// An empty cell or a lone sign is refused, so the tests can assert this before calling std::stoi,
// which throws when it finds no number.
bool IsInt(const std::string& s) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    return std::all_of(s.begin() + static_cast<long>(i), s.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The result of Load. Test that error is empty before trusting the rest, since loading stops at
// the first bad row and leaves the table partly filled.
struct Table {
    std::vector<std::string> header;
    std::vector<std::string> ids;                       // in file order
    std::map<std::string, std::vector<std::string>> rows;  // id -> cells
    // Data rows worked out from the number of pieces, apart from ids, so that the two counts can
    // be compared.
    int dataRow = 0;
    std::string error;  // why the game's loader would refuse the text

    // An unknown column or id reads as an empty cell, so a test that wants text fails on a missing
    // row as well. The search starts past the id column, whose header is never matched. The index
    // stays in range because Load stores only rows exactly as wide as the header.
    const std::string& Cell(const std::string& column, const std::string& id) const {
        static const std::string none;
        auto col = std::find(header.begin() + 1, header.end(), column);
        auto row = rows.find(id);
        if (col == header.end() || row == rows.end()) return none;
        return row->second[static_cast<size_t>(col - header.begin())];
    }
    // Tells a missing column from an empty cell, which Cell cannot do.
    bool HasColumn(const std::string& column) const {
        return std::find(header.begin() + 1, header.end(), column) != header.end();
    }
};

Table Load(const std::string& text) {
    Table t;
    auto pieces = Split(text, '\r');
    t.header = Split(pieces[0], ',');
    std::set<std::string> columns;
    for (size_t c = 1; c < t.header.size(); ++c)
        if (!columns.insert(t.header[c]).second) t.error = "repeated column " + t.header[c];
    size_t end = pieces.size();
    t.dataRow = static_cast<int>(end) - 1;
    // Any error ends the loop, so a repeated column in the header means that no row is read at
    // all.
    for (size_t j = 1; j < end && t.error.empty(); ++j) {
        auto cells = Split(pieces[j], ',');
        // With CRLF endings each piece after the header begins with the LF, so the text after the
        // final CR is a lone LF; with CR endings it is empty. Only the first cell is looked at.
        if (cells[0] == "\n" || cells[0].empty()) {
            if (j != end - 1) t.error = "blank row inside the table";
            // A header and two rows ending in CRLF make four pieces, so dataRow starts at 3 and
            // drops to 2 here. Lowering end and j together lets the loop finish right after this
            // last piece.
            t.dataRow = static_cast<int>(end) - 2;
            --end;
            --j;
            continue;
        }
        // Trimming also removes the LF left in front of the id by CRLF endings.
        std::string id = Trim(cells[0]);
        // The order matters: emplace runs only once the width has matched, so a row of the wrong
        // width never enters rows.
        if (cells.size() < t.header.size()) t.error = "row " + id + " is shorter than the header";
        else if (cells.size() > t.header.size()) t.error = "row " + id + " has cells past the header";
        else if (!t.rows.emplace(id, cells).second) t.error = "repeated id " + id;
        t.ids.push_back(id);
    }
    return t;
}

std::string ReadTable(const std::string& name) { return engine::Resources::Text("NewData/" + name); }

// An explicit id list wins over rows. With neither, any number of rows is accepted, but their ids
// must still run from 1 without gaps.
struct TableCase {
    const char* name;
    int rows;                          // ids 1..rows, or the explicit list below
    std::vector<std::string> ids;
    std::vector<std::string> languageColumns;  // family prefixes: "L", "NameL", ...
};

std::vector<TableCase> Cases() {
    return {
        {"LanguageData", 0, {}, {"L"}},
        {"CharacterData", 13, {}, {"NameL"}},
        {"CharacterMaterialData", 0, {}, {}},
        {"PowerUpgradeData", 4, {}, {}},
        {"TreasureBoxData", 0, {"2", "3", "4"}, {"TBNameL"}},
        {"RewardData", 0, {}, {}},
        {"DailyMissionData", 0, {}, {"ExplainL", "Explain2L"}},
        {"HolidayData", 0, {}, {}},
        {"PayData", 23, {}, {}},
        {"CatStory", 0, {}, {}},
        {"MaterialData", 0, {}, {}},
        {"TaskData", 48, {}, {}},
        {"BuildingData", 12, {}, {"NameL", "WordsL"}},
        {"LanImageLabels", 0, {}, {"L"}},
    };
}

TEST(ContentTables, EveryTableLoadsWithItsRowsAndLanguages) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::string text = ReadTable(c.name);
        ASSERT_FALSE(text.empty());
        // Searching backwards from position 0 can match only at the very start of the text.
        EXPECT_NE(text.rfind("\xEF\xBB\xBF", 0), 0u) << "byte-order mark";
        // a LF without CR would glue two rows together for the loader
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at byte " << i;
            }
        EXPECT_TRUE(text.back() == '\n' || text.back() == '\r') << "no final line break";

        Table t = Load(text);
        ASSERT_TRUE(t.error.empty()) << t.error;
        ASSERT_GE(t.header.size(), 2u);
        // Both counts must agree once the blank piece after the final line break has been taken
        // off.
        EXPECT_EQ(t.dataRow, static_cast<int>(t.ids.size()));

        std::vector<std::string> want = c.ids;
        if (want.empty()) {
            int n = c.rows ? c.rows : static_cast<int>(t.ids.size());
            for (int i = 1; i <= n; ++i) want.push_back(std::to_string(i));
        }
        // Order counts too. Where no row count is given, ids 1, 2, 4 are held against 1, 2, 3 and
        // fail.
        EXPECT_EQ(t.ids, want);

        for (const auto& family : c.languageColumns)
            for (int l = 1; l <= 5; ++l) {
                std::string column = family + std::to_string(l);
                // Asserted first, because a missing column would otherwise be reported as a blank
                // cell in each row.
                ASSERT_TRUE(t.HasColumn(column)) << column;
                for (const auto& id : t.ids)
                    EXPECT_FALSE(Trim(t.Cell(column, id)).empty()) << column << " of row " << id;
            }
    }
}

TEST(ContentTables, LanguageTableHoldsEveryTextTheInterfaceAsksFor) {
    Table t = Load(ReadTable("LanguageData"));
    ASSERT_TRUE(t.error.empty()) << t.error;
    // Ids 5, 22, 23, 31 to 33 and 73 are left out of the list. A listed id with no row fails as
    // well, since Cell then returns an empty string.
    std::vector<int> used = {1, 2, 3, 4};
    for (int i = 6; i <= 21; ++i) used.push_back(i);
    for (int i = 24; i <= 30; ++i) used.push_back(i);
    for (int i = 34; i <= 72; ++i) used.push_back(i);
    for (int i = 74; i <= 78; ++i) used.push_back(i);
    for (int id : used)
        for (int l = 1; l <= 5; ++l)
            EXPECT_FALSE(t.Cell("L" + std::to_string(l), std::to_string(id)).empty()) << "text " << id << " L" << l;
}

TEST(ContentTables, ConstructionStepsClimbBuildingByBuilding) {
    Table t = Load(ReadTable("TaskData"));
    ASSERT_TRUE(t.error.empty()) << t.error;
    ASSERT_EQ(t.ids.size(), 48u);
    // Each currency has its own last price, so a step paid in jewels does not disturb the climb of
    // the coin prices.
    int lastCoins = 0, lastJewels = 0;
    for (int k = 1; k <= 48; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        std::string id = std::to_string(k);
        // Four steps to a building: step 6 gives building 5 / 4 + 1 = 2 and level 5 % 4 + 1 = 2,
        // and step 48 gives building 12, level 4.
        int building = (k - 1) / 4 + 1, level = (k - 1) % 4 + 1;
        EXPECT_EQ(t.Cell("Day", id), std::to_string(building));
        EXPECT_EQ(t.Cell("BuildingId", id), std::to_string(building));
        EXPECT_EQ(t.Cell("TaskId", id), std::to_string(level));
        // one chain of prerequisites: the task window offers exactly one group at a time
        EXPECT_EQ(t.Cell("Prepose", id), k == 1 ? "" : std::to_string(k - 1));
        const std::string& coins = t.Cell("CostCoinNum", id);
        const std::string& jewels = t.Cell("CostJewelNum", id);
        ASSERT_TRUE(IsInt(coins) && IsInt(jewels) && IsInt(t.Cell("NeedStar", id)));
        int c = std::stoi(coins), j = std::stoi(jewels);
        EXPECT_NE(c == 0, j == 0) << "a step shows one price, so it must charge exactly one currency";
        if (c) {
            // Strictly greater, so an equal price fails; starting from 0, a negative first price
            // fails too.
            EXPECT_GT(c, lastCoins);
            lastCoins = c;
        }
        if (j) {
            EXPECT_GT(j, lastJewels);
            lastJewels = j;
        }
        if (k == 1) {
            EXPECT_EQ(j, 0) << "the guided first build charges jewels";
        }
    }
}

TEST(ContentTables, BuildingsHaveThreeLinesInEveryLanguage) {
    Table t = Load(ReadTable("BuildingData"));
    ASSERT_TRUE(t.error.empty()) << t.error;
    for (const auto& id : t.ids)
        for (const char* column : {"Words", "WordsL1", "WordsL2", "WordsL3", "WordsL4", "WordsL5"}) {
            // A missing column yields a single empty piece and fails the count below, while a
            // trailing semicolon adds an empty line and fails the blank check.
            auto lines = Split(t.Cell(column, id), ';');
            EXPECT_GE(lines.size(), 3u) << column << " of building " << id;
            for (const auto& line : lines) EXPECT_FALSE(Trim(line).empty()) << column << " of building " << id;
        }
}

TEST(ContentTables, EveryBoxRewardHasFourDrawableRows) {
    Table t = Load(ReadTable("RewardData"));
    ASSERT_TRUE(t.error.empty()) << t.error;
    // These row ids do not count towards the four drawable rows, but their amounts are still
    // checked and their reward ids still join the streak set.
    const std::set<std::string> neverDrawn = {"2", "9", "16", "35", "38"};
    std::map<int, int> drawable;
    std::set<int> streak;
    for (const auto& id : t.ids) {
        ASSERT_TRUE(IsInt(t.Cell("RewardId", id)) && IsInt(t.Cell("Num", id)) && IsInt(t.Cell("NumFloat", id)));
        int reward = std::stoi(t.Cell("RewardId", id));
        if (!neverDrawn.count(id)) ++drawable[reward];
        if (reward > 10000) streak.insert(reward);
        // amount = Num + [-NumFloat, NumFloat): an empty spread or a zero amount is a broken row
        EXPECT_GE(std::stoi(t.Cell("NumFloat", id)), 1) << "row " << id;
        // The lowest amount must be at least 1: Num 5 with NumFloat 4 passes, and 5 with 5 could
        // give 0 and fails.
        EXPECT_GE(std::stoi(t.Cell("Num", id)) - std::stoi(t.Cell("NumFloat", id)), 1) << "row " << id;
    }
    // Indexing the map gives 0 for a reward with no drawable row, which fails the comparison.
    for (int reward : {1001, 1002, 1003, 1004}) EXPECT_GE(drawable[reward], 4) << "reward " << reward;
    // An exact match, so an extra reward id above 10000 fails just as a missing one does.
    EXPECT_EQ(streak, (std::set<int>{10001, 10002, 10003, 10004, 10005}));
}

TEST(ContentTables, DailyMissionsCoverEveryStarAndKind) {
    Table t = Load(ReadTable("DailyMissionData"));
    ASSERT_TRUE(t.error.empty()) << t.error;
    std::set<std::string> stars, kinds;
    for (const auto& id : t.ids) {
        stars.insert(t.Cell("Star", id));
        kinds.insert(t.Cell("MissionType", id));
    }
    // Cells are compared untrimmed, so a stray space makes a new value and fails. Stars and kinds
    // are checked separately, not each pairing of them.
    EXPECT_EQ(stars, (std::set<std::string>{"1", "2", "3"}));
    EXPECT_EQ(kinds, (std::set<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
}

} // namespace
