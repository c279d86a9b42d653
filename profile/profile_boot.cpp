#include "profile/profile_boot.h"

#include "platform/app/application.h"
#include "platform/content/device_info.h"
#include "platform/core/log.h"
#include "profile/des_code.h"
#include "profile/new_player_data.h"

namespace tavrin {

namespace {
// Saves and waits until it is on disk: the process may end right after.
void SaveNow(const char* why) {
    if (!NewPlayerData::HasInstance()) return;
    try {
        auto& p = NewPlayerData::Instance();
        p.SaveData();
        p.FlushSaves();
    } catch (const std::exception& e) {
        engine::LogLine(engine::LogLevel::Error) << "profile: save on " << why << " failed: " << e.what();
    }
}
} // namespace

void ProfileBoot::LoadAtLaunch() {
    // The save's password (when encryption is on) derives from this machine's identifier.
    if (DesCode::ssidIdentifier.empty()) DesCode::ssidIdentifier = engine::DeviceInfo::DeviceUniqueIdentifier();
    NewPlayerData::Instance();
    auto& app = engine::Application::Get();
    // what the saver's writes told reaches the player within a frame
    static int pollHook = 0;
    if (!pollHook || !app.HasHook(pollHook))
        pollHook = app.AddHook(engine::FramePhase::Update, [] {
            if (NewPlayerData::HasInstance()) NewPlayerData::Instance().PollSaves();
        });
    // Application::Shutdown clears the listeners, so look for ours rather than a flag.
    static auto onQuit = [] { SaveNow("quit"); };
    // the window losing the focus pauses too
    static auto onPause = [](bool paused) {
        if (paused) SaveNow("pause");
    };
    for (auto& f : app.onQuit)
        if (f.target<decltype(onQuit)>()) return;
    app.onQuit.push_back(onQuit);
    app.onPause.push_back(onPause);
}

} // namespace tavrin
