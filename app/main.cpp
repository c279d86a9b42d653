// tavrin: the game's entry point.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/content_check.h"
#include "foundation/date_time.h"
#include "platform/app/application.h"
#include "platform/app/frame_stats.h"
#include "presentation/dev_tools.h"
#include "platform/content/data_folder_lock.h"
#include "platform/content/paths.h"
#include "platform/core/huge_pages.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/texture.h"
#include "platform/render/sdl_host.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/audio_toolkit.h"
#include "platform/input/input.h"
#include "profile/new_player_data.h"
#include "profile/profile_boot.h"
#include "platform/input/scripted_input.h"
#include "presentation/game_scenes.h"
#include "services/game_sounds.h"
#include "runner/run_trace.h"
#include "track/track_world.h"

namespace {

void PrintHelp() {
    std::cout << "usage: tavrin [options]\n"
                 "  --headless         run without window or sound at a fixed frame time\n"
                 "  --frames N         stop after N frames, 1 to 10000000 (headless default: 600;\n"
                 "                     a window: until closed)\n"
                 "  --dt SECONDS       frame time of a headless run, 0.001 to 1 (default 1/60)\n"
                 "  --seed N           seed of the game's random generator, 0 to 2^64-1\n"
                 "  --data-dir DIR     keep the save file and preferences in DIR\n"
                 "  --screenshot FILE  write a PNG of frame --at-frame N (default 120), then quit\n"
                 "  --at-frame N       the frame of --screenshot, 1 to 10000000\n"
                 "  --start-run        enter a run at launch, as the town's start button does\n"
                 "  --input FILE       scripted input: lines 'FRAME swipe left|right|up|down',\n"
                 "                     'FRAME key NAME', 'FRAME press|move|release X Y' (window pixels)\n"
                 "  --trace FILE       JSON Lines: one object per frame and per event ('-': stdout)\n"
                 "  --dev              developer keys A D W S F Q R T act directly; the developer overlay (F1 hides it)\n"
                 "  --bot              the autoplayer plays a run (implies --start-run)\n"
                 "  --stats            at exit print one JSON object of frame figures to stdout\n"
                 "  --paced            headless: keep real time between frames (1/dt per second)\n"
                 "  --now \"YYYY-MM-DD HH:MM:SS\"  start the local clock there; it runs with the frames\n"
                 "                     (a scripted run can cross 20:00 or midnight)\n"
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
    bool stats = false;
    bool paced = false;
    std::string inputPath;
    std::string tracePath;
};

// Ranges of the numeric options. A frame count stops at about 46 hours of 60 fps; a frame
// time outside a millisecond to a second is no frame the game is made for.
constexpr long long kMaxFrames = 10'000'000;
constexpr double kMinDt = 0.001, kMaxDt = 1.0;

struct BadValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// At most a short prefix of what the user typed, so a huge argument makes a short line.
std::string Quoted(std::string_view v) {
    constexpr size_t kMax = 40;
    if (v.size() <= kMax) return "'" + std::string(v) + "'";
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(v[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 letter
    return "'" + std::string(v.substr(0, cut)) + "...'";
}

long long WholeNumber(const std::string& opt, std::string_view v, long long lo, long long hi) {
    long long n = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || n < lo || n > hi)
        throw BadValue("bad value for " + opt + ": " + Quoted(v) + " (a whole number from " + std::to_string(lo) +
                       " to " + std::to_string(hi) + ")");
    return n;
}

uint64_t Seed(const std::string& opt, std::string_view v) {
    uint64_t n = 0;
    // digits only: from_chars would take no sign, but say so plainly for "-1" and "+1"
    bool digits = !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    if (!digits || r.ec != std::errc() || r.ptr != v.data() + v.size())
        throw BadValue("bad value for " + opt + ": " + Quoted(v) + " (a whole number from 0 to 18446744073709551615)");
    return n;
}

double Seconds(const std::string& opt, std::string_view v, double lo, double hi) {
    double d = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), d);
    if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || !std::isfinite(d) || d < lo || d > hi) {
        char range[64];
        std::snprintf(range, sizeof range, " (seconds from %g to %g)", lo, hi);
        throw BadValue("bad value for " + opt + ": " + Quoted(v) + range);
    }
    return d;
}

std::string NonEmpty(const std::string& opt, const std::string& v, const char* what) {
    if (v.empty()) throw BadValue("bad value for " + opt + ": " + what + " cannot be empty");
    return v;
}

// Exactly "YYYY-MM-DD HH:MM:SS", a moment that exists.
tavrin::DateTime LocalTime(const std::string& opt, const std::string& v) {
    auto d = v.size() == 19 && v[4] == '-' && v[7] == '-' && v[10] == ' ' && v[13] == ':' && v[16] == ':'
                 ? tavrin::DateTime::TryParse(v)
                 : std::nullopt;
    if (!d) throw BadValue("bad value for " + opt + ": " + Quoted(v) + " (a local time \"YYYY-MM-DD HH:MM:SS\")");
    return *d;
}

// Returns -1 to go on, else the exit code. Every value is checked whole, before anything runs.
int Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* what) -> std::string {
            if (i + 1 >= argc) throw BadValue(a + " needs " + what);
            return argv[++i];
        };
        try {
            if (a == "--help" || a == "-h") { PrintHelp(); return 0; }
            else if (a == "--headless") o.headless = true;
            else if (a == "--frames") o.frames = static_cast<int>(WholeNumber(a, next("a number"), 1, kMaxFrames));
            else if (a == "--dt") o.dt = static_cast<float>(Seconds(a, next("seconds"), kMinDt, kMaxDt));
            else if (a == "--seed") engine::Random::Seed(Seed(a, next("a number")));
            else if (a == "--data-dir") engine::Paths::SetPersistentDataOverride(NonEmpty(a, next("a folder"), "the folder"));
            else if (a == "--screenshot") o.screenshot = NonEmpty(a, next("a file name"), "the file name");
            else if (a == "--at-frame") o.atFrame = static_cast<int>(WholeNumber(a, next("a frame number"), 1, kMaxFrames));
            else if (a == "--start-run") o.startRun = true;
            else if (a == "--input") o.inputPath = NonEmpty(a, next("a file"), "the file name");
            else if (a == "--trace") o.tracePath = NonEmpty(a, next("a file"), "the file name");
            else if (a == "--dev") o.dev = true;
            else if (a == "--bot") o.bot = o.startRun = true;
            else if (a == "--stats") o.stats = true;
            else if (a == "--paced") o.paced = true;
            else if (a == "--now") tavrin::DateTime::StartClockAt(LocalTime(a, next("a date and time")));
            else {
                std::cerr << "tavrin: unknown option " << Quoted(a) << " (see --help)\n";
                return 2;
            }
        } catch (const BadValue& e) {
            std::cerr << "tavrin: " << e.what() << "\n";
            return 2;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    engine::FrameStats::MarkLaunch();
    // before anything is built: the frame's objects then sit on a few 2 MB pages
    engine::HugePages::ReserveHeap(std::size_t{32} << 20);
    Options opt;
    if (int rc = Parse(argc, argv, opt); rc >= 0) return rc;
    // One game per data folder: a second one would overwrite the first one's progress.
    {
        std::string why;
        const std::string folder = engine::Paths::PersistentData();
        switch (engine::DataFolderLock::Acquire(folder, &why)) {
        case engine::DataFolderLock::Result::Held: break;
        case engine::DataFolderLock::Result::Busy:
            std::cerr << "tavrin: another game is using the data folder " << folder << "\n";
            return 1;
        case engine::DataFolderLock::Result::Unlockable:
            // nothing can be saved there either; the game says so when it first tries
            engine::LogLine(engine::LogLevel::Warning) << "data folder not locked: " << why;
            break;
        }
    }
    try {
        engine::Paths::Content();
    } catch (const engine::ContentNotFound& e) {
        std::cerr << "tavrin: " << e.what() << "\n";
        return 1;
    }
    // a broken table would otherwise surface frames later as a half-built screen or a crash
    if (std::string fault = tavrin::ContentCheck::FirstFault(); !fault.empty()) {
        std::cerr << "tavrin: bad content: " << fault << "\n";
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
            // a script that cannot be read or parsed is a bad --input value
            std::cerr << "tavrin: " << e.what() << "\n";
            return 2;
        }
    }
    tavrin::RunTrace trace;
    if (!opt.tracePath.empty() && !trace.Open(opt.tracePath)) {
        std::cerr << "tavrin: cannot write the trace " << opt.tracePath << "\n";
        return 2;
    }

    // the profile is read (and written at first launch) before the first frame
    // save points cost a frame only the capture; a saver thread writes
    tavrin::NewPlayerData::saveInBackground = true;
    tavrin::ProfileBoot::LoadAtLaunch();
    app.headless = !host;  // headless runs get the silent audio backend
    // nothing is drawn headless, so nothing is culled, sorted or laid out into quads
    engine::Renderer::drawListsWithoutGL = host != nullptr;
    // nor are any pictures painted: headless, nothing shows or reads their pixels
    engine::Texture::paintPixels = host != nullptr;
    engine::Input::developerKeys = opt.dev;

    tavrin::GameSceneOptions scenes;
    scenes.ui.developerKeys = opt.dev;
    scenes.ui.startRun = opt.startRun;
    tavrin::RegisterGameScenes(scenes);
    // sounds come from the data folder once a launch has rendered them
    engine::AudioLibrary::SetCacheFile(tavrin::GameSounds::kCacheFile);
    // a launch straight into a run builds its scene on this thread: the sounds are read
    // or rendered beside it and its first frames, not before them
    if (opt.startRun) engine::AudioLibrary::LoadInBackground();
    if (opt.startRun) {
        // a player who starts runs from the town has finished the run tutorial
        auto& profile = tavrin::NewPlayerData::Instance();
        if (profile.GetGuideState() == 0) profile.SetGuideState(1);
        app.LoadScene("UIScene");
        if (opt.bot && app.failure().empty()) tavrin::TrackWorld::AddBot(&tavrin::UIScene::Current().runRoot->transform(), true);
    } else {
        app.LoadScene(tavrin::FirstSceneName());
    }
    {
        // the developer overlay: --dev, or F1 in a development build
        tavrin::DevTools::Device device;
        if (host) {
            device.glRenderer = host->glDescription();
            device.windowSize = [h = host.get()](int& w, int& hh) { h->WindowSize(w, hh); };
        }
        tavrin::DevTools::Install(opt.dev, std::move(device));
    }
    if (!opt.inputPath.empty()) engine::ScriptedInput::Play(std::move(script));
    if (!opt.tracePath.empty()) trace.Install();

    if (opt.stats) engine::FrameStats::Enable(opt.frames > 0 && opt.frames < 1000000 ? opt.frames + 1 : 1000000);
    int rc = 0;
    if (host) {
        app.headless = false;
        if (opt.frames > 0) {
            // a window stops after --frames too (measurements, scripts)
            app.AddHook(engine::FramePhase::Destroy, [left = opt.frames]() mutable {
                if (--left <= 0) engine::Application::Get().Quit(0);
            });
        }
        rc = app.Run(*host);
    } else {
        app.headless = true;
        app.pacedHeadless = opt.paced;
        app.RunFrames(opt.frames < 0 ? 600 : opt.frames, opt.dt);
        app.Quit(0);
        rc = app.exitCode();
    }
    // a scene that could not be built stopped the game (never half a screen)
    if (!app.failure().empty()) {
        std::cerr << "tavrin: " << app.failure() << "\n";
        rc = 1;
    }
    trace.Close();
    if (opt.stats) {
        std::cout << engine::FrameStats::Json() << std::endl;
        if (const char* log = std::getenv("TAVRIN_FRAME_LOG"); log && *log && !engine::FrameStats::WriteFrames(log))
            std::cerr << "tavrin: cannot write the frame log " << log << "\n";
        const auto sum = engine::FrameStats::Summarise();
        engine::LogLine(engine::LogLevel::Info) << "main-thread CPU per frame: " << sum.mainCpuUsPerFrame << " us (whole process "
                                                << sum.processCpuUsPerFrame << " us); first frame "
                                                << sum.launchToFirstFrameMs << " ms after launch";
        if (const auto& t = engine::Renderer::totals(); host && t.frames > 0) {
            const double n = t.frames;
            engine::LogLine(engine::LogLevel::Info) << "drawn per frame: " << t.drawCalls / n << " draw calls, " << t.triangles / n << " triangles, "
                                                    << t.vertices / n << " vertices, " << t.meshes / n << " meshes (" << t.culled / n << " culled), " << t.sprites / n << " sprites, "
                                                    << t.particles / n << " particles, " << t.quads2D / n << " interface quads, "
                                                    << t.textureUploads / n << " picture and " << t.meshUploads / n << " mesh uploads, "
                                                    << t.uploadBytes / n << " bytes copied";
        }
        engine::LogLine(engine::LogLevel::Info) << "steady frames with a save point: " << sum.saveFrames << ", the longest "
                                                << sum.saveWorkMax << " us (the save points themselves at most " << sum.savePointMax << " us), at most " << sum.saveAllocsMax
                                                << " allocations; other steady frames at most " << sum.otherAllocsMax;
    }
    // the scene goes before the window that shows it
    app.Shutdown();
    // what the scene saved on its way out is on disk before the saver thread stops
    if (tavrin::NewPlayerData::HasInstance()) tavrin::NewPlayerData::Instance().SetBackgroundSaving(false);
    // Progress the player believes kept must not be reported as a clean exit.
    if (tavrin::NewPlayerData::HasInstance() && tavrin::NewPlayerData::Instance().saveFailing()) {
        std::cerr << "tavrin: progress could not be saved: " << tavrin::NewPlayerData::Instance().saveError() << "\n";
        if (rc == 0) rc = 3;
    }
    engine::AudioToolkit::Get().Shutdown();
    host.reset();
    engine::AudioLibrary::JoinBackgroundLoad();
    return rc;
}
