// The hero template and its cat figure.
#include "runner/hero_prefab.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/renderer.h"
#include "platform/time/time.h"
#include "runner/hero_look.h"
#include "runner/player_action_root.h"
#include "runner/player_animation_controller.h"
#include "runner/player_collider_handle.h"
#include "runner/player_controller.h"
#include "runner/player_input_controller.h"
#include "runner/tags.h"

namespace tavrin {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265f;
// the body pivot sits this high over the feet
constexpr float kHip = kHeroHip;
// where the head sits on the body
const Vec3 kHeadRest(0, 0.44f, 0.2f);

// Smooth meshes for the figure: rounder than the shared low-poly primitives.
std::shared_ptr<Mesh> FigureMesh(PrimitiveType type) {
    // Shapes without a case here, such as the RoundedBox of the wings, use the shared primitive.
    switch (type) {
    case PrimitiveType::Sphere: return Mesh::Sphere(14, 9);
    case PrimitiveType::Capsule: return Mesh::Capsule(12, 8);
    case PrimitiveType::Cylinder: return Mesh::Cylinder(12);
    case PrimitiveType::Cone: return Mesh::Cone(12);
    default: return engine::PrimitiveMesh(type);
    }
}

// The mesh and its scale sit on the same object, so a child hung under a part would be stretched
// with it. Things that must turn together go under a Node instead, as the propeller's blade and
// hub do.
GameObject& Part(PrimitiveType type, const char* name, Transform* parent, Color color, Vec3 pos, Vec3 scale,
                 Vec3 euler = Vec3(0)) {
    auto& go = GameObject::Create(name, parent);
    go.AddComponent<engine::MeshRenderer>(FigureMesh(type), Material::Create(color));
    go.transform().set_localPosition(pos);
    go.transform().set_localScale(scale);
    go.transform().set_localEulerAngles(euler);
    return go;
}

GameObject& Node(const char* name, Transform* parent, Vec3 pos = Vec3(0)) {
    auto& go = GameObject::Create(name, parent);
    go.transform().set_localPosition(pos);
    return go;
}

const Color kInk = Color::FromHex(0x2A2630);
const Color kGold = Color::FromHex(0xFFCC33);

// Builds the aeroplane, parachute and magnet, stores their transforms in the rig and leaves all
// three hidden. They hang from the model and not from a part's body joint, so the leans and rolls
// written by ApplyHeroPose do not turn them.
void BuildAttachments(HeroRig& rig, Transform& model) {
    // a little biplane under the cat
    auto& plane = Node("feiji", &model, Vec3(0, 0.2f, 0));
    rig.feiji = &plane.transform();
    const Color red = Color::FromHex(0xE04A33), white = Color::FromHex(0xF7F4EE);
    Transform* p = rig.feiji;
    // The 90 degree pitch lays the capsule along z, so the 0.75 y scale sets the fuselage's
    // length.
    Part(PrimitiveType::Capsule, "Fuselage", p, red, Vec3(0, 0, 0.05f), Vec3(0.5f, 0.75f, 0.5f), Vec3(90, 0, 0));
    Part(PrimitiveType::Sphere, "Cowl", p, white, Vec3(0, 0, 0.78f), Vec3(0.42f, 0.42f, 0.3f));
    Part(PrimitiveType::RoundedBox, "WingLow", p, white, Vec3(0, -0.15f, 0.3f), Vec3(2.6f, 0.07f, 0.5f));
    Part(PrimitiveType::RoundedBox, "WingTop", p, white, Vec3(0, 0.75f, 0.35f), Vec3(2.3f, 0.07f, 0.45f));
    for (float x : {-0.85f, 0.85f})
        Part(PrimitiveType::Cylinder, "Strut", p, kGold, Vec3(x, 0.3f, 0.35f), Vec3(0.05f, 0.45f, 0.05f));
    Part(PrimitiveType::RoundedBox, "TailWing", p, white, Vec3(0, 0.08f, -0.75f), Vec3(0.95f, 0.05f, 0.3f));
    Part(PrimitiveType::RoundedBox, "Fin", p, red, Vec3(0, 0.3f, -0.78f), Vec3(0.06f, 0.45f, 0.3f));
    // HeroLook finds this node by the name "Propeller" and spins it; under another name the blade
    // would stand still.
    auto& prop = Node("Propeller", p, Vec3(0, 0, 0.95f));
    Part(PrimitiveType::RoundedBox, "Blade", &prop.transform(), kInk, Vec3(0), Vec3(0.9f, 0.09f, 0.03f));
    Part(PrimitiveType::Sphere, "Hub", &prop.transform(), kGold, Vec3(0), Vec3(0.14f));
    for (float x : {-0.3f, 0.3f})
        Part(PrimitiveType::Cylinder, "Wheel", p, kInk, Vec3(x, -0.42f, 0.35f), Vec3(0.2f, 0.04f, 0.2f), Vec3(0, 0, 90));
    plane.SetActive(false);
    // parachute above
    auto& chute = Node("jiangluosan", &model, Vec3(0, 2.0f, 0));
    rig.jiangluosan = &chute.transform();
    Part(PrimitiveType::Sphere, "Canopy", rig.jiangluosan, Color::FromHex(0x3FA7D6), Vec3(0, 0.2f, 0), Vec3(1.8f, 0.7f, 1.8f));
    Part(PrimitiveType::Sphere, "Band", rig.jiangluosan, white, Vec3(0, 0.12f, 0), Vec3(1.84f, 0.4f, 1.84f));
    for (int i = 0; i < 4; ++i) {
        // The index walks the four corners: 0 is (-0.6, 0.6), 1 is (0.6, 0.6), 2 is (-0.6, -0.6)
        // and 3 is (0.6, -0.6). The same signs tilt each line by 15 degrees on both axes, so the
        // four come out symmetrical.
        float x = i % 2 ? 0.6f : -0.6f, z = i < 2 ? 0.6f : -0.6f;
        Part(PrimitiveType::Cylinder, "Line", rig.jiangluosan, white, Vec3(x * 0.6f, -0.5f, z * 0.6f),
             Vec3(0.02f, 0.6f, 0.02f), Vec3(z * -25.f, 0, x * 25.f));
    }
    chute.SetActive(false);
    // horseshoe magnet held over the head
    auto& magnet = Node("manget", &model, Vec3(0, 1.55f, 0.3f));
    rig.manget = &magnet.transform();
    Part(PrimitiveType::Cylinder, "Bar", rig.manget, red, Vec3(0, 0.15f, 0), Vec3(0.42f, 0.07f, 0.13f), Vec3(0, 0, 90));
    Part(PrimitiveType::Cylinder, "PoleL", rig.manget, red, Vec3(-0.15f, 0, 0), Vec3(0.13f, 0.14f, 0.13f));
    Part(PrimitiveType::Cylinder, "PoleR", rig.manget, red, Vec3(0.15f, 0, 0), Vec3(0.13f, 0.14f, 0.13f));
    Part(PrimitiveType::Cylinder, "TipL", rig.manget, Color::FromHex(0xD8DDE3), Vec3(-0.15f, -0.17f, 0), Vec3(0.135f, 0.04f, 0.135f));
    Part(PrimitiveType::Cylinder, "TipR", rig.manget, Color::FromHex(0xD8DDE3), Vec3(0.15f, -0.17f, 0), Vec3(0.135f, 0.04f, 0.135f));
    magnet.SetActive(false);
}

// Marks the material transparent so that the alpha in its colour counts; HeroLook fades the shadow
// and the magnet rings through that alpha.
std::shared_ptr<Material> EffectMaterial(Color c, std::shared_ptr<engine::Texture> tex, bool curved = true) {
    auto m = Material::Create(c, false);
    m->texture = std::move(tex);
    m->transparent = true;
    m->curved = curved;
    return m;
}

// A flat textured quad lying on the ground (x/z plane).
GameObject& Decal(const char* name, Transform* parent, std::shared_ptr<Material> m, Vec3 pos, float size) {
    auto& go = GameObject::Create(name, parent);
    go.AddComponent<engine::MeshRenderer>(Mesh::Plane(1), std::move(m));
    go.transform().set_localPosition(pos);
    // Size is the width across, with the plane mesh taken as 10 units wide: 1.3 becomes a scale of
    // 0.13. HeroLook divides by the same 10 when it rescales the shadow and rings.
    go.transform().set_localScale(Vec3(size / 10.f, 1, size / 10.f));
    return go;
}

// Nothing plays by itself: the dust and the trails call Play once they are set up, and HeroLook
// plays the aeroplane's puff. The colour runs from the first to the second over a particle's life,
// so an end alpha of 0 lets it fade out.
engine::ParticleSystem& Particles(GameObject& go, std::shared_ptr<engine::Texture> tex, Color from, Color to) {
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.texture = std::move(tex);
    ps.startColor = from;
    ps.endColor = to;
    return ps;
}


float EaseOut(float t) { return 1.f - (1.f - t) * (1.f - t); }

// The interface figures' greetings, from sitting: 1 a happy hop, 2 a paw wave,
// 3 a twirl, 4 a stretch, 5 the big leap of a level-up.
void Greeting(int which, float t, float clock, HeroRig::Pose& want) {
    // k goes 0, 1, 0 over the greeting. The lines before the switch form a shared base that sits
    // at both ends (back legs -80, pitch -22) and stands up in the middle; each case then
    // overrides only what differs. A number without its own case gets the big leap.
    float k = std::sin(t * kPi);
    want.legs[2] = want.legs[3] = -80.f * (1 - k);
    want.legs[0] = want.legs[1] = 10;
    want.pos.y = -0.08f;
    want.rot.x = -22.f * (1 - k);
    want.head = 10;
    want.tail = -40 + 40 * k;
    switch (which) {
    case 1:
        // The absolute sine makes two hops, peaking at 0.16 when t is 0.25 and 0.75.
        want.pos.y = 0.16f * std::fabs(std::sin(t * 2 * kPi));
        want.ears = 12 * k;
        break;
    case 2:
        want.legs[2] = want.legs[3] = -80;
        want.rot.x = -35;
        // The paw waves on the clock, so its speed does not depend on the clip's length, while k
        // fades the swing in and out.
        want.legs[1] = -120.f - 25.f * std::sin(clock * 12.f) * k;
        want.headRoll = 12 * k;
        break;
    case 3:
        // A full 360 looks the same as 0, so the figure ends facing forward. The next state asks
        // for 0, and ApplyHeroPose jumps there instead of turning back.
        want.rot.y = 360.f * EaseOut(t);
        want.pos.y = 0.15f * k;
        break;
    case 4:
        want.legs[0] = want.legs[1] = -70.f * k;
        want.legs[2] = want.legs[3] = 20.f * k;
        want.rot.x = 18.f * k;
        want.pos.y = -0.1f * k;
        want.head = -25.f * k;
        want.tail = 40.f * k;
        break;
    default:
        want.pos.y = 0.4f * k;
        want.legs[0] = want.legs[1] = -60.f * k;
        want.legs[2] = want.legs[3] = 70.f * k;
        want.rot.y = 360.f * EaseOut(t);
        want.ears = 18;
        want.tail = 60.f * k;
        break;
    }
}

} // namespace

// Sets the figure for one frame in three steps: the state's name picks a wanted pose, rig.pose is
// blended towards it, and the result is written to the shown parts. Only the name after the last
// dot counts, so "BaseLayer.fly.landDown" becomes "landDown". One-off moves follow t, clamped to
// 0..1, while repeating ones follow clock in seconds, so a looping state does not freeze when t
// passes 1. The blend, blink and tail carry over between calls in the rig, so each figure needs
// its own.
void ApplyHeroPose(HeroRig& rig, std::string_view state, float t, float broleBlend, float clock) {
    if (rig.chains.empty()) return;
    auto dot = state.rfind('.');
    std::string_view s = dot == std::string_view::npos ? state : state.substr(dot + 1);
    float t01 = std::clamp(t, 0.f, 1.f);
    HeroRig::Pose want;
    Vec3& pos = want.pos;
    Vec3& rot = want.rot;
    Vec3& scale = want.scale;
    float* legs = want.legs;
    float spin = 0;  // forward roll, not blended (it winds round)
    float tailWave = 1;
    auto gallop = [&](float period, float swing) {
        // Diagonal legs swing together, front left with back right, and the other pair goes
        // opposite. A quarter into a 0.42 s stride ph is 1, giving legs of +42 and -42 and a lift
        // of 0.06. The absolute value lifts the body twice a stride, and the pitch runs at double
        // rate to match. Values are assigned, not added, so a state must put its own changes after
        // this call.
        float ph = std::sin(clock / period * 2 * kPi);
        legs[0] = legs[3] = ph * swing;
        legs[1] = legs[2] = -ph * swing;
        pos.y = 0.06f * std::fabs(ph);
        rot.x = 4.f * std::sin(clock / period * 4 * kPi);
        want.head = -3.f * std::sin(clock / period * 4 * kPi);
        want.tail = -35 + 8 * ph;
        want.ears = 4.f * ph;
    };
    if (s == "run") {
        gallop(0.42f, 42);
    } else if (s == "BroleRshift") {
        gallop(0.34f, 50);
        rot.x += 10;  // leaning into the charge
        want.head = -10;
        scale = Vec3(1.12f);
    } else if (s == "happyRun") {
        gallop(0.5f, 30);
        pos.y += 0.45f * std::sin(t01 * kPi);
        want.head = -22;
        want.tail = 10;
        want.ears = 10;
    } else if (s == "jump_up" || s == "jump_down" || s == "JumpL" || s == "JumpR") {
        // take-off stretch, tucked at the top, legs reaching down to land
        bool up = s == "jump_up";
        if (up) {
            // Starts stretched tall, with scale (0.9, 1.18, 1.08) and legs at -70 and 75, and ends
            // at normal size with legs at -55 and 60.
            float stretch = 1.f - t01;
            scale = Vec3(1.f - 0.1f * stretch, 1.f + 0.18f * stretch, 1.f + 0.08f * stretch);
            legs[0] = legs[1] = -70.f * stretch - 55.f * t01;
            legs[2] = legs[3] = 75.f * stretch + 60.f * t01;
            rot.x = -14.f * stretch + 4.f * t01;
            want.tail = 30;
            want.ears = -12;
        } else {
            scale = Vec3(0.97f, 1.06f, 0.97f);
            legs[0] = legs[1] = -20;
            legs[2] = legs[3] = 25;
            rot.x = 10;
            want.tail = 45;
            want.ears = -18;
        }
        // the brole blend picks a flourish: a twirl, a spread or the plain tuck
        if (up && broleBlend >= 0.7f && broleBlend < 0.9f) {
            // Only jump_up twirls, for a blend from 0.7 up to but not including 0.9. The spread
            // below applies to all four jump states from 0.45 up to 0.7. Other values leave the
            // pose as set above.
            rot.y = 360.f * EaseOut(t01);
        } else if (broleBlend >= 0.45f && broleBlend < 0.7f) {
            // Widens what the branch above chose, so it has to come after it: jump_down's -20 and
            // 25 become -40 and 45.
            legs[0] = legs[1] = legs[0] - 20;
            legs[2] = legs[3] = legs[2] + 20;
            want.head = -12;
        }
        // The lean is 0 at both ends and 22 degrees halfway, so a side jump starts and finishes
        // upright.
        if (s == "JumpL") rot.z = 22.f * std::sin(t01 * kPi);
        if (s == "JumpR") rot.z = -22.f * std::sin(t01 * kPi);
    } else if (s == "highdown_land") {
        // landing squash, springing back
        float k = std::sin((1.f - t01) * kPi * 0.5f);
        // k falls from 1 to 0, so the squash is deepest on contact: scale (1.22, 0.72, 1.15).
        // Scaling works about the hip pivot 0.45 up, and 0.28 of that would raise the feet by
        // about 0.126; lowering the body by 0.12 keeps them near the road.
        scale = Vec3(1.f + 0.22f * k, 1.f - 0.28f * k, 1.f + 0.15f * k);
        pos.y = -0.12f * k;
        legs[0] = legs[1] = 18;
        legs[2] = legs[3] = -18;
        want.tail = -10;
        want.ears = 12;
    } else if (s == "Lchangeline" || s == "Rchangeline") {
        gallop(0.42f, 30);
        float side = s == "Lchangeline" ? 1.f : -1.f;
        float k = std::sin(t01 * kPi);
        rot.z = side * 20.f * k;
        rot.y = -side * 16.f * k;
        // The head rolls back by half the body's lean, so it stays more upright than the body.
        want.headRoll = -side * 10.f * k;
    } else if (s == "roll" || s == "roll2") {
        // curled into a ball that rolls forward along the road, then uncurls
        float curl = std::min(1.f, t01 * 5.f) * std::min(1.f, (1.f - t01) * 4.f);
        // curl rises over the first fifth, holds at 1 until t01 is 0.75, then falls to 0: it is
        // 0.5 at t01 = 0.1 and 0.4 at 0.9.
        pos.y = -0.12f * curl;
        // The turn is done at t01 = 0.8 and stays at 360 while the cat uncurls. At t01 = 0.4 it is
        // already at 270. As 360 looks like 0, a roll that got that far can drop the spin without
        // a visible jump.
        spin = 360.f * EaseOut(std::min(1.f, t01 * 1.25f));
        scale = Vec3(1.f - 0.12f * curl, 1.f - 0.22f * curl, 1.f - 0.25f * curl);
        legs[0] = legs[1] = -110.f * curl;
        legs[2] = legs[3] = 110.f * curl;
        want.head = 15.f * curl;
        want.tail = 110.f * curl - 35.f * (1 - curl);
        want.ears = -25.f * curl;
        // Calms the tail in the ball: its sway falls to a fifth and the fixed bend of the three
        // outer segments to 0.6 of normal.
        tailWave = 0.2f;
    } else if (s == "takeOff" || s == "flying" || s == "landDown") {
        legs[0] = legs[1] = -35;
        legs[2] = legs[3] = -60;
        pos.y = 0.45f;
        want.tail = -70;
        want.ears = -20;  // ears back in the wind
        if (s == "takeOff") rot.x = -18.f * (1 - t01);
        if (s == "flying") pos.y += 0.08f * std::sin(clock * 3.f);
        if (s == "landDown") {
            legs[0] = legs[1] = -10;
            legs[2] = legs[3] = 10;
            // Replaces the 0.45 lift set above for the aeroplane, so under the parachute the body
            // sways around its normal height.
            pos.y = 0.1f * std::sin(clock * 2.f);
            want.tail = -80;
            want.ears = 15;
            want.head = -15;  // looking up at the canopy
        }
    } else if (s.starts_with("die")) {
        // knocked onto its side
        float k = std::min(1.f, t01 * 3.f);
        // The fall takes the first third of the clip and then holds: t01 = 1/6 gives 45 degrees.
        rot.z = 90.f * k;
        pos.y = -0.15f * k;
        legs[0] = legs[1] = -30;
        legs[2] = legs[3] = 30;
        want.head = 20;
        want.tail = 0;
        want.ears = -20;
    } else if (s.starts_with("Show")) {
        // The last character picks the greeting, so "Show3" passes 3. The prefix test before it
        // means the name is never empty here.
        Greeting(s.back() - '0', t01, clock, want);
    } else {  // idle: sitting, tail swishing
        // This is also the fallback: an empty or unknown state name sits the cat down.
        legs[2] = legs[3] = -80;
        legs[0] = legs[1] = 10;
        rot.x = -22;
        pos.y = -0.08f;
        want.head = 18;
        want.tail = -70 + 10 * std::sin(clock * 2.f);
    }

    // blend towards the state's pose; a pose from nowhere is taken at once
    float dt = std::clamp(clock - rig.lastClock, 0.f, 0.1f);
    rig.lastClock = clock;
    // The exponential makes the blend independent of frame rate: at 60 frames a second a step
    // covers about 31 percent of the gap, and two half steps cover the same as one whole. dt comes
    // from the clock: a clock that runs backwards counts as 0 and a long gap as at most 0.1 s. The
    // first pose uses 1 and is taken whole.
    float k = rig.posed ? 1.f - std::exp(-dt * 22.f) : 1.f;
    auto& cur = rig.pose;
    auto mix = [k](float& a, float b) { a += (b - a) * k; };
    for (int i = 0; i < 3; ++i) {
        mix(cur.pos[i], want.pos[i]);
        mix(cur.scale[i], want.scale[i]);
    }
    // the twirl and the fall turn far: follow them directly
    for (int i = 0; i < 3; ++i) {
        // Each axis is tested alone. After a twirl the yaw stands near 360 and the next state
        // wants 0; blending would spin the cat back through the whole turn, while the jump is not
        // seen.
        if (std::fabs(want.rot[i] - cur.rot[i]) > 120.f) cur.rot[i] = want.rot[i];
        else mix(cur.rot[i], want.rot[i]);
    }
    for (int i = 0; i < 4; ++i) mix(cur.legs[i], want.legs[i]);
    mix(cur.head, want.head);
    mix(cur.headRoll, want.headRoll);
    mix(cur.tail, want.tail);
    mix(cur.ears, want.ears);
    rig.posed = true;

    const bool seen = engine::Renderer::hasGL();
    // The head's place is written while rolling and for one more call after. That last call has
    // spin 0, so headPos equals kHeadRest and the head returns to its rest place.
    const bool moveHead = spin != 0 || rig.headMoved;
    rig.headMoved = spin != 0;
    const Vec3 bodyPos = Vec3(0, kHip, 0) + cur.pos;
    const Vec3 bodyRot(cur.rot.x + spin, cur.rot.y, cur.rot.z);
    // The head hangs from the body, so the roll is taken off its own pitch: with the body turned
    // 90 forward the head gets -90 and does not tumble.
    const Vec3 headRot(cur.head - spin, 0, cur.headRoll);
    // in a roll the body turns like a wheel under a head that stays level
    const Vec3 headPos = engine::mathf::EulerToQuat(Vec3(-spin, 0, 0)) * kHeadRest;
    for (auto& c : rig.chains) {
        // A hidden part is skipped and takes its angles on the first call after it is shown,
        // because they are set outright and not added up.
        if (!c.part->activeSelf()) continue;
        if (c.body) {
            c.body->set_localPosition(bodyPos);
            c.body->set_localEulerAngles(bodyRot);
            c.body->set_localScale(cur.scale);
        }
        for (int i = 0; i < 4; ++i)
            if (c.legs[i]) c.legs[i]->set_localEulerAngles(Vec3(cur.legs[i], 0, 0));
        if (c.head) {
            if (moveHead) c.head->set_localPosition(headPos);
            c.head->set_localEulerAngles(headRot);
        }
        // ears are only seen: a headless game skips them
        if (seen)
            for (int i = 0; i < 2; ++i)
                if (c.ears[i]) c.ears[i]->set_localEulerAngles(Vec3(-8.f + cur.ears, 0, (i == 0 ? 22.f : -22.f)));
    }
    // blinks and the tail are only seen too
    if (!seen) return;
    // blinks now and then
    bool shut = std::fmod(clock, 3.7f) < 0.12f;
    // Eyes are written only when the blink changes, about 0.12 s in every 3.7. Hidden parts are
    // therefore included; otherwise a suit put on in mid-blink could keep the wrong eyes.
    if (shut != rig.blinking)
        for (auto& c : rig.chains)
            for (auto* e : c.eyes)
                if (e) e->set_localScale(Vec3(1, shut ? 0.15f : 1.f, 1));
    rig.blinking = shut;

    // tail: each segment springs after its target, pushed by the body's own motion
    Vec3 mp = rig.model ? rig.model->position() : Vec3(0);
    // No elapsed time means no speed, which avoids dividing by zero on a repeated call. The last
    // position is stored even so, or the next speed would cover the wrong distance.
    Vec3 vel = dt > 0 ? (mp - rig.lastModelPos) / dt : Vec3(0);
    rig.lastModelPos = mp;
    if (glm::length(vel) > 60.f) vel = Vec3(0);  // teleported (a reset)
    // Only the first segment follows the pose's tail angle; the others add a fixed bend, so the
    // tail curves towards its tip.
    float base[4] = {cur.tail, 18.f, 16.f, 12.f};
    for (int i = 0; i < 4; ++i) {
        float lag = 0.6f + 0.25f * static_cast<float>(i);
        // Motion pushes each segment against its direction, more so towards the tip: falling at 10
        // units a second adds 13.2 degrees to the first and 29.7 to the last. The 0.9 phase step
        // delays each segment's sway, so the wave travels outwards.
        Vec3 target(base[i] * (i == 0 ? 1.f : 0.5f + 0.5f * tailWave) - vel.y * 2.2f * lag, 0,
                    -vel.x * 3.f * lag + tailWave * 9.f * std::sin(clock * 4.f - 0.9f * static_cast<float>(i)));
        if (dt > 0) {
            // Stiffness falls from about 233 at the root to 104 at the tip. Damping falls with the
            // square root of lag, which keeps the damping ratio near 0.5 for every segment: the
            // tip reacts later but overshoots in the same proportion.
            float stiff = 140.f / lag, damp = 12.f / std::sqrt(lag);
            Vec3 acc = (target - rig.tailAngle[i]) * stiff - rig.tailSpeed[i] * damp;
            // The speed is updated first and the angle moves with the new speed. The clamp below
            // bounds the angle when a long step throws the spring too far.
            rig.tailSpeed[i] += acc * dt;
            rig.tailAngle[i] += rig.tailSpeed[i] * dt;
            rig.tailAngle[i] = glm::clamp(rig.tailAngle[i], Vec3(-150), Vec3(150));
        }
    }
    for (auto& c : rig.chains) {
        if (!c.tail || !c.part->activeSelf()) continue;
        // There is no null check per segment, so a part with a tail must have all four set.
        for (int i = 0; i < 4; ++i) c.tailSegments[i]->set_localEulerAngles(rig.tailAngle[i]);
    }
}

// Parts come back hidden, and those whose names start with "J_" are switched on as the starting
// suit. The rig keeps plain pointers into the model, so it must not be used once the model is
// gone.
void BuildHeroFigure(HeroRig& rig, Transform& model) {
    rig.model = &model;
    rig.chains = BuildHeroFigureParts(model);
    for (auto& c : rig.chains)
        if (c.part->name().starts_with("J_")) c.part->SetActive(true);
}

// Builds a figure for display only, with no attachments, colliders or controller. The pose
// callback holds the shared rig, which keeps it alive after this function returns; the blend is
// passed as 0, so no jump flourish is picked.
GameObject& BuildShowFigure(Transform* parent, const char* name) {
    auto& model = Node(name, parent);
    auto rig = std::make_shared<HeroRig>();
    BuildHeroFigure(*rig, model.transform());
    auto& animator = model.AddComponent<engine::Animator>();
    animator.controller = PlayerAnimationController::BuildShowController();
    animator.onPose = [rig](engine::Animator& a) {
        auto info = a.GetCurrentAnimatorStateInfo(0);
        ApplyHeroPose(*rig, info.fullPath(), info.normalizedTime, 0.f, static_cast<float>(engine::Time::time));
    };
    return model;
}

// Assembles the whole hero: posed model, collision body, trigger volumes, controller, then the
// effects. Effect objects are children of the hero, and their addresses go to the
// PlayerController, to HeroLook or to both, so the two components must exist before the effects
// are built. Model has to be created before any other child to stay child 0. Most effects are
// configured first and hidden last, ready for the run to switch on.
GameObject& BuildHero(Transform* parent, const HeroOptions& options) {
    auto& hero = GameObject::Create("Hero", parent);
    // child 0 is the model: its active children are the body parts that blink when dizzy
    auto& model = Node("Model", &hero.transform());
    auto rig = std::make_shared<HeroRig>();
    BuildHeroFigure(*rig, model.transform());
    BuildAttachments(*rig, model.transform());

    auto& animator = model.AddComponent<engine::Animator>();
    animator.controller = PlayerAnimationController::BuildHeroController();
    animator.onPose = [rig](engine::Animator& a) {
        auto info = a.GetCurrentAnimatorStateInfo(0);
        ApplyHeroPose(*rig, info.fullPath(), info.normalizedTime, a.GetFloat("BroleBlend"),
                      static_cast<float>(engine::Time::time));
    };
    // The callback below keeps a reference to this component; both it and the animator sit on the
    // model object, so they share its lifetime.
    auto& anim = model.AddComponent<PlayerAnimationController>();
    // the descent clip's event: the aeroplane goes and the parachute opens
    animator.onStateEnter = [&anim](engine::Animator&, const engine::AnimatorStateInfo& info, int) {
        if (info.IsName("BaseLayer.fly.landDown")) anim.FeiDisappear();
    };
    anim.feijiT = rig->feiji;
    anim.jiangluosanT = rig->jiangluosan;
    anim.mangetT = rig->manget;
    // This is the model node itself, not a part's "Body" joint, whose transform ApplyHeroPose
    // overwrites.
    anim.bodyT = rig->model;

    // the body: feet at the hero's origin
    auto& cc = hero.AddComponent<engine::CharacterController>();
    cc.radius = 0.35f;
    cc.height = 1.2f;
    // Half of the 1.2 height puts the capsule's bottom at y = 0, the hero's origin. Change height
    // and centre together, or the feet sink or float.
    cc.center = Vec3(0, 0.6f, 0);
    cc.skinWidth = 0.02f;
    cc.stepOffset = 0.3f;
    hero.AddComponent<engine::Rigidbody>();

    auto& input = hero.AddComponent<PlayerInputController>();
    input.keyInput = options.developerKeys;
    input.touchInput = true;
    hero.AddComponent<PlayerActionRoot>();
    auto& handle = hero.AddComponent<PlayerColliderHandle>();

    // the trigger obstacles and road pieces look for
    auto& trigger = Node("PlayerTrigger", &hero.transform());
    trigger.set_tag(tags::kPlayer);
    auto& box = trigger.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    // The box spans y from 0.05 to 1.15, just inside the capsule's 0 to 1.2, and is as wide as the
    // capsule's diameter.
    box.center = Vec3(0, 0.6f, 0);
    box.size = Vec3(0.7f, 1.1f, 0.8f);
    trigger.AddComponent<PlayerTriggerRelay>().handle = &handle;

    // magnet and look-ahead volumes; their behaviours come with the road items
    auto& magnet = Node("NewMagnetCheck", &hero.transform());
    auto& magnetShape = magnet.AddComponent<engine::SphereCollider>();
    magnetShape.isTrigger = true;
    // Centred ahead of the hero, the sphere reaches 7 units forward but only 3 back.
    magnetShape.center = Vec3(0, 0.8f, 2.f);
    magnetShape.radius = 5.f;
    magnet.SetActive(false);
    auto& moving = Node("MovingCheck", &hero.transform());
    auto& movingShape = moving.AddComponent<engine::BoxCollider>();
    movingShape.isTrigger = true;
    // A thin slab from 44 to 46 units ahead, 7 wide; GrowCheck's spans 17 to 19, so something
    // coming towards the hero meets this one first.
    movingShape.center = Vec3(0, 1.f, 45.f);
    movingShape.size = Vec3(7.f, 2.f, 2.f);
    auto& grow = Node("GrowCheck", &hero.transform());
    auto& growShape = grow.AddComponent<engine::BoxCollider>();
    growShape.isTrigger = true;
    growShape.center = Vec3(0, 1.f, 18.f);
    growShape.size = Vec3(7.f, 2.f, 2.f);

    auto& pc = hero.AddComponent<PlayerController>();
    pc.animationController = &anim;
    pc.magnetCheckCollider = &magnet;
    auto& look = hero.AddComponent<HeroLook>();
    look.controller = &pc;
    look.rig = rig.get();
    // the rig lives as long as the animator's pose callback that owns it
    auto dot = engine::ProceduralTextures::SoftDot();
    auto ring = engine::ProceduralTextures::SoftRing();

    // soft blob shadow, kept on the ground below the hero
    auto shadowMat = EffectMaterial(Color(0.12f, 0.08f, 0.1f, 0.5f), dot);
    auto& shadow = Decal("Shadow", &hero.transform(), shadowMat, Vec3(0, 0.03f, 0), 1.3f);
    look.shadow = &shadow.transform();
    // A plain pointer: the shadow's renderer holds the material, so it is valid as long as that
    // renderer keeps it.
    look.shadowMaterial = shadowMat.get();

    // run dust: the controller shows this while running; puffs come from the next object
    pc.runDustEffect = &Node("RunDust", &hero.transform(), Vec3(0, 0.1f, -0.3f));
    // This node draws nothing itself; HeroLook reads its active flag to decide whether the puffs
    // flow.
    pc.runDustEffect->SetActive(false);
    auto& dustGo = Node("DustPuffs", &hero.transform(), Vec3(0, 0.12f, -0.25f));
    auto& dust = Particles(dustGo, dot, Color(0.95f, 0.88f, 0.74f, 0.55f), Color(0.95f, 0.9f, 0.8f, 0.f));
    dust.shapeBox = Vec3(0.5f, 0.05f, 0.2f);
    dust.startLifetime = 0.55f;
    dust.startSpeed = 1.2f;
    dust.direction = Vec3(0, 0.6f, -1.f);
    dust.spreadAngle = 35;
    dust.startSize = 0.28f;
    dust.endSize = 0.85f;
    dust.emissionRate = 0;
    dust.maxParticles = 40;
    dust.randomSeed = 11;
    // The system plays from the start with a rate of 0, and HeroLook only changes the rate. Puffs
    // already in the air therefore finish fading when the hero leaves the ground.
    dust.Play();
    look.dust = &dust;

    // coin pick-up: a burst of sparkles over the hero
    auto& coinGo = Node("GetCoinEffect", &hero.transform(), Vec3(0, 1.0f, 0.3f));
    auto& sparkle = Particles(coinGo, engine::ProceduralTextures::Sparkle(), Color(1.f, 0.93f, 0.45f, 1.f),
                              Color(1.f, 0.8f, 0.2f, 0.f));
    sparkle.shapeBox = Vec3(0.3f);
    sparkle.startLifetime = 0.4f;
    sparkle.startSpeed = 2.6f;
    sparkle.spreadAngle = 80;
    sparkle.gravity = Vec3(0, -3.f, 0);
    sparkle.startSize = 0.3f;
    sparkle.endSize = 0.08f;
    // With a rate of 0 the burst is the only source of sparkles. HeroLook hides the object once
    // none are alive, and the cap of 36 leaves room for six bursts at once.
    sparkle.burst = 6;
    sparkle.duration = 0.01f;
    sparkle.emissionRate = 0;
    sparkle.maxParticles = 36;
    sparkle.randomSeed = 5;
    pc.getCoin = &coinGo;
    look.coinSparkle = &sparkle;
    coinGo.SetActive(false);

    // double coins / double score: a glowing halo at the feet and a star badge overhead
    auto& dbl = Node("DoubleEffect", &hero.transform());
    look.badgeHalo = &Decal("Halo", &dbl.transform(), EffectMaterial(Color(1.f, 0.82f, 0.25f, 0.85f), ring),
                            Vec3(0, 0.05f, 0), 1.9f).transform();
    // The same place as the centre of HeroLook's bobbing, which rewrites it each frame; move one
    // and the other must follow.
    auto& badge = Node("Badge", &dbl.transform(), Vec3(0, 1.75f, 0.1f));
    look.badgeStar = &badge.transform();
    Part(PrimitiveType::Cylinder, "Coin", &badge.transform(), kGold, Vec3(0), Vec3(0.34f, 0.03f, 0.34f), Vec3(90, 0, 0));
    Part(PrimitiveType::Cylinder, "Rim", &badge.transform(), Color::FromHex(0xFF9A1F), Vec3(0), Vec3(0.4f, 0.02f, 0.4f),
         Vec3(90, 0, 0));
    // A decal lies flat, so the pitch of -90 stands the glow upright like the coin, just to its -z
    // side.
    Decal("Glow", &badge.transform(), EffectMaterial(Color(1.f, 0.9f, 0.4f, 0.7f), dot), Vec3(0, 0, -0.05f), 0.9f)
        .transform()
        .set_localEulerAngles(Vec3(-90, 0, 0));
    pc.doubleEffect = &dbl;
    dbl.SetActive(false);

    // dizzy: stars circling over the head
    auto& dizzy = Node("DizzEffect", &hero.transform(), Vec3(0, 1.45f, 0.25f));
    auto& stars = Node("Stars", &dizzy.transform());
    look.dizzyStars = &stars.transform();
    for (int i = 0; i < 3; ++i) {
        // Spaces the stars 120 degrees apart on a circle of 0.32; the second lands at about
        // (-0.16, 0, 0.28). HeroLook turns their shared parent, so the spacing holds.
        float a = 2.f * kPi * static_cast<float>(i) / 3.f;
        Part(PrimitiveType::Sphere, "Star", &stars.transform(), Color(1.f, 0.92f, 0.3f),
             Vec3(0.32f * std::cos(a), 0, 0.32f * std::sin(a)), Vec3(0.1f));
    }
    pc.dizzTrans = &dizzy;
    dizzy.SetActive(false);

    // flight: contrails from the wing tips
    auto& fly = Node("FlyEffect", &hero.transform(), Vec3(0, 0.05f, 0.3f));
    const char* trailNames[2] = {"TrailL", "TrailR"};
    for (int i = 0; i < 2; ++i) {
        // The offset of 1.3 is half the lower wing's 2.6 width, which puts each trail at a wing
        // tip.
        auto& trail = Node(trailNames[i], &fly.transform(), Vec3(i == 0 ? -1.3f : 1.3f, 0, 0));
        auto& ps = Particles(trail, dot, Color(1, 1, 1, 0.7f), Color(1, 1, 1, 0));
        ps.startLifetime = 0.5f;
        ps.startSpeed = 0.3f;
        ps.direction = Vec3(0, 0, -1);
        ps.startSize = 0.22f;
        ps.endSize = 0.6f;
        // At 30 a second with a life of 0.5 s about 15 are alive, under the cap of 20, so the
        // trail has no gaps.
        ps.emissionRate = 30;
        ps.maxParticles = 20;
        ps.randomSeed = static_cast<uint32_t>(21 + i);
        ps.Play();
    }
    pc.flyEffectTrans = &fly;
    fly.SetActive(false);

    // magnet: a violet field with rings pulsing outwards
    auto& mag = Node("MagnetEffect", &hero.transform(), Vec3(0, 0.6f, 0));
    auto field = Material::Create(Color(0.62f, 0.35f, 1.f, 0.12f), false);
    field->transparent = true;
    field->rim = 0.7f;
    auto& fieldGo = GameObject::Create("Field", &mag.transform());
    fieldGo.AddComponent<engine::MeshRenderer>(Mesh::Sphere(16, 10), field);
    fieldGo.transform().set_localScale(Vec3(1.9f));
    for (int i = 0; i < 2; ++i) {
        // Each ring gets its own material because HeroLook fades them at different moments; a
        // shared one would give both the same alpha. The -0.5 offset brings them down to 0.1 above
        // the feet.
        auto& r = Decal(i == 0 ? "Ring1" : "Ring2", &mag.transform(), EffectMaterial(Color(0.75f, 0.5f, 1.f, 0.8f), ring),
                        Vec3(0, -0.5f, 0), 2.f);
        look.magnetRings[i] = &r.transform();
    }
    pc.mangetEffect = &mag;
    mag.SetActive(false);

    // shield: a clear bubble with a bright rim
    auto bubble = Material::Create(Color(0.55f, 0.95f, 0.75f, 0.1f), false);
    bubble->transparent = true;
    bubble->rim = 1.f;
    auto& shield = GameObject::Create("ShieldBubble", &hero.transform());
    shield.AddComponent<engine::MeshRenderer>(Mesh::Sphere(18, 12), bubble);
    shield.transform().set_localPosition(Vec3(0, 0.65f, 0.05f));
    // HeroLook wobbles the bubble around these same three numbers, so a new size has to be set in
    // both places.
    shield.transform().set_localScale(Vec3(1.55f, 1.5f, 1.6f));
    shield.SetActive(false);
    look.shieldBubble = &shield;

    // puffs where the aeroplane appears and vanishes
    auto& puffGo = Node("PlanePuff", &hero.transform(), Vec3(0, 0.5f, 0));
    auto& puff = Particles(puffGo, dot, Color(1, 1, 1, 0.9f), Color(1, 1, 1, 0));
    puff.shapeBox = Vec3(2.2f, 0.5f, 1.2f);
    puff.startLifetime = 0.6f;
    puff.startSpeed = 1.5f;
    puff.spreadAngle = 90;
    puff.startSize = 0.5f;
    puff.endSize = 1.3f;
    puff.emissionRate = 0;
    puff.burst = 14;
    puff.duration = 0.01f;
    // Room for two bursts of 14, so a quick appearance and departure can overlap.
    puff.maxParticles = 30;
    puff.randomSeed = 7;
    look.puff = &puff;

    // the run decides the keyboard mode both ways, so an earlier developer run does not leak into this one
    engine::Input::developerKeys = options.developerKeys;
    return hero;
}

} // namespace tavrin
