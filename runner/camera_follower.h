#pragma once
// The run camera rig: follows the camera target, easing sideways and rising or
// sinking at a bounded speed; its child camera has a low and a high pose.
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {
class Camera;
class Light;
class GameObject;
class Transform;
struct Material;
} // namespace engine

namespace tavrin {

// The sky, fog and light of a road theme, given to both run cameras.
struct ThemeLook {
    engine::Color horizon, sky, ground, hills;
    float hillHeight = 0.05f;
    float fogStart = 60.f, fogEnd = 330.f;
    engine::Color ambientSky, ambientGround;
    engine::GameObject* light = nullptr;  // the theme's light, on only in its theme
};

class CameraFollower : public engine::Behaviour {
public:
    static inline CameraFollower* Instance = nullptr;

    engine::Transform* targetTrans = nullptr;
    float dampingXZ = 0.5f;
    float gravity_down = 6;
    float gravity_up = 6;
    float camBoardOffSet = 1.25f;
    bool dampingYFlag = false;
    bool dampingXFlag = false;
    bool dampingZFlag = false;
    engine::Camera* startCamera = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::GameObject* kaiChangObj = nullptr;
    engine::Vec3 highPos{0, 4.3f, -4.2f};
    engine::Vec3 highRotation{18, 0, 0};
    engine::Vec3 lowPos{0, 3.8f, -4.f};
    engine::Vec3 lowRotation{16, 0, 0};
    std::shared_ptr<engine::Material> xibuBkgM;
    std::shared_ptr<engine::Material> yulinBkgM;
    engine::GameObject* bkgMP = nullptr;  // the ground to the horizon
    float groundHeight = -0.35f;           // world height of that ground
    float groundAhead = 120.f;             // its centre this far ahead of the rig
    ThemeLook xibuLook, yulinLook;

    void Awake() override { Instance = this; }
    ~CameraFollower() override;
    void LateUpdate() override;

    void SetDampingXZ(bool dampingX, bool dampingZ, float value, bool changeDampXZ, float deltaChange);
    void ChangeMainCameraVertex(int type);
    // sky background of a road theme (1 desert, 2 rainforest)
    void ShowBackground(int roadSubject);
    // one follow step toward the target (the frame's LateUpdate)
    void Follow(float s);

    bool changingDamp() const { return changeDampXZ; }

private:
    bool changeDampXZ = false;
    float changeDampXZDelta = 0.1f;
};

} // namespace tavrin
