/*
 * Builds the start-up scenes in code: objects are created from the parent down, given their looks,
 * and then tied by plain pointers to the behaviours that drive them. The splash picture and the
 * loading panel share TitleCard, so the name stands at the same place in both. Each SceneRefs
 * check comes after the pointers it names have been set. The splash picture and the panel are left
 * inactive, to be shown when their turn comes.
 */
#include "presentation/startup_scenes.h"

#include "foundation/language_data.h"
#include "foundation/language_ids.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_refs.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "presentation/game_pictures.h"
#include "presentation/intro_clip_player.h"
#include "presentation/load_slg_scene.h"
#include "presentation/loading_ui.h"
#include "presentation/splash_ctrl.h"
#include "profile/new_player_data.h"
#include "services/audio_manger.h"

namespace tavrin {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

// The camera clears the frame to one colour, which is what shows wherever the interface draws
// nothing.
void Backdrop(engine::Scene& scene, Color c) {
    auto& cam = scene.CreateObject("Main Camera");
    cam.set_tag("MainCamera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = c;
}

// The image is created with an empty rectangle and then stretched over its parent, so callers give
// no size.
GameObject& Stretched(const char* name, engine::Transform* parent, const std::string& sprite, Color c) {
    auto& img = ui::CreateImage(name, parent, sprite, {}, c);
    img.gameObject().GetComponent<ui::RectTransform>()->Stretch();
    return img.gameObject();
}

std::string Tx(LanguageId id) { return LanguageData::Instance().GetLanguageById(id); }

const Color kCardColour = Color::FromHex(0xf4c27a);

// the game's name and tagline, at one place on the splash picture and the loading screen
void TitleCard(engine::Transform& parent) {
    auto& title = ui::CreateText("Title", &parent, "TAVRIN", 120, {{700, 200}, {0, 240}}, ui::TextAnchor::MiddleCenter,
                                 Color::FromHex(0xe94f37));
    // The name stays on one line even where it is wider than its 700-unit box.
    title.wrap = false;
    ui::CreateText("Subtitle", &parent, Tx(kSplashTaglineText), 40, {{700, 80}, {0, 110}},
                   ui::TextAnchor::MiddleCenter, Color::FromHex(0x7a4b2a));
}

// where the bar leads: a new player goes to the tutorial run, anyone else to the town
std::string LoadingText() {
    // Worked out once, when the panel is built: a later change of the guide state does not alter
    // the text. HasInstance is tested first, so without player data the town text is chosen and
    // Instance() is not called.
    bool toRun = NewPlayerData::HasInstance() && NewPlayerData::Instance().GetGuideState() == 0;
    return Tx(toRun ? kLoadingRunText : kLoadingTownText);
}

} // namespace

void BuildSplashScene(engine::Scene& scene) {
    // Installed first, since the objects below name their sprites as they are created.
    GamePictures::Install();
    Backdrop(scene, Color::FromHex(0x1d2640));
    scene.CreateObject("AudioManger").AddComponent<AudioManger>();
    auto& canvas = ui::CreateCanvas("SplashCanvas", 0);
    // the "video" surface: a logo sequence on the maker's colour
    auto& surface = Stretched("Video", &canvas.transform(), "", Color::FromHex(0x1d2640));
    auto& logo = ui::CreateImage("Logo", &surface.transform(), "UI/Circle", {{300, 300}, {0, 120}}, Color::FromHex(0xffb347));
    ui::CreateImage("Face", &logo.transform(), "Icon/Star", {{150, 150}, {0, 0}}, Color::FromHex(0x7a4b2a));
    auto& title = ui::CreateText("Maker", &surface.transform(), "Tavrin Games", 64, {{700, 120}, {0, -140}},
                                 ui::TextAnchor::MiddleCenter, Color::White());
    auto& player = surface.AddComponent<IntroClipPlayer>();
    // Copied at build time, so a change to StartupSceneOptions::introClip counts only if it is
    // made before this call. SplashCtrl::Start plays the clip, so the name must be in place by
    // then.
    player.clip = StartupSceneOptions::introClip;
    player.logo = &logo.transform();
    player.title = &title.transform();

    // the splash picture, faded in after the clip: the loading screen's card and title,
    // so nothing moves or changes colour when the bar comes
    auto& splash = ui::CreateStretched("ImgSplash", &canvas.transform());
    auto& pic = ui::CreateImage("SplashImg", &splash.transform(), "Picture/Splash", {}, Color(1, 1, 1, 0));
    pic.gameObject().GetComponent<ui::RectTransform>()->Stretch();
    TitleCard(pic.transform());
    // The title card hangs under the picture, but Fade changes only the picture's own colour. The
    // group carries that alpha to the words, and it starts at 0 like the picture.
    auto& follow = splash.AddComponent<FollowAlpha>();
    follow.source = &pic;
    follow.group = &splash.AddComponent<ui::CanvasGroup>();
    follow.group->alpha = 0;
    // Hidden while the clip plays; SplashCtrl::StrarImgSplash activates it.
    splash.SetActive(false);

    auto& ctrlObj = scene.CreateObject("SplashCtrl");
    auto& ctrl = ctrlObj.AddComponent<SplashCtrl>();
    // Needed before SplashCtrl::Start runs: on a null m_videoPlayer it returns early, and then
    // only a skip would bring up the picture.
    ctrl.m_videoPlayer = &player;
    ctrl.m_imgSplash = &splash;
    ctrl.m_imgSplashImg = &pic;
    // the splash scene needs no upward link; its references are checked once it stands
    engine::SceneRefs("Splash", "IntroClipPlayer").Need("logo", player.logo).Need("title", player.title);
    engine::SceneRefs("Splash", "SplashCtrl")
        .Need("m_videoPlayer", ctrl.m_videoPlayer)
        .Need("m_imgSplash", ctrl.m_imgSplash)
        .Need("m_imgSplashImg", ctrl.m_imgSplashImg);
}

// Returns the panel's LoadingUI with its references set and the panel inactive, so the caller only
// has to hand it on. The pictures are installed here too, because the panel can be built without
// the splash scene having been built before it.
LoadingUI& BuildLoadingPanel(engine::Transform& parent) {
    GamePictures::Install();
    auto& panel = ui::CreateStretched("LoadingUI", &parent);
    Stretched("Background", &panel.transform(), "", kCardColour);
    TitleCard(panel.transform());
    auto& bar = ui::CreateImage("Bar", &panel.transform(), "UI/Bar", {{560, 44}, {0, -300}});
    bar.type = ui::Image::Type::Sliced;  // rounded at both ends, as the fill is
    // As large as the bar itself, so fillAmount maps straight to its length: 0.25 colours 140 of
    // the 560 units.
    auto& fill = ui::CreateImage("Fill", &bar.transform(), "UI/BarFill", {{560, 44}, {0, 0}}, Color::FromHex(0x8ee04e));
    fill.type = ui::Image::Type::Filled;
    fill.fillMethod = ui::Image::FillMethod::Horizontal;
    fill.fillAmount = 0;
    // Empty markers at the two ends of the bar: half of its 560 units is 280 to either side of the
    // middle. The car starts at the left one, so a change of the bar's width has to move all
    // three.
    auto& cat0 = ui::CreateObject("cat0", &bar.transform(), {{10, 10}, {-280, 50}});
    auto& cat1 = ui::CreateObject("cat1", &bar.transform(), {{10, 10}, {280, 50}});
    // the little car: a body, a cabin and two wheels
    auto& car = ui::CreateObject("Car", &bar.transform(), {{90, 60}, {-280, 50}});
    ui::CreateImage("Body", &car.transform(), "UI/ButtonRed", {{90, 36}, {0, 0}});
    ui::CreateImage("Cabin", &car.transform(), "UI/PanelWhite", {{44, 26}, {4, 26}});
    // The wheels reach 20 + 12 = 32 units below the car's centre, 14 below the body, whose half
    // height is 18. With the car 50 above the bar's centre they end at 18, just inside the bar's
    // upper edge at 22.
    ui::CreateImage("WheelL", &car.transform(), "UI/Circle", {{24, 24}, {-26, -20}}, Color::FromHex(0x333333));
    ui::CreateImage("WheelR", &car.transform(), "UI/Circle", {{24, 24}, {26, -20}}, Color::FromHex(0x333333));
    auto& label = ui::CreateText("Progress", &panel.transform(), "0 %", 44, {{300, 70}, {0, -370}},
                                 ui::TextAnchor::MiddleCenter, Color::FromHex(0x4a3320));
    label.outline = 0;
    // under the percentage: the car drives above the bar
    auto& dian = ui::CreateText("LoadingDian", &panel.transform(), LoadingText(), 34, {{600, 60}, {0, -430}},
                                ui::TextAnchor::MiddleCenter, Color::FromHex(0x4a3320));
    dian.gameObject().SetActive(false);

    auto& ui = panel.AddComponent<LoadingUI>();
    ui.progressLabel = &label;
    ui.loadingImg = &fill;
    ui.carTrans = &car.transform();
    ui.cat0 = &cat0.transform();
    ui.cat1 = &cat1.transform();
    ui.loadingDian = &dian.transform();
    // The scene's name is taken from the parent, as the panel can stand in more than one scene.
    engine::SceneRefs(parent.gameObject().scene().name(), "LoadingUI")
        .Need("progressLabel", ui.progressLabel)
        .Need("loadingImg", ui.loadingImg)
        .Need("carTrans", ui.carTrans)
        .Need("cat0", ui.cat0)
        .Need("cat1", ui.cat1)
        .Need("loadingDian", ui.loadingDian);
    panel.SetActive(false);
    return ui;
}

void BuildLoadingScene(engine::Scene& scene) {
    // The same colour as the panel's background, so the picture does not change colour when the
    // panel, inactive at first, is shown.
    Backdrop(scene, Color::FromHex(0xf4c27a));
    scene.CreateObject("AudioManger").AddComponent<AudioManger>();
    auto& canvas = ui::CreateCanvas("LoadingCanvas", 0);
    LoadingUI& panel = BuildLoadingPanel(canvas.transform());
    auto& driver = scene.CreateObject("LoadSLGScene");
    driver.SetActive(false);  // its panel is set before it wakes
    driver.AddComponent<LoadSLGScene>().loadingUI = &panel;
    driver.SetActive(true);
}

} // namespace tavrin
