// tavrin: the game's entry point.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "platform/app/application.h"
#include "platform/content/paths.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_host.h"
#include "platform/audio/audio_toolkit.h"
#include "platform/input/input.h"
#include "profile/new_player_data.h"
#include "profile/profile_boot.h"
#include "platform/input/scripted_input.h"
#include "runflow/game_scenes.h"
#include "town/town_wiring.h"
#include "runner/run_trace.h"
#include "track/track_world.h"

namespace {

void PrintHelp() {
    std::cout << "usage: tavrin [options]\n"
                 "  --headless         run without window or sound at a fixed frame time\n"
                 "  --frames N         stop after N frames (headless default: 600)\n"
                 "  --dt SECONDS       frame time of a headless run (default 1/60)\n"
                 "  --seed N           seed of the game's random generator\n"
                 "  --data-dir DIR     keep the save file and preferences in DIR\n"
                 "  --screenshot FILE  write a PNG of frame --at-frame N (default 120), then quit\n"
                 "  --at-frame N       the frame of --screenshot\n"
                 "  --start-run        enter a run at launch, as the town's start button does\n"
                 "  --input FILE       scripted input: lines 'FRAME swipe left|right|up|down',\n"
                 "                     'FRAME key NAME', 'FRAME press|move|release X Y' (window pixels)\n"
                 "  --trace FILE       JSON Lines: one object per frame and per event ('-': stdout)\n"
                 "  --dev              developer keys A D W S F Q R T act directly\n"
                 "  --bot              the autoplayer plays a run (implies --start-run)\n"
                 "  --help             this text\n";
}

struct Options {
    bool headless = false;
    int frames = -1;
    float dt = 1.f / 60.f;
    std::string screenshot;
    int atFrame = 120;
    bool startRun = false;
    bool bot = false;
    bool dev = false;
    std::string inputPath;
    std::string tracePath;
};

// Returns -1 to go on, else the exit code.
int Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* what) -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(a + " needs " + what);
            return argv[++i];
        };
        try {
            if (a == "--help" || a == "-h") { PrintHelp(); return 0; }
            else if (a == "--headless") o.headless = true;
            else if (a == "--frames") o.frames = std::stoi(next("a number"));
            else if (a == "--dt") o.dt = std::stof(next("seconds"));
            else if (a == "--seed") engine::Random::Seed(std::stoull(next("a number")));
            else if (a == "--data-dir") engine::Paths::SetPersistentDataOverride(next("a folder"));
            else if (a == "--screenshot") o.screenshot = next("a file name");
            else if (a == "--at-frame") o.atFrame = std::stoi(next("a frame number"));
            else if (a == "--start-run") o.startRun = true;
            else if (a == "--input") o.inputPath = next("a file");
            else if (a == "--trace") o.tracePath = next("a file");
            else if (a == "--dev") o.dev = true;
            else if (a == "--bot") o.bot = o.startRun = true;
            else {
                std::cerr << "tavrin: unknown option " << a << " (see --help)\n";
                return 2;
            }
        } catch (const std::invalid_argument& e) {
            std::string what = e.what();
            std::cerr << "tavrin: " << (what.rfind("--", 0) == 0 ? what : "bad value for " + a) << "\n";
            return 2;
        } catch (const std::out_of_range&) {
            std::cerr << "tavrin: value out of range for " << a << "\n";
            return 2;
        }
    }
    if (o.frames == 0 || o.dt <= 0 || o.atFrame < 1) {
        std::cerr << "tavrin: --frames, --dt and --at-frame must be positive\n";
        return 2;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (int rc = Parse(argc, argv, opt); rc >= 0) return rc;
    try {
        engine::Paths::Content();
    } catch (const engine::ContentNotFound& e) {
        std::cerr << "tavrin: " << e.what() << "\n";
        return 1;
    }
    auto& app = engine::Application::Get();
    app.fixedFrameTime = opt.dt;

    std::unique_ptr<engine::SdlHost> host;
    if (!opt.headless) {
        try {
            host = std::make_unique<engine::SdlHost>();
        } catch (const engine::DisplayUnavailable& e) {
            engine::LogLine(engine::LogLevel::Warning) << "no window (" << e.what() << "): running headless";
        }
    }
    if (!opt.screenshot.empty()) {
        if (!host) {
            std::cerr << "tavrin: --screenshot needs a window (run under xvfb-run when there is no display)\n";
            return 1;
        }
        engine::Screenshot::Schedule(opt.screenshot, opt.atFrame, [](bool ok) {
            engine::Application::Get().Quit(ok ? 0 : 1);
        });
    }

    engine::ScriptedInput script;
    if (!opt.inputPath.empty()) {
        try {
            script = engine::ScriptedInput::Load(opt.inputPath);
        } catch (const std::exception& e) {
            std::cerr << "tavrin: " << e.what() << "\n";
            return 1;
        }
    }
    tavrin::RunTrace trace;
    if (!opt.tracePath.empty() && !trace.Open(opt.tracePath)) {
        std::cerr << "tavrin: cannot write the trace " << opt.tracePath << "\n";
        return 1;
    }

    // the profile is read (and written at first launch) before the first frame
    tavrin::ProfileBoot::LoadAtLaunch();
    app.headless = !host;  // headless runs get the silent audio backend
    engine::Input::developerKeys = opt.dev;

    tavrin::GameSceneOptions scenes;
    scenes.ui.developerKeys = opt.dev;
    scenes.ui.startRun = opt.startRun;
    tavrin::InstallTownLinks();
    tavrin::RegisterGameScenes(scenes);
    if (opt.startRun) {
        // a player who starts runs from the town has finished the run tutorial
        auto& profile = tavrin::NewPlayerData::Instance();
        if (profile.GetGuideState() == 0) profile.SetGuideState(1);
        app.LoadScene("UIScene");
        if (opt.bot) tavrin::TrackWorld::AddBot(&tavrin::UIScene::Current().runRoot->transform(), true);
    } else {
        app.LoadScene(tavrin::FirstSceneName());
    }
    if (!opt.inputPath.empty()) engine::ScriptedInput::Play(std::move(script));
    if (!opt.tracePath.empty()) trace.Install();

    int rc = 0;
    if (host) {
        app.headless = false;
        rc = app.Run(*host);
    } else {
        app.headless = true;
        app.RunFrames(opt.frames < 0 ? 600 : opt.frames, opt.dt);
        app.Quit(0);
        rc = app.exitCode();
    }
    trace.Close();
    // the scene goes before the window that shows it
    app.Shutdown();
    engine::AudioToolkit::Get().Shutdown();
    host.reset();
    return rc;
}
