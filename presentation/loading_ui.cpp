/*
 * Runs a loading bar that follows a background scene load. StartLoading resets the panel and
 * creates the operation with activation held back; each Update then moves the count toward the
 * loader's progress, redraws from it and polls the operation. Activation is allowed only once the
 * count reaches 100, so the bar is full before the scenes switch.
 */
#include "presentation/loading_ui.h"

#include <algorithm>
#include <cctype>

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/quality_settings.h"
#include "presentation/scene_load_operation.h"

namespace tavrin {

LoadingUI::~LoadingUI() = default;

void LoadingUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LoadingUI::Start() {
    if (cat0) startX = cat0->position().x;
    if (cat1) EndX = cat1->position().x;
    engine::Time::targetFrameRate = 30;
    std::string os = QualitySettings::OperatingSystem();
    // Lower-cased because find is case-sensitive; the unsigned char parameter keeps tolower
    // defined for bytes above 127.
    std::transform(os.begin(), os.end(), os.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    engine::LogLine(engine::LogLevel::Debug) << "operating system: " << os;
    if (os.find("android os 6.0") != std::string::npos) QualitySettings::SetQualityLevel(1, true);
}

void LoadingUI::Show() {
    nowProcess = 0;
    if (loadingImg) loadingImg->fillAmount = 0;
    if (carTrans) {
        auto p = carTrans->position();
        carTrans->set_position({startX, p.y, p.z});
    }
    if (loadingDian) loadingDian->gameObject().SetActive(false);
    gameObject().SetActive(true);
}

void LoadingUI::Hide() { gameObject().SetActive(false); }

void LoadingUI::StartLoading(const std::string& sceneName) {
    // the markers give the car's ends (Start may not have run yet)
    if (cat0) startX = cat0->position().x;
    if (cat1) EndX = cat1->position().x;
    // Show puts the car at startX, so the markers must be read before it.
    Show();
    async = std::make_unique<SceneLoadOperation>(sceneName);
    async->allowSceneActivation = false;
}

void LoadingUI::Update() {
    if (!async) return;
    if (lockstepWhenHeadless && engine::Application::Get().headless)
        async->WaitForProgress(static_cast<float>(nowProcess + 1) / 100.f);
    // Progress 0.456 gives a target of 45, while 0.9 already gives 100, so the bar can fill while
    // activation is still held back.
    float progress = async->progress();
    // whole percent, truncated (with room for float rounding: 0.3 shows 30)
    int target = progress >= 0.9f ? 100 : static_cast<int>(progress * 100.f + 1e-3f);
    // Going from 0 to 100 takes at least 100 updates, about 3.3 seconds at 30 frames a second. A
    // target that falls back never moves the bar back.
    if (nowProcess < target) ++nowProcess;
    if (loadingImg) loadingImg->fillAmount = static_cast<float>(nowProcess) / 100.f;
    if (carTrans) {
        auto p = carTrans->position();
        carTrans->set_position({startX + (EndX - startX) * static_cast<float>(nowProcess) / 100.f, p.y, p.z});
    }
    if (progressLabel) progressLabel->text = std::to_string(nowProcess) + " %";
    if (nowProcess >= 40 && loadingDian) loadingDian->gameObject().SetActive(true);
    // Set before Poll, so that this same call already sees the permission.
    if (nowProcess == 100) async->allowSceneActivation = true;
    async->Poll();
}

} // namespace tavrin
