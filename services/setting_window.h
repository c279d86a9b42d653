#pragma once
// The town's settings window: music and sound volumes as steps 0-10, the
// high-quality switch and the cat-quote switch. Every change is applied at once
// (volumes to the audio categories) and stored in the profile.
#include <string>

#include "platform/core/behaviour.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace tavrin {

class SettingWindow : public engine::Behaviour {
public:
    static inline SettingWindow* Instance = nullptr;

    engine::GameObject* showObj = nullptr;
    engine::ui::Slider* music = nullptr;
    engine::ui::Slider* sound = nullptr;
    engine::Transform* musicHandle = nullptr;
    engine::Transform* soundHandle = nullptr;
    engine::ui::Toggle* ifHighQuality = nullptr;
    engine::ui::Toggle* YuLuToggle = nullptr;
    engine::ui::Text* MusicT = nullptr;
    engine::ui::Text* audioT = nullptr;
    engine::ui::Text* HDT = nullptr;
    engine::ui::Text* QuotesT = nullptr;
    engine::ui::Image* setTitleImg = nullptr;
    engine::ui::Image* setReturnImg = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;

    // wires the controls and loads them from the profile (the town calls it when it starts)
    void Init();
    void Show();
    void Button_CloseSettingWindow();
    void Hide();
    void SetToDefault();
    bool shown() const;

    // the volume of a slider step (step x 0.1) and the knob's scale (step x 0.2)
    static float StepToVolume(int step) { return static_cast<float>(step) * 0.1f; }

private:
    bool wired_ = false;
    void Localise();
};

// Builds the window (hidden) under the town's interface root.
SettingWindow& BuildSettingWindow(engine::Transform& canvas);

}  // namespace tavrin
