/*
 * Exercises the life of the save file on a real disk, from the first launch through backup,
 * recovery and failed writes to encryption and saving on pause or quit. Most tests plant files in
 * the data folder, construct a NewPlayerData, whose constructor does the loading and recovery, and
 * then compare the profile, the log and the folder. The order tried is the save, then its backup,
 * then the content template, and unreadable files are renamed rather than dropped. In the fixture
 * template Coin is 500, so that value shows that neither file was used. Path overrides, the
 * failure callback and the DES identifier are static, so tests must put them back.
 */
#include <csignal>
#include <functional>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "profile/des_code.h"
#include "profile/file_tool.h"
#include "profile/profile_boot.h"
#include "profile/save_settings.h"
#include "tests/profile/profile_fixture.h"

namespace tavrin {
namespace {

using testing::ProfileTest;
using Json = nlohmann::json;

TEST_F(ProfileTest, EachSaveKeepsThePreviousOneAsBackup) {
    NewPlayerData p;
    // The constructor has already written the template as the first save, so these are the second
    // and third writes. The backup holds just the one before the last: 1, not the template's 500.
    p.SetCoinNum(1);
    p.SaveData();
    p.SetCoinNum(2);
    p.SaveData();
    EXPECT_EQ(SavedJson()["Coin"], 2);
    EXPECT_EQ(Json::parse(testing::ReadFileBytes(Path("NewPlayerData.bak")))["Coin"], 1);
    EXPECT_EQ(Others(), (std::vector<std::string>{"NewPlayerData.bak"}));  // no temporary left behind
}

struct CorruptCase {
    // Becomes the suffix of the test name, so it may hold only letters, digits and underscores.
    const char* name;
    std::string bytes;
};

class UnreadableSave : public ProfileTest, public ::testing::WithParamInterface<CorruptCase> {
protected:
    // The save of the case and, beside it, a backup with 321 coins (or none).
    void Arrange(bool withBackup) {
        if (withBackup) {
            auto j = Json::parse(TemplateText());
            j["Coin"] = 321;
            WriteSave(j.dump(), "NewPlayerData.bak");
        }
        WriteSave(GetParam().bytes);
    }
    // Returns the first file renamed as unreadable, or an empty string if there is none. Only the
    // prefix is matched, so the tests do not depend on what follows the dash.
    std::string AsideName() const {
        for (auto& n : Others())
            if (n.rfind("NewPlayerData.unreadable-", 0) == 0) return n;
        return "";
    }
};

TEST_P(UnreadableSave, IsKeptAsideAndTheBackupIsUsed) {
    Arrange(true);
    engine::LogCapture log;
    // The whole recovery happens in this constructor, which is why the log capture is opened
    // before it.
    NewPlayerData p;
    EXPECT_EQ(p.GetCoinNum(), 321);
    ASSERT_NE(AsideName(), "");
    EXPECT_EQ(testing::ReadFileBytes(Path(AsideName())), GetParam().bytes);  // nothing of it is lost
    EXPECT_EQ(SavedJson()["Coin"], 321);  // the save is whole again
    EXPECT_TRUE(log.Contains("backup"));
}

TEST_P(UnreadableSave, WithoutABackupTheTemplateIsUsed) {
    Arrange(false);
    engine::LogCapture log;
    NewPlayerData p;
    EXPECT_EQ(p.GetCoinNum(), 500);
    EXPECT_NE(AsideName(), "");
    // The new save matches the template byte for byte, so it was not parsed and written out again
    // in another layout.
    EXPECT_EQ(ReadSave(), TemplateText());
    EXPECT_TRUE(log.Contains("template"));
}

// "[1,2,3]" and "42" are valid JSON but not objects, so parsing alone does not make a save
// readable. A byte order mark by itself is accepted; here the text after it is what fails. In
// BadUtf8, C3 opens a two-byte character but 28 cannot continue one.
INSTANTIATE_TEST_SUITE_P(Profile, UnreadableSave,
                         ::testing::Values(CorruptCase{"Garbage", "\x01\x02garbage"}, CorruptCase{"Empty", ""},
                                           CorruptCase{"Truncated", "{\"Coin\":12,\"Jew"},
                                           CorruptCase{"NotAnObject", "[1,2,3]"}, CorruptCase{"Number", "42"},
                                           CorruptCase{"BomThenGarbage", "\xEF\xBB\xBFnope"},
                                           CorruptCase{"BadUtf8", "{\"Coin\":1,\"ShopObjectList\":\"\xC3\x28\"}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, UnreadableBackupIsKeptAsideToo) {
    WriteSave("{{{", "NewPlayerData");
    WriteSave("}}}", "NewPlayerData.bak");
    NewPlayerData p;
    EXPECT_EQ(p.GetCoinNum(), 500);
    // Two names, both carrying the suffix, also means that no plain .bak is left after this load.
    EXPECT_EQ(Others().size(), 2u);  // both kept aside under new names
    for (auto& n : Others()) EXPECT_NE(n.find(".unreadable-"), std::string::npos) << n;
}

TEST_F(ProfileTest, MissingSaveWithABackupIsNotAFirstLaunch) {
    auto j = Json::parse(TemplateText());
    // A score the template does not have: treating the missing save as a new player would lose it.
    j["Score"] = 4242;
    WriteSave(j.dump(), "NewPlayerData.bak");
    NewPlayerData p;
    EXPECT_EQ(p.GetScore(), 4242);
    EXPECT_EQ(SavedJson()["Score"], 4242);
}

// The backup is the player's progress: when it cannot be written back as the save, the game
// still starts from it (and later saves keep trying).
TEST_F(ProfileTest, BackupThatCannotBeWrittenBackStillStarts) {
    auto j = Json::parse(TemplateText());
    j["Coin"] = 777;
    WriteSave(j.dump(), "NewPlayerData.bak");
    // This turns NewPlayerData itself into a folder with something inside, and a file cannot be
    // renamed over a folder that is not empty.
    std::filesystem::create_directories(Path() / "in-the-way");  // nothing can replace the save
    engine::LogCapture log;
    // Held by pointer because the profile has to outlive the statement inside ASSERT_NO_THROW.
    std::unique_ptr<NewPlayerData> p;
    ASSERT_NO_THROW(p = std::make_unique<NewPlayerData>());
    EXPECT_EQ(p->GetCoinNum(), 777);
    EXPECT_TRUE(log.Contains("cannot restore the save from the backup"));
    EXPECT_TRUE(p->saveFailing());
    EXPECT_NO_THROW(p->SaveData());
    EXPECT_TRUE(p->saveFailing());
    EXPECT_EQ(Json::parse(testing::ReadFileBytes(Path("NewPlayerData.bak")))["Coin"], 777);  // untouched
}

// A save that cannot be written never throws at the code that asked for it: it is told once
// per run of failures, the file keeps the last good save, and the next save tries again.
TEST_F(ProfileTest, FailedSavesAreToldOnceAndRetriedAtTheNextSave) {
    // One way to make writes fail: apply sets it up, lift undoes it, and says is a part of the
    // system's error text that must reach the callback.
    struct Cause {
        const char* name;
        std::function<void(const std::filesystem::path&)> apply, lift;
        const char* says;
    };
    // The limit holds for the whole process, so the old one is kept for lift. Between apply and
    // lift the test uses only EXPECT checks, since an ASSERT would return with the small limit
    // still in force.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const Cause causes[] = {
        {"something in the way", [](auto& d) { std::filesystem::create_directories(d / "NewPlayerData.tmp"); },
         [](auto& d) { std::filesystem::remove(d / "NewPlayerData.tmp"); }, "Is a directory"},
        {"full",
         [&](auto&) {
             // Going over the file size limit raises SIGXFSZ, which ends the process by default.
             // With the signal ignored, the write fails with an error instead.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit small = saved;
             // Only the soft limit is lowered; the hard one stays, so the process may raise it
             // back without privileges.
             small.rlim_cur = 64;
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [&](auto&) { setrlimit(RLIMIT_FSIZE, &saved); }, "File too large"},
    };
    for (const auto& c : causes) {
        SCOPED_TRACE(c.name);
        // Starts the static state afresh for each cause. The folder keeps its files, so the second
        // cause begins with the save and backup of the first.
        TearDown();
        SetUp();
        std::vector<std::string> told;
        NewPlayerData::saveFailed = [&](const std::string& why) { told.push_back(why); };
        NewPlayerData p;
        p.SetCoinNum(10);
        p.SaveData();
        ASSERT_FALSE(p.saveFailing());
        c.apply(data_.path());
        // Three failed saves in a row make one run of failures, hence a single message.
        for (int coins : {11, 12, 13}) {
            p.SetCoinNum(coins);
            EXPECT_NO_THROW(p.SaveData());
        }
        c.lift(data_.path());
        EXPECT_TRUE(p.saveFailing());
        ASSERT_EQ(told.size(), 1u) << "once, not at every save";
        EXPECT_NE(told[0].find(c.says), std::string::npos) << told[0];
        EXPECT_EQ(SavedJson()["Coin"], 10) << "the last good save stays";
        EXPECT_FALSE(std::filesystem::exists(Path("NewPlayerData.bak.tmp"))) << "no staging name left behind";
        // Nothing is set again: the 13 kept in memory since the last failed save is what gets
        // written now.
        p.SaveData();
        EXPECT_FALSE(p.saveFailing());
        EXPECT_EQ(SavedJson()["Coin"], 13);
        EXPECT_EQ(Others(), (std::vector<std::string>{"NewPlayerData.bak"}));
        // a new failure after a good save is told again
        c.apply(data_.path());
        // A save is attempted even though no value changed since the last one, so the new failure
        // is noticed.
        p.SaveData();
        c.lift(data_.path());
        EXPECT_EQ(told.size(), 2u);
        // The callback refers to told, which ends with this pass of the loop.
        NewPlayerData::saveFailed = nullptr;
    }
}

TEST_F(ProfileTest, SaveWithByteOrderMarkStillReads) {
    WriteSaveWith({{"Coin", 9}});
    // Puts the three bytes of a UTF-8 byte order mark in front of an otherwise good save.
    WriteSave("\xEF\xBB\xBF" + ReadSave());
    NewPlayerData p;
    EXPECT_EQ(p.GetCoinNum(), 9);
    p.SaveData();
    // The mark is not written back: the next save starts directly with the JSON object.
    EXPECT_EQ(ReadSave().front(), '{');
}

TEST_F(ProfileTest, MissingTemplateFailsTheLoad) {
    testing::TempDir empty;
    std::filesystem::create_directories(empty.path() / "NewData");
    // The data folder is empty too, so with no save, backup or template there is nothing left to
    // start from and the constructor throws.
    engine::Paths::SetContentOverride(empty.path());
    EXPECT_ANY_THROW(NewPlayerData p);
}

TEST_F(ProfileTest, UnwritableDataFolderStillStartsButSavesReportTheFailure) {
    // A plain file stands where a parent folder is needed, so the data folder cannot be created,
    // whatever permissions the user has.
    testing::WriteFileBytes(data_.path() / "blocker", "");
    engine::Paths::SetPersistentDataOverride((data_.path() / "blocker" / "sub").string());
    engine::LogCapture log;
    NewPlayerData p;
    // The profile runs from the template in memory, although nothing could be written.
    EXPECT_EQ(p.GetCoinNum(), 500);
    EXPECT_TRUE(log.Contains("cannot write the first save"));
    EXPECT_NO_THROW(p.SaveData());
    EXPECT_TRUE(p.saveFailing());
    EXPECT_NE(p.saveError().find("cannot create"), std::string::npos) << p.saveError();
}

TEST_F(ProfileTest, FileToolReadsWhatItWrites) {
    FileTool::createORwriteFile("note", "héllo\n");
    EXPECT_TRUE(FileTool::IsFileExists("note"));
    EXPECT_EQ(*FileTool::ReadFile("note"), "héllo\n");
    EXPECT_FALSE(FileTool::ReadFile("absent").has_value());
    EXPECT_FALSE(FileTool::IsFileExists("absent"));
    // UTF-16 with a byte-order mark comes back as UTF-8
    testing::WriteFileBytes(Path("u16"), std::string("\xFF\xFE" "h\0\xE9\0", 6));
    // After the FF FE mark come 68 00 and E9 00, low byte first: "h" and U+00E9, which is C3 A9 in
    // UTF-8.
    EXPECT_EQ(*FileTool::ReadFile("u16"), "h\xC3\xA9");
    EXPECT_EQ(FileTool::RootPath().back(), '/');
    // Missing parent folders are not created; the write throws.
    EXPECT_THROW(FileTool::createORwriteFile("no/such/folder/file", "x"), IOError);
}

// ---- encryption

struct DesCase {
    const char* name;
    std::string text;
};

class DesRoundTrip : public ::testing::TestWithParam<DesCase> {};

TEST_P(DesRoundTrip, DecryptsWhatItEncrypted) {
    auto enc = DesCode::EncryptDES(GetParam().text, "A1b2C3d4");
    ASSERT_TRUE(enc.has_value());
    // Base64 comes in groups of four characters, padded with "=".
    EXPECT_EQ(enc->size() % 4, 0u);
    EXPECT_EQ(enc->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
    EXPECT_EQ(*DesCode::DecryptDES(*enc, "A1b2C3d4"), GetParam().text);
    // A wrong key mostly breaks the padding and gives no result, but by chance the padding can
    // look valid, so some other text is accepted too.
    auto other = DesCode::DecryptDES(*enc, "Z9y8X7w6");
    EXPECT_TRUE(!other || *other != GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Profile, DesRoundTrip,
                         ::testing::Values(DesCase{"Empty", ""}, DesCase{"Ascii", "{\"Coin\":5}"},
                                           DesCase{"BlockSized", "12345678"},
                                           DesCase{"NonAscii", "金币 Münzen pièces ¡monedas! 🐱"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesCode, KnownAnswerAndFailures) {
    // DES-CBC/PKCS#7 of "12345678" under key "A1b2C3d4" and the build's IV, checked with openssl enc.
    auto enc = DesCode::EncryptDES("12345678", "A1b2C3d4");
    ASSERT_TRUE(enc);
    // 16 bytes make five groups of three and one byte over: 22 characters and "==", 24 in all.
    EXPECT_EQ(*enc, "uzW7AZFPbuCdfp+9lTnXaw==");  // two blocks: the text and a whole padding block
    EXPECT_FALSE(DesCode::DecryptDES("not base64!", "A1b2C3d4").has_value());
    EXPECT_FALSE(DesCode::DecryptDES("QUJD", "A1b2C3d4").has_value());  // 3 bytes: not whole blocks
    // Even an empty text encrypts to one padding block, so empty input cannot be the result of an
    // encryption.
    EXPECT_FALSE(DesCode::DecryptDES("", "A1b2C3d4").has_value());
    EXPECT_FALSE(DesCode::EncryptDES("x", "short").has_value());  // no 8-character key
    EXPECT_FALSE(DesCode::DecryptDES(*enc, "short").has_value());
    // only the first 8 characters of the password count
    EXPECT_EQ(*DesCode::DecryptDES(*enc, "A1b2C3d4-and-more"), "12345678");
}

// The password is cut or filled to eight characters: "abc" takes the first five of the fallback,
// and a longer identifier keeps its first eight.
TEST(DesCode, PasswordIsTheIdentifierCompletedByTheFallback) {
    DesCode::ssidIdentifier.clear();
    EXPECT_EQ(DesCode::PassWord(), std::string(save_settings::kDesFallbackPassword));
    DesCode::ssidIdentifier = "abc";
    EXPECT_EQ(DesCode::PassWord(), "abc" + std::string(save_settings::kDesFallbackPassword).substr(0, 5));
    DesCode::ssidIdentifier = "0123456789abcdef";
    EXPECT_EQ(DesCode::PassWord(), "01234567");
    DesCode::ssidIdentifier.clear();
}

TEST_F(ProfileTest, EncryptedSaveDoesNotOpenOnAnotherDevice) {
    DesCode::ssidIdentifier = "device-one-id";
    {
        NewPlayerData p(true);
        // The constructor has already written the first save, encrypted, and decrypting it gives
        // the template text unchanged.
        EXPECT_EQ(*DesCode::DecryptDES(ReadSave(), DesCode::PassWord()), TemplateText());
        p.SetCoinNum(808);
        p.SaveData();
        // "{" is not in the Base64 alphabet, so finding none shows that the JSON did not go out in
        // plain form.
        EXPECT_EQ(ReadSave().find('{'), std::string::npos);
    }
    // The same identifier still opens the file, which shows that the failure below comes from the
    // changed identifier alone.
    EXPECT_EQ(NewPlayerData(true).GetCoinNum(), 808);
    // a different identifier cannot read either the save or its backup: kept aside, template used
    DesCode::ssidIdentifier = "device-two-id";
    NewPlayerData other(true);
    EXPECT_EQ(other.GetCoinNum(), 500);
    int aside = 0;
    for (auto& n : Others()) aside += n.find(".unreadable-") != std::string::npos;
    EXPECT_EQ(aside, 2);
}

// ---- launch

class BootTest : public ::tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set after the base SetUp, so that nothing done there can replace it.
        engine::Paths::SetContentOverride(std::string(TAVRIN_TEST_FIXTURES) + "/profile/content");
        NewPlayerData::ResetInstance();
    }
    void TearDown() override {
        // The profile is dropped first, while the engine set up by the base class is still there.
        NewPlayerData::ResetInstance();
        EngineTest::TearDown();
        engine::Paths::Reset();
    }
    // Reads the file and not the live instance, so it shows what has really been saved.
    Json Saved() { return Json::parse(testing::ReadFileBytes(dataDir() + "NewPlayerData")); }
};

TEST_F(BootTest, LoadsBeforeTheFirstFrameAndSavesOnPauseAndQuit) {
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "NewPlayerData"));
    ProfileBoot::LoadAtLaunch();
    ProfileBoot::LoadAtLaunch();  // listeners are added once
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "NewPlayerData"));
    EXPECT_EQ(app().onQuit.size(), 1u);
    EXPECT_EQ(app().onPause.size(), 1u);
    Frames(2);
    NewPlayerData::Instance().SetCoinNum(61);
    app().SetPaused(true);
    // Read straight after the call, so the save made on pause must be finished by the time
    // SetPaused returns.
    EXPECT_EQ(Saved()["Coin"], 61);
    NewPlayerData::Instance().SetCoinNum(62);
    app().SetPaused(false);  // resuming does not save
    EXPECT_EQ(Saved()["Coin"], 61);
    // The 62 has been only in memory since before the resume; quitting is what brings it to disk.
    app().Quit();
    EXPECT_EQ(Saved()["Coin"], 62);
}

} // namespace
} // namespace tavrin
