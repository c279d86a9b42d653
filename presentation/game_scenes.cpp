#include "presentation/game_scenes.h"

#include "foundation/character_data.h"
#include "foundation/daily_mission_data.h"
#include "foundation/language_data.h"
#include "foundation/pay_data.h"
#include "foundation/power_upgrade_data.h"
#include "foundation/task_data.h"
#include "foundation/treasure_box_data.h"
#include "platform/app/application.h"
#include "platform/audio/audio_library.h"
#include "platform/render/renderer.h"
#include "presentation/game_pictures.h"
#include "platform/services/house_advert_sdk.h"
#include "platform/services/sandbox_store.h"
#include "platform/services/scripted_services.h"
#include "presentation/scene_load_operation.h"
#include "presentation/startup_scenes.h"
#include "profile/profile_boot.h"
#include "services/game_sounds.h"
#include "track/customs_group_data.h"
#include "track/game_item_data.h"
#include "track/road_build_name_data.h"
#include "track/track_move_data.h"

namespace tavrin {

namespace {

// Fills in a service only where none is set, so one installed earlier, by a test or by a previous
// build of the scene, is kept. A headless run gets the house adverts only when desktopWhenHeadless
// is true.
void ChooseServices(bool desktopWhenHeadless) {
    bool desktop = !engine::Application::Get().headless || desktopWhenHeadless;
    if (!engine::AdvertisingSdk::IsSet()) {
        if (desktop) {
            engine::AdvertisingSdk::Set(std::make_unique<engine::HouseAdvertSdk>(engine::HouseAdvertOptions::FromPrefs()));
        } else {
            auto sdk = std::make_unique<engine::ScriptedAdvertisingSdk>();
            // Set while sdk still owns the object: the move below leaves the pointer empty.
            sdk->holdLoads = true;  // no network: nothing ever loads
            engine::AdvertisingSdk::Set(std::move(sdk));
        }
    }
    // the sandbox store headless too: it answers only when its Confirm or Cancel is tapped,
    // so a script can buy (`tap Confirm`) and a run without one never pays
    if (!engine::AndroidSide::IsSet()) engine::AndroidSide::Set(std::make_unique<engine::SandboxStore>());
}

} // namespace

void RegisterGameScenes(const GameSceneOptions& options) {
    GameSounds::Install();
    GamePictures::Install();
    // the main scene's content, loaded on the loader thread while the bar runs
    SceneLoadOperation::SetPreload("UIScene", {
        [] { LanguageData::Instance().JustInit(); },
        [] { CharacterData::Instance().JustInit(); },
        [] { PowerUpgradeData::Instance().JustInit(); },
        [] { PayData::Instance().JustInit(); },
        [] { TaskData::Instance().JustInit(); },
        [] { DailyMissionData::Instance().JustInit(); },
        [] { TreasureBoxData::Instance().JustInit(); },
        [] { GameItemData::Instance().JustInit(); },
        [] { CustomsGroupData::Instance().JustInit(); },
        [] { RoadBuildNameData::Instance().JustInit(); },
        [] { TrackMoveData::Instance().JustInit(); },
        // every sound, synthesised off the main thread (a launch into a run has them loaded beside it)
        [] {
            if (!engine::AudioLibrary::loadingInBackground()) engine::AudioLibrary::Entries();
        },
    });
    auto& app = engine::Application::Get();
    app.RegisterScene("Splash", {[](engine::Scene& s) {
                                     ProfileBoot::LoadAtLaunch();
                                     BuildSplashScene(s);
                                 },
                                 {}});
    app.RegisterScene("LoadingScene", {[](engine::Scene& s) { BuildLoadingScene(s); }, {}});
    app.RegisterScene("UIScene", {[options](engine::Scene& s) {
                                      ProfileBoot::LoadAtLaunch();
                                      ChooseServices(options.desktopServicesWhenHeadless);
                                      UIScene::Build(s, options.ui);
                                      // a window's software renderer compiles nothing in play
                                      engine::Renderer::Prepare();
                                  },
                                  [] { SceneLoadOperation::PreloadNow("UIScene"); }});
}

} // namespace tavrin
