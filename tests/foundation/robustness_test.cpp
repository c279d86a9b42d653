/*
 * Damages copies of six table files at random and checks that the table classes fail only in
 * expected ways. A round takes an intact fixture, hits it up to three times, writes it into a
 * temporary content folder, drops the cached instance and queries the table; without that reset
 * the table of an earlier round would answer. The outcome is sorted by exception type, and an
 * exception of an unlisted type fails the test.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "foundation/character_data.h"
#include "foundation/daily_mission_data.h"
#include "foundation/errors.h"
#include "foundation/holiday_data.h"
#include "foundation/language_data.h"
#include "foundation/task_data.h"
#include "foundation/treasure_box_data.h"
#include "platform/content/paths.h"
#include "tests/support/engine_fixture.h"

namespace tavrin {
namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(TAVRIN_TEST_FIXTURES) + "/foundation/content/NewData/" + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Subject {
    const char* file;
    std::function<void()> reset;
    std::function<void()> useEveryRow;  // loads the table, then reads every accessor of every row
};

// Randomly damaged tables either fail to load with the loader's own errors or load and
// answer every accessor with a value or a format/index error; nothing else escapes.
TEST(TableRobustness, RandomlyDamagedTablesFailCleanly) {
    testing::TempDir root;
    std::filesystem::create_directories(root.path() / "NewData");
    engine::Paths::SetContentOverride(root.path());
    std::vector<Subject> subjects = {
        {"CharacterData.csv", [] { CharacterData::ResetInstance(); },
         [] {
             auto& t = CharacterData::Instance();
             // With n rows the ids run from 1001 to 1000 + n. If damage has removed one of them,
             // its missing cells end in a FormatError, which is an accepted outcome.
             for (int id = 1001; id <= 1000 + t.GetDataRow(); ++id) t.GetCharacter(id);
         }},
        {"LanguageData.csv", [] { LanguageData::ResetInstance(); },
         [] {
             auto& t = LanguageData::Instance();
             for (int id = 1; id <= t.GetDataRow(); ++id) t.GetLanguageById(id);
         }},
        {"TreasureBoxData.csv", [] { TreasureBoxData::ResetInstance(); },
         [] {
             for (TBType b : {TBType::BigTB, TBType::FreeTB, TBType::CoinTB}) TreasureBoxData::Instance().GetTB(b);
         }},
        {"TaskData.csv", [] { TaskData::ResetInstance(); },
         [] {
             auto& t = TaskData::Instance();
             for (int id = 1; id <= t.GetDataRow(); ++id) t.GetTaskData(id);
         }},
        {"HolidayData.csv", [] { HolidayData::ResetInstance(); },
         [] { HolidayData::Instance().GetChineseHoliday(DateTime::FromCivil(2019, 2, 6)); }},
        {"DailyMissionData.csv", [] { DailyMissionData::ResetInstance(); },
         [] {
             auto& t = DailyMissionData::Instance();
             for (int id = 1; id <= t.GetDataRow(); ++id) {
                 t.GetMissonNeedNum(id);
                 t.GetExplain2(id);
             }
         }},
    };
    // A fixed seed makes a failing round come back on the next run of the same build.
    std::mt19937 rng(4242);
    int loaded = 0, refused = 0, clean = 0;
    for (int round = 0; round < 600; ++round) {
        Subject& s = subjects[static_cast<size_t>(round) % subjects.size()];
        std::string text = Fixture(s.file);
        // An empty text ends the damage early, because the modulo by its size below would divide
        // by zero.
        for (int n = 1 + static_cast<int>(rng() % 3); n-- > 0 && !text.empty();) {
            size_t at = rng() % text.size();
            switch (rng() % 5) {
            // The modulo matches the eight characters of the literal, so its closing null is never
            // picked.
            case 0: text[at] = ",\r\n;/x9 "[rng() % 8]; break;
            case 1: text.erase(at, 1 + rng() % 12); break;
            case 2: text.insert(at, 1, ",\r\n;/&-"[rng() % 7]); break;
            case 3: text.resize(at); break;
            case 4: text.insert(at, text.substr(rng() % text.size(), rng() % 40)); break;
            }
        }
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the table is loaded.
        std::ofstream(root.path() / "NewData" / s.file, std::ios::binary | std::ios::trunc) << text;
        s.reset();
        try {
            s.useEveryRow();
            ++clean;
        } catch (const IndexError&) {
            ++refused;
        } catch (const DuplicateKeyError&) {
            ++refused;
        } catch (const FormatError&) {
            ++loaded;
        } catch (const std::exception& e) {
            ADD_FAILURE() << s.file << " round " << round << ": unexpected " << e.what();
        }
    }
    for (auto& s : subjects) s.reset();
    engine::Paths::Reset();
    // Guards against a run that proves little: some damage has to be noticed, and some rounds have
    // to get through without an exception.
    EXPECT_GT(refused + loaded, 0);
    EXPECT_GT(clean, 0);
}

} // namespace
} // namespace tavrin
