#pragma once
// The shown town that the interface benchmarks measure: a data folder of this program's
// own, scripted adverts and store, the main scene loaded and settled.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/application.h"
#include "platform/content/paths.h"
#include "platform/core/log.h"
#include "platform/services/advertising_sdk.h"
#include "platform/services/android_side.h"
#include "platform/services/scripted_services.h"
#include "presentation/game_scenes.h"
#include "profile/new_player_data.h"

namespace bench {

inline constexpr float kTownDt = 1.f / 60.f;

// One folder per benchmark program and process, so programs run side by side.
inline std::filesystem::path TownDataDir(const std::string& program) {
    static const std::filesystem::path d = [&] {
        auto p = std::filesystem::temp_directory_path() /
                 ("tavrin-bench-" + program + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return d;
}

// `prepare` runs once the data folder is set and before the profile is read again (resets
// of other singletons); `setup` then shapes the player (clock, guide state, currencies).
inline engine::Application& LoadTown(const std::string& program, const std::function<void()>& prepare,
                                     const std::function<void(tavrin::NewPlayerData&)>& setup) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    auto& app = engine::Application::Get();
    app.Shutdown();
    engine::Paths::SetPersistentDataOverride(TownDataDir(program).string() + "/");
    if (prepare) prepare();
    tavrin::NewPlayerData::ResetInstance();
    setup(tavrin::NewPlayerData::Instance());
    engine::AdvertisingSdk::Set(std::make_unique<engine::ScriptedAdvertisingSdk>());
    engine::AndroidSide::Set(std::make_unique<engine::ScriptedAndroidSide>());
    tavrin::GameSceneOptions o;
    o.ui.prewarmPools = false;
    tavrin::RegisterGameScenes(o);
    app.LoadScene("UIScene");
    app.RunFrames(180, kTownDt);  // the auto-open wait, the music, the map's life all started
    return app;
}

} // namespace bench
