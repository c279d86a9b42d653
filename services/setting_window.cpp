/*
 * Builds and runs the town's settings window and the cat's quote pop-up. BuildSettingWindow
 * creates the controls, stores pointers to them in the component and connects the buttons; Init
 * must follow to connect sliders and switches and load them from the profile. From then on a
 * changed control updates the profile and whatever it governs, and Tell saves and reports it. The
 * component sits on the root while Show and Hide switch only showObj, so the quote routine keeps
 * running with the window closed.
 */
#include "services/setting_window.h"

#include <algorithm>

#include "foundation/language_data.h"
#include "foundation/language_ids.h"
#include "platform/core/game_object.h"
#include "platform/core/link.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/window_animation.h"
#include "profile/new_player_data.h"
#include "services/ad_helper.h"
#include "services/audio_manger.h"
#include "services/language_switch.h"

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
    // Saved before the link is called, so whoever listens finds the change already stored.
    NewPlayerData::Instance().SaveData();
    CallLink(AdHelper::links().settingChanged, std::string(name), value);
}

void Knob(Transform* handle, int step) {
    // the knob grows with the volume (step x 0.1 x 2), never quite vanishing at 0
    if (!handle) return;
    // Step 5 gives scale 1 and step 10 gives 2. Step 1 would give 0.2 and is raised to 0.35, so
    // steps 0 and 1 look the same; step 2 is the first above the floor, at 0.4.
    const float s = std::max(0.35f, SettingWindow::StepToVolume(step) * 2.f);
    handle->set_localScale(Vec3(s, s, s));
}

// With language 3, "SetTitle" becomes "LanImage/SetTitle_3", the same form
// LanguageSwitch::LocalisedPicture takes apart.
std::string LanImage(const std::string& prefix) {
    return "LanImage/" + prefix + "_" + std::to_string(NewPlayerData::Instance().GetLanguage());
}

// quotes draw from their own sequence: a quote in the town must not shift the
// game's draws (boxes, rewards) that scripts and tests replay
uint32_t g_quoteRng = 0;
int NextQuote() {
    // The shifts below would keep a state of 0 at 0 for good, so the lowest bit is forced on. From
    // a nonzero state they never reach 0, so seeding happens once.
    if (g_quoteRng == 0) g_quoteRng = static_cast<uint32_t>(engine::Random::seed() * 2246822519u) | 1u;
    g_quoteRng ^= g_quoteRng << 13;
    g_quoteRng ^= g_quoteRng >> 17;
    g_quoteRng ^= g_quoteRng << 5;
    // The remainder runs from 0 to 23, so the quotes are numbered 1 to 24.
    return 1 + static_cast<int>(g_quoteRng % SettingWindow::kQuotes);
}

}  // namespace

void SettingWindow::Awake() { Instance = this; }

// OnEnable leaves the quote wait alone until started() is true, so the first wait begins here.
void SettingWindow::Start() {
    totalSecond = 0;
    CheckShowYuLu();
}

void SettingWindow::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SettingWindow::OnEnable() {
    Localise();
    // the wait ends while the town is hidden (a run); back in the town it starts again
    if (started()) CheckShowYuLu();
}

// Sets the window's own texts by id and its pictures by name from the profile's current language,
// whatever they showed before. Each pointer is checked, so it can run before the window is fully
// built.
void SettingWindow::Localise() {
    auto& lang = LanguageData::Instance();
    if (MusicT) MusicT->text = lang.GetLanguageById(1);
    if (audioT) audioT->text = lang.GetLanguageById(2);
    if (HDT) HDT->text = lang.GetLanguageById(3);
    if (QuotesT) QuotesT->text = lang.GetLanguageById(4);
    if (LanguageT) LanguageT->text = lang.GetLanguageById(kLanguageText);
    if (setTitleImg) setTitleImg->sprite = engine::SpriteResources::Get(LanImage("SetTitle"));
    if (setReturnImg) setReturnImg->sprite = engine::SpriteResources::Get(LanImage("SetReturn"));
    if (yuluTipsImg) yuluTipsImg->sprite = engine::SpriteResources::Get(LanImage("Yulu/Setting"));
    // 0 means no quote has been shown yet, so there is no picture to reload.
    if (Yu && lastQuote_ > 0) Yu->sprite = engine::SpriteResources::Get(LanImage("Yulu/" + std::to_string(lastQuote_)));
    MarkLanguage();
}

void SettingWindow::MarkLanguage() {
    const int chosen = NewPlayerData::Instance().GetLanguage();
    for (int i = 0; i < LanguageSwitch::kLanguages; ++i) {
        auto* b = languageButtons[static_cast<size_t>(i)];
        if (!b) continue;
        // Button 0 stands for language 1.
        const bool on = i + 1 == chosen;
        if (auto* img = b->gameObject().GetComponent<ui::Image>())
            img->sprite = engine::SpriteResources::Get(on ? "UI/ButtonGreen" : "UI/PanelDark");
    }
}

void SettingWindow::Init() {
    // These four controls are required; the knob handles may be missing, as Knob skips a null one.
    if (!music || !sound || !ifHighQuality || !YuLuToggle) return;
    // The listeners are added once, however often Init is called. Added twice, they would apply
    // and save each change twice.
    if (!wired_) {
        wired_ = true;
        music->onValueChanged.AddListener([this](float v) {
            // Adding a half before the cast rounds to the nearest step, so 6.9999 becomes 7 and
            // not 6.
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
        YuLuToggle->onValueChanged.AddListener([this](bool b) {
            NewPlayerData::Instance().SetYuLu(b);
            // Switching on begins a full new wait; switching off ends the one in progress.
            if (b) CheckShowYuLu();
            else StopRoutine("WaitForQuote");
            Tell("quotes", b ? 1 : 0);
        });
        ifHighQuality->onValueChanged.AddListener([](bool b) {
            NewPlayerData::Instance().SetIfUseHighQuality(b);
            // the expensive looks follow the switch at once
            CallLink(AdHelper::links().applyHighQuality, b);
            Tell("highQuality", b ? 1 : 0);
        });
    }
    // from the profile, without firing: the saved volumes are already applied at start-up
    auto& p = NewPlayerData::Instance();
    // A stored value outside the sliders' range is brought back to 0 or 10 before it reaches
    // slider, volume or knob.
    const int m = std::clamp(p.GetMusic(), 0, 10), s = std::clamp(p.GetSound(), 0, 10);
    music->SetValueWithoutNotify(static_cast<float>(m));
    sound->SetValueWithoutNotify(static_cast<float>(s));
    if (auto* a = AudioManger::Instance) {
        a->set_MusicVolume(StepToVolume(m));
        a->set_SoundVolume(StepToVolume(s));
    }
    // The listeners do not run for a value set without notifying, so the knobs are scaled by hand.
    Knob(musicHandle, m);
    Knob(soundHandle, s);
    ifHighQuality->SetIsOnWithoutNotify(p.GetIfUseHightQuality());
    YuLuToggle->SetIsOnWithoutNotify(p.GetYuLu());
    MarkLanguage();
}

void SettingWindow::SetToDefault() {
    if (!music || !sound || !ifHighQuality || !YuLuToggle) return;
    // Unlike Init, this uses the setters that notify, leaving it to Init's listeners to apply and
    // save the values. The language is not reset.
    music->set_value(5);
    sound->set_value(5);
    ifHighQuality->set_isOn(true);
    YuLuToggle->set_isOn(true);
}

// Looks at showObj's own flag, so it can be true while the town around it is hidden.
bool SettingWindow::shown() const { return showObj && showObj->activeSelf(); }

void SettingWindow::Show() {
    if (!showObj) return;
    // Texts and pictures are refreshed first, so the window appears in the current language.
    Localise();
    showObj->SetActive(true);
    CallLink(AdHelper::links().townFrontPanel, std::string("Setting"));
    if (auto* ad = AdHelper::Instance) ad->ShowInterstitialAd(1);
}

void SettingWindow::Button_CloseSettingWindow() {
    if (auto* a = AudioManger::Instance) a->PlaySound("se_105");
    if (auto* ad = AdHelper::Instance) ad->ShowInterstitialAd(2);
    // the window goes at once; its closing animation is a picture of it (the town's
    // window animation), so nothing waits for it
    Hide();
}

void SettingWindow::Hide() {
    if (showObj) showObj->SetActive(false);
    // Pairs with the "Setting" that Show reports: the main panel is named as the front one again.
    CallLink(AdHelper::links().townFrontPanel, std::string("Main"));
}

void SettingWindow::Button_ChooseLanguage(int language) {
    // False means refused or already chosen, and then nothing is saved or reported.
    if (!LanguageSwitch::Choose(language)) return;
    NewPlayerData::Instance().SaveData();
    // Choose finds texts by what they show; this sets the window's own ones directly by id and
    // moves the green mark to the new button.
    Localise();
    // Called directly and not through Tell, since the profile has just been saved.
    CallLink(AdHelper::links().settingChanged, std::string("language"), language);
}

// ---- the quote pop-up ----

void SettingWindow::CheckShowYuLu() {
    if (!YuLuToggle || !YuLuToggle->isOn() || !gameObject().activeInHierarchy()) return;
    // Stopping first keeps a single wait running, and calling this again starts the two minutes
    // afresh.
    StopRoutine("WaitForQuote");
    StartRoutine("WaitForQuote", WaitForQuote());
}

bool SettingWindow::quoteShown() const { return YuLuPanel && YuLuPanel->activeSelf(); }

engine::Routine SettingWindow::WaitForQuote() {
    // repeats while the switch stays on
    while (YuLuToggle && YuLuToggle->isOn()) {
        // While a quote is up, the loop only looks again every two seconds and makes sure the
        // close button is active. The next two minutes begin once it finds the pop-up closed, so
        // up to two seconds later than the click.
        if (quoteShown()) {
            co_await engine::WaitSeconds(2.f);
            if (YuLuButton) YuLuButton->SetActive(true);
            continue;
        }
        co_await engine::WaitSeconds(kQuoteSeconds);
        // only over the bare town: not while a window of the town is open (the window
        // marker), nor over the settings window or another front panel
        const std::string marker = AdHelper::links().shopWindowMarker ? AdHelper::links().shopWindowMarker() : "";
        // An unset link counts as the main panel being in front, just as an unset marker counts as
        // no open window.
        const bool front = !AdHelper::links().townMainPanelFront || AdHelper::links().townMainPanelFront();
        // The switch is read again because the wait has passed since the loop checked it. If
        // something is in the way, this quote is skipped and a whole new wait begins; it is not
        // held back until the town is free.
        if (marker.empty() && front && YuLuToggle && YuLuToggle->isOn()) ShowQuote();
    }
}

void SettingWindow::ShowQuote() {
    // Kept in a field so that Localise can reload the same quote in another language.
    lastQuote_ = NextQuote();
    if (Yu) Yu->sprite = engine::SpriteResources::Get(LanImage("Yulu/" + std::to_string(lastQuote_)));
    if (yuluTipsImg) yuluTipsImg->sprite = engine::SpriteResources::Get(LanImage("Yulu/Setting"));
    if (YuLuPanel) YuLuPanel->SetActive(true);
    if (YuLuButton) YuLuButton->SetActive(true);
    CallLink(AdHelper::links().quoteShown, lastQuote_);
}

void SettingWindow::Button_YuLu() {
    // Only hides the panel; WaitForQuote notices by itself and goes on to the next wait.
    if (YuLuPanel) YuLuPanel->SetActive(false);
}

// ---- the window ----

namespace {

const Color kInk = Color::FromHex(0x4a3320);

ui::Text& Caption(const std::string& name, Transform* parent, Vec2 pos) {
    // The text is left empty because Localise fills it in. Best fit works between sizes 22 and 40.
    auto& t = ui::CreateText(name, parent, "", 40, {{290, 70}, pos}, ui::TextAnchor::MiddleLeft, kInk);
    t.resizeTextForBestFit = true;
    t.resizeTextMaxSize = 40;
    t.resizeTextMinSize = 22;
    t.wrap = false;  // a long caption steps down rather than taking two lines
    return t;
}

// Builds the pop-up under the window's root and not under showObj, so a quote can appear while the
// settings are closed. The pictures named here are placeholders: ShowQuote sets both the tips and
// the quote picture before activating the panel.
void BuildQuotePopUp(SettingWindow& w, Transform& root) {
    auto& panel = ui::CreateImage("YuLuPanel", &root, "UI/Panel", {{620, 230}, {0, 330}});
    Transform* q = &panel.transform();
    auto& cat = ui::CreateImage("Cat", q, "CharacterIcon/1001", {{130, 130}, {-225, -4}});
    // The decoration takes no clicks; the same goes for the other pictures laid on the panel.
    cat.raycastTarget = false;
    cat.preserveAspect = true;
    auto& tips = ui::CreateImage("YuLuTips", q, "LanImage/Yulu/Setting_1", {{300, 54}, {40, 70}});
    tips.raycastTarget = false;
    tips.preserveAspect = true;
    w.yuluTipsImg = &tips;
    auto& yu = ui::CreateImage("Yu", q, "LanImage/Yulu/1_1", {{430, 120}, {65, -22}});
    yu.raycastTarget = false;
    yu.preserveAspect = true;
    w.Yu = &yu;
    auto& close = ui::CreateButton("Button_YuLu", q, "UI/ButtonRed", {{70, 70}, {-10, -10}, {1, 1}});
    ui::CreateImage("Icon", &close.transform(), "Icon/Close", {{40, 40}, {0, 0}}).raycastTarget = false;
    close.onClick.AddListener([&w] { w.Button_YuLu(); });
    w.YuLuButton = &close.gameObject();
    // pops in and shrinks away as the town's windows do
    panel.gameObject().AddComponent<ui::WindowAnimation>();
    w.YuLuPanel = &panel.gameObject();
    // Starts hidden; ShowQuote makes it visible.
    panel.gameObject().SetActive(false);
}

}  // namespace

SettingWindow& BuildSettingWindow(Transform& canvas) {
    auto& root = ui::CreateStretched("SettingWindow", &canvas);
    // The component's pointers are still null at this point and are filled in below, ahead of the
    // Init call that needs them.
    auto& w = root.AddComponent<SettingWindow>();
    BuildQuotePopUp(w, root.transform());
    auto& show = ui::CreateStretched("showObj", &root.transform());
    w.showObj = &show;
    auto& dim = ui::CreateImage("Dim", &show.transform(), "", {{10, 10}, {0, 0}}, Color(0, 0, 0, 0.55f));
    // The 10 by 10 size above is only a start: stretching makes the dimming cover the whole of
    // showObj.
    dim.gameObject().GetComponent<ui::RectTransform>()->Stretch();
    auto& panel = ui::CreateImage("Panel", &show.transform(), "UI/Panel", {{660, 1000}, {0, 0}});
    Transform* p = &panel.transform();
    auto& title = ui::CreateImage("SetTitle", p, "LanImage/SetTitle_1", {{340, 84}, {0, 420}});
    title.raycastTarget = false;
    w.setTitleImg = &title;

    // Heights of the five rows, shared by each caption and the control beside it, so moving a row
    // means changing one number.
    const float rows[5] = {300, 195, 90, -10, -110};
    w.MusicT = &Caption("MusicT", p, {-165, rows[0]});
    w.audioT = &Caption("audioT", p, {-165, rows[1]});
    w.HDT = &Caption("HDT", p, {-165, rows[2]});
    w.QuotesT = &Caption("QuotesT", p, {-165, rows[3]});
    w.LanguageT = &Caption("LanguageT", p, {-165, rows[4]});
    // The range 0 to 10 is the one StepToVolume expects, making 10 full volume at 1.0. The
    // starting 5 lasts until Init loads the profile.
    w.music = &ui::CreateSlider("MusicSlider", p, {{300, 44}, {135, rows[0]}}, 0, 10, true, 5);
    w.sound = &ui::CreateSlider("SoundSlider", p, {{300, 44}, {135, rows[1]}}, 0, 10, true, 5);
    w.musicHandle = w.music->handleRect ? &w.music->handleRect->gameObject().transform() : nullptr;
    w.soundHandle = w.sound->handleRect ? &w.sound->handleRect->gameObject().transform() : nullptr;
    w.ifHighQuality = &ui::CreateToggle("HighQualityToggle", p, {{72, 72}, {210, rows[2]}}, true);
    w.YuLuToggle = &ui::CreateToggle("YuLuToggle", p, {{72, 72}, {210, rows[3]}}, true);

    // one button per language, each in its own words: three, then two below
    for (int i = 0; i < LanguageSwitch::kLanguages; ++i) {
        const bool first = i < 3;
        // The first three buttons stand at x -200, 0 and 200, the other two centred below them at
        // -100 and 100. With the last row at -110, the heights come to -195 and -285.
        const float x = first ? -200.f + 200.f * static_cast<float>(i) : -100.f + 200.f * static_cast<float>(i - 3);
        const float y = rows[4] - (first ? 85.f : 175.f);
        auto& b = ui::CreateButton("Button_ChooseLanguage", p, "UI/PanelDark", {{186, 76}, {x, y}},
                                   LanguageSwitch::NativeName(i + 1), 32);
        if (auto* t = b.transform().Find("Text"))
            if (auto* label = t->gameObject().GetComponent<ui::Text>()) {
                label->color = Color::White();
                label->wrap = false;
            }
        // i is copied because the loop variable is gone by the time of a click; w is held by
        // reference, so the component must outlive its buttons.
        b.onClick.AddListener([&w, i] { w.Button_ChooseLanguage(i + 1); });
        // Slot i holds the button of language i + 1, the order MarkLanguage relies on.
        w.languageButtons[static_cast<size_t>(i)] = &b;
    }

    auto& close = ui::CreateButton("Button_CloseSettingWindow", p, "UI/ButtonGreen", {{300, 96}, {0, -415}});
    auto& back = ui::CreateImage("SetReturn", &close.transform(), "LanImage/SetReturn_1", {{220, 64}, {0, 0}});
    back.raycastTarget = false;
    w.setReturnImg = &back;
    close.onClick.AddListener([&w] { w.Button_CloseSettingWindow(); });
    // Only the inner object is hidden. The root stays active, which CheckShowYuLu needs to start
    // the quote wait.
    show.SetActive(false);
    return w;
}

}  // namespace tavrin
