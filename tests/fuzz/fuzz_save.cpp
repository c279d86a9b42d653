// libFuzzer: any bytes as the save file must load (falling back when unreadable),
// leave every getter working within the profile's rules, and save back a whole JSON object.
// Inputs go up to 256 KB by default, past the 200 KB of a save nested 100,000 deep.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/paths.h"
#include "platform/core/log.h"
#include "profile/new_player_data.h"
#include "tests/fuzz/fuzz_defaults.h"

namespace {
std::filesystem::path Setup() {
    // every input is saved (and flushed to disk): in memory when the machine has a tmpfs
    std::error_code ec;
    const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                     : std::filesystem::temp_directory_path();
    auto dir = base / ("tavrin-fuzz-save-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    engine::Paths::SetPersistentDataOverride(dir.string());
    engine::Paths::SetContentOverride(std::string(TAVRIN_TEST_FIXTURES) + "/profile/content");
    engine::Log::SetLevel(engine::LogLevel::Off);
    return dir;
}
} // namespace

// Default run options of this target: inputs up to 256 KB from the start, and the save's tokens.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tavrin::fuzz::AddDefaults(argc, argv, {"-max_len=262144", "-len_control=0",
                                           std::string("-dict=") + TAVRIN_FUZZ_DIR + "/save.dict"});
    return 0;
}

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
    // what the load clamps stays in range
    if (p.GetCoinNum() < 0 || p.GetScoreFactor() < 1 || p.GetScoreFactor() > 49 || p.GetBuildLeve()->size() != 12)
        std::abort();
    if (!p.HasCharacterId(p.GetChosenCharacter()) || p.GetLanguage() < 1 || p.GetLanguage() > 5) std::abort();
    p.SaveData();
    if (p.saveFailing()) std::abort();
    std::ifstream in(dir / "NewPlayerData", std::ios::binary);
    if (!nlohmann::json::parse(in, nullptr, false).is_object()) std::abort();
    return 0;
}
