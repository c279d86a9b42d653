/*
 * Checks that preferences reach the disk when saved, survive a restart and are not harmed by a
 * failed or interrupted write, and that the device identifier stays the same. A restart is played
 * by reloading, which drops what is in memory and reads the file again. Values therefore have to
 * be saved before a reload, unless the test is about losing them. The fixture's data folder keeps
 * the files apart from real ones.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/content/atomic_file.h"
#include "platform/content/device_info.h"
#include "platform/content/paths.h"
#include "platform/content/prefs.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged. A file that cannot be opened gives an empty string rather than an
// error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PrefsTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to follow the base SetUp, so that the store is read with this test's data folder in
        // place and not left over from the test before.
        Prefs::Reload();
    }
    void TearDown() override {
        Prefs::Reload();
        EngineTest::TearDown();
    }
    // what a new process would see
    void Restart() { Prefs::Reload(); }
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    EXPECT_FALSE(Prefs::HasKey("TargetTime"));
    Prefs::SetString("TargetTime", "2019|3|7|20|0|0");
    Prefs::SetInt("Runs", 42);
    Prefs::SetFloat("Volume", 0.35f);
    // An empty text is a stored value, not a missing key, so the default "x" must not be returned
    // for it later.
    Prefs::SetString("Empty", "");
    EXPECT_TRUE(Prefs::Save());
    Restart();
    EXPECT_EQ(Prefs::GetString("TargetTime"), "2019|3|7|20|0|0");
    EXPECT_EQ(Prefs::GetInt("Runs"), 42);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.35f);
    EXPECT_TRUE(Prefs::HasKey("Empty"));
    EXPECT_EQ(Prefs::GetString("Empty", "x"), "");
}

TEST_F(PrefsTest, UnsavedChangesAreLostOnRestart) {
    Prefs::SetInt("Kept", 1);
    Prefs::Save();
    Prefs::SetInt("Lost", 2);
    Restart();
    EXPECT_TRUE(Prefs::HasKey("Kept"));
    EXPECT_FALSE(Prefs::HasKey("Lost"));
}

TEST_F(PrefsTest, QuittingOrGoingToTheBackgroundSaves) {
    Prefs::SetInt("onPause", 1);
    app().SetPaused(true);
    app().SetPaused(false);
    // Set only after the pause has come and gone, so the save made there cannot include it and
    // quitting alone has to write it.
    Prefs::SetInt("onQuit", 2);
    app().Quit();
    Restart();
    EXPECT_EQ(Prefs::GetInt("onPause"), 1);
    EXPECT_EQ(Prefs::GetInt("onQuit"), 2);
}

TEST_F(PrefsTest, DefaultsForMissingKeysAndOtherTypes) {
    Prefs::SetString("s", "12");
    Prefs::SetInt("i", 7);
    Prefs::SetFloat("f", 1.5f);
    // The getters do not convert: a value stored under another type gives the caller's default,
    // even for the text "12" or for an int read as a float.
    EXPECT_EQ(Prefs::GetInt("s", -1), -1) << "a text is not an integer";
    EXPECT_FLOAT_EQ(Prefs::GetFloat("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("f", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("missing", 5), 5);
    Prefs::SetInt("s", 3);  // a key may change type
    EXPECT_EQ(Prefs::GetInt("s"), 3);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::Save();
    Prefs::DeleteKey("a");
    // Deleting a key that does not exist has to be harmless and must not disturb the others.
    Prefs::DeleteKey("never there");
    Prefs::Save();
    Restart();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    Prefs::DeleteAll();
    Prefs::Save();
    Restart();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, SaveReplacesTheFileWholeAndLeavesNoTemporary) {
    Prefs::SetString("k", "v1");
    ASSERT_TRUE(Prefs::Save());
    fs::path file = Prefs::FilePath();
    EXPECT_EQ(file.parent_path().string() + "/", dataDir());
    Prefs::SetString("k", "v2");
    ASSERT_TRUE(Prefs::Save());
    // The temporary is written beside the real file, so the whole folder is searched for a name
    // containing .tmp.
    for (auto& e : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    EXPECT_NE(ReadAll(file).find("v2"), std::string::npos);
}

TEST_F(PrefsTest, FailedWriteKeepsTheOldFileAndTheChanges) {
    Prefs::SetString("k", "old");
    ASSERT_TRUE(Prefs::Save());
    std::string before = ReadAll(Prefs::FilePath());
    // something in the way of the temporary file: the write cannot happen
    fs::create_directories(Prefs::FilePath() + ".tmp");
    Prefs::SetString("k", "new");
    // A failed save must report false and keep the change marked as unsaved; otherwise the later
    // Save would have nothing to write.
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(ReadAll(Prefs::FilePath()), before);
    // The obstacle is an empty directory, which a plain remove can delete.
    fs::remove(Prefs::FilePath() + ".tmp");
    EXPECT_TRUE(Prefs::Save()) << "still pending, written once possible";
    Restart();
    EXPECT_EQ(Prefs::GetString("k"), "new");
}

TEST_F(PrefsTest, ALeftoverTemporaryFromACrashIsIgnored) {
    Prefs::SetInt("n", 1);
    Prefs::Save();
    { std::ofstream(Prefs::FilePath() + ".tmp") << "{\"n\": 99, \"torn"; }
    Restart();
    // The torn temporary holds 99, so getting 1 shows that only the real file was read.
    EXPECT_EQ(Prefs::GetInt("n"), 1);
}

TEST_F(PrefsTest, UnreadableFileStartsEmptyInsteadOfFailing) {
    { std::ofstream(Prefs::FilePath()) << "not json at all"; }
    Restart();
    EXPECT_FALSE(Prefs::HasKey("n"));
    Prefs::SetInt("n", 4);
    // The broken file must not block later saves: it is replaced by a readable one.
    EXPECT_TRUE(Prefs::Save());
    Restart();
    EXPECT_EQ(Prefs::GetInt("n"), 4);
}

TEST_F(PrefsTest, EachDataFolderHasItsOwnStore) {
    Prefs::SetInt("n", 1);
    Prefs::Save();
    tavrin::testing::TempDir other;
    // The store has to notice the new folder by itself, since no reload is made here. The value
    // was saved beforehand, so it can be read from the first folder after switching back.
    Paths::SetPersistentDataOverride(other.path().string());
    EXPECT_FALSE(Prefs::HasKey("n"));
    Paths::SetPersistentDataOverride(dataDir());
    EXPECT_EQ(Prefs::GetInt("n"), 1);
}

TEST(DeviceInfoTest, HashedMachineIdIsStableAndPrivate) {
    tavrin::testing::TempDir dir;
    fs::path mid = dir.path() / "machine-id";
    { std::ofstream(mid) << "0123456789abcdef0123456789abcdef\n"; }
    // A missing file in the list is passed over and the next one is tried, so both calls arrive at
    // the same machine id and the same result.
    std::string a = DeviceInfo::IdentifierFrom({dir.path() / "absent", mid}, dir.path());
    std::string b = DeviceInfo::IdentifierFrom({mid}, dir.path());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.size(), 40u);
    EXPECT_EQ(a.find("0123456789abcdef0123456789abcdef"), std::string::npos) << "the raw id is not exposed";
    { std::ofstream(mid) << "fedcba9876543210fedcba9876543210\n"; }
    EXPECT_NE(DeviceInfo::IdentifierFrom({mid}, dir.path()), a) << "another machine, another id";
    EXPECT_FALSE(fs::exists(dir.path() / "device_id")) << "nothing stored when the machine has an id";
}

TEST(DeviceInfoTest, WithoutMachineIdARandomIdIsKeptInTheDataFolder) {
    tavrin::testing::TempDir dir, other;
    // A file holding just a line break counts as having no id, the same as an absent one.
    fs::path empty = dir.path() / "machine-id";
    { std::ofstream(empty) << "\n"; }
    std::string a = DeviceInfo::IdentifierFrom({empty, dir.path() / "absent"}, dir.path());
    EXPECT_EQ(a.size(), 40u);
    EXPECT_TRUE(fs::exists(dir.path() / "device_id"));
    EXPECT_EQ(DeviceInfo::IdentifierFrom({empty}, dir.path()), a) << "a restart reads it back";
    // The random id belongs to the folder it was stored in, so another folder gets a new one.
    EXPECT_NE(DeviceInfo::IdentifierFrom({empty}, other.path()), a);
}

// in the fixture: without a machine id the identifier goes to the (private) data folder
TEST_F(PrefsTest, TheMachinesIdentifierIsStable) {
    // Forgets the remembered identifier, so that the second call has to work it out again. The
    // last reset keeps this test's identifier from reaching later ones.
    DeviceInfo::Reset();
    std::string a = DeviceInfo::DeviceUniqueIdentifier();
    DeviceInfo::Reset();
    EXPECT_EQ(DeviceInfo::DeviceUniqueIdentifier(), a);
    EXPECT_GE(a.size(), 8u) << "long enough for the save cipher's key";
    DeviceInfo::Reset();
}

} // namespace
