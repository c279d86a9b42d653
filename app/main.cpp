// tavrin: the game's entry point.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/app/application.h"
#include "platform/content/paths.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace {

void PrintHelp() {
    std::cout << "usage: tavrin [options]\n"
                 "  --headless         run without window or sound at a fixed frame time\n"
                 "  --frames N         stop after N frames (headless default: 600)\n"
                 "  --dt SECONDS       frame time of a headless run (default 1/60)\n"
                 "  --seed N           seed of the game's random generator\n"
                 "  --data-dir DIR     keep the save file and preferences in DIR\n"
                 "  --help             this text\n";
}

} // namespace

int main(int argc, char** argv) {
    bool headless = false;
    int frames = -1;
    float dt = 1.f / 60.f;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "tavrin: " << a << " needs " << what << "\n";
                std::exit(2);
            }
            return argv[++i];
        };
        try {
            if (a == "--help" || a == "-h") { PrintHelp(); return 0; }
            else if (a == "--headless") headless = true;
            else if (a == "--frames") frames = std::stoi(next("a number"));
            else if (a == "--dt") dt = std::stof(next("seconds"));
            else if (a == "--seed") engine::Random::Seed(std::stoull(next("a number")));
            else if (a == "--data-dir") engine::Paths::SetPersistentDataOverride(next("a folder"));
            else {
                std::cerr << "tavrin: unknown option " << a << " (see --help)\n";
                return 2;
            }
        } catch (const std::logic_error&) {
            std::cerr << "tavrin: bad value for " << a << "\n";
            return 2;
        }
    }
    try {
        engine::Paths::Content();
    } catch (const engine::ContentNotFound& e) {
        std::cerr << "tavrin: " << e.what() << "\n";
        return 1;
    }
    auto& app = engine::Application::Get();
    app.ResetScene("UIScene");
    if (!headless) engine::Log::Info("no window yet: running headless");
    app.headless = true;
    app.RunFrames(frames < 0 ? 600 : frames, dt);
    app.Quit(0);
    return app.exitCode();
}
