/*
 * Builds the character window: interface objects under a root that carries a
 * ChooseCharcterController, and a separate 3D stage with its own camera, lights and carousel.
 * BuildCharacterWindow creates the controller first, because the builders it then calls store
 * pointers in its fields and tie the buttons to its methods. Pieces that stand in for one another,
 * such as the states of the bar, share one spot and are left for the controller to switch. The
 * window's content and the stage both end switched off, and the returned CharacterWindow gives the
 * caller the controller and the stage's main parts.
 */
#include "characters/character_scene.h"

#include <memory>
#include <string>

#include "characters/choose_charcter_controller.h"
#include "characters/role_pre_and_next.h"
#include "characters/suit_change.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "runner/hero_prefab.h"

namespace tavrin {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
using ui::TextAnchor;

namespace {

const Color kInk = Color::FromHex(0x4a2f1a);
const Color kCream = Color::FromHex(0xfff4dc);
constexpr Vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kTopLeft{0, 1}, kTopRight{1, 1}, kBottom{0.5f, 0};
// where the stage stands: far from the town map, so only the window's camera sees it
const Vec3 kStagePos(500, 0, 0);
// the figures stand this much above the camera's eye: in the upper half of the screen,
// clear of the power panel
constexpr float kCarouselLift = 1.85f;
// The floor under the centre figure is placed with this scale and the lift as well, so changing
// either moves both together.
constexpr float kCarouselScale = 0.84f;

ui::Text& Label(const char* name, Transform* parent, const std::string& text, int size, Vec2 sz, Vec2 pos,
                Color c = kInk, bool bold = false, Vec2 anchor = kCenter) {
    auto& t = ui::CreateText(name, parent, text, size, {sz, pos, anchor}, TextAnchor::MiddleCenter, c);
    // Long text shrinks to fit its box, down to half the asked size: a label of 44 may go to 22.
    t.resizeTextForBestFit = true;
    t.resizeTextMaxSize = size;
    t.resizeTextMinSize = size / 2;
    if (bold) {
        t.fontStyle = ui::FontStyle::Bold;
        t.outline = 3;
    }
    return t;
}

ui::Image& Img(const char* name, Transform* parent, const std::string& sprite, Vec2 sz, Vec2 pos,
               Color c = Color::White(), Vec2 anchor = kCenter) {
    auto& i = ui::CreateImage(name, parent, sprite, {sz, pos, anchor}, c);
    // Pictures made here take no presses, so an icon lying on a button doesn't catch the press
    // meant for the button.
    i.raycastTarget = false;
    // The sprite keeps its proportions inside the box; the pips switch this off again because they
    // stretch a plain white square.
    i.preserveAspect = true;
    return i;
}

ui::Button& Btn(const char* name, Transform* parent, const char* sprite, Vec2 sz, Vec2 pos, Vec2 anchor = kCenter) {
    return ui::CreateButton(name, parent, sprite, {sz, pos, anchor});
}

// A quick pop of an object: the interface's small animations.
std::shared_ptr<engine::AnimatorController> Pops(const char* name, std::initializer_list<const char*> states,
                                                float grow) {
    auto c = std::make_shared<engine::AnimatorController>(name);
    auto idle = std::make_shared<engine::AnimationClip>("idle", 0.1f);
    // Idle holds scale 1, so an object at rest has its normal size.
    idle->Scale({{0, Vec3(1)}, {0.1f, Vec3(1)}});
    c->AddState("BaseLayer.idle", idle);
    for (const char* s : states) {
        auto clip = std::make_shared<engine::AnimationClip>(s, 0.35f);
        // The pop peaks at 0.12 s and is back at scale 1 at 0.35 s. These states get no transition
        // to idle, so the last key has to be 1 or the object would stay enlarged.
        clip->Scale({{0, Vec3(1)}, {0.12f, Vec3(grow, grow, 1)}, {0.35f, Vec3(1)}});
        // States are registered with the layer's name in front, so "Image_2" becomes
        // "BaseLayer.Image_2".
        c->AddState(std::string("BaseLayer.") + s, clip);
    }
    return c;
}

// The material hints on the obtain panel go with it: the next shortage shown there
// (a construction step's coins or jewels) shows its own hint only.
class HintsHolder : public engine::Behaviour {
public:
    void OnDisable() override {
        // Only the children are switched off. The holder itself stays on, so a hint switched on
        // later shows as soon as the panel does.
        for (auto* c : transform().children()) c->gameObject().SetActive(false);
    }
};

engine::Animator& Animate(GameObject& go, std::shared_ptr<engine::AnimatorController> c) {
    auto& a = go.AddComponent<engine::Animator>();
    a.controller = std::move(c);
    // Unscaled time lets the interface move even while the game's clock is slowed or stopped.
    a.unscaledTime = true;
    return a;
}

// The index is the power, 0 to 3, and is shared by these icons, the colours below, the
// controller's slots and the material hints. Reordering one of them means reordering the others.
const char* const kSlotIcons[4] = {"Icon/Shield", "Icon/DoubleCoin", "Icon/Magnet", "Icon/Plane"};
const Color kSlotColors[4] = {Color::FromHex(0x43a047), Color::FromHex(0xffb300), Color::FromHex(0x8e44c7),
                              Color::FromHex(0x1e88e5)};
constexpr int kPips = 15;

// A row of pips (up to the highest maximum level).
Transform& Pips(const char* name, Transform* parent, Vec2 pos, float pipW, float pipH, bool animated) {
    // Each pip takes its width plus a gap of 4, so 15 pips of width 20 make a row 360 wide.
    auto& row = ui::CreateObject(name, parent, {{kPips * (pipW + 4), pipH}, pos});
    for (int i = 0; i < kPips; ++i) {
        // Positions are centred on the row: pip 7 sits at 0, and with a step of 24 the first and
        // last sit at -168 and 168. The pips are created from left to right, so child order is
        // also level order.
        auto& pip = Img("Pip", &row.transform(), "UI/White", {pipW, pipH},
                        {(static_cast<float>(i) - (kPips - 1) * 0.5f) * (pipW + 4), 0});
        pip.preserveAspect = false;
        // Each animated pip gets its own animator, so one can pop without moving its neighbours.
        if (animated) Animate(pip.gameObject(), Pops("Pip", {"Image_2"}, 1.5f));
    }
    return row.transform();
}

void BuildPanels(ChooseCharcterController& w, Transform* show) {
    // raised: four rows with the pips, the material price and the upgrade button
    auto& up = ui::CreateImage("upAbilityUpgratePanel", show, "UI/Panel", {{720, 500}, {0, 12}, kBottom}, kCream);
    // Both panels stand on the same spot at the bottom and both are left on here; which of them
    // shows is up to the controller.
    w.upAbilityUpgratePanel = &up.gameObject();
    auto& down = ui::CreateImage("downAbilityUpgratePanel", show, "UI/Panel", {{720, 300}, {0, 12}, kBottom}, kCream);
    w.downAbilityUpgratePanel = &down.gameObject();
    auto& lower = Btn("Button_OpenDownAbilityUpgrate", &up.transform(), "UI/ButtonBlue", {76, 60}, {0, 8}, kTop);
    Img("Icon", &lower.transform(), "Icon/ArrowDown", {40, 40}, {0, 0});
    lower.onClick.AddListener([&w] { w.Button_OpenDownAbilityUpgrate(); });
    for (int k = 0; k < 4; ++k) {
        auto& s = w.slots[static_cast<size_t>(k)];
        // Rows are 98 high and 108 apart, which leaves a gap of 10: y runs -74, -182, -290, -398.
        const float y = -74 - 108.f * static_cast<float>(k);
        auto& row = ui::CreateImage(("AbilityUpSlot" + std::to_string(k + 1)).c_str(), &up.transform(), "UI/PanelWhite",
                                    {{680, 98}, {0, y}, kTop}, Color::FromHex(0xfffaf0));
        row.raycastTarget = false;
        // All four rows get the same set of states, including those whose names carry another
        // slot's number, so any of these states can be played on any row.
        s.slotAnim = &Animate(row.gameObject(), Pops("AbilityUpSlot",
                                                     {"AbilityUpSlot_2", "AbilityUpSlot_2_2", "AbilityUpSlot_3_2",
                                                      "AbilityUpSlot_4_2"},
                                                     1.05f));
        Transform* R = &row.transform();
        auto& badge = Img("Badge", R, "UI/Circle", {78, 78}, {-290, 0}, kSlotColors[k]);
        Img("Icon", &badge.transform(), kSlotIcons[k], {58, 58}, {0, 0});
        // The controller receives the row's transform and can reach the single pips as its
        // children.
        s.up = &Pips(("ability" + std::to_string(k + 1) + "Up").c_str(), R, {-60, 16}, 20, 26, true);
        s.need = &Label(("ability" + std::to_string(k + 1) + "Need").c_str(), R, "0/10", 28, {200, 36}, {-60, -24});
        auto& btn = Btn(("Button_Ability" + std::to_string(k + 1) + "Upgrate").c_str(), R, "UI/ButtonGreen", {150, 78},
                        {240, 0});
        // The button, the burst and the full star share the place at x = 240. Only the burst is
        // switched off here, so the controller has to choose between the other two.
        s.control1 = &btn.gameObject();
        Img("Arrow", &btn.transform(), "Icon/ArrowUp", {40, 40}, {-30, 0});
        s.control3 = &Img("Material", &btn.transform(), kSlotIcons[k], {50, 50}, {28, 0}).gameObject();
        // The controller has a separate method for each power, so the index is turned into a
        // method here; default is the fourth.
        switch (k) {
        case 0: btn.onClick.AddListener([&w] { w.Button_Ability1Upgrate(); }); break;
        case 1: btn.onClick.AddListener([&w] { w.Button_Ability2Upgrate(); }); break;
        case 2: btn.onClick.AddListener([&w] { w.Button_Ability3Upgrate(); }); break;
        default: btn.onClick.AddListener([&w] { w.Button_Ability4Upgrate(); }); break;
        }
        // playing an upgrade: a burst of stars on the button's place
        auto& busy = Img("Upgrading", R, "Icon/Star", {70, 70}, {240, 0});
        s.control2 = &busy.gameObject();
        busy.gameObject().SetActive(false);
        auto& full = Img(("image" + std::to_string(k + 1) + "_4").c_str(), R, "Icon/Star", {74, 74}, {240, 0});
        Label("Max", &full.transform(), "MAX", 26, {90, 34}, {0, -2}, Color::White(), true);
        s.full = &full.gameObject();

        // lowered: the pips only
        const float dy = -46 - 60.f * static_cast<float>(k);
        auto& drow = ui::CreateObject(("DownSlot" + std::to_string(k + 1)).c_str(), &down.transform(),
                                      {{680, 56}, {0, dy}, kTop});
        Transform* D = &drow.transform();
        auto& dbadge = Img("Badge", D, "UI/Circle", {50, 50}, {-300, 0}, kSlotColors[k]);
        Img("Icon", &dbadge.transform(), kSlotIcons[k], {38, 38}, {0, 0});
        // These pips have no animator: upgrades are pressed, and so played, on the raised panel.
        s.down = &Pips(("ability" + std::to_string(k + 1) + "Down").c_str(), D, {-20, 0}, 22, 24, false);
        auto& dfull = Img(("downImage" + std::to_string(k + 1)).c_str(), D, "Icon/Star", {50, 50}, {290, 0});
        s.downFull = &dfull.gameObject();
    }
    // over the powers of a character not owned: no upgrades to press
    auto& mask = ui::CreateImage("dontHadCharacterUpgradeMask", &down.transform(), "UI/Panel", {{720, 300}, {0, 0}},
                                 Color(0.25f, 0.22f, 0.3f, 0.55f));
    // The mask is stretched over its parent, so it follows the lowered panel's size and is hidden
    // along with it. It is created after the rows, which puts it above them.
    mask.gameObject().GetComponent<ui::RectTransform>()->Stretch();
    Img("Lock", &mask.transform(), "Icon/Lock", {90, 90}, {0, 0});
    w.dontHadCharacterUpgradeMask = &mask.gameObject();
}

void BuildStateBar(ChooseCharcterController& w, Transform* show) {
    // the bar moves with the panel: above the raised one or the lowered one
    auto& bar = ui::CreateObject("stateAndSwitch", show, {{720, 120}, {0, 590}, kBottom});
    w.stateAndSwitch = &bar.transform();
    auto& upPos = ui::CreateObject("upPos", show, {{10, 10}, {0, 590}, kBottom});
    auto& downPos = ui::CreateObject("downPos", show, {{10, 10}, {0, 390}, kBottom});
    w.upPos = &upPos.transform();
    w.downPos = &downPos.transform();
    Transform* B = &bar.transform();

    // The equipped state is a plain image without a button, since there is nothing to press once
    // the character is in use. The other states below fill the same 360 x 104 place.
    auto& equipped = ui::CreateImage("equippedState", B, "UI/ButtonGreen", {{360, 104}, {0, 0}});
    equipped.color = Color(0.85f, 1, 0.85f, 1);
    w.equip2img = &Img("equip2img", &equipped.transform(), "LanImage/equip2_1", {300, 80}, {0, 4});
    w.equippedState = &equipped.gameObject();

    auto& owned = ui::CreateObject("ownedState", B, {{360, 104}, {0, 0}});
    auto& equip = Btn("Button_Equip", &owned.transform(), "UI/ButtonYellow", {360, 104}, {0, 0});
    w.equip1img = &Img("equip1img", &equip.transform(), "LanImage/equip1_1", {300, 80}, {0, 4});
    equip.onClick.AddListener([&w] { w.Button_Equip(); });
    w.ownedState = &owned;

    // This state holds two buttons on one spot, one for paying and one for construction. Each has
    // its own field, so the controller can show the one that fits the character.
    auto& unBought = ui::CreateObject("unBoughtState", B, {{360, 104}, {0, 0}});
    auto& buy = Btn("Button_Buy", &unBought.transform(), "UI/ButtonYellow", {360, 104}, {0, 0});
    w.payIcon = &Img("payIcon", &buy.transform(), "Icon/Coin", {70, 70}, {-110, 0});
    w.payNum = &Label("payNum", &buy.transform(), "", 44, {220, 70}, {40, 0}, Color::White(), true);
    buy.onClick.AddListener([&w] { w.Button_Buy(); });
    w.buyButton = &buy.gameObject();
    auto& build = Btn("Button_Bulid", &unBought.transform(), "UI/ButtonBlue", {360, 104}, {0, 0});
    Img("Hammer", &build.transform(), "Icon/Hammer", {70, 70}, {-110, 0});
    w.equip21img = &Img("equip21img", &build.transform(), "LanImage/EquipUnlocked 2_1", {220, 70}, {40, 0});
    build.onClick.AddListener([&w] { w.Button_Bulid(); });
    w.bulidButton = &build.gameObject();
    w.unBoughtState = &unBought;

    // locked: earned by construction, the steps it takes on the bar that earns it
    auto& locked = ui::CreateObject("lockedState", B, {{360, 104}, {0, 0}});
    // This button has the same name and the same handler as the build button above. A search by
    // name has to start from the right state object to tell them apart.
    auto& earn = Btn("Button_Bulid", &locked.transform(), "UI/PanelDark", {360, 104}, {0, 0});
    Img("Lock", &earn.transform(), "Icon/Lock", {60, 60}, {-130, 0});
    Img("Hammer", &earn.transform(), "Icon/Hammer", {56, 56}, {-60, 0});
    w.lockNum = &Label("lockNum", &earn.transform(), "", 44, {170, 70}, {70, 0}, Color::White(), true);
    earn.onClick.AddListener([&w] { w.Button_Bulid(); });
    w.lockedState = &locked;

    // raise the panel of an owned character
    auto& raise = Btn("Button_OpenUpAbilityUpgrate", B, "UI/ButtonBlue", {96, 96}, {-36, 0}, {1, 0.5f});
    Img("Icon", &raise.transform(), "Icon/ArrowUp", {56, 56}, {0, 0});
    raise.onClick.AddListener([&w] { w.Button_OpenUpAbilityUpgrate(); });
    w.upArrow = &raise.gameObject();

    // how a construction character is earned, on the locked bar and above the earn button
    ui::Text* tips[3];
    const char* names[3] = {"text1", "text2", "text3"};
    for (int i = 0; i < 3; ++i) {
        // The three tips lie on top of one another, 86 above the bar's middle, and all start
        // hidden, so at most one should be switched on.
        tips[i] = &Label(names[i], B, "", 28, {600, 44}, {0, 86}, Color::White(), true);
        tips[i]->gameObject().SetActive(false);
    }
    // Each tip is stored twice: as an object to show or hide, and below as a text whose words can
    // be set.
    w.text1 = &tips[0]->gameObject();
    w.text2 = &tips[1]->gameObject();
    w.text3 = &tips[2]->gameObject();
    w.lockTips1 = tips[0];
    w.lockTips2 = tips[1];
    w.lockTips3 = tips[2];
}

void BuildStage(CharacterWindow& out, ChooseCharcterController& w, Transform& parent) {
    // The stage hangs on the parent, not on the window's root, so hiding the window does not hide
    // it; it has to be switched on its own.
    auto& stage = GameObject::Create("RoleStage", &parent);
    stage.transform().set_position(kStagePos);
    out.stage = &stage;
    // the camera over the town: it keeps the town's picture and draws the figures in front
    auto& camGo = GameObject::Create("characterCamera", &stage.transform());
    // The camera stands at z = 5 and is turned by 180 degrees, so it looks towards negative z,
    // where the floor and the backdrop are.
    camGo.transform().set_localPosition(Vec3(0, -0.42f, 5));
    camGo.transform().set_localEulerAngles(Vec3(-2, 180, 0));
    auto& cam = camGo.AddComponent<engine::Camera>();
    // Only the depth is cleared. The colours already drawn stay as the background, while the
    // town's depth can no longer hide the figures.
    cam.clearFlags = engine::CameraClearFlags::Depth;
    // The higher order makes this camera draw after the town's, which keeping the town's picture
    // depends on.
    cam.depth = 5;
    cam.fieldOfView = 48;
    cam.nearClipPlane = 1;
    // The backdrop is 39 units from the camera, at z = -34 against z = 5, so the far plane must
    // stay beyond that.
    cam.farClipPlane = 60;
    cam.ambientSky = Color(0.62f, 0.62f, 0.72f, 1);
    cam.ambientGround = Color(0.42f, 0.36f, 0.36f, 1);
    out.camera = &camGo;
    w.characterCamera = &camGo;
    w.catCamera = &camGo.transform();
    // a key light from the front and a rim from behind
    auto& key = GameObject::Create("Light", &stage.transform());
    key.transform().set_localEulerAngles(Vec3(35, 150, 0));
    key.AddComponent<engine::Light>().intensity = 0.95f;
    auto& rim = GameObject::Create("Light1", &stage.transform());
    rim.transform().set_localEulerAngles(Vec3(25, -20, 0));
    auto& rl = rim.AddComponent<engine::Light>();
    rl.intensity = 0.45f;
    rl.color = Color::FromHex(0xbfd8ff);
    w.Light = &key;
    w.Light1 = &rim;

    // the backdrop: the town dimmed behind the figures, and a lit floor under the centre one
    auto& bg = GameObject::Create("bg", &stage.transform());
    auto back = engine::Material::Create(Color(0.1f, 0.08f, 0.2f, 0.55f), false);
    // The material has to be transparent for its alpha of 0.55 to dim the town and not cover it.
    back->transparent = true;
    back->curved = false;
    auto& wall = GameObject::Create("Backdrop", &bg.transform());
    wall.AddComponent<engine::MeshRenderer>(engine::Mesh::Box(), back);
    wall.transform().set_localPosition(Vec3(0, 0, -34));
    // The wall is much larger than the figures because it stands far behind them and still has to
    // fill the view.
    wall.transform().set_localScale(Vec3(60, 44, 0.1f));
    auto floorMat = engine::Material::Create(Color(1.f, 0.9f, 0.6f, 0.35f), false);
    floorMat->transparent = true;
    floorMat->curved = false;
    auto& floor = GameObject::Create("Floor", &bg.transform());
    floor.AddComponent<engine::MeshRenderer>(engine::Mesh::Cylinder(24), floorMat);
    // The floor is not a child of the carousel, so the carousel's lift and scale are applied by
    // hand. The carousel's own point (0, -1.55, -8) becomes (0, 0.548, -6.72) on the stage.
    floor.transform().set_localPosition(Vec3(0, kCarouselLift - 1.55f * kCarouselScale, -8 * kCarouselScale));
    floor.transform().set_localScale(Vec3(4.4f, 0.02f, 2.6f));

    // the carousel: five figures, the centre one big and near
    auto& cats = GameObject::Create("cats", &stage.transform());
    cats.transform().set_localPosition(Vec3(0, kCarouselLift, 0));
    cats.transform().set_localScale(Vec3(kCarouselScale));
    auto& roles = cats.AddComponent<RolePreAndNext>();
    // The carousel is given the backdrop group, so it can reach the wall and the floor through one
    // object.
    roles.bg = &bg;
    for (int i = 0; i < 5; ++i) {
        // The figures are all created at the carousel's origin; only their turn is set here, not
        // their places around the ring.
        auto& fig = BuildShowFigure(&cats.transform(), ("Role" + std::to_string(i)).c_str());
        fig.transform().set_localEulerAngles(Vec3(0, -22, 0));
        auto& suit = AddSuitChange(fig, true);
        // Switched off for all five, as these figures are not meant to pick their own suit at
        // start.
        suit.changeOnStart = false;
    }
    out.carousel = &roles;
    w.cats = &cats;
    // the town hero's suit changer: what the window shows, kept while it is closed
    auto& hero = BuildShowFigure(&stage.transform(), "TownHeroSuit");
    // The figure is switched off because it only carries the suit component and is not part of the
    // carousel.
    hero.SetActive(false);
    auto& heroSuit = AddSuitChange(hero, true);
    // The caller, the controller and the carousel all get the same component, so a suit changed
    // through one is seen by the others.
    out.catSuitChange = &heroSuit;
    w.catSuitChange = &heroSuit;
    roles.shown = &heroSuit;
    // Switching off the stage also stops its camera and lights, so they add nothing to the town
    // until the window opens.
    stage.SetActive(false);
}

} // namespace

// Puts a suit changer on a figure in a fixed order: both material sets are filled, BuildLists
// runs, and only then is one of the looks applied. interfaceLook chooses the set for the window's
// figures; otherwise the running look is used.
SuitChange& AddSuitChange(GameObject& figure, bool interfaceLook) {
    auto& suit = figure.AddComponent<SuitChange>();
    suit.runMaterialList = SuitChange::RunSet();
    suit.uiMaterialList = SuitChange::UISet();
    suit.BuildLists();
    if (interfaceLook)
        suit.SetUITavrinMatirial();
    else
        suit.SetRunTavrinMatirial();
    return suit;
}

// Creates the window under parent and returns the pieces its caller needs. obtainPanel may be
// null; the material hints are then not built and their fields stay as the controller set them up.
CharacterWindow BuildCharacterWindow(Transform& parent, Transform* obtainPanel) {
    CharacterWindow out;
    auto& root = ui::CreateStretched("ChooseCharacterWindow", &parent);
    // The button callbacks keep a reference to this component, so it must live as long as the
    // buttons do. That holds because the buttons are built beneath its own object and go with it.
    auto& w = root.AddComponent<ChooseCharcterController>();
    out.controller = &w;
    w.anim = &Animate(root, Pops("ChooseCharacterWindow", {"ChooseCharacterWindow_3", "AbilityUpSlot_2", "Image_2"}, 1.02f));
    auto& show = ui::CreateStretched("showObj", &root.transform());
    w.showObj = &show;
    Transform* S = &show.transform();

    // the name plate under the currency bar, and the close button
    auto& plate = ui::CreateImage("NamePlate", S, "UI/ButtonPurple", {{500, 96}, {0, -150}, kTop});
    plate.raycastTarget = false;
    w.characterName = &Label("characterName", &plate.transform(), "", 44, {460, 76}, {0, 4}, Color::White(), true);
    // The plate is 500 wide, so x = -250 centres the coin on its left edge.
    w.coinsImg = &Img("coinsImg", &plate.transform(), "Icon/Coin", {64, 64}, {-250, 0}).gameObject();
    auto& close = Btn("Button_CloseChangeCharacterWindow", S, "UI/ButtonRed", {88, 88}, {-24, -146}, kTopRight);
    Img("X", &close.transform(), "Icon/Close", {52, 52}, {0, 0});
    close.onClick.AddListener([&w] { w.Button_CloseChangeCharacterWindow(); });

    // a grey veil over the carousel for a character not owned yet
    auto& veil = ui::CreateImage("HuiHua", S, "", {{750, 560}, {0, -230}, kTop}, Color(0.15f, 0.14f, 0.2f, 0.18f));
    veil.raycastTarget = false;
    w.HuiHua = &veil.gameObject();
    // the browse flourish between the arrows
    auto& flash = Img("loding1", S, "UI/Circle", {300, 300}, {0, -470}, Color(1, 1, 1, 0.0f), kTop);
    {
        auto c = std::make_shared<engine::AnimatorController>("loding1");
        auto idle = std::make_shared<engine::AnimationClip>("idle", 0.1f);
        // Idle keeps the circle invisible, matching the alpha of 0 it is created with.
        idle->Alpha({{0, 0.f}, {0.1f, 0.f}});
        c->AddState("BaseLayer.idle", idle);
        // Both states play the same flash under two names: alpha falls from 0.35 to 0 while the
        // circle grows from 0.6 to 1.4 in half a second.
        for (const char* s : {"loding1_1", "loding2_1"}) {
            auto clip = std::make_shared<engine::AnimationClip>(s, 0.5f);
            clip->Alpha({{0, 0.35f}, {0.5f, 0.f}});
            clip->Scale({{0, Vec3(0.6f)}, {0.5f, Vec3(1.4f)}});
            c->AddState(std::string("BaseLayer.") + s, clip);
            // The transition goes on the state added last, so this line must directly follow
            // AddState. It returns to idle once the clip has played through, without a blend.
            c->layer(0).states.back().AddTransition("BaseLayer.idle").ExitTime(1).Duration(0);
        }
        w.loding1 = &Animate(flash.gameObject(), c);
    }
    // The two arrows mirror each other, 56 in from either side, at the same height as the flash
    // between them.
    auto& pre = Btn("Button_ShowPreCharacter", S, "UI/ButtonBlue", {92, 110}, {56, -470}, kTopLeft);
    Img("Icon", &pre.transform(), "Icon/ArrowLeft", {56, 56}, {0, 0});
    pre.onClick.AddListener([&w] { w.Button_ShowPreCharacter(); });
    auto& next = Btn("Button_ShowNextCharacter", S, "UI/ButtonBlue", {92, 110}, {-56, -470}, kTopRight);
    Img("Icon", &next.transform(), "Icon/ArrowRight", {56, 56}, {0, 0});
    next.onClick.AddListener([&w] { w.Button_ShowNextCharacter(); });

    // the revive badge
    auto& fuhuo = ui::CreateImage("FuHuo", S, "UI/PanelWhite", {{320, 64}, {-30, -560}, kTopRight}, Color(1, 1, 1, 0.92f));
    fuhuo.raycastTarget = false;
    Img("Heart", &fuhuo.transform(), "Icon/Heart", {52, 52}, {-126, 0});
    w.FHNum = &Label("FHNum", &fuhuo.transform(), "", 26, {250, 54}, {26, 0});
    w.FuHuo = &fuhuo.gameObject();

    BuildPanels(w, S);
    BuildStateBar(w, S);

    // the material hints on the town's obtain panel: the one that is short shows
    if (obtainPanel) {
        auto& holder = ui::CreateObject("MaterialHints", obtainPanel, {{560, 100}, {0, 150}});
        // The holder sits inside the obtain panel, so closing that panel disables it and clears
        // the hints.
        holder.AddComponent<HintsHolder>();
        const char* names[4] = {"HuaBan", "Coin2", "XiTie", "FJ"};
        for (int k = 0; k < 4; ++k) {
            // The hints share one place and start hidden, and the index picks the same icon as the
            // power's slot.
            auto& hint = Img(names[k], &holder.transform(), kSlotIcons[k], {96, 96}, {0, 0});
            hint.gameObject().SetActive(false);
            // These pointers lead to objects under the town's panel, not under this window, so the
            // panel must still exist whenever the controller uses them.
            w.materialHints[static_cast<size_t>(k)] = &hint.gameObject();
        }
    }

    BuildStage(out, w, parent);
    // Only the content is hidden. The root stays on, so the controller and the animator on it
    // remain active while the window is closed.
    show.SetActive(false);
    return out;
}

} // namespace tavrin
