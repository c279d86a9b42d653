/*
 * Builds the town in code under one root: camera, map, cars, hero, interface, task window and
 * warnings, wired by writing pointers into the public fields of their controllers. The
 * SLGController on the root is the hub: it receives the bars, badges and building lists, and the
 * edge and bottom buttons call it. Order matters, because interface objects created later are
 * drawn over earlier ones and because listeners capture controllers that must already exist.
 * Several panels share one place on the screen and rely on their controllers to show one at a
 * time.
 */
#include "town/town_scene.h"

#include <string>

#include "foundation/building_data.h"
#include "foundation/language_data.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "runflow/run_ui_common.h"
#include "runflow/score.h"
#include "runflow/tavrin_scene_manager.h"
#include "town/anim_object_show.h"
#include "town/base_slg_building.h"
#include "town/persistent_data.h"
#include "town/slg_camera.h"
#include "town/slg_camera_controller.h"
#include "town/slg_camera_move.h"
#include "town/slg_camera_zoom.h"
#include "town/slg_controller.h"
#include "town/slg_scene_camera_controller.h"
#include "town/slg_warning_controller.h"
#include "town/task_controller.h"
#include "town/road_manager.h"
#include "town/task_slot_controller.h"
#include "town/town_icons.h"
#include "town/town_map.h"
#include "town/town_map_layout.h"
#include "town/slg_role_controller.h"
#include "town/town_role_prefab.h"

namespace tavrin {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
using ui::TextAnchor;

namespace {

const Color kInk = Color::FromHex(0x4a3320);
const Color kCream = Color::FromHex(0xfff4dc);
const Color kDim{0, 0, 0, 0.55f};
// Anchors are fractions of the parent with y growing upwards: kTop is the middle of the upper
// edge, so an offset down from it is negative, as in {0, -20}.
constexpr Vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kTopLeft{0, 1}, kTopRight{1, 1}, kBottom{0.5f, 0};

std::string Lang(int id) { return LanguageData::Instance().GetLanguageById(id); }

ui::Text& Label(const std::string& name, Transform* parent, const std::string& text, int size, Vec2 sz, Vec2 pos,
                Color c = kInk, TextAnchor a = TextAnchor::MiddleCenter, Vec2 anchor = kCenter) {
    // The given size is the upper limit. Best fit may shrink a long translation to half of it but
    // not below 12: a label of 36 can go down to 18, one of 22 stops at 12 instead of 11. Keep
    // sizes at 12 or more, or the minimum would pass the maximum.
    auto& t = ui::CreateText(name, parent, text, size, {sz, pos, anchor}, a, c);
    t.resizeTextForBestFit = true;
    t.resizeTextMaxSize = size;
    t.resizeTextMinSize = std::max(12, size / 2);
    return t;
}

ui::Text& Outlined(const std::string& name, Transform* parent, const std::string& text, int size, Vec2 sz, Vec2 pos,
                   TextAnchor a = TextAnchor::MiddleCenter, Vec2 anchor = kCenter) {
    auto& t = Label(name, parent, text, size, sz, pos, Color::White(), a, anchor);
    t.outline = 3;
    return t;
}

ui::Image& Img(const std::string& name, Transform* parent, const std::string& sprite, Vec2 sz, Vec2 pos,
               Color c = Color::White(), Vec2 anchor = kCenter) {
    return ui::CreateImage(name, parent, sprite, {sz, pos, anchor}, c);
}

ui::Image& Icon(const std::string& name, Transform* parent, const std::string& icon, Vec2 sz, Vec2 pos) {
    // Takes a TownIcon name where Img takes a sprite path, so the picture is put in after the
    // image is created. Raycasts are off so that an icon on a button leaves the tap to the button.
    auto& i = ui::CreateImage(name, parent, "", {sz, pos, kCenter});
    i.sprite = TownIcon(icon);
    i.preserveAspect = true;
    i.raycastTarget = false;
    return i;
}

ui::Button& Btn(const std::string& name, Transform* parent, const std::string& sprite, Vec2 sz, Vec2 pos,
                const std::string& label = {}, int size = 36, Vec2 anchor = kCenter) {
    auto& b = ui::CreateButton(name, parent, sprite, {sz, pos, anchor}, label, size);
    // The caption is found by its child name "Text". If there is no such child or it has no text
    // component, nothing is styled and the button is returned as the factory made it.
    if (auto* t = b.transform().Find("Text"))
        if (auto* text = t->gameObject().GetComponent<ui::Text>()) {
            text->color = kInk;
            text->resizeTextForBestFit = true;
            text->resizeTextMaxSize = size;
            text->resizeTextMinSize = std::max(12, size / 2);
        }
    return b;
}

// A full-screen dimmed layer that takes the pointer, with a card in the middle.
Transform& Modal(GameObject& panel, Vec2 cardSize, Vec2 cardPos = {0, 0}) {
    // The 10 by 10 size has no effect once Stretch makes the layer fill the panel. It is created
    // before the card, so the card is drawn over it. Unlike the decorative images, it keeps its
    // raycastTarget setting, because it has to catch taps meant for what lies below.
    auto& dim = Img("Dim", &panel.transform(), "", {10, 10}, {0, 0}, kDim);
    dim.gameObject().GetComponent<ui::RectTransform>()->Stretch();
    auto& card = Img("Card", &panel.transform(), "UI/Panel", cardSize, cardPos);
    return card.transform();
}

// A currency pill: icon, number.
ui::Text& Pill(const std::string& name, Transform* parent, const std::string& icon, Vec2 pos, Vec2 anchor) {
    // The box does not take taps, and the function returns the number inside it, since that text
    // is what the callers keep and update.
    auto& box = Img(name, parent, "UI/PanelDark", {210, 72}, pos, Color(1, 1, 1, 0.85f), anchor);
    box.raycastTarget = false;
    auto& i = Img("Icon", &box.transform(), icon, {64, 64}, {-72, 2});
    i.raycastTarget = false;
    i.preserveAspect = true;
    return Outlined("Num", &box.transform(), "0", 36, {130, 60}, {28, 0}, TextAnchor::MiddleLeft);
}

// Spaces the shown children of a row evenly, centred.
void LayoutRow(Transform& row, float spacing) {
    // Five shown children at a spacing of 146 run from -292 to 292; with one hidden, four run from
    // -219 to 219. Hidden children take no room and keep their old place, so run this again after
    // showing or hiding one. Only x is written: a child that stands higher than the others keeps
    // its y. With nothing shown, the start value is not used.
    int shown = 0;
    for (auto* c : row.children()) shown += c->gameObject().activeSelf();
    float x = -spacing * static_cast<float>(shown - 1) * 0.5f;
    for (auto* c : row.children()) {
        if (!c->gameObject().activeSelf()) continue;
        auto p = c->localPosition();
        c->set_localPosition(Vec3{x, p.y, p.z});
        x += spacing;
    }
}

// ---- task window ----

TaskSlotController& BuildSlot(Transform* parent) {
    // Counted before the new card is added, so the first slot gets index 0. The slots go to y -96,
    // -270, -444 and so on; a card is 164 high, which leaves gaps of 10. This works only if the
    // parent holds nothing but slots.
    int index = parent->childCount();
    auto& card = Img("TaskSlot", parent, "UI/PanelWhite", {690, 164}, {0, -96.f - 174.f * static_cast<float>(index)},
                     Color::White(), kTop);
    auto& slot = card.gameObject().AddComponent<TaskSlotController>();
    // As large as the card and created before the captions, so showing it tints the whole slot
    // without covering them.
    auto& bg = Img("BG", &card.transform(), "UI/Panel", {690, 164}, {0, 0}, Color::FromHex(0xd7f5c8));
    bg.raycastTarget = false;
    bg.gameObject().SetActive(false);
    slot.BG = &bg.gameObject();
    slot.title = &Label("Name", &card.transform(), "", 28, {380, 40}, {22, -6}, kInk, TextAnchor::MiddleLeft, kTopLeft);
    // Frames are centred at x -262, -170, -78 and 14, with 8 units between them. The last one ends
    // at 56, clear of the price column, which starts at 210 - 125 = 85. The arrays icon, icon1 and
    // ok are filled with the same index, so entry i of each belongs to the same step.
    for (int i = 0; i < 4; ++i) {
        Vec2 at{-262.f + 92.f * static_cast<float>(i), -18};
        auto& frame = Img("Step" + std::to_string(i + 1), &card.transform(), "UI/PanelDark", {84, 84}, at,
                          Color(1, 1, 1, 0.25f));
        frame.raycastTarget = false;
        // The grey picture stays where it is when a step is done: the untinted one has the same
        // size and is created after it, so it covers the grey one once shown.
        auto& undone = Img("Icon", &frame.transform(), "", {74, 74}, {0, 0}, Color(0.55f, 0.55f, 0.55f, 1));
        undone.raycastTarget = false;
        auto& done = Img("Icon1", &frame.transform(), "", {74, 74}, {0, 0});
        done.raycastTarget = false;
        done.gameObject().SetActive(false);
        auto& mark = Img("OkMark", &frame.transform(), "UI/Check", {40, 40}, {28, -28});
        mark.raycastTarget = false;
        mark.gameObject().SetActive(false);
        slot.icon[static_cast<size_t>(i)] = &undone;
        slot.icon1[static_cast<size_t>(i)] = &done;
        slot.ok[static_cast<size_t>(i)] = &mark.gameObject();
    }
    // price, the build button, the jewels held
    auto& need = ui::CreateObject("Need", &card.transform(), {{250, 160}, {210, 0}});
    slot.Need = &need;
    auto& coinBox = ui::CreateObject("NeedCoinBox", &need.transform(), {{240, 44}, {0, 54}});
    Img("Coin", &coinBox.transform(), "Icon/Coin", {40, 40}, {-56, 0}).raycastTarget = false;
    slot.NeedCoin = &Label("NeedCoin", &coinBox.transform(), "0", 32, {130, 44}, {24, 0}, kInk, TextAnchor::MiddleLeft);
    slot.needCoin = &coinBox;
    // Coin and jewel prices use the same spot, so only one of the two boxes should be shown. The
    // coin box is the one visible at the start.
    auto& jewelBox = ui::CreateObject("NeedJewelBox", &need.transform(), {{240, 44}, {0, 54}});
    Img("Jewel", &jewelBox.transform(), "Icon/Jewel", {40, 40}, {-56, 0}).raycastTarget = false;
    slot.NeedJewel = &Label("NeedJewel", &jewelBox.transform(), "0", 32, {130, 44}, {24, 0}, kInk, TextAnchor::MiddleLeft);
    slot.needJewel = &jewelBox;
    jewelBox.SetActive(false);
    auto& build = Btn("NoTimeConstructButtonOnClick", &need.transform(), "UI/ButtonGreen", {210, 74}, {0, -2}, Lang(83), 32);
    slot.buildButton = &build;
    // The slot component and this button belong to the same card, so the captured reference is
    // good for as long as the button can be tapped.
    build.onClick.AddListener([&slot] { slot.NoTimeConstructButtonOnClick(0); });
    slot.StockJewel = &Label("StockJewel", &need.transform(), "", 22, {250, 28}, {0, -58}, Color::FromHex(0x7a5a3a));
    // Lies exactly where the build button is: Need at (210, 0) plus the button's (0, -2) gives
    // (210, -2), and both are 210 by 74. It hangs on the card and not on Need, so it can be shown
    // while Need is hidden. Move the two together.
    auto& okMark = Img("Ok", &card.transform(), "UI/ButtonGreen", {210, 74}, {210, -2});
    okMark.raycastTarget = false;
    Img("Check", &okMark.transform(), "UI/Check", {52, 52}, {0, 0}).raycastTarget = false;
    okMark.gameObject().SetActive(false);
    slot.Ok = &okMark.gameObject();
    return slot;
}

TaskController& BuildTaskWindow(Transform& canvas, SLGController& ctl) {
    auto& holder = ui::CreateStretched("TaskWindow", &canvas);
    auto& tc = holder.AddComponent<TaskController>();
    auto& show = ui::CreateStretched("ShowObj", &holder.transform());
    // the lower part of the screen: the building being built stays in view above it
    auto& sheet = Img("Sheet", &show.transform(), "UI/Panel", {730, 660}, {0, -20}, Color::White(), kBottom);
    auto& title = Img("TitleBar", &sheet.transform(), "UI/ButtonYellow", {520, 86}, {0, 30}, Color::White(), kTop);
    title.raycastTarget = false;
    tc.progressTitle = &Label("ProgressTitle", &title.transform(), Lang(34), 36, {480, 70}, {0, 4});
    auto& close = Btn("CloseTaskWindow", &sheet.transform(), "UI/ButtonRed", {84, 84}, {-12, 12}, {}, 36, kTopRight);
    Img("Icon", &close.transform(), "Icon/Close", {48, 48}, {0, 0}).raycastTarget = false;
    close.onClick.AddListener([&tc] { tc.CloseTaskWindow(); });
    // The slots get a container of their own because BuildSlot places a slot by counting its
    // parent's children; a title or button in here would push the slots down.
    auto& slots = ui::CreateStretched("UpSlot", &sheet.transform());
    tc.upSlot = &slots.transform();
    // The controller makes its slots through this factory. It captures nothing, so it can be
    // called long after this function has returned.
    tc.taskSlotPrefab = [](Transform* parent) -> TaskSlotController& { return BuildSlot(parent); };
    auto& success = Img("SuccessImg", &sheet.transform(), "LanImage/cg_1", {260, 70}, {0, 40}, Color::White(), kBottom);
    success.raycastTarget = false;
    success.gameObject().SetActive(false);
    tc.successImg = &success;
    tc.showObj = &show;
    // Only the inner object is switched off. The holder with the TaskController stays active, so
    // the controller can open the window again.
    show.SetActive(false);
    (void)ctl;
    return tc;
}

// ---- warnings ----

SLGWarningController& BuildWarnings(Transform& canvas, TaskController& tc) {
    // Four panels hang under one holder, and each is switched off once it is wired, while the
    // holder and its controller stay active. The task controller is passed in because the coin and
    // jewel hints of the obtain panel are stored in its fields and not in those of the warning
    // controller.
    auto& holder = ui::CreateStretched("SLGWarningController", &canvas);
    auto& w = holder.AddComponent<SLGWarningController>();

    // pop-up with confirm
    auto& pop = ui::CreateStretched("PopUpWarningPanel", &holder.transform());
    Transform& popCard = Modal(pop, {600, 380});
    w.popUpWarningText = &Label("Text", &popCard, "", 36, {520, 200}, {0, 50});
    auto& confirm = Btn("confirmButton", &popCard, "UI/ButtonGreen", {240, 100}, {0, -110});
    auto& ok = Img("OkImage", &confirm.transform(), "LanImage/OK_1", {180, 70}, {0, 4});
    ok.raycastTarget = false;
    ok.preserveAspect = true;
    w.okImage1 = &ok;
    confirm.onClick.AddPersistentListener([&w] { w.ClosePopUp(); });
    w.confirmButton = &confirm;
    w.popUpWarningPanel = &pop;
    pop.SetActive(false);

    // notice: lets taps through and goes by itself
    auto& words = ui::CreateStretched("WordsWarningPanel", &holder.transform());
    auto& toast = Img("Toast", &words.transform(), "UI/PanelDark", {640, 130}, {0, 140}, Color(1, 1, 1, 0.92f));
    toast.raycastTarget = false;
    w.wordsWarningText = &Outlined("Text", &toast.transform(), "", 34, {600, 110}, {0, 0});
    w.wordsWarningPanel = &words;
    words.SetActive(false);

    // obtain: what is missing and a way to get it
    auto& obtain = ui::CreateStretched("ObtainWarningPanel", &holder.transform());
    Transform& oCard = Modal(obtain, {620, 460});
    auto& coinHint = ui::CreateObject("coins", &oCard, {{560, 60}, {0, 160}});
    w.lackCoinT = &Label("LackCoin", &coinHint.transform(), Lang(25), 36, {420, 60}, {20, 0});
    Img("Coin", &coinHint.transform(), "Icon/Coin", {56, 56}, {-225, 0}).raycastTarget = false;
    // Has the same place as the coin hint, and both are left active here, so one of them has to be
    // hidden before the panel is shown.
    auto& jewelHint = ui::CreateObject("Jewels", &oCard, {{560, 60}, {0, 160}});
    w.lackJewelT = &Label("LackJewel", &jewelHint.transform(), Lang(74), 36, {420, 60}, {20, 0});
    Img("Jewel", &jewelHint.transform(), "Icon/Jewel", {56, 56}, {-225, 0}).raycastTarget = false;
    tc.coins = &coinHint;
    tc.Jewels = &jewelHint;
    w.obtainWarningText = &Label("Text", &oCard, "", 32, {540, 120}, {0, 50});
    auto& tishi = Label("TiShi", &oCard, Lang(56) + "!", 24, {540, 40}, {0, -30}, Color::FromHex(0x2b7de0));
    w.TiShi = &tishi.gameObject();
    tishi.gameObject().SetActive(false);
    // Shares its line on the card with TiShi above; both start hidden, and showing both would
    // print one over the other.
    auto& coinTishi = Label("CoinTishi", &oCard, Lang(25), 24, {540, 40}, {0, -30}, Color::FromHex(0xe53935));
    w.CoinTishi = &coinTishi.gameObject();
    coinTishi.gameObject().SetActive(false);
    auto& go = Btn("ObtainButton", &oCard, "UI/ButtonGreen", {300, 100}, {0, -130}, "", 36);
    w.goAndGetT = &Label("Text", &go.transform(), Lang(56), 36, {260, 80}, {0, 4});
    // The panel is read from the controller at the tap and not captured, because its field is
    // filled only further down. The shortage type goes back to 0 before the panel closes.
    go.onClick.AddPersistentListener([&w] {
        w.monyeLessType = 0;
        engine::GameObject* panel = w.ObtainWarningPanel;
        if (panel) panel->SetActive(false);
    });
    w.ObtainButton = &go;
    // the close buttons sit on the cards' corners, clear of the captions
    auto& oClose = Btn("CloseObtainPanel", &oCard, "UI/ButtonRed", {80, 80}, {24, 24}, {}, 36, kTopRight);
    Img("Icon", &oClose.transform(), "Icon/Close", {44, 44}, {0, 0}).raycastTarget = false;
    oClose.onClick.AddListener([&w] { w.CloseObtain(); });
    w.ObtainWarningPanel = &obtain;
    obtain.SetActive(false);

    // daibi exchange
    auto& dai = ui::CreateStretched("DaiBiWarningPanel", &holder.transform());
    Transform& dCard = Modal(dai, {600, 420});
    w.DaiText = &Label("DaiText", &dCard, "", 32, {520, 140}, {0, 90});
    auto& numBox = ui::CreateObject("Num", &dCard, {{300, 70}, {0, -10}});
    Img("Daibi", &numBox.transform(), "Icon/Daibi", {60, 60}, {-60, 0}).raycastTarget = false;
    w.NumDai = &Label("NumDai", &numBox.transform(), "0", 40, {140, 64}, {40, 0}, kInk, TextAnchor::MiddleLeft);
    auto& daiBtn = Btn("DaiBiButton", &dCard, "UI/ButtonYellow", {260, 100}, {0, -130});
    auto& daiOk = Img("OkImage", &daiBtn.transform(), "LanImage/OK_1", {180, 70}, {0, 4});
    daiOk.raycastTarget = false;
    daiOk.preserveAspect = true;
    w.DaiBiButton = &daiBtn;
    w.okImage2 = &daiOk;
    auto& dClose = Btn("CloseDaiBiPanel", &dCard, "UI/ButtonRed", {80, 80}, {24, 24}, {}, 36, kTopRight);
    Img("Icon", &dClose.transform(), "Icon/Close", {44, 44}, {0, 0}).raycastTarget = false;
    dClose.onClick.AddListener([&w] { w.CloseDaiBi(); });
    w.DaiBiWarningPanel = &dai;
    dai.SetActive(false);
    return w;
}

// ---- map ----

void LinkBuildings(const TownMapObjects& map, SLGController& ctl) {
    auto& layout = TownMapLayout::Get();
    auto& bd = BuildingData::Instance();
    // Position and id are tied together: index i is building id i + 1 and also plot i of the
    // layout, so the layout needs at least as many plots as the map has buildings.
    for (size_t i = 0; i < map.buildings.size(); ++i) {
        const auto& b = map.buildings[i];
        int id = static_cast<int>(i) + 1;
        if (!b.root) {
            engine::LogLine(engine::LogLevel::Error) << "town map: building " << id << " is missing";
            // Null entries keep the three lists in step with the ids: if building 3 is missing,
            // building 4 is still found at index 3. Code that reads these lists has to allow for
            // null.
            ctl.shows.push_back(nullptr);
            ctl.lockBadges.push_back(nullptr);
            ctl.hintBadges.push_back(nullptr);
            continue;
        }
        auto& show = b.root->AddComponent<AnimObjectShow>();
        show.parentPivot = b.root;
        show.tempNavPoint = b.navPoint;
        // If the lookup throws, the name stays as it was and the building is still set up, so one
        // bad record does not stop the town from loading.
        try {
            show.buildingName = bd.GetBuilding(id).name;
        } catch (const std::exception&) {
        }
        // Each level lists what to show and what to hide, so levels can be applied in any order.
        // For k = 2, looks[2] is shown and looks 0, 1, 3 and 4 are hidden. A null look is left out
        // of both lists, so a level without its own picture only hides the others. A building
        // without a pivot uses its own transform.
        for (int k = 0; k < 5; ++k) {
            ShowHideObjects look;
            look.name = "Level " + std::to_string(k);
            look.pivot = b.pivot ? b.pivot : &b.root->transform();
            for (int j = 0; j < 5; ++j)
                if (auto* go = b.looks[static_cast<size_t>(j)]) (j == k ? look.showObjects : look.hideObjects).push_back(go);
            show.levelUpEvents.push_back(std::move(look));
        }
        // the scene's own look is the empty lot, until the saved level is applied
        show.ExecuteIndex(0);
        auto& building = b.root->AddComponent<BaseSLGBuilding>();
        building.id = id;
        building.SetPointOffsets(layout.plots[i].standOffsets);
        // the click: a quick squash and bounce, restarted each time the building is shown again
        auto& anim = b.root->AddComponent<engine::Animator>();
        auto c = std::make_shared<engine::AnimatorController>("BuildingClick");
        auto clip = std::make_shared<engine::AnimationClip>("click", 0.3f);
        clip->Scale({{0, Vec3(1)}, {0.08f, Vec3(1.08f, 0.92f, 1)}, {0.18f, Vec3(0.96f, 1.05f, 1)}, {0.3f, Vec3(1)}});
        c->AddState("BaseLayer.click", clip);
        anim.controller = c;
        // Kept off until it is needed: click is the only state in this controller, so there is no
        // resting state in which an enabled animator could wait.
        anim.set_enabled(false);
        building.anim = &anim;
            ctl.shows.push_back(&show);
        ctl.lockBadges.push_back(b.lockBadge);
        ctl.hintBadges.push_back(b.hintBadge);
    }
}

} // namespace

// The root is both the parent of the map objects and the canvas of the interface. Each call adds a
// full set of objects and components, so call it once for a root.
Score* BuildTownRoot(GameObject& root, TavrinSceneManager& sceneManager) {
    engine::Scene& scene = root.scene();
    auto& layout = TownMapLayout::Get();

    // the camera over the map
    auto& camGo = scene.CreateObject("TownCamera", &root.transform());
    // Stands 10 units from z 0, well between the clip planes set below at 0.1 and 100.
    camGo.transform().set_position(Vec3{layout.startCamera.x, layout.startCamera.y, -10});
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = layout.startOrthoSize;
    cam.backgroundColor = Color::FromHex(0x7cc46a);
    cam.nearClipPlane = 0.1f;
    cam.farClipPlane = 100;
    camGo.AddComponent<engine::AudioListener>();
    // Two empty objects mark the map's lower left and upper right corners. The camera's mover and
    // its controller get the same pair, so both work with one set of limits, taken from the
    // layout.
    auto& leftBottom = scene.CreateObject("leftButtomPivot", &root.transform());
    leftBottom.transform().set_position(Vec3{layout.min.x, layout.min.y, 0});
    auto& rightTop = scene.CreateObject("rightTopPivot", &root.transform());
    rightTop.transform().set_position(Vec3{layout.max.x, layout.max.y, 0});
    auto& move = camGo.AddComponent<SLGCameraMove>();
    move.Camera = &cam;
    move.leftButtomPivot = &leftBottom.transform();
    move.rightTopPivot = &rightTop.transform();
    auto& zoom = camGo.AddComponent<SLGCameraZoom>();
    zoom.Camera = &cam;
    auto& pinch = camGo.AddComponent<SLGCamera>();
    // These are orthographic sizes, so the smaller one is the closest view. The layout's start
    // size should lie between the two.
    pinch.scrolMinView = layout.minOrthoSize;
    pinch.scrolMaxView = layout.maxOrthoSize;
    auto& keeper = camGo.AddComponent<SLGCameraController>();
    keeper.leftButtomPivot = &leftBottom.transform();
    keeper.rightTopPivot = &rightTop.transform();
    camGo.AddComponent<SLGSceneCameraController>();

    // the map
    TownMapObjects map = BuildTownMap(scene, &root.transform());
    // the cars on its streets
    if (map.mapRoot) BuildTownRoads(scene, map.mapRoot->transform(), layout.streets);

    // Comes after the map because the map's objects go into its fields. If the map has no root,
    // the cars and the hero are left out and the rest of the town is still built.
    auto& ctl = root.AddComponent<SLGController>();
    ctl.MainCamere = &cam;
    ctl.levelupEffect = map.levelupEffect;
    SetShown(map.levelupEffect, false);
    ctl.Cats = map.cats;
    ctl.jifen = map.jifen;
    // Appends to the controller's lists, so a second call would enter the buildings twice and
    // break the link between index and id.
    LinkBuildings(map, ctl);
    // the hero on the map and its speech cloud, under the town's bars and windows
    if (map.mapRoot) ctl.cat = &BuildTownRole(scene, map.mapRoot->transform(), root.transform(), cam).role->gameObject();

    // ---- interface ----
    Transform& canvas = root.transform();
    // top: the plain currency bar, the bar with jewels, the score bar
    auto& commonUp = ui::CreateObject("CommonUp", &canvas, {{750, 100}, {0, -20}, kTop});
    ctl.commonCoinText = &Pill("Coin", &commonUp.transform(), "Icon/Coin", {-140, 0}, kCenter);
    ctl.commonDaibiText = &Pill("Daibi", &commonUp.transform(), "Icon/Daibi", {110, 0}, kCenter);
    // This bar and GemUp have the same place and size, so one should be hidden while the other is
    // shown. The jewel bar is the one visible at the start.
    commonUp.SetActive(false);
    ctl.CommonUp = &commonUp;

    auto& gemUp = ui::CreateObject("GemUp", &canvas, {{750, 100}, {0, -20}, kTop});
    // Pills are 210 wide and set 230 apart, which leaves 20 between them and keeps all three
    // inside the 750 of the bar.
    auto& gemCoin = Pill("Coin", &gemUp.transform(), "Icon/Coin", {-245, 0}, kCenter);
    ctl.gemJewelText = &Pill("Jewel", &gemUp.transform(), "Icon/Jewel", {-15, 0}, kCenter);
    auto& gemDai = Pill("Daibi", &gemUp.transform(), "Icon/Daibi", {215, 0}, kCenter);
    ctl.GemUp = &gemUp;
    // the jewel bar repeats the counters: they follow the same changes
    ctl.gemCoinText = &gemCoin;
    ctl.gemDaibiText = &gemDai;

    auto& scoreUp = ui::CreateObject("ScoreUp", &canvas, {{750, 150}, {0, -118}, kTop});
    auto& badge = ui::CreateObject("TownScore", &scoreUp.transform(), {{210, 150}, {-230, 0}});
    Icon("Star", &badge.transform(), "Star", {130, 130}, {0, 8});
    auto& scoreText = Outlined("ScoreText", &badge.transform(), "1", 46, {110, 60}, {0, 4});
    Outlined("Caption", &badge.transform(), Lang(31), 24, {210, 34}, {0, -62});
    auto& jifenAnim = badge.AddComponent<engine::Animator>();
    {
        // The two states have no transitions between them, so the pulse has to be played by name
        // as "BaseLayer.jifen_1". It swells to 1.35 at 0.2 seconds and ends at 1, which leaves the
        // badge at its normal size without a way back to idle.
        auto jc = std::make_shared<engine::AnimatorController>("jifen");
        auto pulse = std::make_shared<engine::AnimationClip>("jifen_1", 0.6f);
        pulse->Scale({{0, Vec3(1)}, {0.2f, Vec3(1.35f, 1.35f, 1)}, {0.6f, Vec3(1)}});
        auto still = std::make_shared<engine::AnimationClip>("idle", 0.1f);
        still->Scale({{0, Vec3(1)}, {0.1f, Vec3(1)}});
        jc->AddState("BaseLayer.idle", still);
        jc->AddState("BaseLayer.jifen_1", pulse);
        jifenAnim.controller = jc;
    }
    // the map's own score animation plays with the badge's
    ctl.scoreBadge = &badge;
    auto& best = Img("Score", &scoreUp.transform(), "UI/PanelDark", {300, 110}, {190, 10}, Color(1, 1, 1, 0.85f));
    best.raycastTarget = false;
    auto& dffb = Img("Dffb", &best.transform(), "LanImage/dffb_1", {220, 44}, {0, 24});
    dffb.raycastTarget = false;
    dffb.preserveAspect = true;
    auto& bestT = Outlined("ScoreT", &best.transform(), "0", 40, {260, 54}, {0, -22});
    auto& tishi = Img("TiShi", &best.transform(), "UI/Circle", {40, 40}, {140, 44}, Color::FromHex(0xe53935));
    tishi.raycastTarget = false;
    Outlined("Mark", &tishi.transform(), "!", 28, {40, 40}, {0, 0});
    tishi.gameObject().SetActive(false);
    // Sits on the panel whose texts it is given. The pointer returned at the end is to this
    // component, so it is valid only while the panel exists.
    auto& score = best.gameObject().AddComponent<Score>();
    score.ScoreT = &bestT;
    score.TiShi = &tishi.gameObject();
    score.dffbImg = &dffb;
    ctl.ScoreUp = &scoreUp;

    // right edge: settings and the advert
    auto& setting = Btn("Button_OpenSettingWindow", &canvas, "UI/ButtonBlue", {96, 96}, {-20, -300}, {}, 36, kTopRight);
    Img("Icon", &setting.transform(), "Icon/Settings", {62, 62}, {0, 0}).raycastTarget = false;
    setting.onClick.AddListener([&ctl] { ctl.Button_OpenSettingWindow(); });
    ctl.settingButton = &setting.gameObject();
    auto& ad = Btn("ClickAdBtn", &canvas, "UI/ButtonYellow", {96, 96}, {-20, -410}, {}, 36, kTopRight);
    Icon("Icon", &ad.transform(), "Video", {66, 66}, {0, 0});
    ad.onClick.AddListener([&ctl] { ctl.ClickAdBtn(); });

    // bottom row and the start-run button
    auto& downs = ui::CreateObject("Downs", &canvas, {{750, 330}, {0, 0}, kBottom});
    ctl.Downs = &downs;
    auto& go = Btn("Button_Go", &downs.transform(), "UI/ButtonGreen", {330, 130}, {0, 230});
    auto& goImg = Img("GoImage", &go.transform(), "LanImage/GO_1", {250, 96}, {0, 4});
    goImg.raycastTarget = false;
    goImg.preserveAspect = true;
    ctl.goImage = &goImg;
    go.onClick.AddListener([&ctl] { ctl.Button_Go(); });
    auto& row = ui::CreateObject("Row", &downs.transform(), {{750, 140}, {0, 80}});
    // One bottom button: its object name, icon and background, where to store the created object,
    // and the SLGController method that a tap calls.
    struct Def {
        const char* name;
        const char* icon;
        const char* sprite;
        GameObject** field;
        void (SLGController::*op)();
    };
    // Gives the task button's row a valid address, since the loop writes through every row's field
    // without a null check.
    GameObject* taskButton = nullptr;
    const Def defs[] = {
        {"Button_OpenChangeCharacterWindow", "Role", "UI/ButtonPurple", &ctl.characterButton,
         &SLGController::Button_OpenChangeCharacterWindow},
        {"Button_OpenTBWindow", "Box/Big", "UI/ButtonBlue", &ctl.treasureBoxButton, &SLGController::Button_OpenTBWindow},
        {"Button_OpenTaskWindow", "Task", "UI/ButtonYellow", &taskButton, &SLGController::Button_OpenTaskWindow},
        {"Button_Shop", "Shop", "UI/ButtonBlue", &ctl.shopButton, &SLGController::Button_Shop},
        {"Button_OpenDailyTask", "Mission", "UI/ButtonPurple", &ctl.dailyTaskButton, &SLGController::Button_OpenDailyTask},
    };
    ui::Image* hint = nullptr;
    // LayoutRow goes through the children in creation order, so the order of the table is the
    // order from left to right. The buttons are all made at x 0 and spread out only when
    // layoutDowns runs, which this function sets but does not call.
    for (auto& d : defs) {
        // The task button is picked out by its name, so a rename in the table has to be repeated
        // here. Otherwise it would lose its larger size, its 8 units of lift and its exclamation
        // mark.
        bool big = std::string(d.name) == "Button_OpenTaskWindow";
        Vec2 sz = big ? Vec2{138, 138} : Vec2{118, 118};
        auto& b = Btn(d.name, &row.transform(), d.sprite, sz, {0, big ? 8.f : 0.f});
        Icon("Icon", &b.transform(), d.icon, sz * 0.68f, {0, 4});
        // Copied out of the table because the listener outlives it: the table ends with this
        // function, while ctl is a component that stays on the root.
        auto op = d.op;
        b.onClick.AddListener([&ctl, op] { (ctl.*op)(); });
        *d.field = &b.gameObject();
        if (big) {
            hint = &Img("XianShi", &b.transform(), "UI/Circle", {44, 44}, {50, 50}, Color::FromHex(0xe53935));
            hint->raycastTarget = false;
            Outlined("Mark", &hint->transform(), "!", 30, {44, 44}, {0, 0});
            hint->gameObject().SetActive(false);
        }
    }
    Transform* rowT = &row.transform();
    // With five buttons at 146 the outer centres are at 292 and the outer edges at 351, inside the
    // row's half width of 375. The larger middle button still has 18 units free on each side.
    ctl.layoutDowns = [rowT] { LayoutRow(*rowT, 146); };

    // the hero figure beside the menu and the character window's cats live with the
    // character window; the town keeps their places
    auto& figure = ui::CreateObject("ChooseRoleTavrinSuitChange", &canvas, {{10, 10}, {0, 0}});
    ctl.ChooseRoleTavrinSuitChange = &figure;
    // Another object named "cats" is created under the root further down for the scene manager,
    // and ctl.Cats holds the map's own. Reach them through their pointers, since a search by name
    // could find the wrong one.
    auto& roleCats = scene.CreateObject("cats", &root.transform());
    ctl.cats = &roleCats;
    roleCats.SetActive(false);

    // Created after the bars and buttons so that the window covers them; the warnings follow, so
    // they are drawn over the task window as well.
    TaskController& tc = BuildTaskWindow(canvas, ctl);
    // The exclamation mark sits on the bottom row's task button, but it is handed to the task
    // controller to switch on and off. It starts hidden.
    tc.XianShi = hint ? &hint->gameObject() : nullptr;
    BuildWarnings(canvas, tc);

    // the flags the results screen leaves for the town
    if (!PersistentData::Instance) {
        // Has no parent, so it does not go away with the town's root. When an instance already
        // exists it is kept, and with it the flags it carries.
        auto& pd = scene.CreateObject("PersistentData");
        pd.AddComponent<PersistentData>();
    }

    // what the scene manager places and writes
    if (auto* sm = &sceneManager) {
        sm->ScoreText = &scoreText;
        // the scene manager places its "cats" for the screen shape; the map's cats keep
        // their place on the map inside it
        auto& holder = scene.CreateObject("cats", &root.transform());
        // The holder is placed before the map's cats are attached, and the true in SetParent keeps
        // their world position, so this offset does not shift them. In the reverse order they
        // would be carried along. Any later move of the holder does carry them.
        holder.transform().set_position(Vec3(26.5f, -20.31f, -3.11f));
        if (map.cats) map.cats->transform().SetParent(&holder.transform(), true);
        sm->cats = &holder;
        // This object and the next get no picture here; they fill the scene manager's two
        // pointers.
        auto& hand = ui::CreateObject("RenWuHand", &canvas, {{10, 10}, {0, 0}});
        auto& task = ui::CreateObject("newTask", &canvas, {{10, 10}, {0, 0}});
        sm->RenWuHand = &hand;
        sm->newTask = &task;
    }
    return &score;
}

} // namespace tavrin
