// The hero template and its cat model.
#include "runner/hero_prefab.h"

#include <cmath>
#include <memory>

#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/primitives.h"
#include "platform/time/time.h"
#include "runner/player_action_root.h"
#include "runner/player_animation_controller.h"
#include "runner/player_collider_handle.h"
#include "runner/player_controller.h"
#include "runner/player_input_controller.h"

namespace tavrin {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265f;

GameObject& Part(PrimitiveType type, const char* name, Transform* parent, Color color, Vec3 pos, Vec3 scale,
                 Vec3 euler = Vec3(0)) {
    auto& go = engine::CreatePrimitive(type, name, parent, color);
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

const Color kFur = Color::FromHex(0xF2A541);
const Color kFurDark = Color::FromHex(0xC97B2A);
const Color kCream = Color::FromHex(0xFFF1DC);
const Color kInk = Color::FromHex(0x2B2B33);
const Color kPink = Color::FromHex(0xF28CA0);

void BuildCat(HeroRig& rig, Transform& model) {
    auto& body = Node("Body", &model, Vec3(0, 0, 0));
    rig.body = &body.transform();
    Transform* b = rig.body;
    Part(PrimitiveType::Capsule, "Torso", b, kFur, Vec3(0, 0.55f, 0), Vec3(0.5f, 0.38f, 0.5f), Vec3(90, 0, 0));
    Part(PrimitiveType::Sphere, "Belly", b, kCream, Vec3(0, 0.47f, 0.05f), Vec3(0.38f, 0.3f, 0.55f));
    auto& head = Node("Head", b, Vec3(0, 0.9f, 0.42f));
    rig.head = &head.transform();
    Transform* h = rig.head;
    Part(PrimitiveType::Sphere, "Skull", h, kFur, Vec3(0), Vec3(0.5f, 0.45f, 0.45f));
    Part(PrimitiveType::Sphere, "Muzzle", h, kCream, Vec3(0, -0.07f, 0.18f), Vec3(0.26f, 0.18f, 0.16f));
    Part(PrimitiveType::Sphere, "Nose", h, kPink, Vec3(0, -0.02f, 0.26f), Vec3(0.06f, 0.05f, 0.05f));
    Part(PrimitiveType::Sphere, "EyeL", h, kInk, Vec3(-0.11f, 0.05f, 0.2f), Vec3(0.07f, 0.09f, 0.05f));
    Part(PrimitiveType::Sphere, "EyeR", h, kInk, Vec3(0.11f, 0.05f, 0.2f), Vec3(0.07f, 0.09f, 0.05f));
    Part(PrimitiveType::Cone, "EarL", h, kFurDark, Vec3(-0.14f, 0.24f, -0.02f), Vec3(0.16f, 0.2f, 0.1f), Vec3(0, 0, 15));
    Part(PrimitiveType::Cone, "EarR", h, kFurDark, Vec3(0.14f, 0.24f, -0.02f), Vec3(0.16f, 0.2f, 0.1f), Vec3(0, 0, -15));
    auto& tail = Node("Tail", b, Vec3(0, 0.65f, -0.38f));
    rig.tail = &tail.transform();
    Part(PrimitiveType::Cylinder, "TailFur", rig.tail, kFurDark, Vec3(0, 0.22f, 0), Vec3(0.08f, 0.22f, 0.08f));
    Part(PrimitiveType::Sphere, "TailTip", rig.tail, kCream, Vec3(0, 0.45f, 0), Vec3(0.1f));
    const Vec3 hips[4] = {{-0.14f, 0.42f, 0.22f}, {0.14f, 0.42f, 0.22f}, {-0.14f, 0.42f, -0.22f}, {0.14f, 0.42f, -0.22f}};
    const char* names[4] = {"LegFL", "LegFR", "LegBL", "LegBR"};
    for (int i = 0; i < 4; ++i) {
        auto& leg = Node(names[i], b, hips[i]);
        rig.legs[i] = &leg.transform();
        Part(PrimitiveType::Cylinder, "Fur", rig.legs[i], kFur, Vec3(0, -0.2f, 0), Vec3(0.12f, 0.2f, 0.12f));
        Part(PrimitiveType::Sphere, "Paw", rig.legs[i], kCream, Vec3(0, -0.4f, 0.02f), Vec3(0.14f, 0.08f, 0.16f));
    }
}

void BuildAttachments(HeroRig& rig, Transform& model) {
    // aeroplane under the cat
    auto& plane = Node("feiji", &model, Vec3(0, 0.2f, 0));
    rig.feiji = &plane.transform();
    const Color red = Color::FromHex(0xD9412B), white = Color::FromHex(0xF4F4F4);
    Part(PrimitiveType::Capsule, "Fuselage", rig.feiji, red, Vec3(0, 0, 0.1f), Vec3(0.4f, 0.8f, 0.4f), Vec3(90, 0, 0));
    Part(PrimitiveType::Cube, "Wing", rig.feiji, white, Vec3(0, 0, 0.2f), Vec3(2.4f, 0.06f, 0.45f));
    Part(PrimitiveType::Cube, "TailWing", rig.feiji, white, Vec3(0, 0.1f, -0.65f), Vec3(0.8f, 0.05f, 0.25f));
    Part(PrimitiveType::Cube, "Fin", rig.feiji, red, Vec3(0, 0.3f, -0.65f), Vec3(0.05f, 0.4f, 0.25f));
    Part(PrimitiveType::Cylinder, "Propeller", rig.feiji, kInk, Vec3(0, 0, 0.95f), Vec3(0.7f, 0.02f, 0.06f), Vec3(90, 0, 0));
    plane.SetActive(false);
    // parachute above
    auto& chute = Node("jiangluosan", &model, Vec3(0, 2.0f, 0));
    rig.jiangluosan = &chute.transform();
    Part(PrimitiveType::Sphere, "Canopy", rig.jiangluosan, Color::FromHex(0x3FA7D6), Vec3(0, 0.2f, 0), Vec3(1.8f, 0.6f, 1.8f));
    for (int i = 0; i < 4; ++i) {
        float x = i % 2 ? 0.6f : -0.6f, z = i < 2 ? 0.6f : -0.6f;
        Part(PrimitiveType::Cylinder, "Line", rig.jiangluosan, white, Vec3(x * 0.6f, -0.5f, z * 0.6f),
             Vec3(0.02f, 0.6f, 0.02f), Vec3(z * -25.f, 0, x * 25.f));
    }
    chute.SetActive(false);
    // magnet held over the head
    auto& magnet = Node("manget", &model, Vec3(0, 1.45f, 0.4f));
    rig.manget = &magnet.transform();
    Part(PrimitiveType::Cube, "Bar", rig.manget, red, Vec3(0, 0.15f, 0), Vec3(0.4f, 0.1f, 0.1f));
    Part(PrimitiveType::Cube, "PoleL", rig.manget, red, Vec3(-0.15f, 0, 0), Vec3(0.1f, 0.3f, 0.1f));
    Part(PrimitiveType::Cube, "PoleR", rig.manget, red, Vec3(0.15f, 0, 0), Vec3(0.1f, 0.3f, 0.1f));
    Part(PrimitiveType::Cube, "TipL", rig.manget, white, Vec3(-0.15f, -0.17f, 0), Vec3(0.1f, 0.06f, 0.1f));
    Part(PrimitiveType::Cube, "TipR", rig.manget, white, Vec3(0.15f, -0.17f, 0), Vec3(0.1f, 0.06f, 0.1f));
    magnet.SetActive(false);
}

GameObject& Effect(const char* name, Transform* parent, PrimitiveType type, Color color, Vec3 pos, Vec3 scale,
                   bool shown = false) {
    auto& go = Node(name, parent, Vec3(0));
    Part(type, "Look", &go.transform(), color, pos, scale);
    go.SetActive(shown);
    return go;
}

void SetLeg(HeroRig& rig, int i, float pitch) { rig.legs[i]->set_localEulerAngles(Vec3(pitch, 0, 0)); }

} // namespace

void ApplyHeroPose(HeroRig& rig, std::string_view state, float t, float broleBlend, float clock) {
    if (!rig.body) return;
    auto dot = state.rfind('.');
    std::string_view s = dot == std::string_view::npos ? state : state.substr(dot + 1);
    float t01 = std::clamp(t, 0.f, 1.f);
    Vec3 pos(0), rot(0), scale(1);
    float legs[4] = {0, 0, 0, 0};
    float head = 0, tail = -30;
    auto gallop = [&](float period, float swing) {
        float ph = std::sin(clock / period * 2 * kPi);
        legs[0] = legs[3] = ph * swing;
        legs[1] = legs[2] = -ph * swing;
        pos.y = 0.05f * std::fabs(ph);
        tail = -30 + 12 * ph;
    };
    if (s == "run") {
        gallop(0.5f, 38);
    } else if (s == "BroleRshift") {
        gallop(0.4f, 48);
        rot.x = 12;  // leaning into the charge
        scale = Vec3(1.15f);
    } else if (s == "happyRun") {
        gallop(0.5f, 30);
        pos.y += 0.35f * std::sin(t01 * kPi);
        head = -20;
    } else if (s == "jump_up" || s == "jump_down" || s == "JumpL" || s == "JumpR") {
        // the jump pose picked by the brole blend: tuck, spread or a forward flip
        bool up = s == "jump_up";
        if (broleBlend >= 0.7f && broleBlend < 0.9f && up) {
            rot.x = 360.f * t01;
            legs[0] = legs[1] = -70;
            legs[2] = legs[3] = 70;
        } else if (broleBlend >= 0.45f && broleBlend < 0.7f) {
            legs[0] = legs[1] = -60;
            legs[2] = legs[3] = 50;
            rot.x = up ? -10 : 8;
        } else {
            legs[0] = legs[1] = -35;
            legs[2] = legs[3] = 35;
            rot.x = up ? -15 : 10;
        }
        if (s == "JumpL") rot.z = 20.f * std::sin(t01 * kPi);
        if (s == "JumpR") rot.z = -20.f * std::sin(t01 * kPi);
        tail = 20;
    } else if (s == "highdown_land") {
        pos.y = -0.12f * std::sin(t01 * kPi);
        legs[0] = legs[1] = 15;
        legs[2] = legs[3] = -15;
    } else if (s == "Lchangeline" || s == "Rchangeline") {
        gallop(0.5f, 25);
        float side = s == "Lchangeline" ? 1.f : -1.f;
        rot.z = side * 15.f * std::sin(t01 * kPi);
        rot.y = -side * 12.f * std::sin(t01 * kPi);
    } else if (s == "roll" || s == "roll2") {
        // curled into a ball that tumbles forward
        pos.y = 0.25f;
        rot.x = 360.f * std::min(1.f, t01 * 1.6f);
        scale = Vec3(0.9f, 0.65f, 0.9f);
        legs[0] = legs[1] = -90;
        legs[2] = legs[3] = 90;
        head = 30;
        tail = 60;
    } else if (s == "takeOff" || s == "flying" || s == "landDown") {
        legs[0] = legs[1] = -20;
        legs[2] = legs[3] = 20;
        pos.y = 0.45f;
        if (s == "takeOff") rot.x = -20.f * (1 - t01);
        if (s == "flying") pos.y += 0.08f * std::sin(clock * 3.f);
        if (s == "landDown") {
            legs[0] = legs[1] = legs[2] = legs[3] = 0;
            pos.y = 0.1f * std::sin(clock * 2.f);
            tail = -60;
        }
    } else if (s.starts_with("die")) {
        // knocked onto its side
        float k = std::min(1.f, t01 * 3.f);
        rot.z = 90.f * k;
        pos.y = 0.15f * k;
        legs[0] = legs[1] = -30;
        legs[2] = legs[3] = 30;
        head = 20;
        tail = 0;
    } else {  // idle: sitting, tail swishing
        legs[2] = legs[3] = -70;
        rot.x = -25;
        pos.y = -0.05f;
        tail = -60 + 10 * std::sin(clock * 2.f);
    }
    rig.body->set_localPosition(pos);
    rig.body->set_localEulerAngles(rot);
    rig.body->set_localScale(scale);
    for (int i = 0; i < 4; ++i) SetLeg(rig, i, legs[i]);
    if (rig.head) rig.head->set_localEulerAngles(Vec3(head, 0, 0));
    if (rig.tail) rig.tail->set_localEulerAngles(Vec3(tail, 0, 0));
}

GameObject& BuildHero(Transform* parent, const HeroOptions& options) {
    auto& hero = GameObject::Create("Hero", parent);
    // child 0 is the model: its active children are the body parts that blink when dizzy
    auto& model = Node("Model", &hero.transform());
    auto rig = std::make_shared<HeroRig>();
    rig->model = &model.transform();
    BuildCat(*rig, model.transform());
    BuildAttachments(*rig, model.transform());

    auto& animator = model.AddComponent<engine::Animator>();
    animator.controller = PlayerAnimationController::BuildHeroController();
    animator.onPose = [rig](engine::Animator& a) {
        auto info = a.GetCurrentAnimatorStateInfo(0);
        ApplyHeroPose(*rig, info.fullPath(), info.normalizedTime, a.GetFloat("BroleBlend"),
                      static_cast<float>(engine::Time::time));
    };
    auto& anim = model.AddComponent<PlayerAnimationController>();
    // the descent clip's event: the aeroplane goes and the parachute opens
    animator.onStateEnter = [&anim](engine::Animator&, const engine::AnimatorStateInfo& info, int) {
        if (info.IsName("BaseLayer.fly.landDown")) anim.FeiDisappear();
    };
    anim.feijiT = rig->feiji;
    anim.jiangluosanT = rig->jiangluosan;
    anim.mangetT = rig->manget;
    anim.bodyT = rig->model;

    // the body: feet at the hero's origin
    auto& cc = hero.AddComponent<engine::CharacterController>();
    cc.radius = 0.35f;
    cc.height = 1.2f;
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
    trigger.set_tag("Player");
    auto& box = trigger.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.center = Vec3(0, 0.6f, 0);
    box.size = Vec3(0.7f, 1.1f, 0.8f);
    trigger.AddComponent<PlayerTriggerRelay>().handle = &handle;

    // magnet and look-ahead volumes; their behaviours come with the road items
    auto& magnet = Node("NewMagnetCheck", &hero.transform());
    auto& magnetShape = magnet.AddComponent<engine::SphereCollider>();
    magnetShape.isTrigger = true;
    magnetShape.center = Vec3(0, 0.8f, 2.f);
    magnetShape.radius = 5.f;
    magnet.SetActive(false);
    auto& moving = Node("MovingCheck", &hero.transform());
    auto& movingShape = moving.AddComponent<engine::BoxCollider>();
    movingShape.isTrigger = true;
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
    pc.runDustEffect = &Effect("RunDust", &hero.transform(), PrimitiveType::Sphere, Color(0.85f, 0.8f, 0.7f),
                               Vec3(0, 0.1f, -0.5f), Vec3(0.35f, 0.15f, 0.35f));
    pc.doubleEffect = &Effect("DoubleEffect", &hero.transform(), PrimitiveType::Cylinder, Color(1.f, 0.85f, 0.2f),
                              Vec3(0, 0.05f, 0), Vec3(1.3f, 0.02f, 1.3f));
    pc.dizzTrans = &Effect("DizzEffect", &hero.transform(), PrimitiveType::Sphere, Color(1.f, 0.95f, 0.3f),
                           Vec3(0, 1.35f, 0.4f), Vec3(0.4f, 0.08f, 0.4f));
    pc.flyEffectTrans = &Effect("FlyEffect", &hero.transform(), PrimitiveType::Cylinder, Color(1, 1, 1, 0.6f),
                                Vec3(0, 0.4f, -1.2f), Vec3(0.08f, 0.8f, 0.08f));
    pc.mangetEffect = &Effect("MagnetEffect", &hero.transform(), PrimitiveType::Sphere, Color(0.6f, 0.3f, 1.f, 0.3f),
                              Vec3(0, 0.6f, 0), Vec3(1.6f));
    pc.getCoin = &Effect("GetCoinEffect", &hero.transform(), PrimitiveType::Sphere, Color(1.f, 0.9f, 0.2f),
                         Vec3(0, 1.f, 0.3f), Vec3(0.3f));
    // the run decides the keyboard mode both ways, so an earlier developer run does not leak into this one
    engine::Input::developerKeys = options.developerKeys;
    return hero;
}

} // namespace tavrin
