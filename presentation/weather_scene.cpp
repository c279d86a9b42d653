/*
 * Builds the weather objects of a run and the clouds of the town map while a scene is being put
 * together. BuildRunWeather hangs fog and its fade on the run camera, a light switcher and a
 * "Weather" anchor under the run's root, then hands the two particle systems and the fog parts to
 * WeatherManager, which drives them from there. The anchor is inactive during that hand-over, so
 * the manager's enable code meets filled pointers. BuildTownClouds is independent of this and
 * works from the map's bounds. Leaf and cloud pictures are painted pixel by pixel in code.
 */
#include "presentation/weather_scene.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/sprite_renderer.h"
#include "presentation/cloud_controller.h"
#include "presentation/noise_height_fog.h"
#include "presentation/weather_manager.h"
#include "runner/camera_follower.h"
#include "runner/run_world.h"
#include "town/town_map_layout.h"

namespace tavrin {

using engine::Color;
using engine::Vec3;

namespace {

// a slim leaf, light at its midrib
std::shared_ptr<engine::Texture> LeafTexture() {
    // Painted at the first call and kept for the process, so later callers share one texture.
    static std::shared_ptr<engine::Texture> tex = [] {
        constexpr int kW = 16, kH = 32;
        auto t = std::make_shared<engine::Texture>(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const float v = (y + 0.5f) / kH, u = (x + 0.5f) / kW - 0.5f;
                // Half the leaf's width at this row, following a sine from tip to tip: 0.48 in the
                // middle, about 0.024 in the first row. The nearest pixel centre lies 0.031 from
                // the axis, so the first and last rows stay unpainted. The floor of 1e-3 below
                // keeps the division away from zero.
                const float half = 0.48f * std::sin(v * 3.14159f);
                const float d = std::abs(u) / std::max(half, 1e-3f);
                if (d > 1.f) continue;
                // Opaque up to three quarters of the half width, then fading to nothing at the
                // edge.
                const float a = engine::mathf::Clamp01((1.f - d) * 4.f);
                // The two middle columns lie within 0.05 of the axis and end at full white, since
                // 1.25 is cut to 1 when the pixel is set. The blade darkens to 0.75 at its edge.
                const float rib = std::abs(u) < 0.05f ? 1.25f : 1.f - 0.25f * d;
                t->SetPixel(x, y, Color(std::min(1.f, rib), std::min(1.f, rib), std::min(1.f, rib), a));
            }
        return t;
    }();
    return tex;
}

// a fluffy cloud: overlapping soft discs, shaded toward its flat base
std::shared_ptr<engine::Sprite> CloudSprite(int variant) {
    constexpr int kW = 192, kH = 96;
    auto t = std::make_shared<engine::Texture>(kW, kH);
    struct Puff {
        float x, y, r;
    };
    // Centres and radii are fractions of the picture, with y measured downwards. The count n below
    // has to match the table that is picked, because the pointer carries no length.
    const Puff a[] = {{0.28f, 0.62f, 0.22f}, {0.46f, 0.42f, 0.3f}, {0.68f, 0.55f, 0.24f}, {0.84f, 0.68f, 0.15f}, {0.14f, 0.72f, 0.13f}};
    const Puff b[] = {{0.22f, 0.6f, 0.19f}, {0.4f, 0.5f, 0.26f}, {0.62f, 0.4f, 0.3f}, {0.82f, 0.62f, 0.18f}};
    const Puff* puffs = variant % 2 ? b : a;
    const int n = variant % 2 ? 4 : 5;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float u = (x + 0.5f) / kW, v = (y + 0.5f) / kH;  // v down
            float cover = 0;
            for (int i = 0; i < n; ++i) {
                // The picture is twice as wide as high, so dx is doubled to keep the discs round.
                // A radius is thus a fraction of the height: 0.3 is about 29 pixels.
                const float dx = (u - puffs[i].x) * 2.f, dy = v - puffs[i].y;
                const float d = std::sqrt(dx * dx + dy * dy) / puffs[i].r;
                // The strongest disc wins instead of the sum, so overlaps do not build up visible
                // seams. Cover is full up to two thirds of the radius.
                cover = std::max(cover, engine::mathf::Clamp01((1.f - d) * 3.f));
            }
            // The factor is 1 at v = 0.82 and 0 at 0.92, so the cut starts without a step.
            if (v > 0.82f) cover *= engine::mathf::Clamp01((0.92f - v) * 10.f);  // flat base
            if (cover <= 0) continue;
            // Full brightness down to v = 0.35, then darker: at v = 0.9 the shade is about 0.78.
            const float shade = 1.f - 0.22f * engine::mathf::Clamp01((v - 0.35f) * 1.8f);
            t->SetPixel(x, y, Color(shade * 0.98f, shade, std::min(1.f, shade * 1.03f), cover));
        }
    auto s = engine::Sprite::FromTexture(t, "Cloud" + std::to_string(variant));
    s->pixelsPerUnit = 64.f;
    return s;
}

engine::ParticleSystem& Rain(engine::Scene& scene, engine::Transform& anchor) {
    auto& go = scene.CreateObject("RainParticle", &anchor);
    // a box over the road ahead of the camera; drops fall slightly toward it
    go.transform().set_localPosition(Vec3(0, 8.f, 16.f));
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.shapeBox = Vec3(16.f, 1.f, 30.f);
    ps.direction = Vec3(0.05f, -1.f, -0.12f);
    ps.startSpeed = 24.f;
    // At 24 units a second a drop travels 12 units in its life, enough to start 8 above the anchor
    // and pass below it.
    ps.startLifetime = 0.5f;
    ps.startSize = 0.045f;
    ps.sizeAspect = 14.f;
    // thin lines at every distance, fading out before they reach the lens
    ps.alongVelocity = true;
    ps.maxScreenWidth = 1.5f;
    ps.maxScreenLength = 70.f;
    ps.nearFadeStart = 2.f;
    ps.nearFadeEnd = 7.f;
    ps.startColor = Color(0.88f, 0.92f, 1.f, 0.7f);
    ps.endColor = Color(0.88f, 0.92f, 1.f, 0.45f);
    // Room for the dense rate in WeatherManager's defaults: 900 drops a second living half a
    // second are 450 at once. The rate itself is not set here.
    ps.maxParticles = 600;
    ps.randomSeed = 71;
    ps.Reserve();
    return ps;
}

engine::ParticleSystem& Leaves(engine::Scene& scene, engine::Transform& anchor) {
    auto& go = scene.CreateObject("LuoyeParticle", &anchor);
    go.transform().set_localPosition(Vec3(0, 6.f, 18.f));
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.shapeBox = Vec3(16.f, 2.f, 40.f);
    ps.direction = Vec3(0.35f, -1.f, 0);
    ps.spreadAngle = 35.f;
    ps.startSpeed = 1.6f;
    ps.gravity = Vec3(0, -0.25f, 0);
    ps.startLifetime = 5.f;
    ps.startSize = 0.17f;
    ps.sizeAspect = 1.7f;
    // a leaf never fills the lens: it fades before it gets that close
    ps.maxScreenWidth = 28.f;
    ps.maxScreenLength = 48.f;
    ps.nearFadeStart = 1.5f;
    ps.nearFadeEnd = 4.f;
    ps.startColor = Color(0.86f, 0.62f, 0.2f, 0.95f);
    // Alpha ends at zero, so a leaf fades out over its life instead of vanishing in mid-air.
    ps.endColor = Color(0.5f, 0.62f, 0.22f, 0.f);
    ps.emissionRate = 24.f;
    // 24 leaves a second living 5 seconds are 120 at once, which leaves some headroom.
    ps.maxParticles = 160;
    ps.texture = LeafTexture();
    ps.randomSeed = 83;
    ps.Reserve();
    return ps;
}

} // namespace

void BuildRunWeather(engine::Scene& scene, RunWorld& run) {
    // Without a root there is nothing to attach to, and nothing is created. Without a camera the
    // rest is still built and the manager receives null for the fog and its fade.
    if (!run.root) return;
    engine::Transform& root = run.root->transform();
    // the fog and its fade on the camera that follows the hero
    NoiseHeightFog* fog = nullptr;
    FogManager* fade = nullptr;
    if (run.camera && run.camera->mainCamera) {
        engine::GameObject& cam = run.camera->mainCamera->gameObject();
        fog = &cam.AddComponent<NoiseHeightFog>();
        fog->fogShader = engine::PostEffect::HeightFogSource();
        fog->noiseTex = NoiseHeightFog::NoiseTexture();
        fog->fogReach = 26.f;
        fog->set_enabled(false);
        fade = &cam.AddComponent<FogManager>();
    }
    auto& lights = scene.CreateObject("LightsController", &root);
    auto& lc = lights.AddComponent<LightsController>();
    // The lights are looked up by name, so they must exist under the root before this call. One
    // that is not found leaves its pointer null.
    if (auto* l1 = root.Find("Light1")) lc.Light1 = &l1->gameObject();
    if (auto* l2 = root.Find("Light2")) lc.Light2 = &l2->gameObject();

    auto& anchor = scene.CreateObject("Weather", &root);
    anchor.transform().set_position(Vec3(0, 2, 0));
    auto& rain = Rain(scene, anchor.transform());
    auto& leaves = Leaves(scene, anchor.transform());
    anchor.SetActive(false);  // set up before its first enable
    auto& wm = anchor.AddComponent<WeatherManager>();
    wm.rainParticle = &rain;
    wm.luoyeParticle = &leaves;
    wm.noiseFog = fog;
    wm.fogManager = fade;
    anchor.SetActive(true);
}

void BuildTownClouds(engine::Transform& mapRoot) {
    engine::Scene& scene = mapRoot.gameObject().scene();
    const auto& layout = TownMapLayout::Get();
    auto& parent = scene.CreateObject("Clouds", &mapRoot);
    // they drift over the map's edges, so the town fades into the sky instead of ending at a line
    const glm::vec2 lo = layout.min, hi = layout.max;
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    struct Spot {
        float u, v, scale;
    };
    // Positions are fractions of the map's size, and values outside 0 to 1 lie beyond its edge:
    // 1.03 is 3% of the width past the far side. The last, smaller cloud sits inside the map.
    const Spot spots[] = {{0.02f, 0.97f, 1.6f}, {0.3f, 1.02f, 1.3f}, {0.62f, 0.99f, 1.5f}, {0.95f, 0.96f, 1.7f},
                          {-0.03f, 0.62f, 1.4f}, {1.03f, 0.55f, 1.5f}, {-0.02f, 0.25f, 1.5f}, {1.02f, 0.2f, 1.3f},
                          {0.1f, -0.02f, 1.5f}, {0.45f, 0.01f, 1.3f}, {0.8f, -0.03f, 1.6f}, {0.5f, 0.86f, 0.8f}};
    std::shared_ptr<engine::Sprite> looks[2] = {CloudSprite(0), CloudSprite(1)};
    int k = 0;
    for (const Spot& s : spots) {
        auto& go = scene.CreateObject("Cloud" + std::to_string(k), &parent.transform());
        go.transform().set_localPosition(Vec3(lo.x + s.u * w, lo.y + s.v * h, 0));
        go.transform().set_localScale(Vec3(s.scale, s.scale, 1));
        auto& r = go.AddComponent<engine::SpriteRenderer>(looks[k % 2]);
        r.sortingOrder = 19000;  // over the map, under its badges and effects
        r.color = Color(1, 1, 1, 0.92f);
        // The picture alternates by two and the mirroring by three, so the pattern of looks
        // repeats after six clouds.
        r.flipX = k % 3 == 0;
        auto& c = go.AddComponent<CloudController>();
        // A different seed per cloud, 101 to 112.
        c.seed = static_cast<uint32_t>(101 + k);
        ++k;
    }
}

} // namespace tavrin
