#include "services/setting_window.h"

#include "foundation/language_data.h"
#include "platform/core/game_object.h"
#include "platform/core/link.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_factory.h"
#include "profile/new_player_data.h"
#include "services/ad_helper.h"
#include "services/audio_manger.h"

namespace tavrin {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

namespace {

// every change is saved at once, so quitting right after keeps it
void Tell(const char* name, int value) {
    NewPlayerData::Instance().SaveData();
    CallLink(AdHelper::links().settingChanged, std::string(name), value);
}

void Knob(Transform* handle, int step) {
    // the knob grows with the volume (step x 0.1 x 2), never quite vanishing at 0
    if (!handle) return;
    const float s = std::max(0.35f, SettingWindow::StepToVolume(step) * 2.f);
    handle->set_localScale(Vec3(s, s, s));
}

}  // namespace

void SettingWindow::Awake() { Instance = this; }

void SettingWindow::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SettingWindow::OnEnable() { Localise(); }

void SettingWindow::Localise() {
    auto& lang = LanguageData::Instance();
    if (MusicT) MusicT->text = lang.GetLanguageById(1);
    if (audioT) audioT->text = lang.GetLanguageById(2);
    if (HDT) HDT->text = lang.GetLanguageById(3);
    if (QuotesT) QuotesT->text = lang.GetLanguageById(4);
    const std::string n = std::to_string(NewPlayerData::Instance().GetLanguage());
    if (setTitleImg) setTitleImg->sprite = engine::SpriteResources::Get("LanImage/SetTitle_" + n);
    if (setReturnImg) setReturnImg->sprite = engine::SpriteResources::Get("LanImage/SetReturn_" + n);
}

void SettingWindow::Init() {
    if (!music || !sound || !ifHighQuality || !YuLuToggle) return;
    if (!wired_) {
        wired_ = true;
        music->onValueChanged.AddListener([this](float v) {
            const int step = static_cast<int>(v + 0.5f);
            if (auto* a = AudioManger::Instance) a->set_MusicVolume(StepToVolume(step));
            NewPlayerData::Instance().SetMusic(step);
            Knob(musicHandle, step);
            Tell("music", step);
        });
        sound->onValueChanged.AddListener([this](float v) {
            const int step = static_cast<int>(v + 0.5f);
            if (auto* a = AudioManger::Instance) a->set_SoundVolume(StepToVolume(step));
            NewPlayerData::Instance().SetSound(step);
            Knob(soundHandle, step);
            Tell("sound", step);
        });
        YuLuToggle->onValueChanged.AddListener([](bool b) {
            NewPlayerData::Instance().SetYuLu(b);
            Tell("quotes", b ? 1 : 0);
        });
        ifHighQuality->onValueChanged.AddListener([](bool b) {
            NewPlayerData::Instance().SetIfUseHighQuality(b);
            Tell("highQuality", b ? 1 : 0);
        });
    }
    // from the profile, without firing: the saved volumes are already applied at start-up
    auto& p = NewPlayerData::Instance();
    const int m = std::clamp(p.GetMusic(), 0, 10), s = std::clamp(p.GetSound(), 0, 10);
    music->SetValueWithoutNotify(static_cast<float>(m));
    sound->SetValueWithoutNotify(static_cast<float>(s));
    if (auto* a = AudioManger::Instance) {
        a->set_MusicVolume(StepToVolume(m));
        a->set_SoundVolume(StepToVolume(s));
    }
    Knob(musicHandle, m);
    Knob(soundHandle, s);
    ifHighQuality->SetIsOnWithoutNotify(p.GetIfUseHightQuality());
    YuLuToggle->SetIsOnWithoutNotify(p.GetYuLu());
}

void SettingWindow::SetToDefault() {
    if (!music || !sound || !ifHighQuality || !YuLuToggle) return;
    music->set_value(5);
    sound->set_value(5);
    ifHighQuality->set_isOn(true);
    YuLuToggle->set_isOn(true);
}

bool SettingWindow::shown() const { return showObj && showObj->activeSelf(); }

void SettingWindow::Show() {
    if (!showObj) return;
    Localise();
    showObj->SetActive(true);
    CallLink(AdHelper::links().townFrontPanel, std::string("Setting"));
    if (auto* ad = AdHelper::Instance) ad->ShowInterstitialAd(1);
}

void SettingWindow::Button_CloseSettingWindow() {
    if (auto* a = AudioManger::Instance) a->PlaySound("se_105");
    if (auto* ad = AdHelper::Instance) ad->ShowInterstitialAd(2);
    // no closing animation: the window goes at once
    Hide();
}

void SettingWindow::Hide() {
    if (showObj) showObj->SetActive(false);
    CallLink(AdHelper::links().townFrontPanel, std::string("Main"));
}

// ---- the window ----

namespace {

const Color kInk = Color::FromHex(0x4a3320);

ui::Text& Caption(const std::string& name, Transform* parent, Vec2 pos) {
    auto& t = ui::CreateText(name, parent, "", 40, {{250, 70}, pos}, ui::TextAnchor::MiddleLeft, kInk);
    t.resizeTextForBestFit = true;
    t.resizeTextMaxSize = 40;
    t.resizeTextMinSize = 22;
    return t;
}

}  // namespace

SettingWindow& BuildSettingWindow(Transform& canvas) {
    auto& root = ui::CreateStretched("SettingWindow", &canvas);
    auto& w = root.AddComponent<SettingWindow>();
    auto& show = ui::CreateStretched("showObj", &root.transform());
    w.showObj = &show;
    auto& dim = ui::CreateImage("Dim", &show.transform(), "", {{10, 10}, {0, 0}}, Color(0, 0, 0, 0.55f));
    dim.gameObject().GetComponent<ui::RectTransform>()->Stretch();
    auto& panel = ui::CreateImage("Panel", &show.transform(), "UI/Panel", {{620, 720}, {0, 20}});
    Transform* p = &panel.transform();
    auto& title = ui::CreateImage("SetTitle", p, "LanImage/SetTitle_1", {{340, 84}, {0, 300}});
    title.raycastTarget = false;
    w.setTitleImg = &title;

    const float rows[4] = {170, 60, -60, -160};
    w.MusicT = &Caption("MusicT", p, {-160, rows[0]});
    w.audioT = &Caption("audioT", p, {-160, rows[1]});
    w.HDT = &Caption("HDT", p, {-160, rows[2]});
    w.QuotesT = &Caption("QuotesT", p, {-160, rows[3]});
    w.music = &ui::CreateSlider("MusicSlider", p, {{300, 44}, {125, rows[0]}}, 0, 10, true, 5);
    w.sound = &ui::CreateSlider("SoundSlider", p, {{300, 44}, {125, rows[1]}}, 0, 10, true, 5);
    w.musicHandle = w.music->handleRect ? &w.music->handleRect->gameObject().transform() : nullptr;
    w.soundHandle = w.sound->handleRect ? &w.sound->handleRect->gameObject().transform() : nullptr;
    w.ifHighQuality = &ui::CreateToggle("HighQualityToggle", p, {{72, 72}, {200, rows[2]}}, true);
    w.YuLuToggle = &ui::CreateToggle("YuLuToggle", p, {{72, 72}, {200, rows[3]}}, true);

    auto& close = ui::CreateButton("Button_CloseSettingWindow", p, "UI/ButtonGreen", {{300, 96}, {0, -285}});
    auto& back = ui::CreateImage("SetReturn", &close.transform(), "LanImage/SetReturn_1", {{220, 64}, {0, 0}});
    back.raycastTarget = false;
    w.setReturnImg = &back;
    close.onClick.AddListener([&w] { w.Button_CloseSettingWindow(); });
    show.SetActive(false);
    return w;
}

}  // namespace tavrin
