/*
 * Builds the guide's screens from a table and fits each one around the control it points at.
 * BuildTownGuide calls BuildScreen for each row, which creates the shades, button, bubble and
 * hand, hands the texts to SLGGuideUI and leaves the screen hidden. The moving parts go into a
 * shared array that the placeSpotlight callback passes to Lay with the current target. Targets are
 * functions that return a transform, and a null one means no hole is cut. Controls must exist
 * before the build, since most are looked up once there.
 */
#include "town/guide_scene.h"

#include <algorithm>
#include <cstdio>
#include <array>
#include <memory>
#include <string>

#include "foundation/language_data.h"
#include "foundation/language_ids.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "town/slg_controller.h"
#include "town/slg_guide_ui.h"
#include "town/task_controller.h"
#include "town/task_slot_controller.h"

namespace tavrin {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
using ui::RectTransform;
using ui::TextAnchor;

namespace {

const Color kInk = Color::FromHex(0x4a3320);
const Color kShade{0.02f, 0.03f, 0.08f, 0.62f};
const Color kGlow = Color::FromHex(0xffd54a);

// what a screen shows besides its caption
enum class Extra { None, Number, Go, Boxes };

// A row of the table in BuildTownGuide. numberIcon is used only when extra is Number.
struct ScreenDef {
    int screen;
    bool action;  // points at a control (hand, tap there); else it explains (tap anywhere)
    Extra extra;
    const char* numberIcon;
};

// one screen's moving parts, laid out around its target every frame
struct Parts {
    RectTransform *root = nullptr, *top = nullptr, *bottom = nullptr, *left = nullptr, *right = nullptr;
    RectTransform *frame = nullptr, *button = nullptr, *hand = nullptr, *bubble = nullptr;
    Transform* handPicture = nullptr;
    bool action = false;
    // Kept because Lay needs half of it to keep the bubble inside the screen.
    float bubbleHeight = 0;
};

RectTransform* Rt(GameObject& go) { return go.GetComponent<RectTransform>(); }

// Turns edges into a size and a centre, which expects r to be anchored and pivoted at the middle
// of its parent. Edges -100 and 300 give width 400 at x 100. Crossed edges give size 0 instead of
// a negative one.
void Place(RectTransform* r, float xMin, float yMin, float xMax, float yMax) {
    if (!r) return;
    r->sizeDelta = Vec2{std::max(0.f, xMax - xMin), std::max(0.f, yMax - yMin)};
    r->set_anchoredPosition(Vec2{(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f});
}

ui::Image& Shade(const char* name, Transform* parent) {
    auto& i = ui::CreateImage(name, parent, "UI/White", {{10, 10}, {0, 0}}, kShade);
    i.raycastTarget = true;  // the town under the guide takes no taps
    return i;
}

ui::Text& Caption(const char* name, Transform* parent, Vec2 size, Vec2 pos, int fontSize) {
    auto& t = ui::CreateText(name, parent, "", fontSize, {size, pos}, TextAnchor::MiddleLeft, kInk);
    t.wrap = true;
    t.resizeTextForBestFit = true;
    t.resizeTextMaxSize = fontSize;
    // Text may shrink to half its size but not below 16: size 32 goes down to 16, and size 22
    // would also stop at 16, not 11.
    t.resizeTextMinSize = std::max(16, fontSize / 2);
    t.raycastTarget = false;
    return t;
}

ui::Image& Picture(const char* name, Transform* parent, const std::string& sprite, Vec2 size, Vec2 pos) {
    auto& i = ui::CreateImage(name, parent, sprite, {size, pos});
    i.raycastTarget = false;
    i.preserveAspect = true;
    return i;
}

// The frame breathes and the hand taps, on their own animators (they stop while hidden).
void Animate(Parts& p) {
    auto c = std::make_shared<engine::AnimatorController>("GuidePointer");
    auto clip = std::make_shared<engine::AnimationClip>("point", 0.9f, true);
    // The track names are object paths below the screen's root, so they must match the names
    // BuildScreen gives. Only scale is animated here, because Lay writes the frame's size and
    // position every time.
    clip->Scale({{0, Vec3(1)}, {0.45f, Vec3(1.05f, 1.08f, 1)}, {0.9f, Vec3(1)}}, "Frame");
    // Moves the picture inside the hand, since Lay owns the position of the hand itself. As Lay
    // turns the whole hand, the same 22 units upwards become a move down towards a control below
    // it.
    if (p.action) clip->Position({{0, Vec3(0)}, {0.45f, Vec3(0, 22, 0)}, {0.9f, Vec3(0)}}, "Hand/Picture");
    c->AddState("BaseLayer.point", clip);
    auto& a = p.root->gameObject().AddComponent<engine::Animator>();
    a.controller = c;
    a.unscaledTime = true;
}

// Lays a screen around the target: four shades leave its hole, the frame rings it, the
// button covers it (or the whole screen), the hand points at it from the roomier side
// and the bubble stands clear of both.
void Lay(Parts& p, const Transform* target) {
    if (!p.root) return;
    // measured on the guide's holder, which fills the same rectangle and stays laid out
    // while a screen that has just been shown is not yet
    const Transform* up = p.root->transform().parent();
    const RectTransform* frameOf = up ? up->gameObject().GetComponent<RectTransform>() : nullptr;
    // Falls back to the screen's own rectangle when the holder is missing or not laid out.
    if (!frameOf || !frameOf->laidOut) frameOf = p.root;
    const ui::Rect r = frameOf->rect();
    // the screen's own rectangle, round its pivot (the canvas centre)
    const float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
    bool hole = false;
    float hx0 = 0, hy0 = 0, hx1 = 0, hy1 = 0;
    if (target)
        if (auto* tr = target->gameObject().GetComponent<RectTransform>(); tr && tr->laidOut && frameOf->laidOut) {
            Vec2 corners[4];
            tr->GetWorldCorners(corners);
            // The box starts inside out, so the first converted corner sets all four edges. If no
            // corner converts, it stays inverted and the size test below reports no hole.
            hx0 = hy0 = 1e9f;
            hx1 = hy1 = -1e9f;
            for (auto& c : corners) {
                Vec2 local;
                // Flips y against the screen height before converting: on a screen 1920 high, a
                // corner at y 100 is passed as 1820. A corner that cannot be converted is left out
                // of the box.
                if (!frameOf->ScreenPointToLocal(Vec2{c.x, static_cast<float>(engine::Screen::height) - c.y}, local)) continue;
                hx0 = std::min(hx0, local.x);
                hy0 = std::min(hy0, local.y);
                hx1 = std::max(hx1, local.x);
                hy1 = std::max(hy1, local.y);
            }
            hole = hx1 > hx0 && hy1 > hy0;
        }
    if (hole) {
        const float pad = 14;
        // The padding stops at the screen edges: with x0 at -540, a control starting at -530 gets
        // its hole from -540, not -544.
        hx0 = std::max(x0, hx0 - pad);
        hy0 = std::max(y0, hy0 - pad);
        hx1 = std::min(x1, hx1 + pad);
        hy1 = std::min(y1, hy1 + pad);
    } else {
        // Without a hole the edges collapse to the centre. The top and bottom shades then meet at
        // y 0 and cover the whole screen, while the left and right ones get no height.
        hx0 = hx1 = 0;
        hy0 = hy1 = 0;
    }
    // Top and bottom span the full width, and left and right fill only the height of the hole. The
    // shades are translucent, so any overlap would show as a darker band.
    Place(p.top, x0, hy1, x1, y1);
    Place(p.bottom, x0, y0, x1, hy0);
    Place(p.left, x0, hy0, hx0, hy1);
    Place(p.right, hx1, hy0, x1, hy1);
    p.frame->gameObject().SetActive(hole);
    if (hole) Place(p.frame, hx0 - 8, hy0 - 8, hx1 + 8, hy1 + 8);
    // On an action screen only the hole leads to the button; taps elsewhere land on the shades. If
    // the target cannot be found, the button covers the screen, so the player can still go on.
    if (hole && p.action) Place(p.button, hx0, hy0, hx1, hy1);
    else Place(p.button, x0, y0, x1, y1);
    // the hand above a control in the lower half (pointing down), below one in the upper half
    const bool lower = (hy0 + hy1) * 0.5f < 0;
    // Keeps the hand, 130 wide, on the screen even when the control sits at an edge. The clamp
    // needs a screen at least 160 wide.
    const float cx = std::clamp((hx0 + hx1) * 0.5f, x0 + 80, x1 - 80);
    const bool hand = hole && p.action;
    p.hand->gameObject().SetActive(hand);
    const float handH = 130;
    if (hand) {
        // Half the hand plus 6 units of air: a hole whose top is at -300 puts the hand's centre at
        // -229.
        float y = lower ? hy1 + handH * 0.5f + 6 : hy0 - handH * 0.5f - 6;
        p.hand->set_anchoredPosition(Vec2{cx, y});
        p.hand->transform().set_localEulerAngles(Vec3(0, 0, lower ? 180.f : 0.f));  // the picture points up
    }
    // the bubble: beside the hole, on the side with room, kept on the screen
    const float bh = p.bubbleHeight, gap = hand ? handH + 24 : 30;
    float by = 90;
    if (hole) by = lower ? hy1 + gap + bh * 0.5f : hy0 - gap - bh * 0.5f;
    by = std::clamp(by, y0 + bh * 0.5f + 30, y1 - bh * 0.5f - 150);
    p.bubble->set_anchoredPosition(Vec2{0, by});
}

// Creates one screen under the holder and returns the parts Lay moves. Children are added from
// back to front: shades, frame, button, bubble, hand. Sizes and positions given to the shades,
// frame and button are placeholders until the first Lay.
Parts BuildScreen(SLGGuideUI& g, Transform& holder, const ScreenDef& d, const std::string& numberIcon) {
    Parts p;
    p.action = d.action;
    auto& screen = ui::CreateStretched("Guide" + std::to_string(d.screen), &holder);
    p.root = Rt(screen);
    Transform* S = &screen.transform();
    p.top = Rt(Shade("ShadeTop", S).gameObject());
    p.bottom = Rt(Shade("ShadeBottom", S).gameObject());
    p.left = Rt(Shade("ShadeLeft", S).gameObject());
    p.right = Rt(Shade("ShadeRight", S).gameObject());
    auto& frame = ui::CreateImage("Frame", S, "UI/GuideFrame", {{100, 100}, {0, 0}}, kGlow);
    frame.raycastTarget = false;
    p.frame = Rt(frame.gameObject());

    // the guide's button: the hole of an action screen, the whole screen of an explanation
    auto& btn = ui::CreateButton("ClickGuideBtn", S, "", {{100, 100}, {0, 0}});
    // Fully transparent, so the control in the hole shows through the button lying over it.
    if (auto* img = btn.gameObject().GetComponent<ui::Image>()) img->color = Color(1, 1, 1, 0);
    // Holding g by reference works because the button sits below the object that carries g.
    btn.onClick.AddListener([&g] { g.ClickGuideBtn(); });
    p.button = Rt(btn.gameObject());

    // the bubble with the guide cat
    const bool tall = d.extra != Extra::None;
    p.bubbleHeight = tall ? 320.f : 210.f;
    auto& bubble = ui::CreateImage("Bubble", S, "UI/PanelWhite", {{640, p.bubbleHeight}, {0, 0}});
    // Taps on the bubble must fall through to the button, which on an explanation screen lies
    // behind it.
    bubble.raycastTarget = false;
    p.bubble = Rt(bubble.gameObject());
    Transform* B = &bubble.transform();
    auto& face = ui::CreateImage("CatBack", B, "UI/Circle", {{128, 128}, {-250, 0}}, Color::FromHex(0xffe9b0));
    face.raycastTarget = false;
    Picture("Cat", &face.transform(), "CharacterIcon/1001", {118, 118}, {0, 0});
    // With an extra row the caption moves up: centred at 70 and 150 high, it ends at -5, above the
    // number pill, whose top is at -58 + 38 = -20.
    const float textTop = tall ? 70.f : 10.f;
    ui::Text& caption = Caption("Caption", B, {450, tall ? 150.f : 150.f}, {62, textTop}, 32);
    // Captions reach the guide in two ways: through a field of their own, or as an entry in
    // captions paired with a language id. Each screen from 6 to 22 has a case; a new screen needs
    // one too, or its caption is never handed over.
    switch (d.screen) {
    case 8: g.g8T = &caption; break;
    case 10: g.g10T = &caption; break;
    case 12: g.g12T = &caption; break;
    case 13: g.g13T = &caption; break;
    case 17: g.g17T = &caption; break;
    case 18: g.g18T = &caption; break;
    case 19: g.g19T = &caption; break;
    case 22: g.g22T = &caption; break;
    case 11: g.hintT = &caption; break;
    case 6: g.captions.push_back({&caption, kGuideOpenTasksText}); break;
    case 7: g.captions.push_back({&caption, kGuideFirstBuildText}); break;
    case 9: g.captions.push_back({&caption, kGuideCloseTasksText}); break;
    case 14: g.captions.push_back({&caption, kGuideCloseMissionsText}); break;
    case 15: g.captions.push_back({&caption, 72}); break;   // run farther, score higher
    case 16: g.captions.push_back({&caption, 69}); break;   // open treasure chests
    case 20: g.captions.push_back({&caption, kGuideCloseChestsText}); break;
    case 21: g.captions.push_back({&caption, 71}); break;   // upgrade your cat's powers
    default: break;
    }
    const float extraY = -58;  // clear of the tap hint along the bottom edge
    if (d.extra == Extra::Number) {
        auto& pill = ui::CreateImage("Number", B, "UI/PanelDark", {{250, 76}, {62, extraY}}, Color(1, 1, 1, 0.9f));
        pill.raycastTarget = false;
        Picture("Icon", &pill.transform(), numberIcon, {58, 58}, {-82, 2});
        auto& num = ui::CreateText("Num", &pill.transform(), "0", 38, {{160, 64}, {30, 0}}, TextAnchor::MiddleCenter,
                                   Color::White());
        num.outline = 3;
        num.resizeTextForBestFit = true;
        num.resizeTextMaxSize = 38;
        num.resizeTextMinSize = 20;
        num.raycastTarget = false;
        // Matches the table's four Number screens. Another one would need its own case, or nothing
        // could reach its text and it would keep showing 0.
        switch (d.screen) {
        case 8: g.g8CoinNum = &num; break;
        case 10: g.g10ScaleFactor = &num; break;
        case 12: g.g12RewardCoinNum = &num; break;
        case 22: g.g22NeeNum = &num; break;
        default: break;
        }
    } else if (d.extra == Extra::Go) {
        auto& go = ui::CreateImage("Go", B, "UI/ButtonGreen", {{230, 84}, {62, extraY}});
        go.raycastTarget = false;
        g.goImg = &Picture("GoImg", &go.transform(), "LanImage/GO_1", {190, 66}, {0, 4});
    } else if (d.extra == Extra::Boxes) {
        // the boxes still waiting after this one (at most three more: four slots)
        for (int i = 0; i < 3; ++i) {
            // Centres fall at x -40, 56 and 152. Each box starts hidden. The list is named after
            // screen 17, but screen 19 is the one with Boxes in the table.
            auto& box = Picture("Box", B, "Box/Big", {84, 74}, {-40.f + 96.f * static_cast<float>(i), extraY});
            box.gameObject().SetActive(false);
            g.g17BoxList.push_back(&box.gameObject());
        }
    }
    if (!d.action) {
        auto& hint = ui::CreateText("TapOn", B, LanguageData::Instance().GetLanguageById(kGuideTapOnText), 22,
                                    {{300, 34}, {-24, 12}, {1, 0}}, TextAnchor::LowerRight, Color::FromHex(0x9a7a55));
        hint.raycastTarget = false;
        hint.resizeTextForBestFit = true;
        hint.resizeTextMaxSize = 22;
        hint.resizeTextMinSize = 14;
        // The text is already set above; the entry in captions lets the hint be handled together
        // with the other captions.
        g.captions.push_back({&hint, kGuideTapOnText});
    }
    if (d.screen == 19) {
        // the box opens from the guide: its "Open" sits on the spotlit box
        auto& open = ui::CreateImage("Open", &btn.transform(), "UI/ButtonGreen", {{200, 76}, {0, 8}, {0.5f, 0}});
        open.raycastTarget = false;
        g.open1Img = &Picture("OpenImg", &open.transform(), "LanImage/Open_1", {160, 56}, {0, 4});
    }

    // the pointing hand
    auto& hand = ui::CreateObject("Hand", S, {{130, 130}, {0, 0}});
    p.hand = Rt(hand);
    auto& pic = Picture("Picture", &hand.transform(), "Icon/Hand", {120, 120}, {0, 0});
    p.handPicture = &pic.transform();
    // Comes after the frame and the hand exist and p.action is set, because the clip refers to
    // both by path and adds the hand's track only for an action screen.
    Animate(p);
    screen.SetActive(false);
    return p;
}

Transform* FindIn(Transform& root, const char* path) { return root.Find(path); }

} // namespace

SLGGuideUI& BuildTownGuide(Transform& canvas) {
    auto& holder = ui::CreateStretched("SLGGuideUI", &canvas);
    auto& g = holder.AddComponent<SLGGuideUI>();
    // Screen numbers run from 6 to 22 without a gap, so a screen's place in showList is also its
    // number minus 6.
    const ScreenDef defs[] = {
        {6, true, Extra::None, ""},       {7, true, Extra::None, ""},
        {8, false, Extra::Number, "Icon/Coin"},
        {9, true, Extra::None, ""},       {10, false, Extra::Number, "Icon/Star"},
        {11, true, Extra::None, ""},      {12, false, Extra::Number, "Icon/Coin"},
        {13, false, Extra::None, ""},     {14, true, Extra::None, ""},
        {15, true, Extra::Go, ""},        {16, true, Extra::None, ""},
        {17, false, Extra::None, ""},     {18, false, Extra::None, ""},
        {19, true, Extra::Boxes, ""},     {20, true, Extra::None, ""},
        {21, true, Extra::None, ""},      {22, true, Extra::Number, "Icon/Shield"},
    };
    // Shared so that the parts outlive this function: the callback below holds the pointer. Screen
    // 19 is stored at 19 - 6 = 13.
    auto parts = std::make_shared<std::array<Parts, SLGGuideUI::kScreens>>();
    for (const auto& d : defs) {
        Parts p = BuildScreen(g, holder.transform(), d, d.numberIcon);
        g.showList.push_back(&p.root->gameObject());
        (*parts)[static_cast<size_t>(d.screen - SLGGuideUI::kFirstScreen)] = p;
    }
    // Expects the number of a screen built above, as the index is not checked.
    g.placeSpotlight = [parts](int screen, const Transform* target) {
        Lay((*parts)[static_cast<size_t>(screen - SLGGuideUI::kFirstScreen)], target);
    };

    // the town's own controls
    auto* ctl = SLGController::Instance;
    // Without the controller no target is set here, and the action screens fall back to a button
    // over the whole screen unless the caller supplies targets.
    if (ctl) {
        g.boxObj = ctl->treasureBoxButton;
        auto button = [](GameObject* go) { return go ? &go->transform() : nullptr; };
        // Returns the slot itself, so assigning to at(6) stores the function in the guide. Screens
        // 12 to 14, 17 to 20 and 22 are not set here and are left to the caller.
        auto at = [&g](int screen) -> std::function<Transform*()>& {
            return g.targets[static_cast<size_t>(screen - SLGGuideUI::kFirstScreen)];
        };
        // These paths must follow the object names in the town canvas. They are resolved once, and
        // the functions below return the stored pointers.
        Transform* taskButton = FindIn(canvas, "Downs/Row/Button_OpenTaskWindow");
        Transform* goButton = FindIn(canvas, "Downs/Button_Go");
        Transform* closeTasks = FindIn(canvas, "TaskWindow/ShowObj/Sheet/CloseTaskWindow");
        Transform* score = FindIn(canvas, "ScoreUp/TownScore");
        // The parent is used so that the spotlight takes in the whole counter, not just its
        // digits.
        Transform* coins = ctl->commonCoinText ? ctl->commonCoinText->transform().parent() : nullptr;
        at(6) = [taskButton] { return taskButton; };
        // Looked up on each call, unlike its neighbours, so it follows whichever slot is first at
        // that moment. A missing link in the chain gives null and therefore no hole.
        at(7) = []() -> Transform* {
            auto* tc = TaskController::Instance;
            if (!tc || !tc->firstSlotController || !tc->firstSlotController->buildButton) return nullptr;
            return &tc->firstSlotController->buildButton->transform();
        };
        at(8) = [coins] { return coins; };
        at(9) = [closeTasks] { return closeTasks; };
        at(10) = [score] { return score; };
        Transform* daily = button(ctl->dailyTaskButton);
        Transform* box = button(ctl->treasureBoxButton);
        Transform* role = button(ctl->characterButton);
        at(11) = [daily] { return daily; };
        at(15) = [goButton] { return goButton; };
        at(16) = [box] { return box; };
        at(21) = [role] { return role; };
    }
    return g;
}

} // namespace tavrin
