/*
 * Checks a CSV-backed table from text to disk: InitDataContent turns text into cells addressed by
 * column name and row id, GetProperty and SetProperty read and change them in memory, and
 * SetPropertyToFile writes them out in the column order of an existing file's header.
 * Parameterised suites cover texts that load and texts that raise. The last test goes through
 * Table, which loads its resource on first access and keeps one shared instance, so it has to
 * reset that instance and the content folder when it ends.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "foundation/new_i_data.h"
#include "platform/content/paths.h"
#include "tests/support/engine_fixture.h"

namespace tavrin {
namespace {

struct LoadCase {
    const char* name;
    std::string text;
    int rows;
    std::map<std::string, std::string> cells;  // key -> expected value ("" = absent)
};

class Loader : public ::testing::TestWithParam<LoadCase> {};

TEST_P(Loader, RowsAndCells) {
    const LoadCase& c = GetParam();
    NewIData t;
    t.InitDataContent(c.text);
    EXPECT_EQ(t.GetDataRow(), c.rows);
    for (auto& [key, value] : c.cells) {
        // Splits at the last underscore, so Name_1 gives column Name and id 1, while _1 asks for a
        // column with an empty name. Ids in these cases therefore cannot hold an underscore.
        auto at = key.rfind('_');
        EXPECT_EQ(t.GetProperty(key.substr(0, at), key.substr(at + 1)), value) << key;
    }
}

// CR is what ends a row, with or without an LF after it. Ids are trimmed, but column names and
// values keep their spaces. The row count does not depend on stored cells: the single-column case
// counts 2 rows yet has nothing to read.
INSTANTIATE_TEST_SUITE_P(
    Tables, Loader,
    ::testing::Values(
        LoadCase{"CrLfWithFinalBreak", "ID,Name,Age\r\n1,Ann,3\r\n2,Bob,4\r\n", 2,
                 {{"Name_1", "Ann"}, {"Age_2", "4"}, {"Name_2", "Bob"}}},
        LoadCase{"NoFinalBreak", "ID,Name,Age\r\n1,Ann,3\r\n2,Bob,4", 2, {{"Age_2", "4"}}},
        LoadCase{"CrOnly", "ID,Name\r1,Ann\r2,Bob\r", 2, {{"Name_2", "Bob"}}},
        // LF alone does not end a row: the whole text is the header
        LoadCase{"LfOnlyIsOneRow", "ID,Name\n1,Ann\n2,Bob\n", 0, {{"Name_1", ""}}},
        LoadCase{"ValuesKeepSpacesIdsAreTrimmed", "ID,Name\r\n 7 , Ann \r\n", 1, {{"Name_7", " Ann "}}},
        LoadCase{"ColumnNamesAreNotTrimmed", "ID, Name\r\n1,Ann\r\n", 1, {{" Name_1", "Ann"}, {"Name_1", ""}}},
        LoadCase{"SingleColumnStoresNothing", "ID\r\n1\r\n2\r\n", 2, {{"ID_1", ""}}},
        LoadCase{"ExtraCellsIgnored", "ID,Name\r\n1,Ann,extra,more\r\n", 1, {{"Name_1", "Ann"}, {"_1", ""}}},
        LoadCase{"EmptyCellsAreEmptyText", "ID,A,B\r\n1,,x\r\n", 1, {{"A_1", ""}, {"B_1", "x"}}},
        // a blank row in the middle is skipped instead of dropping the rows after it
        LoadCase{"BlankMiddleRowSkipped", "ID,Name\r\n1,Ann\r\n\r\n3,Cy\r\n", 2, {{"Name_1", "Ann"}, {"Name_3", "Cy"}}},
        LoadCase{"HeaderOnly", "ID,Name", 0, {{"Name_1", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
    const char* name;
    std::string text;
    bool index;  // else duplicate
};

class LoaderFails : public ::testing::TestWithParam<FailCase> {};

TEST_P(LoaderFails, RaisesAndKeepsThePreviousTable) {
    NewIData t;
    // A good table goes in first, so the checks after the throw can show that a refused load
    // replaces neither the cells nor the row count.
    t.InitDataContent("ID,Name\r\n1,Old\r\n");
    if (GetParam().index) EXPECT_THROW(t.InitDataContent(GetParam().text), IndexError);
    else EXPECT_THROW(t.InitDataContent(GetParam().text), DuplicateKeyError);
    EXPECT_EQ(t.GetProperty("Name", 1), "Old");
    EXPECT_EQ(t.GetDataRow(), 1);
}

// A row shorter than the header is an index error, whereas extra cells are tolerated in the suite
// above. Ids are compared after trimming, so " 1 " repeats 1.
INSTANTIATE_TEST_SUITE_P(Tables, LoaderFails,
                         ::testing::Values(FailCase{"ShortRow", "ID,Name,Age\r\n1,Ann,3\r\n2,Bob\r\n", true},
                                           FailCase{"IdOnlyRow", "ID,Name\r\n1\r\n", true},
                                           FailCase{"RepeatedId", "ID,Name\r\n1,Ann\r\n 1 ,Bob\r\n", false},
                                           FailCase{"RepeatedColumn", "ID,Name,Name\r\n1,Ann,Bob\r\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NewIData, IntAndTextIdsAgreeAndMissingKeysAreEmpty) {
    NewIData t;
    t.InitDataContent("ID,Name\r\n1,a\r\n2,b\r\n3,c\r\n");
    EXPECT_EQ(t.GetProperty("Name", 3), "c");
    EXPECT_EQ(t.GetProperty("Name", "3"), "c");
    // A missing row or column reads as empty text instead of raising, so a caller cannot tell it
    // from an empty cell.
    EXPECT_EQ(t.GetProperty("Name", 99), "");
    EXPECT_EQ(t.GetProperty("Nope", 1), "");
    EXPECT_EQ(t.GetProperty("Name", -1), "");
}

TEST(NewIData, SetPropertyAddsAndReplacesInMemory) {
    NewIData t;
    t.InitDataContent("ID,Name\r\n1,a\r\n");
    t.SetProperty("Name", 1, "z");
    t.SetProperty("Name", "5", "new");
    t.SetProperty("Other", 2, "o");
    EXPECT_EQ(t.GetProperty("Name", "1"), "z");
    EXPECT_EQ(t.GetProperty("Name", 5), "new");
    EXPECT_EQ(t.GetProperty("Other", 2), "o");
    // Cells for ids 5 and 2 were added above, but the count still stands for the rows that were
    // loaded.
    EXPECT_EQ(t.GetDataRow(), 1);
}

// The int overloads go through the text ones, so overriding a text overload changes both.
TEST(NewIData, IntOverloadsDispatchToTextOverloads) {
    // The using lines bring back the int overloads, which the overrides below would otherwise hide
    // by name.
    struct Upper : NewIData {
        using NewIData::GetProperty;
        using NewIData::SetProperty;
        // The getter is const and returns a reference, so the text must live in a mutable member
        // and not in a local.
        mutable std::string last;
        const std::string& GetProperty(std::string_view name, std::string_view id) const override {
            last = std::string(name) + "#" + std::string(id);
            return last;
        }
        std::string set;
        void SetProperty(std::string_view name, std::string_view id, const std::string& v) override {
            set = std::string(name) + "#" + std::string(id) + "=" + v;
        }
    } t;
    EXPECT_EQ(t.GetProperty("Name", 42), "Name#42");
    t.SetProperty("A", -7, "x");
    EXPECT_EQ(t.set, "A#-7=x");
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(NewIData, SetPropertyToFileWritesRowsInHeaderOrderWithCrOnly) {
    testing::TempDir dir;
    auto file = dir.path() / "BuildingData.csv";
    std::ofstream(file, std::ios::binary) << "ID,Id,Name,Words\r\n1,1,Old,x\r\n";
    NewIData t;
    t.InitDataContent("ID,Id,Name,Words\r\n1,1,Bakery,Hi;Yo\r\n3,3,Well,\r\n");
    // Row 2 exists through this call alone and has only a Name, so its other cells are written
    // empty, and it lands between rows 1 and 3.
    t.SetProperty("Name", 2, "Mill");
    t.SetPropertyToFile(file.string());
    EXPECT_EQ(ReadAll(file), "ID,Id,Name,Words\r1,1,Bakery,Hi;Yo\r2,,Mill,\r3,3,Well,\r");
    // and it loads back as the same table
    NewIData back;
    back.InitDataContent(ReadAll(file));
    EXPECT_EQ(back.GetProperty("Words", 1), "Hi;Yo");
    EXPECT_EQ(back.GetProperty("Name", 2), "Mill");
    EXPECT_EQ(back.GetDataRow(), 3);
}

TEST(NewIData, SetPropertyToFileFailures) {
    testing::TempDir dir;
    NewIData t;
    t.InitDataContent("ID,Name\r\n1,a\r\n");
    EXPECT_THROW(t.SetPropertyToFile((dir.path() / "missing.csv").string()), IOError);
    auto file = dir.path() / "t.csv";
    std::ofstream(file, std::ios::binary) << "ID,Other\r\n";
    // The file's header asks for a column the table lacks. This has to be noticed before anything
    // is overwritten, or the old content would be lost.
    EXPECT_THROW(t.SetPropertyToFile(file.string()), IndexError);
    EXPECT_EQ(ReadAll(file), "ID,Other\r\n");  // untouched
}

// A table class over a resource that can appear and change between accesses.
class Probe : public Table<Probe> {
public:
    static constexpr const char* kResource = "NewData/ProbeData";
    int Value(int id) const { return Int("Value", id); }
};

TEST(TablePattern, MissingResourceFailsEveryAccessUntilItExists) {
    testing::TempDir root;
    std::filesystem::create_directories(root.path() / "NewData");
    engine::Paths::SetContentOverride(root.path());
    Probe::ResetInstance();
    // A failed load leaves no instance behind, so a later access tries again and succeeds once the
    // file exists.
    EXPECT_ANY_THROW(Probe::Instance());
    EXPECT_FALSE(Probe::IsLoaded());
    EXPECT_ANY_THROW(Probe::Instance());

    std::ofstream(root.path() / "NewData/ProbeData.csv", std::ios::binary) << "ID,Value\r\n1,10\r\n";
    EXPECT_EQ(Probe::Instance().Value(1), 10);
    EXPECT_TRUE(Probe::IsLoaded());
    Probe::Instance().JustInit();

    std::ofstream(root.path() / "NewData/ProbeData.csv", std::ios::binary) << "ID,Value\r\n1,20\r\n2,30\r\n";
    EXPECT_EQ(Probe::Instance().Value(1), 10);  // loaded once
    Probe::Instance().RefreshData();
    EXPECT_EQ(Probe::Instance().Value(1), 20);
    EXPECT_EQ(Probe::Instance().GetDataRow(), 2);
    EXPECT_THROW(Probe::Instance().Value(3), FormatError);  // missing cell is not a number
    Probe::ResetInstance();
    engine::Paths::Reset();
}

} // namespace
} // namespace tavrin
