/*
 * Turns the controller's state into the look of the hero's effects each frame. LateUpdate first
 * settles which effect objects are on, the shield bubble and the coin burst, then stops if there
 * is no GL context, since what follows only moves, scales, tints and emits. Pulses and spins come
 * straight from the running clock, while the aeroplane and parachute keep ages that restart when
 * they appear or vanish. BuildHero fills the pointers, and a null one skips its effect.
 */
#include "runner/hero_look.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/time/time.h"
#include "runner/hero_prefab.h"
#include "runner/player_controller.h"
#include "runner/run_profile.h"

namespace tavrin {

using engine::Vec3;

namespace {

// overshoots a little before settling at 1
float EaseOutBack(float t) {
    // Shifted to -1..0, t gives 1 + 1 * (-2.7 + 1.7) = 0 at the start and exactly 1 at the end,
    // with a peak near 1.1 a little past halfway.
    t = std::clamp(t, 0.f, 1.f) - 1.f;
    return 1.f + t * t * (2.7f * t + 1.7f);
}

} // namespace

void HeroLook::LateUpdate() {
    if (!controller) return;
    PlayerController& pc = *controller;
    const float now = static_cast<float>(engine::Time::time);
    const float dt = engine::Time::deltaTime;
    const Vec3 lp = transform().localPosition();

    // what a script can see: which effect objects are on
    if (shieldBubble) {
        bool shielded = pc.m_broleState || pc.isProtectShield;
        if (shieldBubble->activeSelf() != shielded) shieldBubble->SetActive(shielded);
    }
    if (pc.getCoin && pc.getCoin->activeSelf() && coinSparkle && !coinSparkle->isAlive()) pc.getCoin->SetActive(false);
    // the rest is only seen: a headless game skips it
    if (!engine::Renderer::hasGL()) return;

    // shadow: on the level the hero runs on, smaller and fainter the higher it is
    if (shadow) {
        float height = std::max(0.f, lp.y - pc.curRoadHeight);
        float k = std::clamp(height / 8.f, 0.f, 1.f);
        // The shadow is the hero's child, so subtracting the height cancels the jump and leaves it
        // 0.03 over the road. At height 4, k is 0.5: size 0.1 and alpha 0.35.
        shadow->set_localPosition(Vec3(0, 0.03f - height, 0));
        float size = (1.3f - 0.6f * k) / 10.f;
        shadow->set_localScale(Vec3(size, 1, size * 1.15f));
        if (shadowMaterial) shadowMaterial->color.a = 0.5f - 0.3f * k;
    }

    // dust puffs while the run dust is shown and the feet are down
    if (dust) {
        bool running = pc.runDustEffect && pc.runDustEffect->activeSelf() && lp.y - pc.curRoadHeight < 0.2f;
        dust->emissionRate = running ? 14.f : 0.f;
    }

    if (shieldBubble) {
        if (shieldBubble->activeSelf()) {
            // Height is divided by the factor that widens the bubble, so it wobbles instead of
            // growing.
            float w = 1.f + 0.03f * std::sin(now * 6.f);
            shieldBubble->transform().set_localScale(Vec3(1.55f * w, 1.5f / w, 1.6f * w));
        }
    }

    if (pc.mangetEffect && pc.mangetEffect->activeSelf()) {
        for (int i = 0; i < 2; ++i) {
            if (!magnetRings[i]) continue;
            // The rings run half a cycle apart, so one is halfway out as the other restarts; each
            // fades to nothing at full size, which hides the restart.
            float ph = std::fmod(now * 1.2f + 0.5f * static_cast<float>(i), 1.f);
            float s = (0.6f + 3.4f * ph) / 10.f;
            magnetRings[i]->set_localScale(Vec3(s, 1, s));
            if (auto* r = magnetRings[i]->gameObject().GetComponent<engine::MeshRenderer>())
                r->material->color.a = 0.85f * (1.f - ph);
        }
    }

    if (pc.doubleEffect && pc.doubleEffect->activeSelf()) {
        if (badgeHalo) {
            float p = 1.f + 0.08f * std::sin(now * 5.f);
            badgeHalo->set_localScale(Vec3(0.19f * p, 1, 0.19f * p));
            badgeHalo->set_localEulerAngles(Vec3(0, now * 40.f, 0));
        }
        if (badgeStar) {
            badgeStar->set_localEulerAngles(Vec3(0, now * 160.f, 0));
            badgeStar->set_localPosition(Vec3(0, 1.75f + 0.06f * std::sin(now * 3.f), 0.1f));
        }
    }

    if (dizzyStars && pc.dizzTrans && pc.dizzTrans->activeSelf())
        dizzyStars->set_localEulerAngles(Vec3(0, now * 300.f, 0));

    // the aeroplane and the parachute arrive with a bounce; a puff marks each change
    if (rig && rig->feiji) {
        bool shown = rig->feiji->gameObject().activeSelf();
        if (shown != planeShown_) {
            // Both arrival and departure puff, but not while time stands still. The new state is
            // recorded either way, so a skipped puff is not played later.
            if (puff && dt > 0) puff->Play();
            planeAge_ = 0;
            planeShown_ = shown;
        }
        if (shown) {
            planeAge_ += dt;
            rig->feiji->set_localScale(Vec3(EaseOutBack(planeAge_ / 0.45f)));
            if (!propeller_) propeller_ = rig->feiji->Find("Propeller");
            if (propeller_) propeller_->set_localEulerAngles(Vec3(0, 0, now * 1500.f));
        }
    }
    if (rig && rig->jiangluosan) {
        bool shown = rig->jiangluosan->gameObject().activeSelf();
        if (shown != chuteShown_) {
            chuteAge_ = 0;
            chuteShown_ = shown;
        }
        if (shown) {
            chuteAge_ += dt;
            float s = EaseOutBack(chuteAge_ / 0.5f);
            rig->jiangluosan->set_localScale(Vec3(s, std::max(0.05f, s), s));
        }
    }
}

void HeroLook::OnDisable() {
    // Once disabled, LateUpdate no longer hides the bubble. If the shield still holds, the next
    // LateUpdate shows it again.
    if (shieldBubble) shieldBubble->SetActive(false);
    if (dust) dust->Clear();
    if (puff) puff->Clear();
}

} // namespace tavrin
