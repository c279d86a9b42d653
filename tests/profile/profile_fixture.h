/*
 * Gives profile tests a temporary data folder and points the content path at the fixture template,
 * so a profile under test reads and writes real files. SetUp and TearDown reset the state shared
 * across the process: the path overrides, the NewPlayerData instance, the clock override and the
 * DES identifier. Tests plant files through WriteSave or WriteSaveWith before they build a
 * profile, then look at the disk through ReadSave, SavedJson and Others.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/date_time.h"
#include "platform/content/paths.h"
#include "profile/des_code.h"
#include "profile/new_player_data.h"
#include "tests/support/engine_fixture.h"

namespace tavrin::testing {

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// alike here.
inline std::string ReadFileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A private data folder and the fixture template for each test.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetPersistentDataOverride(data_.path().string());
        engine::Paths::SetContentOverride(FixtureContent());
        NewPlayerData::ResetInstance();
        DesCode::ssidIdentifier.clear();
    }
    void TearDown() override {
        NewPlayerData::ResetInstance();
        engine::Paths::Reset();
        DateTime::SetNowOverride(std::nullopt);
        DesCode::ssidIdentifier.clear();
    }
    static std::string FixtureContent() { return std::string(TAVRIN_TEST_FIXTURES) + "/profile/content"; }
    static std::string TemplateText() { return ReadFileBytes(FixtureContent() + "/NewData/NewPlayerData"); }
    std::filesystem::path Path(const std::string& name = "NewPlayerData") const { return data_.path() / name; }
    std::string ReadSave() const { return ReadFileBytes(Path()); }
    nlohmann::json SavedJson() const { return nlohmann::json::parse(ReadSave()); }
    void WriteSave(const std::string& text, const std::string& name = "NewPlayerData") const {
        WriteFileBytes(Path(name), text);
    }
    // A save holding the template with some keys changed.
    void WriteSaveWith(const nlohmann::json& changes) const {
        // A null in changes removes the key, so this helper cannot store a null value.
        auto j = nlohmann::json::parse(TemplateText());
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it->is_null()) j.erase(it.key());
            else j[it.key()] = *it;
        }
        WriteSave(j.dump());
    }
    // Names in the data folder other than the save itself.
    std::vector<std::string> Others() const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(data_.path()))
            if (e.path().filename() != "NewPlayerData") out.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting lets tests compare the whole list.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Belongs to the fixture object, so calling TearDown and SetUp again inside one test keeps the
    // files already written.
    TempDir data_;
};

} // namespace tavrin::testing
