// libFuzzer: any bytes as the save file must load (falling back when unreadable),
// leave every getter working, and save back a whole JSON object.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/paths.h"
#include "platform/core/log.h"
#include "profile/new_player_data.h"

namespace {
std::filesystem::path Setup() {
    auto dir = std::filesystem::temp_directory_path() / ("tavrin-fuzz-save-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    engine::Paths::SetPersistentDataOverride(dir.string());
    engine::Paths::SetContentOverride(std::string(TAVRIN_TEST_FIXTURES) + "/profile/content");
    engine::Log::SetLevel(engine::LogLevel::Off);
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = Setup();
    for (auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove(e.path());
    std::ofstream(dir / "NewPlayerData", std::ios::binary) << std::string(reinterpret_cast<const char*>(data), size);
    tavrin::NewPlayerData p;
    p.GetCoinNum();
    p.GetHadCharacters();
    p.GetScoreFactor();
    p.GetBuildLevelById(3);
    p.GetHangonTBList();
    p.GeTLastOpenFreeTBTime();
    p.GetCurrentDay();
    p.GetCurrentProgress();
    p.GetLanguage();
    p.GetDailyNumsStr();
    p.HasCharacterId(1001);
    p.GetUnlockCharList();
    p.GetFinishedTasks();
    p.SaveData();
    std::ifstream in(dir / "NewPlayerData", std::ios::binary);
    if (!nlohmann::json::parse(in, nullptr, false).is_object()) std::abort();
    return 0;
}
