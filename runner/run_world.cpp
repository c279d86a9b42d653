#include "runner/run_world.h"

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "runner/camera_follower.h"
#include "runner/game_data.h"
#include "runner/hero_prefab.h"
#include "runner/player_controller.h"
#include "runner/run_links.h"
#include "runner/run_profile.h"
#include "runner/straight_road.h"
#include "runner/tags.h"
#include "runner/virtual_player.h"
#include "runner/world_textures.h"

namespace tavrin {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// The pose is local to the parent: the main camera hangs from the rig and moves with it, while the
// start camera hangs from the world root and does not.
engine::Camera& MakeCamera(engine::Scene& scene, const char* name, engine::Transform* parent, Vec3 pos, Vec3 euler) {
    auto& go = scene.CreateObject(name, parent);
    go.transform().set_localPosition(pos);
    go.transform().set_localEulerAngles(euler);
    auto& cam = go.AddComponent<engine::Camera>();
    // wide enough to keep the cat in view from the low pose
    cam.fieldOfView = 72.f;
    cam.farClipPlane = 400.f;
    cam.clearFlags = engine::CameraClearFlags::Skybox;
    return cam;
}

GameObject& Banner(engine::Scene& scene, const char* name, engine::Transform* parent, Vec3 pos) {
    auto& go = scene.CreateObject(name, parent);
    go.transform().set_localPosition(pos);
    const Color wood = Color::FromHex(0x8B5A2B), cloth = Color::FromHex(0xE94F37);
    // high enough for the cameras to pass under: posts, a red cloth and a chequered start line
    for (float x : {-3.7f, 3.7f}) {
        auto& post = engine::CreatePrimitive(engine::PrimitiveType::Cylinder, "Post", &go.transform(), wood);
        post.transform().set_localPosition(Vec3(x, 3.1f, 0));
        post.transform().set_localScale(Vec3(0.3f, 3.1f, 0.3f));
        auto& knob = engine::CreatePrimitive(engine::PrimitiveType::Sphere, "Knob", &go.transform(), Color::FromHex(0xFFC83D));
        knob.transform().set_localPosition(Vec3(x, 6.35f, 0));
        knob.transform().set_localScale(Vec3(0.5f));
    }
    auto& flag = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Cloth", &go.transform(), cloth);
    flag.transform().set_localPosition(Vec3(0, 5.75f, 0));
    flag.transform().set_localScale(Vec3(7.2f, 0.7f, 0.1f));
    // Two rows of 18 squares, 0.4 apart: centres run from -3.4 to -3.4 + 0.4 * 17 = 3.4, and 18 *
    // 0.4 = 7.2 matches the cloth's width scale.
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 18; ++k) {
            // Adding the row shifts the pattern by one square, so a dark square has a light one
            // below it: k = 0 is dark in row 0 and light in row 1.
            bool dark = (k + row) % 2 == 0;
            auto& sq = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Check", &go.transform(),
                                               dark ? Color::FromHex(0x222028) : Color::FromHex(0xF7F3EA));
            sq.transform().set_localPosition(Vec3(-3.4f + 0.4f * static_cast<float>(k), 5.2f - 0.4f * static_cast<float>(row), 0));
            sq.transform().set_localScale(Vec3(0.4f, 0.4f, 0.08f));
        }
    return go;
}

} // namespace

void RunWorld::PrepareProfileForRun() {
    auto& profile = RunProfile::Get();
    // Only an unfinished tutorial (0) is raised to 1; a higher state is kept. At 0 the pointer
    // input would ignore swipes whenever no tutorial step is showing.
    if (profile.GetGuideState() == 0) profile.SetGuideState(1);
}

RunWorld RunWorld::Build(engine::Scene& scene, const RunWorldOptions& options) {
    engine::Input::Install();
    RunWorld w;
    auto& root = scene.CreateObject("RunWorld");
    w.root = &root;
    auto& data = scene.CreateObject("GameData", &root.transform());
    w.gameData = &data.AddComponent<GameData>();

    // the theme lights: a warm low desert sun, a softer green-gold forest light
    auto& light1 = scene.CreateObject("Light1", &root.transform());
    light1.transform().set_localEulerAngles(Vec3(42, -35, 0));
    auto& sun1 = light1.AddComponent<engine::Light>();
    sun1.color = Color::FromHex(0xFFE6C0);
    sun1.intensity = 0.78f;
    auto& light2 = scene.CreateObject("Light2", &root.transform());
    light2.transform().set_localEulerAngles(Vec3(55, 30, 0));
    auto& sun2 = light2.AddComponent<engine::Light>();
    sun2.color = Color::FromHex(0xF2F0C8);
    sun2.intensity = 0.62f;
    light2.SetActive(false);

    if (options.testRoadIfNoTrack && !RunLinks::Get().createRandomRoad) {
        auto& roadObj = scene.CreateObject("Road", &root.transform());
        w.road = &roadObj.AddComponent<StraightRoad>();
        w.road->Install();
    }

    // camera target and rig
    auto& target = scene.CreateObject("VirtualPlayer", &root.transform());
    target.AddComponent<VirtualPlayer>();
    auto& rigObj = scene.CreateObject("CameraFollower", &root.transform());
    auto& rig = rigObj.AddComponent<CameraFollower>();
    rig.targetTrans = &target.transform();
    auto& main = MakeCamera(scene, "MainCamera", &rigObj.transform(), rig.lowPos, rig.lowRotation);
    main.gameObject().set_tag(tags::kMainCamera);
    rig.mainCamera = &main;
    auto& start = MakeCamera(scene, "StartCamera", &root.transform(), Vec3(0, 3.f, -42.f), Vec3(12, 0, 0));
    start.depth = 1;
    rig.startCamera = &start;
    rig.kaiChangObj = &Banner(scene, "KaiChang", &rigObj.transform(), Vec3(0, 0, 6));
    // Ground to the horizon under the road and the scenery, following the rig: from a little
    // behind the start camera to past the far plane, and wide enough for a landscape window.
    // Its fog is worked out per corner, so cells are as fine as before out to where every
    // point is past the fog's end; beyond that one wide cell a side is the fog's colour alike.
    {
        const float cell = 27.5f, half = 550.f, ahead = rig.groundAhead;
        std::vector<float> xs = {-half}, zs;
        for (int i = -7; i <= 7; ++i) xs.push_back(static_cast<float>(i) * cell);  // out to 192.5
        xs.push_back(half);
        for (int j = -3; j <= 16; ++j) zs.push_back(static_cast<float>(j) * cell - ahead);  // rig z -82.5 to 440
        auto& ground = scene.CreateObject("SkyBackground", &rigObj.transform());
        ground.AddComponent<engine::MeshRenderer>(engine::Mesh::Grid(xs, zs), nullptr);
        ground.transform().set_localPosition(Vec3(0, rig.groundHeight, ahead));
        rig.bkgMP = &ground;
    }
    rig.xibuBkgM = engine::Material::Create(Color::FromHex(0xE3BC86));
    rig.xibuBkgM->texture = WorldTextures::SandRipples();
    rig.xibuBkgM->worldTiling = 1.f / 9.f;
    rig.yulinBkgM = engine::Material::Create(Color::FromHex(0x5E9A45));
    rig.yulinBkgM->texture = WorldTextures::ForestFloor();
    rig.yulinBkgM->worldTiling = 1.f / 7.f;
    // drawn after the road and scenery standing on it
    rig.xibuBkgM->renderQueue = rig.yulinBkgM->renderQueue = 2450;
    rig.bkgMP->GetComponent<engine::MeshRenderer>()->material = rig.xibuBkgM;

    // desert: a clear blue sky over warm haze and red mesas; forest: a misty green horizon
    rig.xibuLook = {Color::FromHex(0xF7DDB2), Color::FromHex(0x4D95DB), Color::FromHex(0xE0BC8C),
                    Color::FromHex(0xC98A5E), 0.045f, 35.f, 175.f, Color::FromHex(0x8C9CB8), Color::FromHex(0x8E6E52),
                    &light1};
    rig.yulinLook = {Color::FromHex(0xCFE3C4), Color::FromHex(0x6FAFD8), Color::FromHex(0x7FA878),
                     Color::FromHex(0x5F8C5E), 0.06f, 30.f, 160.f, Color::FromHex(0x8FA9B4), Color::FromHex(0x4E6340),
                     &light2};
    w.camera = &rig;

    // the hero walks in from behind the start line during the opening move
    HeroOptions ho;
    ho.developerKeys = options.developerKeys;
    auto& hero = BuildHero(&root.transform(), ho);
    hero.transform().set_localPosition(Vec3(0, 0, -55.f));
    w.player = hero.GetComponent<PlayerController>();
    w.player->kaichangObj = &Banner(scene, "StartGate", &root.transform(), Vec3(0, 0, 8));
    rigObj.transform().set_position(Vec3(0, 0, -55.f));
    w.gameData->CheckBkgMaterial();
    return w;
}

} // namespace tavrin
