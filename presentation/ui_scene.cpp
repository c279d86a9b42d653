/*
 * Builds the whole main scene in code: the town interface and the run world with its screens,
 * under two separate roots. The helpers at the top make labelled, coloured or filled widgets; each
 * screen builder lays out one panel, adds its component, hands it pointers to its widgets and
 * connects its buttons. UIScene::Build runs the installs and the builders in a fixed order, since
 * later steps use what earlier ones left in the scene or in static instances. It then gives the
 * screens to the run controller, hides both roots, publishes a copy for Current() and checks the
 * references.
 */
#include "presentation/ui_scene.h"
#include "presentation/quality_settings.h"

#include "foundation/language_data.h"
#include "foundation/language_ids.h"
#include "foundation/pay_data.h"
#include "rewards/box_script.h"
#include "rewards/daily_mission_ui.h"
#include "characters/character_scene.h"
#include "characters/choose_charcter_controller.h"
#include "characters/shop_scene.h"
#include "rewards/gift_packs.h"
#include "rewards/gift_pop_up_manager.h"
#include "rewards/rewards_scene.h"
#include "rewards/tb_window_controller.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_refs.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/services/android_side.h"
#include "platform/services/sandbox_store.h"
#include "platform/services/service_panel.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "presentation/game_pictures.h"
#include "presentation/loading_ui.h"
#include "presentation/startup_scenes.h"
#include "presentation/ui_scene_wiring.h"
#include "profile/new_player_data.h"
#include "runflow/game_buy_db_ui.h"
#include "runflow/game_guide_ui.h"
#include "runflow/game_main_ui.h"
#include "runflow/game_mission_ui.h"
#include "runflow/game_pause_ui.h"
#include "runflow/game_revive_ui.h"
#include "runflow/game_start_count_ui.h"
#include "runflow/game_success_ui.h"
#include "runflow/game_trans_ui.h"
#include "platform/audio/audio_listener.h"
#include "platform/render/camera.h"
#include "runner/camera_follower.h"
#include "runner/new_player_data_run_profile.h"
#include "runflow/novice_guide_manager.h"
#include "runflow/run_flow_links.h"
#include "runflow/run_scene_ui_controller.h"
#include "runflow/run_ui_common.h"
#include "runflow/save_notice.h"
#include "runflow/score.h"
#include "runflow/tavrin_scene_manager.h"
#include "town/guide_scene.h"
#include "town/slg_controller.h"
#include "town/slg_guide_ui.h"
#include "town/slg_warning_controller.h"
#include "town/town_scene.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "runner/run_links.h"
#include "services/setting_window.h"
#include "services/ad_helper.h"
#include "services/audio_manger.h"
#include "services/pay_manager.h"
#include "presentation/weather_scene.h"
#include "presentation/window_animations.h"
#include "presentation/ui_behaviours_scene.h"
#include "track/track_links.h"
#include "track/track_world.h"

namespace tavrin {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
using ui::TextAnchor;

namespace {

// a text of the player's language
std::string Tx(LanguageId id) { return LanguageData::Instance().GetLanguageById(id); }

// palette of the run panels
const Color kInk = Color::FromHex(0x4a3320);
const Color kGold = Color::FromHex(0xffd54a);
const Color kDim{0, 0, 0, 0.6f};

// anchors (anchor = pivot) of the parent rectangle
constexpr Vec2 kCenter{0.5f, 0.5f}, kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kBottomLeft{0, 0};

// Turns wrapping on, so a long translation breaks into lines inside `sz` instead of running on
// across the card. The size is therefore a real limit: callers pick it for the longest text they
// expect. HudLabel leaves wrapping as CreateText set it.
ui::Text& Label(const char* name, Transform* parent, const std::string& text, int size, Vec2 sz, Vec2 pos,
                Color c = kInk, TextAnchor a = TextAnchor::MiddleCenter, Vec2 anchor = kCenter) {
    auto& t = ui::CreateText(name, parent, text, size, {sz, pos, anchor}, a, c);
    t.wrap = true;
    return t;
}

// For text drawn straight over the 3D image: white with an outline of 3, so that it reads on light
// and dark scenery alike, where Label's ink colour would need a card behind it.
ui::Text& HudLabel(const char* name, Transform* parent, const std::string& text, int size, Vec2 sz, Vec2 pos,
                   TextAnchor a = TextAnchor::MiddleCenter, Vec2 anchor = kCenter) {
    auto& t = ui::CreateText(name, parent, text, size, {sz, pos, anchor}, a, Color::White());
    t.outline = 3;
    return t;
}

// An empty sprite name is used by the callers for plain coloured layers. The image keeps its
// default raycastTarget; callers clear it on decorations, above all on pictures laid over a button
// or over the guide's tap area.
ui::Image& Img(const char* name, Transform* parent, const std::string& sprite, Vec2 sz, Vec2 pos,
               Color c = Color::White(), Vec2 anchor = kCenter) {
    return ui::CreateImage(name, parent, sprite, {sz, pos, anchor}, c);
}

// Returns the inner fill, not the bar: the caller animates fillAmount on it, while the background
// is its parent and has to be hidden or moved through that parent. The fill starts at 0, so a bar
// shown before its owner sets a value looks empty.
ui::Image& FillBar(const char* name, Transform* parent, Vec2 sz, Vec2 pos, Color c) {
    auto& back = Img(name, parent, "UI/Bar", sz, pos);
    auto& fill = Img("Fill", &back.transform(), "UI/BarFill", sz, {0, 0}, c);
    fill.type = ui::Image::Type::Filled;
    fill.fillMethod = ui::Image::FillMethod::Horizontal;
    fill.fillAmount = 0;
    return fill;
}

// Buttons whose face is a picture leave `label` empty and add an image child afterwards; the
// others get their caption from CreateButton.
ui::Button& Btn(const char* name, Transform* parent, const std::string& sprite, Vec2 sz, Vec2 pos,
                const std::string& label = {}, int size = 36, Vec2 anchor = kCenter) {
    auto& b = ui::CreateButton(name, parent, sprite, {sz, pos, anchor}, label, size);
    // The caption is found by its child name "Text" and recoloured to the panels' ink. Both
    // lookups are guarded, so a button without such a child simply keeps what CreateButton gave
    // it.
    if (auto* t = b.transform().Find("Text"))
        if (auto* text = t->gameObject().GetComponent<ui::Text>()) text->color = kInk;
    return b;
}

// a full-screen dimmed layer that takes the pointer, with a card in the middle
Transform& Modal(GameObject& panel, Vec2 cardSize, const std::string& cardSprite = "UI/Panel") {
    // The 10 x 10 size is only a starting value; Stretch replaces it with the full parent
    // rectangle. The card is a sibling of the dim, not its child, so the pop animation on the card
    // scales the card and its contents while the dimming keeps covering the screen. Callers get
    // the card's transform and parent their widgets to it.
    auto& dim = Img("Dim", &panel.transform(), "", {10, 10}, {0, 0}, kDim);
    dim.gameObject().GetComponent<ui::RectTransform>()->Stretch();
    auto& card = Img("Card", &panel.transform(), cardSprite, cardSize, {0, 0});
    return card.transform();
}

GameObject& Panel(const char* name, Transform* parent) { return ui::CreateStretched(name, parent); }

// Opening takes 0.2 s and overshoots: scale 0.8, then 1.05 at 0.12 s, then 1. Closing takes 0.1 s
// and ends at 0.85, not at zero, and nothing here hides the panel afterwards; that is left to its
// owner. States are registered as "BaseLayer." plus the given name, so the names passed in are
// what a screen has to play.
std::shared_ptr<engine::AnimatorController> PopController(const char* name, const char* openState,
                                                          const char* closeState) {
    auto c = std::make_shared<engine::AnimatorController>(name);
    auto open = std::make_shared<engine::AnimationClip>(openState, 0.2f);
    open->Scale({{0, Vec3(0.8f, 0.8f, 1)}, {0.12f, Vec3(1.05f, 1.05f, 1)}, {0.2f, Vec3(1)}});
    auto close = std::make_shared<engine::AnimationClip>(closeState, 0.1f);
    close->Scale({{0, Vec3(1)}, {0.1f, Vec3(0.85f, 0.85f, 1)}});
    c->AddState(std::string("BaseLayer.") + openState, open);
    c->AddState(std::string("BaseLayer.") + closeState, close);
    return c;
}

// Unscaled time lets the pop-ups animate while the game's time scale is slowed or stopped, as a
// pause screen needs. A caller that wants game time must reset the flag after this call, as the
// score badge does.
engine::Animator& AddAnimator(GameObject& go, std::shared_ptr<engine::AnimatorController> c) {
    auto& a = go.AddComponent<engine::Animator>();
    a.controller = std::move(c);
    a.unscaledTime = true;
    return a;
}

// Appends five overlapping nodes to `out`, so out[k] is the node with k + 1 stars, and showing a
// rating means activating exactly one of them. The vector is not cleared first: pass an empty one
// or the indices shift.
void StarRow(Transform* parent, Vec2 pos, std::vector<GameObject*>& out) {
    auto& row = ui::CreateObject("Stars", parent, {{300, 60}, pos});
    for (int i = 1; i <= 5; ++i) {
        // the i-th node shows i stars
        auto& node = ui::CreateObject(("Star" + std::to_string(i)).c_str(), &row.transform(), {{300, 60}, {0, 0}});
        // Stars stand 54 apart, centred on the node. For i = 3 the offsets are -54, 0 and 54; for
        // i = 2 they are -27 and 27. The division by 2.f matters for even counts: an integer
        // division would give 0 and 54 for two stars and push the row off centre.
        for (int s = 0; s < i; ++s)
            Img("Star", &node.transform(), "Icon/Star", {48, 48}, {(static_cast<float>(s) - (i - 1) / 2.f) * 54.f, 0});
        node.SetActive(false);
        out.push_back(&node);
    }
}

// ---- HUD ----
GameMainUI& BuildHud(Transform& canvas) {
    // Unlike the pop-up screens, this root is left active; only the parts that appear on an event
    // are hidden. The widgets are made first and collected in locals, and the component gets its
    // pointers in one block near the end.
    auto& root = Panel("GameMainUI", &canvas);
    // A white full-screen layer at 85 % opacity. It is the HUD's first child, so the widgets built
    // after it lie over it, and it does not take the pointer.
    auto& baiPing = Img("BaiPing", &root.transform(), "", {10, 10}, {0, 0}, Color(1, 1, 1, 0.85f));
    baiPing.gameObject().GetComponent<ui::RectTransform>()->Stretch();
    baiPing.raycastTarget = false;
    baiPing.gameObject().SetActive(false);

    // coins, top left
    auto& coinBox = Img("CoinBox", &root.transform(), "UI/PanelDark", {270, 84}, {24, -24}, Color(1, 1, 1, 0.75f), kTopLeft);
    coinBox.raycastTarget = false;
    Img("CoinIcon", &coinBox.transform(), "Icon/Coin", {60, 60}, {-95, 0});
    auto& coins = HudLabel("CoinNum", &coinBox.transform(), "0", 44, {180, 70}, {30, 0}, TextAnchor::MiddleLeft);
    // score and factor badge, top centre
    auto& score = HudLabel("ScoreText", &root.transform(), "0", 56, {360, 80}, {0, -24}, TextAnchor::MiddleCenter, kTop);
    auto& badge = Img("ScoreFactor", &root.transform(), "UI/ButtonYellow", {130, 60}, {0, -108}, Color::White(), kTop);
    badge.raycastTarget = false;
    Label("X", &badge.transform(), "x", 30, {36, 56}, {-36, 0});
    auto& factor = Label("Factor", &badge.transform(), "1", 36, {80, 56}, {12, 0});
    auto jc = std::make_shared<engine::AnimatorController>("jifen");
    // The third argument makes the pulse loop: scale 1 to 1.2 and back every 0.6 s, until another
    // state is played.
    auto pulse = std::make_shared<engine::AnimationClip>("jifen_1", 0.6f, true);
    pulse->Scale({{0, Vec3(1)}, {0.3f, Vec3(1.2f, 1.2f, 1)}, {0.6f, Vec3(1)}});
    // Both keys hold scale 1. The clip looks idle, but playing it writes the badge back to its
    // normal size after the pulse was left at some point between 1 and 1.2.
    auto still = std::make_shared<engine::AnimationClip>("jifen_2_3", 0.2f);
    still->Scale({{0, Vec3(1)}, {0.2f, Vec3(1)}});
    jc->AddState("BaseLayer.jifen_2_3", still);
    jc->AddState("BaseLayer.jifen_1", pulse);
    auto& jifen = AddAnimator(badge.gameObject(), jc);
    // Has to follow AddAnimator, which switches unscaled time on. The badge belongs to the run, so
    // its pulse stands still together with the game's time.
    jifen.unscaledTime = false;
    // the day's mission time, under the badge
    auto& dailyTime = HudLabel("DailyTime", &root.transform(), "", 28, {600, 44}, {0, -186}, TextAnchor::MiddleCenter, kTop);
    // pause, top right
    auto& pause = Btn("PauseBtnClicked", &root.transform(), "UI/ButtonBlue", {100, 100}, {-24, -24}, {}, 36, kTopRight);
    Img("Icon", &pause.transform(), "Icon/Pause", {60, 60}, {0, 0}).raycastTarget = false;

    // treasure-box strip, under the coins; pops up when it changes
    auto& strip = ui::CreateObject("TreasureBox", &root.transform(), {{290, 72}, {24, -120}, kTopLeft});
    // Hidden by a zero scale rather than by deactivation: the strip and its slots stay active
    // objects, and growing the scale is enough to make it pop up.
    strip.transform().set_localScale(Vec3(0));
    auto& lights = Img("BoxLights", &strip.transform(), "UI/Circle", {84, 84}, {108, 0}, Color(1, 0.9f, 0.4f, 0.6f));
    lights.gameObject().SetActive(false);
    std::array<Transform*, 4> slots{};
    // Four slots of 64, 72 apart, centred on the strip: x = -108, -36, 36 and 108. The light disc
    // above was placed at 108 too, so it glows behind the last slot; changing the spacing means
    // moving it as well.
    for (int i = 0; i < 4; ++i) {
        auto& slot = Img(("Slot" + std::to_string(i)).c_str(), &strip.transform(), "UI/PanelDark", {64, 64},
                         {-108.f + 72.f * static_cast<float>(i), 0}, Color(1, 1, 1, 0.6f));
        slot.raycastTarget = false;
        auto& box = ui::CreateObject("Box", &slot.transform(), {{56, 56}, {0, 0}});
        Img("Icon", &box.transform(), "GameSceneUI/TB/BigTBIcon", {52, 52}, {0, 0}).raycastTarget = false;
        box.SetActive(false);
        // The HUD is given the slot, whose children are the hidden "Box" object and, inside that,
        // the icon. Keep this nesting and these names in step with whatever walks down from the
        // slot.
        slots[static_cast<size_t>(i)] = &slot.transform();
    }

    // power-up icons: a row from the bottom left, 170 apart
    auto& props = ui::CreateObject("Props", &root.transform(), {{130, 160}, {30, 190}, kBottomLeft});
    struct Prop {
        const char* name;
        const char* icon;
        Color bar;
    };
    // The order is a contract: icons[i] and bars[i] are handed to the HUD by index further down,
    // and the double-score picture is attached at i == 4. Reordering or inserting an entry means
    // changing those places too.
    const Prop defs[5] = {{"Brole", "Icon/Shield", Color::FromHex(0x6ec6ff)},
                          {"Magnet", "Icon/Magnet", Color::FromHex(0xff8a80)},
                          {"Plane", "Icon/Plane", Color::FromHex(0xd59cff)},
                          {"DoubleCoin", "Icon/DoubleCoin", kGold},
                          {"DoubleScore", "Icon/DoubleScore", Color::FromHex(0x8ee04e)}};
    ui::Image* icons[5];
    ui::Image* bars[5];
    ui::Image* jf2 = nullptr;
    // The five icons are created hidden and at the same point of the "Props" parent; no position
    // in the row is assigned here, so one switched on without being placed lies on top of the
    // others. The bar hangs below its icon at y = -78 and is hidden along with it.
    for (int i = 0; i < 5; ++i) {
        auto& icon = Img(defs[i].name, &props.transform(), "UI/Circle", {130, 130}, {0, 0}, Color(0, 0, 0, 0.45f));
        icon.raycastTarget = false;
        Img("Picture", &icon.transform(), defs[i].icon, {96, 96}, {0, 6}).raycastTarget = false;
        bars[i] = &FillBar("Bar", &icon.transform(), {120, 18}, {0, -78}, defs[i].bar);
        if (i == 4) jf2 = &Img("Jfx2", &icon.transform(), "LanImage/jfx2_1", {140, 44}, {0, 86});
        icon.gameObject().SetActive(false);
        icons[i] = &icon;
    }

    // bonus coins pop-up
    auto& huode = Img("Huode", &root.transform(), "UI/PanelDark", {320, 110}, {0, 260}, Color(1, 1, 1, 0.85f));
    huode.raycastTarget = false;
    Img("Coin", &huode.transform(), "Icon/Coin", {70, 70}, {-100, 0});
    auto& bonus = HudLabel("DailyCoinNum", &huode.transform(), "+0", 52, {200, 90}, {40, 0});
    huode.gameObject().SetActive(false);

    auto& hud = root.AddComponent<GameMainUI>();
    hud.PrepareBoxIcons();
    // counted up every frame of a run: drawn glyph by glyph, never rasterised again
    for (auto* t : {&coins, &score, &factor, &bonus}) t->glyphAtlas = true;
    // the mission clock ticks every second: its caption is rasterised once, its digits come from the atlas
    dailyTime.glyphAtlas = dailyTime.numberAfterCaption = true;
    // in a window their atlases are built now, not on the frame a hidden one first shows
    if (engine::Renderer::hasGL())
        for (auto* t : {&coins, &score, &factor, &bonus, &dailyTime}) t->PrepareGlyphAtlas();
    // ValidateRefs lists these same members by name. A new widget pointer should be added in both
    // places, or its absence goes unreported.
    hud.m_CoinNum = &coins;
    hud.m_ScoreText = &score;
    hud.m_ScoreFactorText = &factor;
    hud.pauseObj = &pause.gameObject();
    hud.broleImg = icons[0];
    hud.broleBar = bars[0];
    hud.magnetImg = icons[1];
    hud.magnetBar = bars[1];
    hud.planeImg = icons[2];
    hud.planeBar = bars[2];
    hud.doubleCoinImg = icons[3];
    hud.doubleCoinBar = bars[3];
    hud.doubleScoreImg = icons[4];
    hud.doubleScoreBar = bars[4];
    hud.treasureBox = &strip.transform();
    hud.boxListTrans = slots;
    hud.boxLights = &lights.gameObject();
    hud.dailyCoinNum = &bonus;
    hud.huodeObj = &huode.gameObject();
    hud.baiPing = &baiPing.gameObject();
    hud.jifenAni = &jifen;
    hud.jf2Img = jf2;
    hud.dailyTime = &dailyTime;
    // `hud` is a local reference, but capturing it by reference binds to the component itself, so
    // the listener stays valid after this function returns. Button and component both live under
    // the HUD root and therefore go together. The other screens connect their buttons in the same
    // way.
    pause.onClick.AddListener([&hud] { hud.PauseBtnClicked(); });
    return hud;
}

// Returns pointers to the widgets and, through `block`, the card that holds them, so a screen can
// hide or animate the mission as one piece. Without an icon, iconImg keeps its default, and a
// screen built that way must not count on it.
MissionBlock BuildMissionBlock(Transform& parent, Vec2 pos, bool withIcon, GameObject*& block) {
    auto& node = Img("Mission", &parent, "UI/PanelWhite", {560, 230}, pos);
    block = &node.gameObject();
    MissionBlock m;
    if (withIcon) m.iconImg = &Img("Icon", &node.transform(), "Picture/1", {110, 110}, {-200, 20});
    // The card is 560 wide, so x runs from -280 to 280. With the icon at -255 to -145, a 400-wide
    // text centred at 60 covers -140 to 260 and just clears it. Without the icon the text is
    // centred and takes 520.
    float textX = withIcon ? 60 : 0;
    float textW = withIcon ? 400 : 520;
    m.nameText = &Label("Name", &node.transform(), "", 28, {textW, 100}, {textX, 45});
    m.missionTip = &Label("Progress", &node.transform(), "", 30, {textW, 44}, {textX, -20});
    // room for the longest mission line, so filling the block on a panel's show makes no new text
    m.nameText->text.reserve(192);
    m.missionTip->text.reserve(32);
    StarRow(&node.transform(), {0, -80}, m.starList);
    return m;
}

// The root carries the component and the card carries the animator. Hiding the root comes last,
// once the widgets, pointers and listeners are in place; the revive, success, guide and purchase
// screens follow the same order.
GamePauseUI& BuildPause(Transform& canvas) {
    auto& root = Panel("GamePauseUI", &canvas);
    Transform& card = Modal(root, {620, 960});
    auto& title = ui::CreateObject("Title", &card, {{420, 110}, {0, 360}});
    auto& titleImg = Img("TitleImg", &title.transform(), "LanImage/jixu2_1", {420, 110}, {0, 0});
    GameObject* missionObj = nullptr;
    MissionBlock block = BuildMissionBlock(card, {0, 150}, true, missionObj);
    // Parented to the mission card rather than to the panel's card, so the remaining time
    // disappears together with the mission when missionObj is hidden.
    auto& remain = Label("RemainTime", &missionObj->transform(), "", 26, {300, 40}, {160, -80});
    auto& cont = Btn("BackBtnClicked", &card, "UI/ButtonGreen", {420, 120}, {0, -110});
    auto& contImg = Img("ContinueImg", &cont.transform(), "LanImage/continue_1", {360, 90}, {0, 0});
    contImg.raycastTarget = false;
    auto& quit = Btn("QuitBtnClicked", &card, "UI/ButtonRed", {420, 120}, {0, -280});
    auto& quitImg = Img("GiveUpImg", &quit.transform(), "LanImage/giveup_1", {360, 90}, {0, 0});
    quitImg.raycastTarget = false;
    auto& anim = AddAnimator(card.gameObject(), PopController("GamePauseUI", "GamePauseUI_1", "GamePauseUI_3"));

    auto& p = root.AddComponent<GamePauseUI>();
    p.pauseAnimator = &anim;
    p.titleT = &title.transform();
    p.missionObj = missionObj;
    p.mission = block;
    p.remainTimeL = &remain;
    p.titleImg = &titleImg;
    p.giveUpImgs = {&quitImg};
    p.continueImgs = {&contImg};
    cont.onClick.AddListener([&p] { p.BackBtnClicked(); });
    quit.onClick.AddListener([&p] { p.QuitBtnClicked(); });
    root.SetActive(false);
    return p;
}

// The countdown screen offered after a death. Its ring is made of three stacked circles, and the
// order in which they are created gives the look.
GameReviveUI& BuildRevive(Transform& canvas) {
    auto& root = Panel("GameReviveUI", &canvas);
    Transform& card = Modal(root, {620, 900});
    auto& title = Img("TitleImg", &card, "LanImage/revive_1", {420, 110}, {0, 360});
    auto& tips1 = Label("Tips1", &card, "", 34, {560, 70}, {0, 270});
    // A dark disc of 280, a gold one of the same size that is filled radially, and a card-coloured
    // disc of 210 on top. What remains visible is a ring (280 - 210) / 2 = 35 wide, and lowering
    // the gold disc's fillAmount from 1 empties it. The number is created last so that it lies
    // over the hole.
    auto& ringBack = Img("Ring", &card, "UI/Circle", {280, 280}, {0, 70}, Color(0, 0, 0, 0.2f));
    auto& ring = Img("Progress", &ringBack.transform(), "UI/Circle", {280, 280}, {0, 0}, kGold);
    ring.type = ui::Image::Type::Filled;
    ring.fillMethod = ui::Image::FillMethod::Radial360;
    ring.fillOrigin = 2;
    ring.fillAmount = 1;
    Img("Hole", &ringBack.transform(), "UI/Circle", {210, 210}, {0, 0}, Color::FromHex(0xfff4dc));
    auto& count = Label("CountTime", &ringBack.transform(), "8", 110, {200, 160}, {0, 0});
    // counts down every second of the offer: drawn glyph by glyph, its atlas made now in a window
    count.glyphAtlas = true;
    if (engine::Renderer::hasGL()) count.PrepareGlyphAtlas();
    // the player's daibi
    auto& tips2 = Label("Tips2", &card, "", 30, {260, 50}, {-60, -120}, kInk, TextAnchor::MiddleRight);
    Img("DaibiIcon", &card, "Icon/Daibi", {48, 48}, {100, -120});
    auto& db = Label("DbNum", &card, "0", 34, {120, 50}, {190, -120}, kInk, TextAnchor::MiddleLeft);
    db.glyphAtlas = true;  // the player's count, known only when the offer shows
    // paid revive (centred when the other two are hidden)
    auto& btn2 = Btn("ClickCoinRevive", &card, "UI/ButtonGreen", {300, 130}, {160, -270});
    Img("Daibi", &btn2.transform(), "Icon/Daibi", {64, 64}, {-60, 0}).raycastTarget = false;
    auto& price = Label("Price", &btn2.transform(), "10", 52, {140, 90}, {40, 0});
    // The free and the advert button have the same size and the same position, so at most one of
    // them should be visible at a time. The paid button beside them is passed as a transform
    // because it moves to the centre when neither is shown.
    auto& free = Btn("ClickFreeReviveBtn", &card, "UI/ButtonYellow", {260, 110}, {-160, -270});
    auto& freeT = Label("FreeT", &free.transform(), "", 26, {240, 90}, {0, 0});
    auto& ad = Btn("ClickAdReviveBtn", &card, "UI/ButtonBlue", {260, 110}, {-160, -270});
    auto& addT = Label("AddT", &ad.transform(), "", 26, {240, 90}, {0, 0});
    // declining at once rather than sitting out the clock
    auto& noThanks = Btn("ClickNoThanksBtn", &card, "UI/PanelWhite", {300, 76}, {0, -395});
    auto& noThanksT = Label("NoThanksT", &noThanks.transform(), "", 30, {280, 64}, {0, 0}, Color::FromHex(0x8a7560));

    auto& r = root.AddComponent<GameReviveUI>();
    r.countTimeText = &count;
    r.progressImg = &ring;
    r.dbNum = &db;
    r.coinNumTex = &price;
    r.freeRevive = &free;
    r.adRevive = &ad;
    r.btn2T = &btn2.transform();
    r.Tips1 = &tips1;
    r.Tips2 = &tips2;
    r.freeT = &freeT;
    r.AddT = &addT;
    r.titileImg = &title;
    r.card = &card.gameObject();
    r.noThanksT = &noThanksT;
    r.animator = &AddAnimator(card.gameObject(), PopController("GameReviveUI", "GameReviveUI_1", "GameReviveUI_3"));
    btn2.onClick.AddListener([&r] { r.ClickCoinRevive(); });
    free.onClick.AddListener([&r] { r.ClickFreeReviveBtn(); });
    ad.onClick.AddListener([&r] { r.ClickAdReviveBtn(); });
    noThanks.onClick.AddListener([&r] { r.ClickNoThanksBtn(); });
    // its texts and title now, so the first death of a run makes no new text
    r.ShowTexts();
    root.SetActive(false);
    return r;
}

// Two versions of the same caption: "Normal" with size 72 at y = 120 and "Tall" with size 80 at y
// = 200. The component receives no pointers, only the root with these two children in this order,
// so their names and order should not be changed lightly. The root stays active while both
// versions start hidden.
GameTransUI& BuildTrans(Transform& canvas) {
    auto& root = Panel("GameTransUI", &canvas);
    for (int v = 0; v < 2; ++v) {
        auto& variant = Panel(v == 0 ? "Normal" : "Tall", &root.transform());
        auto& dim = Img("Dim", &variant.transform(), "", {10, 10}, {0, 0}, Color(0, 0, 0, 0.35f));
        dim.gameObject().GetComponent<ui::RectTransform>()->Stretch();
        dim.raycastTarget = false;
        // The translated text is read once, while the scene is being built, and stored in the
        // label; a later change of language does not reach it by itself.
        HudLabel("Ready", &variant.transform(), Tx(kGetReadyText), v == 0 ? 72 : 80, {700, 140}, {0, v == 0 ? 120.f : 200.f});
        variant.SetActive(false);
    }
    return root.AddComponent<GameTransUI>();
}

// The end-of-run card. Several parts are alternatives or come late and start hidden: the completed
// message, the treasure-box button, the row of exits and the build hint. The component decides
// which of them to show.
GameSuccessUI& BuildSuccess(Transform& canvas) {
    auto& root = Panel("GameSuccessUI", &canvas);
    Transform& card = Modal(root, {680, 1180});
    auto& role = Img("SuccessRole", &card, "CharacterIcon/1001", {200, 200}, {-200, 440});
    auto& badge = Img("Gaofen", &card, "Icon/Star", {150, 150}, {180, 450});  // its caption clear of the border
    auto& highImg = Img("HighScore", &badge.transform(), "LanImage/gaofen_1", {230, 70}, {0, -80});
    auto& scoreT = Label("ScoreText", &card, "", 52, {620, 80}, {0, 300});
    Img("Coin", &card, "Icon/Coin", {64, 64}, {-120, 215});
    auto& coins = Label("CoinNum", &card, "+0", 48, {240, 70}, {20, 215}, kInk, TextAnchor::MiddleLeft);
    Label("FactorLabel", &card, "x", 34, {40, 60}, {170, 215});
    auto& factorT = Label("ScoreFactor", &card, "1", 40, {100, 60}, {230, 215}, kInk, TextAnchor::MiddleLeft);
    auto& dbl = Btn("ClickDoubleCoinBtn", &card, "UI/ButtonYellow", {420, 110}, {0, 100});
    auto& dblImg = Img("DoubleImg", &dbl.transform(), "LanImage/doubleBtm_1", {240, 70}, {-60, 0});
    dblImg.raycastTarget = false;
    Img("Daibi", &dbl.transform(), "Icon/Daibi", {52, 52}, {110, 0}).raycastTarget = false;
    auto& dblPrice = Label("Price", &dbl.transform(), "2", 40, {80, 70}, {170, 0});
    GameObject* missionObj = nullptr;
    // Built without an icon, so this screen's iconImg is left unset, and ValidateRefs accordingly
    // does not ask for it.
    MissionBlock block = BuildMissionBlock(card, {0, -80}, false, missionObj);
    // The animator sits on the mission card alone, so playing its states scales just that block
    // while the scores and buttons around it stay still.
    auto& missAni = AddAnimator(*missionObj, PopController("Mission", "Mission_1", "Mission_3"));
    // Occupies the same spot as the mission block, y = -80: the message is meant to replace the
    // block, so the two should not be visible together.
    auto& completed = Label("MissionCompleted", &card, "", 32, {560, 120}, {0, -80});
    completed.gameObject().SetActive(false);
    // exits: the treasure box, and after the tutorial town / replay / build
    auto& box = Btn("ClickTreasureBoxBtn", &card, "UI/ButtonPurple", {200, 150}, {0, -330});
    Img("Box", &box.transform(), "Picture/TB_Big", {110, 110}, {0, 0}).raycastTarget = false;
    box.gameObject().SetActive(false);
    // The row is 640 wide. The buttons cover -310 to -130, -110 to 110 and 130 to 310, which
    // leaves gaps of 20 and a margin of 10 at either end; a wider button would need the others
    // moved. Hiding this one parent hides the three exits together.
    auto& buttons = ui::CreateObject("Buttons", &card, {{640, 150}, {0, -490}});
    auto& back = Btn("ClickBackBtn", &buttons.transform(), "UI/ButtonBlue", {180, 130}, {-220, 0}, Tx(kTownText), 34);
    auto& replay = Btn("ClickRestartBtn", &buttons.transform(), "UI/ButtonGreen", {220, 130}, {0, 0});
    auto& replayImg = Img("RestartImg", &replay.transform(), "LanImage/replay_1", {200, 70}, {0, 0});
    replayImg.raycastTarget = false;
    auto& build = Btn("ClickBuildBtn", &buttons.transform(), "UI/ButtonYellow", {180, 130}, {220, 0}, Tx(kBuildText), 34);
    // The red mark is a child of the build button, near its upper right corner, so it moves and
    // hides with the button but has its own switch.
    auto& hint = Img("BuildHint", &build.transform(), "UI/Circle", {44, 44}, {75, 50}, Color::FromHex(0xe53935));
    Label("Mark", &hint.transform(), "!", 32, {44, 44}, {0, 0}, Color::White());
    hint.gameObject().SetActive(false);
    buttons.SetActive(false);

    auto& s = root.AddComponent<GameSuccessUI>();
    scoreT.text.reserve(64);  // the caption and the score are written into it on each show
    s.m_ScoreText = &scoreT;
    s.coinNum = &coins;
    s.m_ScoreFactorText = &factorT;
    s.gaofenImg = &badge;
    s.doubleCoinObj = &dbl.gameObject();
    s.doubleCoistT = &dblPrice;
    s.missionObj = missionObj;
    s.mission = block;
    s.missAni = &missAni;
    s.missoinCompleted = &completed;
    s.buildHint = &hint.gameObject();
    s.successRole = &role.gameObject();
    s.boxObj = &box.gameObject();
    s.buttonsObj = &buttons;
    s.highScoreImg = &highImg;
    s.doubleImg = &dblImg;
    s.restartImg = &replayImg;
    dbl.onClick.AddListener([&s] { s.ClickDoubleCoinBtn(); });
    box.onClick.AddListener([&s] { s.ClickTreasureBoxBtn(); });
    back.onClick.AddListener([&s] { s.ClickBackBtn(); });
    replay.onClick.AddListener([&s] { s.ClickRestartBtn(); });
    build.onClick.AddListener([&s] { s.ClickBuildBtn(); });
    root.SetActive(false);
    return s;
}

// The root itself is the button: a faint full-screen image gives it an area to be hit, so a tap
// anywhere continues the guide. For that to work, the cards, pictures, arrow and hand above it
// must not take the pointer.
GameGuideUI& BuildGuide(Transform& canvas) {
    auto& root = Panel("GameGuideUI", &canvas);
    auto& shade = root.AddComponent<ui::Image>();
    shade.color = Color(0, 0, 0, 0.2f);
    auto& tap = root.AddComponent<ui::Button>();
    tap.targetGraphic = &shade;
    std::array<ui::Image*, 5> pics{};
    ui::Text* firstText = nullptr;
    // Makes "Step1" to "Step7". The first five get a card with a picture, kept in `pics` under the
    // same index; the last two are empty panels, for steps that have no picture. Each body starts
    // hidden.
    for (int i = 0; i < 7; ++i) {
        auto& body = Panel(("Step" + std::to_string(i + 1)).c_str(), &root.transform());
        if (i < 5) {
            // the jump step's card is taller: its title and, under it, how to jump
            const bool withText = i == 3;
            // Only i == 3, "Step4", carries text. Its card is 240 high instead of 150, with the
            // picture moved up by 50 and the text at -60: inside the card the picture covers y =
            // -5 to 105 and the text -105 to -15, so they do not touch.
            auto& card = Img("Card", &body.transform(), "UI/PanelWhite", {600, withText ? 240.f : 150.f},
                             {0, withText ? 300.f : 330.f}, Color(1, 1, 1, 0.9f));
            card.raycastTarget = false;
            pics[static_cast<size_t>(i)] =
                &Img("Picture", &card.transform(), "LanImage/g1_1", {520, 110}, {0, withText ? 50.f : 0.f});
            pics[static_cast<size_t>(i)]->raycastTarget = false;
            if (withText) firstText = &Label("Text", &card.transform(), "", 34, {560, 90}, {0, -60});
        }
        body.SetActive(false);
    }
    // arrow and hand, below the step bodies
    auto& pointer = ui::CreateObject("Pointer", &root.transform(), {{300, 300}, {0, -180}});
    auto& arrow = Img("Arrow", &pointer.transform(), "Icon/ArrowRight", {160, 100}, {0, 0});
    arrow.raycastTarget = false;
    auto& hand = Img("Hand", &pointer.transform(), "Icon/Hand", {110, 110}, {-45, -38});
    hand.raycastTarget = false;

    auto& g = root.AddComponent<GameGuideUI>();
    g.arrow = &arrow.transform();
    g.hand = &hand.transform();
    g.gImgs = pics;
    g.firstText = firstText;
    tap.onClick.AddListener([&g] { g.ClickScreenContinue(); });
    root.SetActive(false);
    return g;
}

// The offer that appears when the player has too little daibi. The amounts and the price written
// here are placeholders until the component fills them in.
GameBuyDBUI& BuildBuyDb(Transform& canvas) {
    auto& root = Panel("GameBuyDBUI", &canvas);
    Transform& card = Modal(root, {620, 760});
    // Narrower than the line below it and shifted left to leave room for the close button. The
    // card's right edge is at 310; the button ends 20 inside it and is 84 wide, so it starts at
    // 206, while this title ends at -30 + 235 = 205.
    auto& tips1 = Label("Tips1", &card, "", 38, {470, 80}, {-30, 280});
    auto& tips2 = Label("Tips2", &card, "", 30, {560, 80}, {0, 200});
    Label("NeedLabel", &card, Tx(kNeedText), 30, {160, 50}, {-120, 110}, kInk, TextAnchor::MiddleRight);
    Img("NeedIcon", &card, "Icon/Daibi", {48, 48}, {-10, 110});
    auto& need = Label("NeedDb", &card, "0", 36, {140, 50}, {90, 110}, kInk, TextAnchor::MiddleLeft);
    auto& pack = Img("Pack", &card, "UI/PanelWhite", {400, 170}, {0, -30});
    Img("PackIcon", &pack.transform(), "Icon/Daibi", {100, 100}, {-110, 0});
    auto& buyNum = Label("BuyNum", &pack.transform(), "0", 56, {220, 90}, {70, 0});
    auto& buy = Btn("ClickBuyBtn", &card, "UI/ButtonGreen", {320, 120}, {0, -220});
    auto& price = Label("Price", &buy.transform(), "0.99", 44, {280, 90}, {0, 0});
    auto& close = Btn("ClickCloseBtn", &card, "UI/ButtonRed", {84, 84}, {-20, -20}, {}, 36, kTopRight);
    Img("X", &close.transform(), "Icon/Close", {50, 50}, {0, 0}).raycastTarget = false;

    auto& b = root.AddComponent<GameBuyDBUI>();
    b.needDb = &need;
    b.buyNum = &buyNum;
    b.priceNum = &price;
    b.tips1 = &tips1;
    b.tips2 = &tips2;
    buy.onClick.AddListener([&b] { b.ClickBuyBtn(); });
    close.onClick.AddListener([&b] { b.ClickCloseBtn(); });
    root.SetActive(false);
    return b;
}

GameMissionUI& BuildMissionPanel(Transform& canvas) {
    auto& root = Panel("GameMissionUI", &canvas);
    // An extra layer between root and content: the component sits on the root, which stays active,
    // and only this body is hidden. The component can therefore keep running while nothing of the
    // panel is visible.
    auto& body = Panel("Body", &root.transform());
    Transform& card = Modal(body, {620, 560});
    Label("Title", &card, Tx(kDailyMissionText), 40, {560, 70}, {0, 210});
    GameObject* node = nullptr;
    MissionBlock block = BuildMissionBlock(card, {0, 30}, true, node);
    auto& close = Btn("CloseBtnClicked", &card, "UI/ButtonGreen", {300, 110}, {0, -190}, Tx(kGoText), 44);
    auto& m = root.AddComponent<GameMissionUI>();
    m.mission = block;
    close.onClick.AddListener([&m] { m.CloseBtnClicked(); });
    body.SetActive(false);
    return m;
}

// One large label for each number from 1 to 4, named after its digit, stacked at the same place
// and hidden, so the countdown shows one child at a time.
GameStartCountUI& BuildStartCount(Transform& canvas) {
    auto& root = Panel("GameStartCountUI", &canvas);
    for (int n = 1; n <= 4; ++n) {
        auto& t = HudLabel(std::to_string(n).c_str(), &root.transform(), std::to_string(n), 220, {400, 300}, {0, 100});
        t.gameObject().SetActive(false);
    }
    root.SetActive(false);
    // its Awake registers the instance even though the panel starts hidden
    auto& c = root.AddComponent<GameStartCountUI>();
    // Set by hand, so that other code finds the countdown through Instance from the moment the
    // scene is built, without waiting for the hidden panel to be activated for the first time.
    GameStartCountUI::Instance = &c;
    return c;
}

// Every reference the builders above give a screen, checked once the scene stands.
int ValidateRefs(const UIScene& s) {
    using engine::SceneRefs;
    // Returns the total of unset references over the screens. The screen pointers in `s` are
    // dereferenced without a check, so call it only after the builders have filled them; it tests
    // what the screens hold, not whether the screens exist.
    const char* sc = "UIScene";
    int missing = 0;
    const GameMainUI& h = *s.hud;
    // For arrays that are filled by a single loop only the first and the last element are checked,
    // here slots 0 and 3; the guide's pictures are treated the same way with 0 and 4.
    missing += SceneRefs(sc, "GameMainUI")
                   .Need("m_CoinNum", h.m_CoinNum).Need("m_ScoreText", h.m_ScoreText)
                   .Need("m_ScoreFactorText", h.m_ScoreFactorText).Need("pauseObj", h.pauseObj)
                   .Need("broleImg", h.broleImg).Need("broleBar", h.broleBar).Need("magnetImg", h.magnetImg)
                   .Need("magnetBar", h.magnetBar).Need("planeImg", h.planeImg).Need("planeBar", h.planeBar)
                   .Need("doubleCoinImg", h.doubleCoinImg).Need("doubleCoinBar", h.doubleCoinBar)
                   .Need("doubleScoreImg", h.doubleScoreImg).Need("doubleScoreBar", h.doubleScoreBar)
                   .Need("treasureBox", h.treasureBox).Need("boxListTrans[0]", h.boxListTrans[0])
                   .Need("boxListTrans[3]", h.boxListTrans[3]).Need("boxLights", h.boxLights)
                   .Need("dailyCoinNum", h.dailyCoinNum).Need("huodeObj", h.huodeObj).Need("baiPing", h.baiPing)
                   .Need("jifenAni", h.jifenAni).Need("jf2Img", h.jf2Img).Need("dailyTime", h.dailyTime)
                   .missing();
    const GamePauseUI& p = *s.pause;
    missing += SceneRefs(sc, "GamePauseUI")
                   .Need("pauseAnimator", p.pauseAnimator).Need("titleT", p.titleT).Need("missionObj", p.missionObj)
                   .Need("mission.nameText", p.mission.nameText).Need("mission.missionTip", p.mission.missionTip)
                   .Need("remainTimeL", p.remainTimeL).Need("titleImg", p.titleImg)
                   .missing();
    const GameReviveUI& r = *s.revive;
    missing += SceneRefs(sc, "GameReviveUI")
                   .Need("countTimeText", r.countTimeText).Need("progressImg", r.progressImg).Need("dbNum", r.dbNum)
                   .Need("coinNumTex", r.coinNumTex).Need("freeRevive", r.freeRevive).Need("adRevive", r.adRevive)
                   .Need("btn2T", r.btn2T).Need("Tips1", r.Tips1).Need("Tips2", r.Tips2).Need("freeT", r.freeT)
                   .Need("AddT", r.AddT).Need("titileImg", r.titileImg).Need("animator", r.animator)
                   .missing();
    const GameSuccessUI& w = *s.success;
    missing += SceneRefs(sc, "GameSuccessUI")
                   .Need("m_ScoreText", w.m_ScoreText).Need("coinNum", w.coinNum)
                   .Need("m_ScoreFactorText", w.m_ScoreFactorText).Need("gaofenImg", w.gaofenImg)
                   .Need("doubleCoinObj", w.doubleCoinObj).Need("doubleCoistT", w.doubleCoistT)
                   .Need("missionObj", w.missionObj).Need("missAni", w.missAni)
                   .Need("missoinCompleted", w.missoinCompleted).Need("buildHint", w.buildHint)
                   .Need("successRole", w.successRole).Need("boxObj", w.boxObj).Need("buttonsObj", w.buttonsObj)
                   .Need("highScoreImg", w.highScoreImg).Need("doubleImg", w.doubleImg).Need("restartImg", w.restartImg)
                   .missing();
    const GameGuideUI& g = *s.guide;
    missing += SceneRefs(sc, "GameGuideUI")
                   .Need("arrow", g.arrow).Need("hand", g.hand).Need("gImgs[0]", g.gImgs[0]).Need("gImgs[4]", g.gImgs[4])
                   .Need("firstText", g.firstText)
                   .missing();
    const GameBuyDBUI& b = *s.buyDb;
    missing += SceneRefs(sc, "GameBuyDBUI")
                   .Need("needDb", b.needDb).Need("buyNum", b.buyNum).Need("priceNum", b.priceNum)
                   .Need("tips1", b.tips1).Need("tips2", b.tips2)
                   .missing();
    missing += SceneRefs(sc, "GameMissionUI")
                   .Need("mission.iconImg", s.mission->mission.iconImg).Need("mission.nameText", s.mission->mission.nameText)
                   .missing();
    missing += SceneRefs(sc, "Score")
                   .Need("ScoreT", s.score->ScoreT).Need("TiShi", s.score->TiShi).Need("dffbImg", s.score->dffbImg)
                   .missing();
    const TavrinSceneManager& m = *s.sceneManager;
    missing += SceneRefs(sc, "TavrinSceneManager")
                   .Need("UIScenObj", m.UIScenObj).Need("RunSceneObj", m.RunSceneObj).Need("ScoreText", m.ScoreText)
                   .Need("cats", m.cats).Need("RenWuHand", m.RenWuHand).Need("newTask", m.newTask)
                   .missing();
    const RunSceneUIController& c = *s.controller;
    missing += SceneRefs(sc, "RunSceneUIController")
                   .Need("m_GameMainUI", c.m_GameMainUI).Need("m_GameUIReviveUI", c.m_GameUIReviveUI)
                   .Need("m_GameSuccessUI", c.m_GameSuccessUI).Need("m_LoadingUIInit", c.m_LoadingUIInit)
                   .Need("m_TransUI", c.m_TransUI).Need("m_PauseUI", c.m_PauseUI).Need("m_GuideUI", c.m_GuideUI)
                   .Need("m_gameBuyDbUI", c.m_gameBuyDbUI)
                   .missing();
    return missing;
}

// The guide's screens that point into windows other folders build.
void PointGuideIntoWindows(SLGGuideUI& g, const RewardsScene& r, Transform& townCanvas) {
    // Turns a guide screen number into its entry in `targets`, which starts at kFirstScreen. The
    // explicit reference return type is essential: without it the lambda would return a copy, and
    // the assignments below would be lost.
    auto at = [&g](int screen) -> std::function<Transform*()>& {
        return g.targets[static_cast<size_t>(screen - SLGGuideUI::kFirstScreen)];
    };
    // A window or child that is not found leads to a null pointer, and the getter is installed all
    // the same: screens 12 and 14 then answer null. These two nodes are looked up once and
    // captured, so they must live as long as the guide uses them.
    Transform* daily = r.dailyUI ? &r.dailyUI->transform() : nullptr;
    Transform* missionCard = daily ? daily->Find("Window/Panel/MissionCard") : nullptr;
    Transform* closeMissions = daily ? daily->Find("Window/Panel/Button_CloseDailyMission") : nullptr;
    at(12) = [missionCard] { return missionCard; };
    at(14) = [closeMissions] { return closeMissions; };
    // Without the treasure-box window, entries 18 to 20 are left as they were, unlike 12 and 14,
    // which are assigned in either case.
    if (auto* w = r.tbWindow) {
        Transform* hangon = w->transform().Find("showObj/Panel/HangonArea");
        Transform* close = w->transform().Find("showObj/Panel/CloseTBWindow");
        at(18) = [hangon] { return hangon; };
        // Reads chosenHangonTB at each call instead of capturing its value, because the chosen box
        // is known only once the window is in use; until then the answer is null.
        at(19) = [w] { return w->chosenHangonTB ? &w->chosenHangonTB->transform() : nullptr; };
        at(20) = [close] { return close; };
    }
    // the character window is built later: its first power's upgrade button, found once it stands
    auto found = std::make_shared<Transform*>(nullptr);
    // Searches the town's tree with an explicit stack and keeps the first match, so the button's
    // name has to stay unique there. Only a hit is remembered: while the button is missing, each
    // call walks the whole tree again. The result lies behind a shared pointer because the
    // lambda's own captures are const and std::function may be copied; the copies then share one
    // result. The canvas is captured by reference and must outlive the getter.
    at(22) = [&townCanvas, found]() -> Transform* {
        if (*found) return *found;
        std::vector<Transform*> open{&townCanvas};
        while (!open.empty()) {
            Transform* t = open.back();
            open.pop_back();
            if (t->gameObject().name() == "Button_Ability1Upgrate") return *found = t;
            for (auto* c : t->children()) open.push_back(c);
        }
        return nullptr;
    };
}

// A copy of the most recently built scene. Until the first Build has finished it holds default
// values, so code that runs during the build cannot rely on Current().
UIScene g_current;

} // namespace

UIScene& UIScene::Current() { return g_current; }

// Order of work: process-wide installs and text providers, managers, town windows, run world, run
// screens, cross-links, then hiding and publishing. The cross-links need both sides to exist, so a
// new screen has to be created before the controller block, and given to ValidateRefs as well.
UIScene UIScene::Build(engine::Scene& scene, const UISceneOptions& options) {
    GamePictures::Install();
    engine::Input::Install();
    engine::Animator::Install();
    NewPlayerDataRunProfile::Install();
    WireUIScene(options);
    if (auto* store = dynamic_cast<engine::SandboxStore*>(&engine::AndroidSide::Get()))
        store->describe = [](int payId) {
            // the item in the player's language and its price as the shop shows it
            return engine::ServiceTexts::Fill(Tx(kStoreItemText), GiftPacks::PayItemName(payId),
                                              PayData::EuroPrice(PayData::Instance().GetPrice(payId)));
        };
    // the desktop services' panels speak the player's language
    engine::ServiceTexts::provider = [](engine::ServiceText t) {
        using T = engine::ServiceText;
        // Each text is looked up when a panel asks for it, so a change of language takes effect at
        // once. There is no default label: a text kind added without a case here falls through to
        // the empty string below.
        switch (t) {
        case T::StoreTitle: return Tx(kStoreTitleText);
        case T::StoreNotice: return Tx(kStoreNoticeText);
        case T::StoreBuy: return Tx(kStoreBuyText);
        case T::Confirm: return Tx(kConfirmText);
        case T::Cancel: return Tx(kCancelText);
        case T::HouseAdvert: return Tx(kHouseAdvertText);
        case T::HouseAdvertTitle: return Tx(kHouseAdvertTitleText);
        case T::HouseAdvertBody: return Tx(kHouseAdvertBodyText);
        case T::CloseIn: return Tx(kCloseInText);
        case T::Close: return Tx(kCloseText);
        case T::HouseVideo: return Tx(kHouseVideoText);
        case T::HouseVideoTitle: return Tx(kHouseVideoTitleText);
        case T::RewardEarned: return Tx(kRewardEarnedText);
        case T::RewardIn: return Tx(kRewardInText);
        }
        return std::string();
    };

    // Collects the pointers as the parts are created; the steps below read back what earlier ones
    // stored, for instance the scene manager, the rewards and the run.
    UIScene s;
    // the saved high-quality switch decides what the scenes draw
    QualitySettings::SetHighQuality(NewPlayerData::Instance().GetIfUseHightQuality());
    // managers, always present
    auto& managers = scene.CreateObject("Managers");
    // The "Managers" object hangs under neither the town nor the run root, so its components stay
    // active when both roots are hidden at the end. That is what lets the scene manager start up
    // and choose a root.
    managers.AddComponent<AudioManger>();
    managers.AddComponent<AdHelper>();
    managers.AddComponent<PayManager>();
    s.controller = &managers.AddComponent<RunSceneUIController>();
    s.sceneManager = &managers.AddComponent<TavrinSceneManager>();
    s.sceneManager->startRunAtLaunch = options.startRun;

    // town interface root
    auto& town = ui::CreateCanvas("UIRoot", 0);
    s.townRoot = &town;
    // Comes before the other town windows: the code below looks for "TownMap" under this canvas
    // and asks the warning and town controllers for their static instances.
    s.score = BuildTownRoot(town, *s.sceneManager);
    if (auto* map = town.transform().Find("TownMap")) BuildTownClouds(*map);
    s.rewards = RewardsScene::Build(town.transform());
    BuildSettingWindow(town.transform());
    s.shop = &BuildShopWindow(town.transform());
    {
        // the character window, its hints on the town's obtain card, its stage shown by the town
        Transform* obtainCard = nullptr;
        // The obtain button's parent is the card that the character window puts its hints on. If
        // the warning controller or its button is missing, null is passed on and the window is
        // still built.
        if (auto* w = SLGWarningController::instance; w && w->ObtainButton) obtainCard = w->ObtainButton->transform().parent();
        CharacterWindow role = BuildCharacterWindow(town.transform(), obtainCard);
        // The stage goes both to the town controller, which also gets the camera and the suit
        // changer, and to the window's own controller below. The town part is skipped if no
        // controller has registered itself.
        if (auto* ctl = SLGController::Instance) {
            ctl->cats = role.stage;
            ctl->characterCamera = role.camera;
            ctl->catSuitChange = role.catSuitChange;
        }
        role.controller->cats = role.stage;
    }
    RewardsScene::BuildGiftPanel(town.transform());
    managers.AddComponent<GiftPopUpManager>();
    // the box icons and the free box's countdown on the town's treasure-box button
    if (auto* ctl = SLGController::Instance; ctl && ctl->treasureBoxButton) {
        Transform& button = ctl->treasureBoxButton->transform();
        if (auto* icon = button.Find("Icon")) icon->gameObject().SetActive(false);
        // Takes the place of the button's plain icon, which is hidden just above. If there is no
        // town controller or no such button, s.boxIcons keeps its default value.
        s.boxIcons = &RewardsScene::BuildBoxIcons(button, {0, 0}, 118);
    }
    // the town guide over every town window, pointing into the reward and character windows too
    s.townGuide = &BuildTownGuide(town.transform());
    // Has to follow the rewards and the guide, since it searches the finished reward windows for
    // the nodes the guide points at.
    PointGuideIntoWindows(*s.townGuide, s.rewards, town.transform());

    // run world root: the 3D run and its interface
    auto& runRoot = scene.CreateObject("RunSceneRoot");
    s.runRoot = &runRoot;
    RunWorldOptions ro;
    ro.developerKeys = options.developerKeys;
    // The two roads exclude each other: with options.track set, the test road is ruled out here
    // and TrackWorld::Build supplies the track below; without it, the run world may lay its test
    // road.
    ro.testRoadIfNoTrack = !options.track;
    s.run = RunWorld::Build(scene, ro);
    // The world goes under the run root so that one SetActive switches the whole run on or off.
    // `false` keeps its local placement instead of recomputing it from the world position.
    s.run.root->transform().SetParent(&runRoot.transform(), false);
    // the run's hero wears the equipped character
    if (s.run.player) AddSuitChange(s.run.player->transform().GetChild(0).gameObject(), false);
    if (options.track) TrackWorld::Build(s.run.root->transform(), options.prewarmPools);
    BuildRunWeather(scene, s.run);
    GameData::Instance();  // found now, while the run world is active
    auto& guideMgr = scene.CreateObject("NoviceGuideManager", &runRoot.transform());
    s.guideManager = &guideMgr.AddComponent<NoviceGuideManager>();

    auto& runCanvas = ui::CreateCanvas("RunUI", 10);
    runCanvas.transform().SetParent(&runRoot.transform(), false);
    // the run's interface spans the whole window: dims cover it, the HUD sits in its corners
    runCanvas.GetComponent<ui::Canvas>()->maxAspect = 0;
    Transform& c = runCanvas.transform();
    // Creation order is stacking order: a panel added later lies over the earlier ones. The
    // purchase offer therefore covers the revive screen, and the loading panel, built last, covers
    // them all.
    s.hud = &BuildHud(c);
    s.mission = &BuildMissionPanel(c);
    s.guide = &BuildGuide(c);
    s.trans = &BuildTrans(c);
    s.pause = &BuildPause(c);
    s.revive = &BuildRevive(c);
    s.success = &BuildSuccess(c);
    s.startCount = &BuildStartCount(c);
    s.buyDb = &BuildBuyDb(c);
    s.loading = &BuildLoadingPanel(c);
    // the run camera's ears: the pause screen switches them off, continue and replay back on
    engine::AudioListener* ears = nullptr;
    // Without a run camera `ears` remains null, and the three screens below receive that null.
    if (s.run.camera && s.run.camera->mainCamera) {
        engine::GameObject& cam = s.run.camera->mainCamera->gameObject();
        cam.set_name("MainCamera (1)");
        ears = &cam.AddComponent<engine::AudioListener>();
    }
    s.hud->mainCameraListener = s.pause->mainCameraListener = s.success->mainCameraListener = ears;

    auto& ctl = *s.controller;
    // The controller lives outside the run root and holds direct pointers, so it can reach a
    // screen even while that screen or the whole run is inactive.
    ctl.m_GameMainUI = s.hud;
    ctl.m_GameUIReviveUI = s.revive;
    ctl.m_GameSuccessUI = s.success;
    // Captures a copy of the panel pointer, not `s`: `s` is a local that ends with this function,
    // while the callback is called later, when the loading screen is wanted.
    ctl.m_LoadingUIInit = [loading = s.loading] { loading->Init(); };
    ctl.m_TransUI = s.trans;
    ctl.m_PauseUI = s.pause;
    ctl.m_GuideUI = s.guide;
    ctl.m_gameBuyDbUI = s.buyDb;
    // The two objects the scene manager switches between, town interface and run.
    s.sceneManager->UIScenObj = &town;
    s.sceneManager->RunSceneObj = &runRoot;

    BuildSaveNotice();
    AnimateTownWindows();
    // Receives the filled-in `s`, so it belongs after the last pointer has been set and while both
    // roots are still active.
    BuildUIBehaviours(s);

    // both roots wait for the scene manager's first start to pick one
    runRoot.SetActive(false);
    town.SetActive(false);
    // Publishes the finished result. The copy is taken here, so a pointer added to `s` below this
    // line would reach the caller but not Current().
    g_current = s;
    // The count it returns is dropped on purpose of flow: a missing reference does not stop the
    // build, and the scene is returned either way.
    ValidateRefs(s);
    ReportUIScene();
    return s;
}

} // namespace tavrin
