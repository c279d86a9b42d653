/*
 * Builds the object trees of the box window, the reward display, the daily window, a group of box
 * icons and the gift panel, and ties them to their controllers. The window builders follow one
 * pattern: add the controller component, create the widgets, store their addresses in the
 * controller's public fields, add click listeners that call it, and leave the window inactive.
 * Build makes the box window before the reward display, which needs its pointer. The last function
 * connects the run's links to the daily mission.
 */
#include "rewards/rewards_scene.h"

#include <string>

#include "foundation/language_data.h"
#include "foundation/language_ids.h"
#include "foundation/pay_data.h"
#include "foundation/treasure_box_data.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/window_animation.h"
#include "rewards/box_script.h"
#include "rewards/daily_mission_manager.h"
#include "rewards/daily_mission_ui.h"
#include "rewards/game_gift_ui.h"
#include "rewards/gift_packs.h"
#include "rewards/get_objects_show.h"
#include "rewards/reward_reveal.h"
#include "rewards/tb_window_controller.h"
#include "rewards/time_server.h"
#include "runflow/run_flow_links.h"
#include "runner/run_links.h"
#include "services/small_panels.h"

namespace tavrin {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
namespace ui = engine::ui;
using ui::TextAnchor;

namespace {

const Color kInk = Color::FromHex(0x5a3a1e);
const Color kSoftInk = Color::FromHex(0x8a6a4a);
const Color kCream = Color::FromHex(0xfff4dc);
const Color kCard = Color::FromHex(0xf6e3bf);
const Color kGold = Color::FromHex(0xffd54a);
// An alpha of 0.72 lets what lies under a window still show faintly.
const Color kDim{0.05f, 0.04f, 0.1f, 0.72f};
// Anchors are fractions of the parent's size with y = 1 at the top, so with kTop a position counts
// from the parent's top edge and a negative y moves down.
constexpr Vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kTopRight{1, 1}, kBottom{0.5f, 0};

ui::Text& Label(const char* name, Transform* parent, const std::string& text, int size, Vec2 sz, Vec2 pos,
                Color c = kInk, TextAnchor a = TextAnchor::MiddleCenter, Vec2 anchor = kCenter) {
    auto& t = ui::CreateText(name, parent, text, size, {sz, pos, anchor}, a, c);
    t.resizeTextForBestFit = true;
    t.resizeTextMaxSize = size;
    // The text shrinks to fit its box, down to three fifths of the asked size: 34 may go to 34 * 3
    // / 5 = 20. The order matters, as 3 / 5 alone is 0 in whole numbers.
    t.resizeTextMinSize = size * 3 / 5;
    return t;
}

ui::Text& Bold(const char* name, Transform* parent, const std::string& text, int size, Vec2 sz, Vec2 pos,
               Color c = Color::White(), Vec2 anchor = kCenter) {
    // Built on Label, so it shrinks to fit in the same way.
    auto& t = Label(name, parent, text, size, sz, pos, c, TextAnchor::MiddleCenter, anchor);
    t.fontStyle = ui::FontStyle::Bold;
    t.outline = 3;
    return t;
}

ui::Image& Img(const char* name, Transform* parent, const std::string& sprite, Vec2 sz, Vec2 pos,
               Color c = Color::White(), Vec2 anchor = kCenter) {
    auto& i = ui::CreateImage(name, parent, sprite, {sz, pos, anchor}, c);
    // Many of these pictures lie on buttons; with the raycast on, they could take the tap meant
    // for the button under them.
    i.raycastTarget = false;
    return i;
}

ui::Button& Btn(const char* name, Transform* parent, const std::string& sprite, Vec2 sz, Vec2 pos,
                Vec2 anchor = kCenter) {
    return ui::CreateButton(name, parent, sprite, {sz, pos, anchor});
}

// a button with a localised picture label, or a plain label
ui::Image& PictureLabel(const char* name, Transform* parent, Vec2 sz) {
    // Centred on the parent; callers store the address in a controller field, so that the sprite
    // can be set later.
    return Img(name, parent, "", sz, {0, 0});
}

GameObject& Stretched(const char* name, Transform* parent) { return ui::CreateStretched(name, parent); }

ui::Image& DimLayer(Transform* parent) {
    // The 10 by 10 size is a placeholder that Stretch replaces with the parent's full area. Made
    // with CreateImage, not Img, because Img would switch off the raycast this layer depends on.
    auto& dim = ui::CreateImage("Dim", parent, "", {{10, 10}, {0, 0}}, kDim);
    dim.gameObject().GetComponent<ui::RectTransform>()->Stretch();
    return dim;  // takes the pointer, so the town under it stays still
}

// coins / daibi price row: icon and number
ui::Text& PriceRow(Transform* parent, const char* icon, const std::string& amount, Vec2 pos, int size = 34) {
    // The icon stands at -48 and the number at 22 from the row's centre. The number's text is
    // returned for a caller that wants to change the amount later.
    auto& row = ui::CreateObject("Price", parent, {{170, 56}, pos});
    Img("Icon", &row.transform(), icon, {46, 46}, {-48, 0});
    auto& t = Bold("Num", &row.transform(), amount, size, {110, 52}, {22, 0});
    return t;
}

// The controller sits on TBWindow, while showObj and confirmPanel are its children: either can be
// hidden without switching off the controller itself.
void BuildTBWindow(RewardsScene& r, Transform& root) {
    auto& ctlObj = Stretched("TBWindow", &root);
    auto& w = ctlObj.AddComponent<TBWindowController>();
    // Stored for BuildRewardDisplay, which dereferences it.
    r.tbWindow = &w;

    auto& show = Stretched("showObj", &ctlObj.transform());
    w.showObj = &show;
    DimLayer(&show.transform());
    auto& panel = ui::CreateImage("Panel", &show.transform(), "UI/Panel", {{690, 1060}, {0, -70}}, kCream);
    Transform* P = &panel.transform();
    // ribbon title
    auto& ribbon = Img("Ribbon", P, "UI/ButtonPurple", {500, 96}, {0, 40}, Color::White(), kTop);
    w.tiitleImg = &Img("Title", &ribbon.transform(), "", {440, 64}, {0, 4});
    // Whatever picture is set later keeps its proportions inside the 440 by 64 box.
    w.tiitleImg->preserveAspect = true;
    auto& close = Btn("CloseTBWindow", P, "UI/ButtonRed", {84, 84}, {18, 18}, kTopRight);
    Img("X", &close.transform(), "Icon/Close", {50, 50}, {0, 0});
    // [&w] binds to the component that w refers to, not to the local name, so the listener stays
    // valid after this function returns, for as long as the component lives. The other listeners
    // that capture a component rely on the same rule.
    close.onClick.AddListener([&w] { w.CloseTBWindow(); });

    // free box and coin box, side by side
    auto card = [&](const char* name, Vec2 pos) -> Transform& {
        // Both cards hang from the panel's top edge; centres at -160 and 160 with a width of 300
        // leave a gap of 20 between them.
        auto& c = ui::CreateImage(name, P, "UI/PanelWhite", {{300, 330}, pos, kTop}, kCard);
        c.raycastTarget = false;
        return c.transform();
    };
    Transform& free = card("FreeBox", {-160, -90});
    w.freeT = &Label("Name", &free, "", 32, {270, 44}, {0, -14}, kInk, TextAnchor::MiddleCenter, kTop);
    Img("Glow", &free, "UI/Circle", {200, 200}, {0, 20}, Color{1, 0.93f, 0.6f, 0.55f});
    Img("Box", &free, "Box/Free", {170, 150}, {0, 22});
    auto& openFree = Btn("Button_OpenFreeTB", &free, "UI/ButtonGreen", {230, 76}, {0, 22}, kBottom);
    w.open1Img = &PictureLabel("Label", &openFree.transform(), {170, 52});
    w.open1Img->preserveAspect = true;
    openFree.onClick.AddListener([&w] { w.Button_OpenFreeTB(); });
    w.openFreeTBButton = &openFree.gameObject();
    // The clock bar lies where the open button lies, so the two exclude each other on screen; the
    // controller gets both objects and can switch between them.
    auto& clock = ui::CreateImage("freeClockcount", &free, "UI/Bar", {{230, 64}, {0, 28}, kBottom});
    w.freeClockText = &Bold("Time", &clock.transform(), "", 34, {220, 56}, {0, 0});
    w.freeClockcount = &clock.gameObject();
    w.freeTBNumText = &Label("Num", &free, "", 24, {100, 30}, {100, 120}, kSoftInk);

    Transform& coinCard = card("CoinBox", {160, -90});
    Label("Name", &coinCard, TreasureBoxData::Instance().GetTB(TBType::CoinTB).name, 32, {270, 44}, {0, -14}, kInk,
          TextAnchor::MiddleCenter, kTop);
    Img("Glow", &coinCard, "UI/Circle", {200, 200}, {0, 20}, Color{1, 0.85f, 0.45f, 0.5f});
    Img("Box", &coinCard, "Box/Coin", {170, 150}, {0, 22});
    auto& openCoin = Btn("Button_OpenCoinTB", &coinCard, "UI/ButtonYellow", {250, 76}, {0, 22}, kBottom);
    w.ljdkImg = &Img("Label", &openCoin.transform(), "", {120, 40}, {-52, 0});
    w.ljdkImg->preserveAspect = true;
    // Taken from the controller's constant, so the label cannot disagree with it; the text is made
    // once, while the scene is built.
    PriceRow(&openCoin.transform(), "Icon/Daibi", std::to_string(TBWindowController::kCoinBoxPrice), {82, 0}, 30);
    openCoin.onClick.AddListener([&w] { w.Button_OpenCoinTB(); });

    // the first hang-on slot
    auto& hangon = ui::CreateImage("HangonArea", P, "UI/PanelDark", {{640, 380}, {0, -440}, kTop});
    hangon.raycastTarget = false;
    Transform* H = &hangon.transform();
    Bold("Caption", H, TreasureBoxData::Instance().GetTB(TBType::BigTB).name, 30, {560, 44}, {0, -12}, kGold, kTop);
    // The box picture, the clock and the open buttons go under this parent, while the buy button
    // below hangs from H itself: hiding the parent leaves the buy button on screen.
    auto& parent = ui::CreateObject("bigHangonTBParent", H, {{620, 330}, {0, -20}});
    w.bigHangonTBParent = &parent;
    Transform* B = &parent.transform();
    w.chosenHangonTBBG = &Img("chosenHangonTBBG", B, "UI/Circle", {240, 240}, {-150, 0}, Color{1, 0.85f, 0.4f, 0.45f});
    w.chosenHangonTB = &Img("chosenHangonTB", B, "Box/Big", {220, 190}, {-150, 0});
    // The big and small pairs name the same two pictures, so swapping one pair for the other
    // changes nothing visible.
    w.bigBG = engine::SpriteResources::Get("UI/Circle");
    w.bigTBIcon = engine::SpriteResources::Get("Box/Big");
    w.smallBG = engine::SpriteResources::Get("UI/Circle");
    w.smallTBIcon = engine::SpriteResources::Get("Box/Big");
    auto& hclock = ui::CreateImage("hangonClockcount", B, "UI/Bar", {{260, 62}, {140, 70}});
    w.hangonHangonClockText = &Bold("Time", &hclock.transform(), "", 34, {250, 56}, {0, 0});
    w.hangonClockcount = &hclock.gameObject();
    // This button, Button_OpenAtOnceCoin and Button_OpenAtOnceFree overlap on the right half of
    // the slot. The controller holds an object for each, so that one can be shown at a time.
    auto& begin = Btn("Button_BeginHangon", B, "UI/ButtonGreen", {270, 86}, {140, -10});
    Bold("Label", &begin.transform(), LanguageData::Instance().GetLanguageById(22), 32, {250, 70}, {0, 0});
    begin.onClick.AddListener([&w] { w.Button_BeginHangon(); });
    w.beginHangonButton = &begin.gameObject();
    auto& openNow = Btn("Button_OpenAtOnceCoin", B, "UI/ButtonYellow", {300, 86}, {140, -40});
    w.openAtOnceImg = &Img("Label", &openNow.transform(), "", {170, 44}, {-52, 0});
    w.openAtOnceImg->preserveAspect = true;
    auto& priceRow = ui::CreateObject("Price", &openNow.transform(), {{110, 56}, {92, 0}});
    Img("Icon", &priceRow.transform(), "Icon/Daibi", {40, 40}, {-30, 0});
    // 10 is the text at the start; the stored pointer lets the controller replace it.
    w.atOnceNeedNum = &Bold("Num", &priceRow.transform(), "10", 32, {70, 50}, {22, 0});
    openNow.onClick.AddListener([&w] { w.Button_OpenAtOnceCoin(); });
    w.openHangonCoinButton = &openNow.gameObject();
    // A bare object with no image or child of its own: switching it on or off shows nothing, but
    // the controller's pointer is set.
    w.OpenButton = &ui::CreateObject("OpenButton", B, {{10, 10}, {0, 0}});
    auto& openDone = Btn("Button_OpenAtOnceFree", B, "UI/ButtonGreen", {270, 86}, {140, -10});
    w.open11Img = &PictureLabel("Label", &openDone.transform(), {170, 56});
    w.open11Img->preserveAspect = true;
    openDone.onClick.AddListener([&w] { w.Button_OpenAtOnceFree(); });
    w.openHangonFreeButton = &openDone.gameObject();
    auto& buy = Btn("Button_BuyTBBox", H, "UI/ButtonBlue", {400, 130}, {0, -10});
    Img("Box", &buy.transform(), "Box/Big", {110, 96}, {-120, 6});
    Bold("Name", &buy.transform(), TreasureBoxData::Instance().GetTB(TBType::BigTB).name, 30, {230, 44}, {50, 24});
    PriceRow(&buy.transform(), "Icon/Coin", std::to_string(TBWindowController::kBigBoxPrice), {60, -24}, 30);
    buy.onClick.AddListener([&w] { w.Button_BuyTBBox(); });
    w.BugTB = &buy.gameObject();

    // the three queued slots
    GameObject** small[3] = {&w.hangonTB2, &w.hangonTB3, &w.hangonTB4};
    // small holds the addresses of three controller fields, so the loop can fill hangonTB2,
    // hangonTB3 and hangonTB4 in turn. The slots stand at x -210, 0 and 210.
    for (int i = 0; i < 3; ++i) {
        Vec2 pos{-210.f + 210.f * static_cast<float>(i), -850};
        // The plate belongs to the panel, not to the slot's button, so the place stays visible
        // when the button is hidden.
        Img("SlotBack", P, "UI/PanelWhite", {180, 150}, pos, Color{0.93f, 0.87f, 0.76f, 1}, kTop);
        auto& slot = Btn("SwitchHangonBox", P, "UI/PanelWhite", {180, 150}, pos, kTop);
        slot.transform().gameObject().GetComponent<ui::Image>()->color = Color{1, 0.97f, 0.9f, 1};
        Img("Icon", &slot.transform(), "Box/Big", {120, 104}, {0, 0});
        // The numbers passed on run from 1 to 3, so hangonTB2 sends 1. The lambda copies index: it
        // is gone after this pass, and a reference to it would dangle.
        const int index = i + 1;
        slot.onClick.AddListener([&w, index] { w.SwitchHangonBox(index); });
        *small[i] = &slot.gameObject();
    }
    // the MiaoBi counter
    auto& counter = ui::CreateImage("MiaoBi", P, "UI/Bar", {{300, 64}, {0, 36}, kBottom});
    Img("Icon", &counter.transform(), "Icon/MiaoBi", {50, 50}, {-110, 0});
    w.miaoT = &Label("Caption", &counter.transform(), "", 26, {140, 50}, {-10, 0}, Color::White());
    w.needNumText = &Bold("needNumText", &counter.transform(), "0", 32, {90, 50}, {100, 0});

    // the payment confirmation panel
    auto& confirm = Stretched("confirmPanel", &ctlObj.transform());
    w.confirmPanel = &confirm;
    DimLayer(&confirm.transform());
    auto& cp = ui::CreateImage("Card", &confirm.transform(), "UI/Panel", {{560, 600}, {0, 0}}, kCream);
    Transform* C = &cp.transform();
    w.tip = &Label("tip", C, "", 34, {480, 90}, {0, -40}, kInk, TextAnchor::MiddleCenter, kTop);
    Img("Glow", C, "UI/Circle", {240, 240}, {0, 40}, Color{1, 0.9f, 0.55f, 0.5f});
    w.tbIcon = &Img("tbIcon", C, "Box/Coin", {200, 176}, {0, 40});
    w.tbName = &Label("tbName", C, "", 34, {400, 48}, {0, -80}, kInk);
    w.tbName->fontStyle = ui::FontStyle::Bold;
    auto& ok = Btn("Button_ConfirmPay", C, "UI/ButtonGreen", {300, 96}, {0, 40}, kBottom);
    w.okImg = &Img("Label", &ok.transform(), "", {110, 50}, {-70, 0});
    w.okImg->preserveAspect = true;
    w.payIcon = &Img("payIcon", &ok.transform(), "Icon/Daibi", {44, 44}, {30, 0});
    w.payNum = &Bold("payNum", &ok.transform(), "", 34, {90, 50}, {95, 0});
    // No click action is added here: the controller gets the Button itself, through which one can
    // be added.
    w.confirmButton = &ok;
    auto& no = Btn("Button_CloseConfirm", C, "UI/ButtonRed", {76, 76}, {14, 14}, kTopRight);
    Img("X", &no.transform(), "Icon/Close", {44, 44}, {0, 0});
    // The close button calls this component, so it has to exist before the listener is added
    // below.
    auto& con = confirm.AddComponent<ConFirm>();
    confirm.AddComponent<ui::WindowAnimation>();
    no.onClick.AddListener([&con] { con.CloseConfirmPanel(); });
    // Both layers start hidden, while TBWindow itself stays active and its controller with it.
    confirm.SetActive(false);
    show.SetActive(false);
}

// Needs BuildTBWindow to have run first, since r.tbWindow is used at once. The two are linked both
// ways; the display uses its link to refresh and show the window again when it closes.
void BuildRewardDisplay(RewardsScene& r, Transform& root) {
    auto& panel = Stretched("truelyOpenPanel", &root);
    auto& g = panel.AddComponent<GetObjectsShow>();
    r.rewardShow = &g;
    r.tbWindow->truelyOpenPanel = &g;
    g.window = r.tbWindow;
    g.panel = &panel;
    auto& dim = DimLayer(&panel.transform());
    // Darker than kDim, alpha 0.93 against 0.72, so the reward display hides what lies under it
    // almost fully.
    dim.color = Color{0.05f, 0.02f, 0.12f, 0.93f};
    auto& stage = ui::CreateObject("Stage", &panel.transform(), {{700, 900}, {0, 40}});
    auto& rays = Img("Rays", &stage.transform(), "UI/Circle", {600, 600}, {0, -170}, Color{1, 0.86f, 0.35f, 0.3f});
    Img("Glow", &stage.transform(), "UI/Circle", {360, 360}, {0, -170}, Color{1, 0.95f, 0.7f, 0.5f});
    // The four box pictures lie on the same spot with the same size; GetObject shows the one for
    // the box type and hides the rest.
    g.baoxiang1 = &Img("baoxiang1", &stage.transform(), "Box/Free", {340, 290}, {0, -200}).gameObject();
    g.baoxiang2 = &Img("baoxiang2", &stage.transform(), "Box/Free", {340, 290}, {0, -200}).gameObject();
    g.baoxiang3 = &Img("baoxiang3", &stage.transform(), "Box/Coin", {340, 290}, {0, -200}).gameObject();
    g.baoxiang4 = &Img("baoxiang4", &stage.transform(), "Box/Big", {340, 290}, {0, -200}).gameObject();
    // Icon, amount and hint bar share this parent, so Button_image shows or hides them in one
    // call, and RewardReveal scales them together as its item.
    auto& shown = ui::CreateObject("m_showRewardObj", &stage.transform(), {{600, 420}, {0, 200}});
    g.m_showRewardObj = &shown;
    Img("Shine", &shown.transform(), "UI/Circle", {250, 250}, {0, 90}, Color{1, 1, 0.85f, 0.55f});
    g.showImg = &Img("showImg", &shown.transform(), "Icon/Coin", {180, 180}, {0, 90});
    g.showText = &Bold("showText", &shown.transform(), "", 64, {400, 84}, {0, -50}, kGold);
    auto& hint = ui::CreateImage("Hint", &shown.transform(), "UI/Bar", {{600, 76}, {0, -140}});
    hint.raycastTarget = false;
    // Anchored to the middle of the bar's left edge, like the text after it, so both keep their
    // distance from the left.
    g.LeveShowImg = &Img("LeveShowImg", &hint.transform(), "Icon/Coin", {56, 56}, {16, 0}, Color::White(), {0, 0.5f});
    // placed by the display at 90 (a balance) or 181 (a hint) from the bar's left edge
    g.AddShowText = &Label("AddShowText", &hint.transform(), "", 30, {400, 64}, {90, 0}, Color::White(),
                           TextAnchor::MiddleLeft, {0, 0.5f});
    // These sprites must be in place before the first GetObject, which copies them into the items
    // by prop: mat1 to mat4 stand for props 4 to 7.
    g.coin = engine::SpriteResources::Get("Icon/Coin");
    g.gem = engine::SpriteResources::Get("Icon/Jewel");
    g.daibi = engine::SpriteResources::Get("Icon/Daibi");
    g.mat1 = engine::SpriteResources::Get("Icon/Shield");
    g.mat2 = engine::SpriteResources::Get("Icon/DoubleCoin");
    g.mat3 = engine::SpriteResources::Get("Icon/Magnet");
    g.mat4 = engine::SpriteResources::Get("Icon/Plane");
    // The hint bar uses the same four pictures under its own names; Button_image picks them by
    // slot, with XiTie for slot 2 and FJ for slot 3.
    g.HuaBan = g.mat1;
    g.DoubleCoin = g.mat2;
    g.XiTie = g.mat3;
    g.FJ = g.mat4;
    auto& counter = ui::CreateObject("Pips", &panel.transform(), {{300, 40}, {0, -380}});
    // On the same object as GetObjectsShow, so showing the panel runs OnEnable, which restarts the
    // motion for the next box.
    auto& reveal = panel.AddComponent<RewardReveal>();
    reveal.show = &g;
    reveal.rays = &rays.transform();
    // baoxiang2 is left out, as GetObject keeps it hidden.
    reveal.boxes = {&g.baoxiang1->transform(), &g.baoxiang3->transform(), &g.baoxiang4->transform()};
    reveal.item = &shown.transform();
    // Four pips for the four rewards GetRewardPropsStr draws, at x -60, -20, 20 and 60.
    // RewardReveal lights them from index 0, so they light from left to right.
    for (int i = 0; i < 4; ++i)
        reveal.pips.push_back(&Img("Pip", &counter.transform(), "UI/Circle", {26, 26},
                                   {-60.f + 40.f * static_cast<float>(i), 0}, Color{1, 1, 1, 0.3f}));
    // A button over the whole display, so a tap anywhere shows the next reward. Its image is made
    // clear rather than switched off because it still has to take the tap.
    auto& tapper = Btn("Button_image", &panel.transform(), "", {10, 10}, {0, 0});
    tapper.gameObject().GetComponent<ui::RectTransform>()->Stretch();
    tapper.gameObject().GetComponent<ui::Image>()->color = Color::Clear();
    tapper.onClick.AddListener([&g] { g.Button_image(); });
    g.ButtonImage = &tapper.gameObject();
    auto& close = Btn("Button_CloseTruelyOpenPanel", &panel.transform(), "UI/ButtonGreen", {320, 100}, {0, 140},
                      kBottom);
    Img("Label", &close.transform(), "", {120, 56}, {0, 0}).sprite =
        engine::SpriteResources::Get("LanImage/OK_" + std::to_string(1));
    // Looked up by name, so this string has to match the one given to Img above.
    // RewardReveal::OnEnable replaces the sprite when the display is shown.
    reveal.closeLabel = close.transform().Find("Label")->gameObject().GetComponent<ui::Image>();
    close.onClick.AddListener([&g] { g.Button_CloseTruelyOpenPanel(); });
    g.closeButton = &close.gameObject();
    close.gameObject().SetActive(false);
    panel.SetActive(false);
}

// As in the box window, the component sits on an outer object that stays active; hiding Window
// hides the picture and not DailyMissionUI.
void BuildDailyWindow(RewardsScene& r, Transform& root) {
    auto& host = Stretched("DailyMissionUI", &root);
    auto& d = host.AddComponent<DailyMissionUI>();
    r.dailyUI = &d;
    auto& win = Stretched("Window", &host.transform());
    d.window = &win;
    DimLayer(&win.transform());
    auto& panel = ui::CreateImage("Panel", &win.transform(), "UI/Panel", {{690, 1000}, {0, -10}}, kCream);
    Transform* P = &panel.transform();
    auto& ribbon = Img("Ribbon", P, "UI/ButtonBlue", {470, 96}, {0, 40}, Color::White(), kTop);
    d.titleImg = &Img("titleImg", &ribbon.transform(), "", {360, 70}, {0, 4});
    auto& close = Btn("Button_CloseDailyMission", P, "UI/ButtonRed", {84, 84}, {18, 18}, kTopRight);
    Img("X", &close.transform(), "Icon/Close", {50, 50}, {0, 0});
    close.onClick.AddListener([&d] { d.Hide(); });

    // today's mission
    auto& card = ui::CreateImage("MissionCard", P, "UI/PanelWhite", {{630, 420}, {0, -80}, kTop}, kCard);
    card.raycastTarget = false;
    Transform* M = &card.transform();
    // hasMisson and noMision are two layouts that both fill the card; noMision starts hidden, so
    // the card begins with the mission layout.
    auto& has = ui::CreateStretched("hasMisson", M);
    d.hasMisson = &has;
    Transform* H = &has.transform();
    auto& iconBack = Img("IconBack", H, "UI/Circle", {170, 170}, {-200, 50}, Color{1, 0.86f, 0.5f, 1});
    d.missionIcon = &Img("missionIcon", &iconBack.transform(), "Picture/1", {130, 130}, {0, 0});
    d.missionName = &Label("missionName", H, "", 36, {380, 50}, {90, 120}, kInk, TextAnchor::MiddleLeft);
    auto& numRow = ui::CreateObject("Target", H, {{380, 60}, {90, 62}});
    d.missionNum = &Bold("missionNum", &numRow.transform(), "", 44, {100, 60}, {-140, 0}, kGold);
    d.missionName2 = &Label("missionName2", &numRow.transform(), "", 34, {270, 56}, {50, 0}, kInk, TextAnchor::MiddleLeft);
    auto& stars = ui::CreateObject("Stars", H, {{380, 50}, {90, 10}});
    // Builds three ready-made rows on the same spot, one per star count: node 2 has two gold stars
    // and a grey one, at x -160, -110 and -60. Showing statList[n - 1] alone gives a rating of n.
    for (int s = 1; s <= 3; ++s) {
        auto& node = ui::CreateObject("Star" + std::to_string(s), &stars.transform(), {{380, 50}, {0, 0}});
        for (int k = 0; k < 3; ++k)
            Img(k < s ? "Star" : "StarGrey", &node.transform(), k < s ? "Icon/Star" : "Icon/StarGrey", {44, 44},
                {-160.f + 50.f * static_cast<float>(k), 0});
        d.statList.push_back(&node);
    }
    auto& bar = Img("Progress", H, "UI/Bar", {560, 40}, {0, -60});
    auto& fill = Img("Fill", &bar.transform(), "UI/BarFill", {560, 40}, {0, 0}, Color::FromHex(0x8ee04e));
    // With a horizontal fill, fillAmount from 0 to 1 sets how much of the bar is seen, so progress
    // needs no resizing.
    fill.type = ui::Image::Type::Filled;
    fill.fillMethod = ui::Image::FillMethod::Horizontal;
    fill.fillAmount = 0;
    d.progressFill = &fill;
    d.missionHint = &Bold("missionHint", &bar.transform(), "", 28, {300, 40}, {0, 0});
    auto& reward = ui::CreateObject("Reward", H, {{300, 60}, {-140, -130}});
    Img("Coin", &reward.transform(), "Icon/Coin", {52, 52}, {-90, 0});
    d.rewardCoinNum = &Bold("rewardCoinNum", &reward.transform(), "", 36, {180, 56}, {20, 0}, kGold);
    d.hasTime = &Label("hasTime", H, "", 30, {260, 50}, {150, -130}, kSoftInk, TextAnchor::MiddleRight);
    auto& none = ui::CreateStretched("noMision", M);
    d.noMision = &none;
    Img("Done", &none.transform(), "Icon/Star", {140, 140}, {0, 80});
    d.hint3T = &Label("hint3T", &none.transform(), "", 34, {560, 90}, {0, -40});
    d.noTime = &Bold("noTime", &none.transform(), "", 40, {400, 60}, {0, -120}, kGold);
    none.SetActive(false);

    // the streak
    auto& streak = ui::CreateImage("Streak", P, "UI/PanelDark", {{630, 380}, {0, -530}, kTop});
    streak.raycastTarget = false;
    Transform* S = &streak.transform();
    d.hintT = &Bold("hintT", S, "", 30, {580, 44}, {0, -16}, kGold, kTop);
    d.LianjiHint = &Label("LianjiHint", S, "", 28, {580, 40}, {0, -66}, Color::White(), TextAnchor::MiddleCenter, kTop);
    // Five circles, 120 apart, from x -240 to 240. kStreakThresholds must have at least five
    // entries, and streakSteps keeps their order, so circle i belongs to threshold i.
    for (int i = 0; i < 5; ++i) {
        float x = -240.f + 120.f * static_cast<float>(i);
        auto& step = Img("Step", S, "UI/Circle", {96, 96}, {x, 20}, Color{0.8f, 0.78f, 0.74f, 1});
        Bold("Days", &step.transform(), std::to_string(DailyMissionManager::kStreakThresholds[i]), 36, {90, 60}, {0, 0});
        d.streakSteps.push_back(&step);
    }
    d.LianjiDay = &Label("LianjiDay", S, "", 26, {300, 40}, {0, -50}, Color::White());
    auto& get = Btn("ClickGetLianjiReward", S, "UI/ButtonGreen", {300, 90}, {0, 26}, kBottom);
    d.getImg = &PictureLabel("getImg", &get.transform(), {180, 56});
    get.onClick.AddListener([&d] { d.ClickGetLianjiReward(); });
    d.hint2T = &Label("hint2T", P, "", 24, {620, 40}, {0, 26}, kSoftInk, TextAnchor::MiddleCenter, kBottom);

    // the streak reward, shown a second after a claim
    auto& rp = Stretched("LianRewardPanel", &win.transform());
    // Inside Window, so closing the daily window takes this panel away with it.
    d.LianRewardPanel = &rp;
    DimLayer(&rp.transform());
    auto& rc = ui::CreateImage("Card", &rp.transform(), "UI/Panel", {{560, 360}, {0, 0}}, kCream);
    // Makes one icon with its number below it and returns the text, so the controller can set the
    // amount. Capturing rc by reference holds because row is used only inside this function.
    auto row = [&](const char* icon, float x) -> ui::Text* {
        Img("Icon", &rc.transform(), icon, {100, 100}, {x, 40});
        return &Bold("Num", &rc.transform(), "X0", 36, {150, 50}, {x, -50}, kGold);
    };
    d.LianjiCoinT = row("Icon/Coin", -170);
    d.LianjiJewelT = row("Icon/Jewel", 0);
    d.LianjiTailT = row("Icon/Daibi", 170);
    rp.SetActive(false);
    win.SetActive(false);
}

} // namespace

// The fields set here are plain pointers into the tree under root: copying the struct copies no
// objects, and the pointers hold as long as the tree does.
RewardsScene RewardsScene::Build(Transform& parent) {
    RewardsScene r;
    auto& root = ui::CreateStretched("Rewards", &parent);
    r.root = &root;
    // The time server and the mission manager come before the windows, so they exist when a
    // window's controller first looks for them.
    auto& ts = GameObject::Create("TimeServer", &root.transform());
    r.timeServer = &ts.AddComponent<TimeServer>();
    DailyMissionManager::Create();
    BuildTBWindow(r, root.transform());
    BuildRewardDisplay(r, root.transform());
    BuildDailyWindow(r, root.transform());
    return r;
}

// Laid out for a size of 120 and scaled by k: at size 60, k is 0.5 and V(84, 72) becomes 42 by 36.
// position is in the parent's units and is not scaled.
BoxScript& RewardsScene::BuildBoxIcons(Transform& parent, Vec2 position, float size) {
    const float k = size / 120.f;
    auto V = [k](float x, float y) { return Vec2{x * k, y * k}; };
    auto& group = ui::CreateObject("BoxScript", &parent, {V(120, 120), position});
    auto& b = group.AddComponent<BoxScript>();
    Transform* G = &group.transform();
    // GuanBi and DaKai lie on the same centre; DaKai, with its glow and a larger box, is switched
    // off at the end, so the group starts with GuanBi.
    b.GuanBi = &Img("GuanBi", G, "Box/Big", V(84, 72), V(0, 4)).gameObject();
    auto& open = ui::CreateObject("DaKai", G, {V(120, 120), {0, 0}});
    Img("Glow", &open.transform(), "UI/Circle", V(110, 110), V(0, 4), Color{1, 0.9f, 0.45f, 0.7f});
    Img("Box", &open.transform(), "Box/Big", V(92, 80), V(0, 6));
    b.DaKai = &open;
    b.ChuiZi = &Img("ChuiZi", G, "Icon/Lock", V(34, 34), V(36, -34)).gameObject();
    b.FreeOpen = &Img("FreeOpen", G, "Box/Free", V(48, 42), V(-40, 40)).gameObject();
    // A child of FreeOpen, so the dot appears and goes with it.
    auto& dot = Img("Ready", &b.FreeOpen->transform(), "UI/Circle", V(22, 22), V(20, 16), Color::FromHex(0xe53935));
    (void)dot;
    // The same picture as FreeOpen at the same place, smaller and grey. BoxScript holds both
    // objects and can choose between them.
    b.FreeGuanBi = &Img("FreeGuanBi", G, "Box/Free", V(40, 34), V(-40, 40), Color{0.65f, 0.65f, 0.65f, 1}).gameObject();
    auto& rf = ui::CreateImage("RefreshFree", G, "UI/Bar", {V(128, 30), V(0, -76)});
    rf.raycastTarget = false;
    b.RefreshFree = &rf.gameObject();
    // Font sizes scale with the group and are cut to whole numbers: at size 100, 22 * 0.833 gives
    // 18.
    b.RefreshFreeText = &Bold("RefreshFreeText", &rf.transform(), "", static_cast<int>(22 * k), V(124, 28), {0, 0});
    b.RefreshFreeText->outline = 2;
    b.RefreshBigHangon = &ui::CreateObject("RefreshBigHangon", G, {V(10, 10), {0, 0}});
    // Hangs from the group, not from RefreshBigHangon, so hiding that object leaves this text on
    // screen.
    b.HangonText = &Label("HangonText", G, "", static_cast<int>(18 * k), V(120, 24), V(0, -100));
    open.SetActive(false);
    return b;
}

// Builds two independent parts under parent: the panel, whose component is returned, and the strip
// of buttons, which is reached through GiftButtonsPanel::Instance once its Awake has run.
GameGiftUI& RewardsScene::BuildGiftPanel(Transform& parent) {
    auto& root = Stretched("GameGiftUI", &parent);
    auto& g = root.AddComponent<GameGiftUI>();
    auto& panel = Stretched("panelObj", &root.transform());
    g.panelObj = &panel;
    DimLayer(&panel.transform());
    auto& card = ui::CreateImage("Panel", &panel.transform(), "UI/Panel", {{600, 780}, {0, 0}}, kCream);
    Transform* C = &card.transform();
    auto& ribbon = Img("Ribbon", C, "UI/ButtonPurple", {480, 96}, {0, 40}, Color::White(), kTop);
    auto& titles = ui::CreateObject("titleTrans", &ribbon.transform(), {{440, 70}, {0, 4}});
    auto& close = Btn("ClickCloseBtn", C, "UI/ButtonRed", {84, 84}, {18, 18}, kTopRight);
    Img("X", &close.transform(), "Icon/Close", {50, 50}, {0, 0});
    close.onClick.AddListener([&g] { g.ClickCloseBtn(); });
    g.contentCaption = &Label("Caption", C, "", 30, {520, 44}, {0, -90}, kSoftInk, TextAnchor::MiddleCenter, kTop);

    // one title and one content per pack, in gift type order
    auto& contents = ui::CreateObject("contentTrans", C, {{560, 480}, {0, 0}});
    // Each pass adds one entry to titles, titleTexts, contents and catNames, so index type - 1
    // means the same pack in the four lists. Skipping a push would shift the packs after it.
    for (int type = GiftType_Coin; type <= GiftType_Degula; ++type) {
        auto& title = Bold("Title", &titles.transform(), "", 42, {440, 70}, {0, 0});
        g.titles.push_back(&title.gameObject());
        g.titleTexts.push_back(&title);
        auto& body = ui::CreateObject(("Content" + std::to_string(type)).c_str(), &contents.transform(),
                                      {{560, 480}, {0, 0}});
        g.contents.push_back(&body);
        Transform* B = &body.transform();
        // Gift types 1..5 are pay items 7..11, so type 4 asks for pay item 10 and gets character
        // 1007.
        const int character = GiftPacks::PackCharacter(type + 6);
        // the pack's picture: the cat of a character pack, else its chest or jewels
        Img("Glow", B, "UI/Circle", {250, 250}, {0, 100}, Color{1, 0.93f, 0.6f, 0.6f});
        // A character pack shows the character's own icon, so 1007 leads to CharacterIcon/1007.
        const std::string picture = character ? "CharacterIcon/" + std::to_string(character)
                                    : type == GiftType_Coin ? "Box/Coin" : "Icon/Jewel";
        Img("Picture", B, picture, {220, 220}, {0, 100}).preserveAspect = true;
        if (character) {
            auto& tag = ui::CreateImage("NewCat", B, "UI/ButtonRed", {{190, 44}, {150, 200}});
            tag.raycastTarget = false;
            Bold("Text", &tag.transform(), LanguageData::Instance().GetLanguageById(kNewCatText), 24, {180, 40}, {0, 0});
            g.catNames.push_back(&Label("CatName", B, "", 30, {420, 44}, {0, -30}, kInk));
        } else {
            // The null keeps the index in step: without it the name for type 3 would land at index
            // 0 instead of 2.
            g.catNames.push_back(nullptr);
        }
        // the contents: coins (with the extra coins), jewels, daibi, each with its icon
        int coins = 0, jewels = 0, daibi = 0;
        // Entries are summed by currency first, so 500 coins and 100 extra coins make one chip of
        // 600. Kinds outside 1..4 show no chip, just as Grant gives nothing for them.
        for (const auto& e : GiftPacks::Content(type + 6)) {
            if (e.kind == 1 || e.kind == 4) coins += e.amount;
            else if (e.kind == 2) jewels += e.amount;
            else if (e.kind == 3) daibi += e.amount;
        }
        std::vector<std::pair<const char*, int>> rows;
        // A currency with a sum of 0 gets no chip, and those left close up, since x below depends
        // on the number of rows.
        if (coins) rows.push_back({"Icon/Coin", coins});
        if (jewels) rows.push_back({"Icon/Jewel", jewels});
        if (daibi) rows.push_back({"Icon/Daibi", daibi});
        // Lower for a character pack, where the name stands at y -30 above the chips.
        const float y = character ? -110.f : -60.f;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Centres the row with 230 from chip to chip: one stands at 0, two at -115 and 115,
            // three at -230, 0 and 230.
            const float x = (static_cast<float>(i) - (static_cast<float>(rows.size()) - 1) * 0.5f) * 230.f;
            auto& chip = ui::CreateImage("Item", B, "UI/PanelWhite", {{210, 76}, {x, y}}, kCard);
            chip.raycastTarget = false;
            Img("Icon", &chip.transform(), rows[i].first, {54, 54}, {-66, 0});
            Bold("Amount", &chip.transform(), "\xc3\x97" + std::to_string(rows[i].second), 34, {140, 60}, {30, 0},
                 kGold);
        }
        // Hidden together with its title, so the panel starts with no pack chosen.
        body.SetActive(false);
        title.gameObject().SetActive(false);
    }

    // the price and buy button, or the plain "get" button
    auto& buy = ui::CreateObject("buyTrans", C, {{560, 130}, {0, 40}, kBottom});
    g.buyTrans = &buy;
    auto& buyBtn = Btn("ClickBuyButton", &buy.transform(), "UI/ButtonGreen", {300, 110}, {0, 0});
    buyBtn.onClick.AddListener([&g] { g.ClickBuyButton(); });
    auto& daibiIcon = Img("Daibi", &buyBtn.transform(), "Icon/Daibi", {56, 56}, {-70, 0});
    // Held as an object apart from the price text, so the picture can be hidden while the price
    // stays.
    g.daibiIcon = &daibiIcon.gameObject();
    g.priceLabel = &Bold("priceLabel", &buyBtn.transform(), "", 46, {240, 90}, {10, 0});
    // Centred at -225 and 120 wide, it ends at -165, left of the buy button's edge at -150.
    auto& normal = ui::CreateObject("normalPrice", &buy.transform(), {{120, 60}, {-225, 0}});
    g.normalPriceObj = &normal;
    g.normalPriceLabel = &Label("Price", &normal.transform(), "", 30, {120, 50}, {0, 0}, kSoftInk);
    // A flat bar 4 high laid over the number makes the strike; it is a child of normalPrice and
    // hides with it.
    Img("Strike", &normal.transform(), "", {100, 4}, {0, 0}, Color::FromHex(0xe53935));
    auto& get = ui::CreateObject("getTrans", C, {{560, 130}, {0, 40}, kBottom});
    g.getTrans = &get;
    auto& getBtn = Btn("ClickGetButton", &get.transform(), "UI/ButtonGreen", {300, 110}, {0, 0});
    getBtn.onClick.AddListener([&g] { g.ClickGetButton(); });
    g.getLabel = &Bold("Text", &getBtn.transform(), "", 44, {270, 90}, {0, 0});
    // Just panelObj is switched off: the root with GameGiftUI stays active, so its Awake can set
    // Instance while the panel is hidden.
    panel.SetActive(false);

    // the strip of gift buttons: five, one above the other; it offers none of them
    auto& stripRoot = Stretched("GiftButtonsPanel", &parent);
    auto& strip = stripRoot.AddComponent<GiftButtonsPanel>();
    auto& stripPanel = ui::CreateObject("panelObj", &stripRoot.transform(), {{140, 480}, {-300, 0}});
    strip.panelObj = &stripPanel;
    // Field addresses in gift type order, so buttons[type - 1] fills the right one; a changed
    // order would give a field another pack's button.
    GameObject** buttons[] = {&strip.coinBtn, &strip.jewelBtn, &strip.noviceBtn, &strip.mofashiBtn, &strip.degulaBtn};
    for (int type = GiftType_Coin; type <= GiftType_Degula; ++type) {
        // The y runs from 150 for type 1 down to -150 for type 5 in steps of 75.
        auto& b = Btn("ClickGiftButton", &stripPanel.transform(), "UI/Circle", {110, 110},
                      {0, 150.f - 75.f * static_cast<float>(type - 1)});
        const int character = GiftPacks::PackCharacter(type + 6);
        Img("Picture", &b.transform(), character ? "CharacterIcon/" + std::to_string(character) : "Box/Coin", {90, 90},
            {0, 0});
        // type is copied, since the loop changes it; strip may go by reference, as it names a
        // component that outlives this call.
        b.onClick.AddListener([&strip, type] { strip.ClickGiftButton(type); });
        *buttons[type - 1] = &b.gameObject();
        // Hidden one by one as well as through stripPanel, so showing the strip alone brings up no
        // button.
        b.gameObject().SetActive(false);
    }
    stripPanel.SetActive(false);
    return g;
}

// Fills links of the runner and the run flow, through which they reach the daily mission. The
// lambdas that use Instance look it up when they are called, so the manager may be created or
// destroyed after this.
void InstallRewardRunLinks() {
    RunLinks::Get().addDailyNums = [](std::string_view mission, int amount) {
        // Without a manager the progress is dropped silently.
        if (auto* m = DailyMissionManager::Instance) m->AddDailyNums(mission, amount);
    };
    auto& f = RunFlowLinks::Get();
    f.dailyMissionExists = [] { return DailyMissionManager::Instance != nullptr; };
    // A static call, so it needs no Instance.
    f.dailyMissionRemaining = [] { return DailyMissionManager::GetRemainingTimeSpan(); };
    f.dailyNumsByType = [](int type) {
        // 0 also stands for a missing manager; dailyMissionExists tells that apart from no
        // progress.
        return DailyMissionManager::Instance ? DailyMissionManager::Instance->GetDailyNumsByType(type) : 0;
    };
}

} // namespace tavrin
