#pragma once
// The run's weather: the anchor that follows the hero with its rain and falling
// leaves, the switch that turns them off, and the two theme lights.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/time/routine.h"

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine

namespace tavrin {

class FogManager;
class NoiseHeightFog;

enum WeatherType { DayNone = 0, DayRain = 1, DayLeaves = 2 };

class WeatherManager : public engine::Behaviour {
public:
    static inline WeatherManager* Instance = nullptr;

    engine::ParticleSystem* rainParticle = nullptr;
    engine::ParticleSystem* luoyeParticle = nullptr;  // falling leaves
    NoiseHeightFog* noiseFog = nullptr;
    FogManager* fogManager = nullptr;  // fades the fog in when the rain starts

    // how much rain falls; low quality keeps a light shower and no fog
    float denseRainRate = 900.f, lightRainRate = 220.f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // fog off, rain stopped (falling drops finish)
    void Close();
    engine::Routine ChangeWeatherUpdate();
    engine::Routine ChangeParticle();

    WeatherType curWeather() const { return curWeather_; }
    bool highQuality() const { return highQuality_; }
    // the weather routine is still running
    bool switching() const;

private:
    // the run's opening look, decided each time the run world is shown
    void StartSceneWeather();
    void ApplyQuality(bool high);
    int qualitySub_ = 0;
    WeatherType curWeather_ = DayNone;
    bool highQuality_ = false;
    engine::RoutineHandle routine_{};
    engine::Vec3 lastEye_{0, 0, 0};
    bool hasEye_ = false;
};

class LightsController : public engine::Behaviour {
public:
    static inline LightsController* Instance = nullptr;
    engine::GameObject* Light1 = nullptr;
    engine::GameObject* Light2 = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // shows the current road theme's light
    void ChangeSunjectLight();
    void ChangeSunjectLight(int theme);
};

} // namespace tavrin
