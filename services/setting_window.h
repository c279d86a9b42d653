#pragma once
// The town's settings window: music and sound volumes as steps 0-10, the
// high-quality switch, the cat-quote switch and the interface language. Every
// change is applied at once (volumes to the audio categories, the language to
// every open screen) and stored in the profile. While the quote switch is on, the
// town shows one of the cat's sayings every two minutes.
#include <array>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/time/routine.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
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
    static constexpr float kQuoteSeconds = 120.f;
    static constexpr int kQuotes = 24;

    engine::GameObject* showObj = nullptr;
    engine::ui::Slider* music = nullptr;
    engine::ui::Slider* sound = nullptr;
    engine::Transform* musicHandle = nullptr;
    engine::Transform* soundHandle = nullptr;
    engine::ui::Toggle* ifHighQuality = nullptr;
    engine::ui::Toggle* YuLuToggle = nullptr;
    engine::GameObject* YuLuPanel = nullptr;
    engine::ui::Image* Yu = nullptr;
    engine::GameObject* YuLuButton = nullptr;
    engine::ui::Text* MusicT = nullptr;
    engine::ui::Text* audioT = nullptr;
    engine::ui::Text* HDT = nullptr;
    engine::ui::Text* QuotesT = nullptr;
    engine::ui::Text* LanguageT = nullptr;
    engine::ui::Image* setTitleImg = nullptr;
    engine::ui::Image* setReturnImg = nullptr;
    engine::ui::Image* yuluTipsImg = nullptr;
    // the five language buttons, language 1 first
    std::array<engine::ui::Button*, 5> languageButtons{};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnEnable() override;

    // wires the controls and loads them from the profile (the town calls it when it starts)
    void Init();
    void Show();
    void Button_CloseSettingWindow();
    void Hide();
    void SetToDefault();
    bool shown() const;
    // the language buttons: store the language and re-apply it to every open screen
    void Button_ChooseLanguage(int language);

    // the quote pop-up: (re)starts the two-minute wait while the quote switch is on
    void CheckShowYuLu();
    void Button_YuLu();
    bool quoteShown() const;
    int lastQuote() const { return lastQuote_; }

    // the volume of a slider step (step x 0.1) and the knob's scale (step x 0.2)
    static float StepToVolume(int step) { return static_cast<float>(step) * 0.1f; }

private:
    int totalSecond = 0;
    int lastQuote_ = 0;
    bool wired_ = false;
    engine::Routine WaitForQuote();
    void ShowQuote();
    void Localise();
    void MarkLanguage();
};

// Builds the window (hidden) and the quote pop-up under the town's interface root.
SettingWindow& BuildSettingWindow(engine::Transform& canvas);

}  // namespace tavrin
