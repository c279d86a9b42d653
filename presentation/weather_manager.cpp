#include "presentation/weather_manager.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/time/time.h"
#include "presentation/noise_height_fog.h"
#include "presentation/quality_settings.h"
#include "runner/game_data.h"
#include "runner/run_trace.h"

namespace tavrin {

namespace {
void TraceWeather(WeatherType t) {
    if (!RunTrace::installed()) return;
    RunTrace::Emit("{\"event\":\"weather\",\"frame\":" + std::to_string(engine::Time::frameCount) +
                   ",\"type\":" + std::to_string(static_cast<int>(t)) + "}");
}
// the rain's low grey fog
const engine::Color kRainFog{0.74f, 0.79f, 0.84f, 0.82f};
} // namespace

void WeatherManager::Awake() {
    Instance = this;
    // the switch decides what is drawn at once: a light shower and no fog without it
    qualitySub_ = QualitySettings::changed().Add([this](bool high) { ApplyQuality(high); });
}

void WeatherManager::OnDestroy() {
    QualitySettings::changed().Remove(qualitySub_);
    if (Instance == this) Instance = nullptr;
}

void WeatherManager::ApplyQuality(bool high) {
    if (rainParticle) rainParticle->emissionRate = high ? denseRainRate : lightRainRate;
    if (!high && noiseFog) noiseFog->set_enabled(false);
}

void WeatherManager::OnEnable() { StartSceneWeather(); }

void WeatherManager::StartSceneWeather() {
    highQuality_ = QualitySettings::highQuality();
    curWeather_ = DayNone;
    const bool forest = GameData::Instance()->roadSubject == 2;
    // the desert opens under a shower; the dense rain and its fog only in high quality
    const bool dense = QualitySettings::highQuality();
    if (rainParticle) {
        rainParticle->Stop(true);
        rainParticle->emissionRate = dense ? denseRainRate : lightRainRate;
        if (!forest) rainParticle->Play();
    }
    if (luoyeParticle) luoyeParticle->Stop(true);
    if (noiseFog) {
        const bool fog = dense && !forest;
        noiseFog->set_enabled(fog);
        if (fog && fogManager) {
            // rolls in from clear over the fade time
            noiseFog->fogColor = engine::Color(kRainFog.r, kRainFog.g, kRainFog.b, 0);
            noiseFog->fogStart = noiseFog->fogEnd = 0;
            noiseFog->fogSpeedX = noiseFog->fogSpeedY = noiseFog->fogAmplitude = 0;
            fogManager->ShowFog(kRainFog, -2.f, 7.f, 0.018f, 0.011f, 0.9f);
        }
    }
    // without the high-quality switch there is no weather logic at all
    routine_ = highQuality_ ? StartRoutine(ChangeWeatherUpdate()) : engine::RoutineHandle{};
}

bool WeatherManager::switching() const { return routine_ && IsRunning(routine_); }

void WeatherManager::Update() {
    // nothing draws headless: the drops and leaves would be simulated for no one
    const bool drawn = engine::Renderer::hasGL() || engine::Renderer::drawListsWithoutGL;
    if (rainParticle) rainParticle->enabled = drawn;
    if (luoyeParticle) luoyeParticle->enabled = drawn;
    // the forest's leaves fall while the road runs through it; its rain belongs to the desert
    const bool forest = GameData::Instance()->roadSubject == 2;
    if (luoyeParticle && luoyeParticle->isPlaying() != forest) {
        if (forest) luoyeParticle->Play();
        else luoyeParticle->Stop();
    }
    if (forest && rainParticle && rainParticle->isPlaying()) rainParticle->Stop();
    // the streaks slant a little with the camera's speed, as rain does past a moving window
    const float dt = engine::Time::deltaTime;
    if (drawn && rainParticle && noiseFog && dt > 0) {
        const engine::Vec3 eye = noiseFog->transform().position();
        engine::Vec3 drift = hasEye_ ? (eye - lastEye_) * (0.5f / dt) : engine::Vec3(0);
        if (glm::length(drift) > 12.f) drift = engine::Vec3(0);  // a cut, not a movement
        rainParticle->streakDrift += (drift - rainParticle->streakDrift) * 0.2f;
        lastEye_ = eye;
        hasEye_ = true;
    }
}

void WeatherManager::Close() {
    if (noiseFog) noiseFog->set_enabled(false);
    if (rainParticle) rainParticle->Stop();
}

engine::Routine WeatherManager::ChangeWeatherUpdate() {
    co_await engine::WaitSeconds(5.f);
    while (true) {
        if (GameData::Instance()->pauseRun) co_return;
        co_await engine::WaitSeconds(25.f);
        curWeather_ = GameData::Instance()->roadSubject == 2 ? DayLeaves : DayRain;
        TraceWeather(curWeather_);
        StartRoutine(ChangeParticle());
    }
}

engine::Routine WeatherManager::ChangeParticle() {
    Close();
    co_await engine::WaitSeconds(4.f);
    if (curWeather_ == DayRain && noiseFog) noiseFog->set_enabled(false);
}

void LightsController::Awake() { Instance = this; }

void LightsController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LightsController::ChangeSunjectLight() { ChangeSunjectLight(GameData::Instance()->roadSubject); }

void LightsController::ChangeSunjectLight(int theme) {
    if (!Light1 || !Light2) return;
    if (theme == 1) {
        Light1->SetActive(true);
        Light2->SetActive(false);
    } else if (theme == 2) {
        Light1->SetActive(false);
        Light2->SetActive(true);
    }
}

} // namespace tavrin
