/*
 * Assembles the town hero as a small object tree on the map and a speech bubble on the interface
 * canvas, then hands back pointers to the two controllers that drive them. The pictures and the
 * animator controller are made in code on first use and kept in function statics, so later builds
 * share them. The clips find the child they move by the name "Body", which ties the animation code
 * to the object names in the builder. The bubble needs the hero's transform and figure height, so
 * the hero is built first.
 */
#include "town/town_role_prefab.h"

#include <memory>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_painter.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "town/role_cloud_controller.h"
#include "town/slg_role_controller.h"
#include "town/town_art.h"
#include "town/town_nav_mesh.h"

namespace tavrin {

using engine::AnimationClip;
using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::ui::SpritePainter;
using I = AnimationClip::Interpolation;

namespace {

const Color kInk = Color::FromHex(0x4a3320);
const Color kPaper = Color::FromHex(0xfffdf4);

std::shared_ptr<engine::Sprite> Shadow() {
    static std::shared_ptr<engine::Sprite> s = [] {
        // The ellipses share one centre and shrink from radii 36 by 13 to 12 by 4.2, so the middle
        // is covered five times and the rim once.
        SpritePainter p(80, 30);
        // stacked faint ellipses: a shadow with a soft edge
        for (int i = 0; i < 5; ++i)
            p.FillEllipse(40, 15, 36.f - 6.f * i, 13.f - 2.2f * i, Color(0.05f, 0.07f, 0.03f, 0.22f));
        return p.TakeSprite("Town/HeroShadow");
    }();
    return s;
}

std::shared_ptr<engine::Sprite> Cloud() {
    static std::shared_ptr<engine::Sprite> s = [] {
        SpritePainter p(100, 100);
        p.FillRoundedRect(2, 6, 96, 92, 34, Color(0, 0, 0, 0.16f));  // a soft drop below
        // Ink first, then paper 4 units inside it on each side, which leaves an even outline; the
        // corner radius drops by the same 4, from 34 to 30.
        p.FillRoundedRect(2, 2, 96, 92, 34, kInk);
        p.FillRoundedRect(6, 6, 88, 84, 30, kPaper);
        // The ink ends at 94 of 100 and its corners have a radius of 34, so a lower corner reaches
        // 40 in from the edge. Borders of 40 just keep it whole when the picture is sliced.
        return p.TakeSprite("Town/SpeechCloud", {40, 40, 40, 40});
    }();
    return s;
}

std::shared_ptr<engine::Sprite> Tail() {
    static std::shared_ptr<engine::Sprite> s = [] {
        SpritePainter p(40, 30);
        const Vec2 outer[3] = {{0, 0}, {40, 0}, {20, 30}};
        // Both triangles start at y = 0, so no ink closes the top between x 5 and 35 and the tail
        // opens into the bubble's paper.
        const Vec2 inner[3] = {{5, 0}, {35, 0}, {20, 23}};
        p.FillPolygon(outer, 3, kInk);
        p.FillPolygon(inner, 3, kPaper);
        return p.TakeSprite("Town/SpeechCloudTail");
    }();
    return s;
}

// Idle ("Run"), the walk ("run", while "IsRun") and five greetings, all moving the
// figure's "Body" so the picture's own size stays its own.
std::shared_ptr<engine::AnimatorController> RoleController() {
    static std::shared_ptr<engine::AnimatorController> c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>("TownHero");
        ctl->AddBool("IsRun");
        const std::string body = "Body";
        auto idle = std::make_shared<AnimationClip>("Run", 2.4f, true);
        idle->Scale({{0, Vec3(1)}, {1.2f, Vec3(1.015f, 1.03f, 1)}, {2.4f, Vec3(1)}}, body, I::Smooth);
        // Flat keys: idling puts position and rotation back to zero after a clip that moved them.
        idle->Position({{0, Vec3(0)}, {2.4f, Vec3(0)}}, body);
        idle->Rotation({{0, Vec3(0)}, {2.4f, Vec3(0)}}, body);
        // two steps a cycle: up and down twice, leaning one way then the other
        auto walk = std::make_shared<AnimationClip>("run", 0.64f, true);
        // The three walk tracks share their beats: at 0, 0.32 and 0.64 the body is down, squashed
        // and at full lean, at 0.16 and 0.48 it is up and stretched. First and last keys are equal
        // so the loop has no jump.
        walk->Position({{0, Vec3(0)}, {0.16f, Vec3(0, 0.035f, 0)}, {0.32f, Vec3(0)}, {0.48f, Vec3(0, 0.035f, 0)},
                        {0.64f, Vec3(0)}},
                       body, I::Smooth);
        walk->Rotation({{0, Vec3(0, 0, -3.5f)}, {0.32f, Vec3(0, 0, 3.5f)}, {0.64f, Vec3(0, 0, -3.5f)}}, body, I::Smooth);
        walk->Scale({{0, Vec3(1.03f, 0.97f, 1)}, {0.16f, Vec3(0.99f, 1.02f, 1)}, {0.32f, Vec3(1.03f, 0.97f, 1)},
                     {0.48f, Vec3(0.99f, 1.02f, 1)}, {0.64f, Vec3(1.03f, 0.97f, 1)}},
                    body, I::Smooth);
        // The two state names differ only in the case of the R, so keep it exact in transitions
        // and in calls that play a state.
        ctl->AddState("BaseLayer.Run", idle).AddTransition("BaseLayer.run").If("IsRun");
        ctl->AddState("BaseLayer.run", walk).AddTransition("BaseLayer.Run").IfNot("IsRun");

        std::shared_ptr<AnimationClip> shows[5];
        // a hop
        shows[0] = std::make_shared<AnimationClip>("Show1", 0.6f);
        shows[0]->Position({{0, Vec3(0)}, {0.1f, Vec3(0)}, {0.3f, Vec3(0, 0.16f, 0)}, {0.5f, Vec3(0)}, {0.6f, Vec3(0)}},
                           body, I::Smooth);
        shows[0]->Scale({{0, Vec3(1)}, {0.1f, Vec3(1.1f, 0.88f, 1)}, {0.2f, Vec3(0.94f, 1.08f, 1)}, {0.5f, Vec3(1.08f, 0.9f, 1)},
                         {0.6f, Vec3(1)}},
                        body, I::Smooth);
        // a wiggle
        shows[1] = std::make_shared<AnimationClip>("Show2", 0.8f);
        shows[1]->Rotation({{0, Vec3(0)}, {0.15f, Vec3(0, 0, 12)}, {0.35f, Vec3(0, 0, -12)}, {0.55f, Vec3(0, 0, 8)},
                            {0.8f, Vec3(0)}},
                           body, I::Smooth);
        // a stretch, as after a nap
        shows[2] = std::make_shared<AnimationClip>("Show3", 0.9f);
        shows[2]->Scale({{0, Vec3(1)}, {0.25f, Vec3(1.16f, 0.84f, 1)}, {0.55f, Vec3(0.9f, 1.14f, 1)}, {0.9f, Vec3(1)}}, body,
                        I::Smooth);
        // a turn on the spot and back
        shows[3] = std::make_shared<AnimationClip>("Show4", 0.8f);
        // The x scale passes through 0 to -1, which mirrors the body; it stays mirrored from 0.2
        // to 0.5 seconds.
        shows[3]->Scale({{0, Vec3(1)}, {0.2f, Vec3(-1, 1, 1)}, {0.5f, Vec3(-1, 1, 1)}, {0.7f, Vec3(1)}, {0.8f, Vec3(1)}},
                        body, I::Smooth);
        // two little jumps of joy
        shows[4] = std::make_shared<AnimationClip>("Show5", 0.9f);
        shows[4]->Position({{0, Vec3(0)}, {0.2f, Vec3(0, 0.1f, 0)}, {0.4f, Vec3(0)}, {0.6f, Vec3(0, 0.1f, 0)},
                            {0.8f, Vec3(0)}, {0.9f, Vec3(0)}},
                           body, I::Smooth);
        shows[4]->Rotation({{0, Vec3(0)}, {0.2f, Vec3(0, 0, 6)}, {0.4f, Vec3(0)}, {0.6f, Vec3(0, 0, -6)}, {0.8f, Vec3(0)}},
                           body, I::Smooth);
        // No transition leads into a greeting, so it has to be played by its state name, such as
        // "BaseLayer.Show3". Walking cuts it short; otherwise it plays to its end and goes back to
        // idle.
        for (auto& show : shows) {
            auto& state = ctl->AddState("BaseLayer." + show->name, show);
            state.AddTransition("BaseLayer.run").If("IsRun");
            state.AddTransition("BaseLayer.Run").ExitTime(1.f);
        }
        return ctl;
    }();
    return c;
}

} // namespace

TownRoleObjects BuildTownRole(engine::Scene& scene, engine::Transform& map, engine::Transform& canvas,
                              engine::Camera& camera) {
    TownRoleObjects out;
    auto& hero = scene.CreateObject("TownHero", &map);
    auto& shadowGo = scene.CreateObject("Shadow", &hero.transform());
    shadowGo.transform().set_localScale(Vec3(0.75f, 0.75f, 1));
    shadowGo.transform().set_localPosition(Vec3(0, -0.01f, 0));
    auto& shadow = shadowGo.AddComponent<engine::SpriteRenderer>(Shadow());
    // The shadow is a sibling of this layer, not a child, so it does not hop or tilt with the
    // figure.
    auto& body = scene.CreateObject("Body", &hero.transform());
    auto& figureGo = scene.CreateObject("Figure", &body.transform());
    auto& figure = figureGo.AddComponent<engine::SpriteRenderer>();
    // The animator sits on the hero because the clips' "Body" path starts from there.
    auto& anim = hero.AddComponent<engine::Animator>();
    anim.controller = RoleController();

    auto& role = hero.AddComponent<SLGRoleController>();
    role.anim = &anim;
    role.figure = &figure;
    role.shadow = &shadow;
    // This hands over the wrapper only; the mesh is not built by this call.
    role.navMesh = &TownNavMesh::Town();
    // the characters' standing figures and the town's orange cat both look to the left
    role.figureFacesLeft = true;
    role.fallbackPicture = TownArt::Get().cats[0];
    role.fallbackFacesLeft = true;
    role.figureHeight = 0.6f;
    role.moveSpeed = 1.6f;
    out.role = &role;

    // the cloud: over every map sprite, under the town's bars and windows
    auto& holder = engine::ui::CreateStretched("RoleCloud", &canvas);
    auto& cloud = holder.AddComponent<RoleCloudController>();
    auto& bubble = engine::ui::CreateImage("Cloud", &holder.transform(), "", {{360, 100}, {0, 0}});
    bubble.sprite = Cloud();
    bubble.type = engine::ui::Image::Type::Sliced;
    bubble.raycastTarget = false;
    bubble.gameObject().GetComponent<engine::ui::RectTransform>()->pivot = {0.5f, 0.f};
    auto& tail = engine::ui::CreateImage("Tail", &bubble.transform(), "", {{34, 26}, {0, 6}, {0.5f, 0.f}});
    tail.sprite = Tail();
    tail.raycastTarget = false;
    auto* tailRt = tail.gameObject().GetComponent<engine::ui::RectTransform>();
    // Hangs from its top middle, 6 units above the bubble's lower edge, the same gap the cloud
    // picture leaves under its ink.
    tailRt->pivot = {0.5f, 1.f};
    auto& text = engine::ui::CreateText("Text", &bubble.transform(), "", 26, {{300, 60}, {0, 0}},
                                        engine::ui::TextAnchor::MiddleCenter, kInk);
    text.gameObject().GetComponent<engine::ui::RectTransform>()->Stretch(18, 10, 18, 12);
    text.fontStyle = engine::ui::FontStyle::Bold;
    // Only the bubble is hidden. The holder with the controller stays active, so the controller
    // can show it again.
    bubble.gameObject().SetActive(false);
    cloud.cloudParent = &bubble.gameObject();
    cloud.cloudText = &text;
    cloud.tail = tailRt;
    cloud.player = &hero.transform();
    cloud.mapCamera = &camera;
    // 0.6 + 0.08 = 0.68, worked out once here: a later change of figureHeight does not reach the
    // cloud.
    cloud.headHeight = role.figureHeight + 0.08f;
    out.cloud = &cloud;
    return out;
}

} // namespace tavrin
