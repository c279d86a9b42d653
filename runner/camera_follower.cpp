/*
 * Moves the run camera rig to its target late in the frame and takes the ground along.
 * SetDampingXZ arms easing for an axis; Follow then closes the gap step by step and clears the
 * flag once the axis has caught up, while an axis without a flag copies the target at once.
 * ShowBackground and ChangeMainCameraVertex set the theme's look and the main camera's pose.
 */
#include "runner/camera_follower.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "runner/runner_math.h"

namespace tavrin {

using engine::Vec3;

CameraFollower::~CameraFollower() {
    if (Instance == this) Instance = nullptr;
}

void CameraFollower::SetDampingXZ(bool dampingX, bool dampingZ, float value, bool change, float deltaChange) {
    Vec3 c = transform().position();
    Vec3 t = targetTrans ? targetTrans->position() : c;
    // The new value is taken only when an asked-for axis is not easing yet, and an axis already
    // level with the target is not armed. The growth settings below are replaced either way.
    if (!dampingXFlag && dampingX) {
        dampingXZ = value;
        if (c.x != t.x) dampingXFlag = true;
    }
    if (!dampingZFlag && dampingZ) {
        dampingXZ = value;
        if (c.z != t.z) dampingZFlag = true;
    }
    changeDampXZDelta = deltaChange;
    changeDampXZ = change;
}

void CameraFollower::LateUpdate() {
    // Follow runs first so that the ground is placed from this frame's rig position.
    Follow(engine::Time::smoothDeltaTime);
    // the ground goes along with the rig but stays on the ground when the rig rises (a flight)
    if (bkgMP) {
        Vec3 p = transform().position();
        bkgMP->transform().set_position(Vec3(p.x, groundHeight, p.z + groundAhead));
    }
}

void CameraFollower::Follow(float s) {
    if (!targetTrans) return;
    Vec3 t = targetTrans->position();
    Vec3 c = transform().position();
    Vec3 p = t;
    if (dampingYFlag) {
        p.y = runmath::DampHeight(c.y, t.y, gravity_down, gravity_up, s);
        if (std::fabs(t.y - p.y) <= 0.0001f) dampingYFlag = false;
    }
    // Both axes share dampingXZ, so with growth on it can rise twice in one step. With a fixed 0.5
    // and a still target, a gap of 2 shrinks to 1, 0.5, 0.25, 0.125, 0.0625 and 0.03125; there the
    // flag drops, and the next step lands on the target.
    auto ease = [&](bool& flag, float cv, float tv) {
        if (changeDampXZ) {
            dampingXZ = std::min(1.f, dampingXZ + changeDampXZDelta);
        }
        float v = engine::mathf::Lerp(cv, tv, dampingXZ);
        if (std::fabs(tv - v) <= 0.05f) {
            changeDampXZ = false;
            flag = false;
        }
        return v;
    };
    if (dampingXFlag) p.x = ease(dampingXFlag, c.x, t.x);
    if (dampingZFlag) p.z = ease(dampingZFlag, c.z, t.z);
    transform().set_position(p);
    transform().set_rotation(targetTrans->rotation());
}

void CameraFollower::ChangeMainCameraVertex(int type) {
    if (!mainCamera) return;
    auto& cam = mainCamera->transform();
    bool high = type == 1;
    engine::Tweens::LocalMove(cam, high ? highPos : lowPos, 2.f);
    engine::Tweens::LocalRotate(cam, high ? highRotation : lowRotation, 2.f);
}

void CameraFollower::ShowBackground(int roadSubject) {
    const ThemeLook& look = roadSubject == 2 ? yulinLook : xibuLook;
    const ThemeLook& other = roadSubject == 2 ? xibuLook : yulinLook;
    for (engine::Camera* cam : {startCamera, mainCamera}) {
        if (!cam) continue;
        cam->backgroundColor = look.horizon;
        cam->skyColor = look.sky;
        cam->groundColor = look.ground;
        cam->hillColor = look.hills;
        cam->hillHeight = look.hillHeight;
        cam->fogStart = look.fogStart;
        cam->fogEnd = look.fogEnd;
        cam->ambientSky = look.ambientSky;
        cam->ambientGround = look.ambientGround;
    }
    // A light that both themes share is not switched off and on again.
    if (other.light && other.light != look.light) other.light->SetActive(false);
    if (look.light) look.light->SetActive(true);
    if (!bkgMP) return;
    auto& m = roadSubject == 2 ? yulinBkgM : xibuBkgM;
    if (!m) return;
    if (auto* r = bkgMP->GetComponent<engine::MeshRenderer>()) r->material = m;
}

} // namespace tavrin
