/*
 * Holds small behaviours that react to frames, enabling, animation events and button presses, and
 * pass the work on to the town, shop, task and settings singletons. They are largely independent
 * of each other; PopScrip is an exception, as it hides the panels that LightButton shows.
 * Singletons are registered in Awake and cleared in OnDestroy, and most users test them for null
 * because the other object may be absent. Animator states are played through PlayIfThere, so a
 * missing animator or state is passed over.
 */
#include "presentation/ui_behaviours.h"

#include "characters/shop_controller.h"
#include "platform/anim/animator.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/input/gestures.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"
#include "profile/new_player_data.h"
#include "rewards/get_objects_show.h"
#include "rewards/tb_window_controller.h"
#include "runflow/run_ui_common.h"
#include "runflow/tavrin_scene_manager.h"
#include "services/ad_helper.h"
#include "services/setting_window.h"
#include "town/base_slg_building.h"
#include "town/slg_warning_controller.h"
#include "town/task_controller.h"

namespace tavrin {

using engine::Vec2;
using engine::Vec3;

namespace {
// the idle animations draw from their own sequence: the game's seeded one stays as it is
uint32_t Next(uint32_t& s) {
    // The low bits of such a generator repeat quickly (the lowest one just alternates), so the
    // bottom 8 are dropped and 24 bits come back.
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}
// Both ends can come out: with 5 and 10, a draw of 0 gives 5 and a draw of 65535 gives 10.
float Uniform(uint32_t& s, float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next(s) & 0xFFFF) / 65535.f; }
// Gives 0 to n - 1; n must be at least 1, since 0 would divide by zero.
int Pick(uint32_t& s, int n) { return static_cast<int>(Next(s) % static_cast<uint32_t>(n)); }
void PlayIfThere(engine::Animator* a, const std::string& state) {
    if (a && a->HasState(state)) a->Play(state);
}
} // namespace

// ---- ShiPei ----
bool ShiPei::Narrow(float width, float height) { return TavrinSceneManager::AdjustorFor(width, height) != 0; }

void ShiPei::Fit(float width, float height) {
    fitW_ = static_cast<int>(width);
    fitH_ = static_cast<int>(height);
    TavrinSceneManager::PlaceTownFigures(Narrow(width, height), cats, newTask, RenWuHand);
}

void ShiPei::Start() { Fit(static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)); }

void ShiPei::Update() {
    // a desktop window can change shape: fit again when it crosses the reference
    const int w = engine::Screen::width, h = engine::Screen::height;
    if (w == fitW_ && h == fitH_) return;
    const bool was = Narrow(static_cast<float>(fitW_), static_cast<float>(fitH_));
    // The figures are placed again only when the answer of Narrow changes; a resize that stays on
    // one side of the reference leaves them alone.
    if (was != Narrow(static_cast<float>(w), static_cast<float>(h))) Fit(static_cast<float>(w), static_cast<float>(h));
    // Stored even when nothing was placed, so the size test above ends the next frames early until
    // the window changes again.
    fitW_ = w;
    fitH_ = h;
}

// ---- TruelyOpenSelfFit ----
int TruelyOpenSelfFit::ActiveChild() const {
    int n = 0;
    for (const engine::Transform* c : transform().children())
        if (c->gameObject().activeSelf()) ++n;
    return n;
}

void TruelyOpenSelfFit::Update() {
    const int n = ActiveChild();
    auto* rt = gameObject().GetComponent<engine::ui::RectTransform>();
    if (n == 0 || !rt || coloum <= 0) return;
    const int rows = std::max(1, (n + 1) / coloum);
    const engine::ui::Rect r = rt->rect();
    const float W = r.width, H = r.height, cellW = W / static_cast<float>(coloum), cellH = H / static_cast<float>(rows);
    // Centre of the top left cell, with y growing upwards. For a 200 by 200 rectangle at (0, 0)
    // with two columns and two rows the cells are 100 wide and high, so this is (-100, 100) + (50,
    // -50) = (-50, 50); index 2 falls in column 0 of row 1, at (-50, -50).
    const Vec2 origin = rt->anchoredPosition() - Vec2(W / 2, -H / 2) + Vec2(cellW / 2, -cellH / 2);
    const auto& kids = transform().children();
    for (int i = 0; i < n && i < static_cast<int>(kids.size()); ++i) {
        auto* crt = kids[static_cast<size_t>(i)]->gameObject().GetComponent<engine::ui::RectTransform>();
        if (!crt) continue;
        crt->set_anchoredPosition(origin + Vec2(cellW * static_cast<float>(i % coloum), -cellH * static_cast<float>(i / coloum)));
    }
}

// ---- ShowAnim / UIShowAnim ----
void ShowAnim::Awake() {
    intance = this;
    rng_ = seed ? seed : 1;
}

void ShowAnim::OnDestroy() {
    // Cleared only by the object that is registered, so a newer one that has taken the place stays
    // reachable.
    if (intance == this) intance = nullptr;
}

void ShowAnim::OnEnable() { StartRoutine("Idle", Idle()); }

engine::Routine ShowAnim::Idle() {
    while (true) {
        // The wait comes first, so enabling the object does not start a show at once.
        co_await engine::WaitSeconds(4.f);
        ShowPlay();
    }
}

void ShowAnim::ButtonPlayer() {
    if (auto* ad = AdHelper::Instance) ad->SendUmengEvent(67, "", "", "");
    ShowPlay();
}

void ShowAnim::ShowPlay() {
    // An empty std::function throws when called, so a show that was not set is skipped.
    if (playerShow) playerShow();
}

// Pick gives 0 to 4, hence the states "Show1" to "Show5".
void ShowAnim::PlayRandomShow() { PlayIfThere(anim, "Show" + std::to_string(1 + Pick(rng_, 5))); }

const std::vector<std::string>& UIShowAnim::Moves() {
    static const std::vector<std::string> moves = {"CaBoLi", "Happy", "ShenZhan", "NaoTou", "YuBei", "Hand"};
    return moves;
}

void UIShowAnim::OnEnable() {
    // A state of 1 counts as not yet seeded. Once numbers have been drawn, enabling the object
    // again goes on with the sequence instead of repeating it.
    if (rng_ == 1) rng_ = seed ? seed : 1;
    StartRoutine("Idle", Idle());
}

engine::Routine UIShowAnim::Idle() {
    while (true) {
        co_await engine::WaitSeconds(Uniform(rng_, 5.f, 10.f));
        PlayIfThere(anim, Moves()[static_cast<size_t>(Pick(rng_, static_cast<int>(Moves().size())))]);
    }
}

void UIShowAnim::HappyPlay() {
    if (tavrin) tavrin->transform().set_localEulerAngles(Vec3(0));
}

void UIShowAnim::HappyEnd() {
    if (tavrin) tavrin->transform().set_localEulerAngles(Vec3(0, 180, 0));
}

// ---- JellyEffect ----
std::string JellyEffect::id() const { return "JellyEffect" + gameObject().name(); }

void JellyEffect::OnEnable() { StartJellyEffect(); }

void JellyEffect::OnDisable() { StopJellyEffect(); }

void JellyEffect::Update() {
    if (!Refresh) return;
    // Stopped before it is started, so the old shake does not run beside the new one; the restart
    // picks up the current field values. Clearing Refresh makes one request count once.
    StopJellyEffect();
    StartJellyEffect();
    Refresh = false;
}

void JellyEffect::StartJellyEffect() {
    // The shake starts from the scale it finds, so a leftover from an earlier wobble is put right
    // first.
    transform().set_localScale(OriScale);
    engine::Tweens::ShakeScale(transform(), Duration, Strenth, Vibrato, Randomness)
        .SetEase(TweenEaseType)
        .SetId(id())
        .SetLoops(isLooped ? -1 : 1, EffectLoopType)
        .SetDelay(DelayTime);
}

void JellyEffect::StopJellyEffect() {
    // A shake cut off midway would leave the object at some odd size, so the resting scale is set
    // back.
    transform().set_localScale(OriScale);
    engine::Tweens::Kill(id());
}

// ---- baoxiangEffect ----
void baoxiangEffect::Button_Button() {
    SetShown(Button_image, false);
    SetShown(CloseImage, false);
}
void baoxiangEffect::Button_Play() { SetShown(Button_image, true); }
void baoxiangEffect::Button_ClosePlay() { SetShown(CloseImage, true); }
void baoxiangEffect::PlayEnd33() {
    if (anim) anim->SetBool("Boxtrue", false);
}
// Puts the three bags back to scale 1; a bag that is not set is passed over.
void baoxiangEffect::ResetScale() {
    for (auto* bag : {m_daizi0, m_daizi1, m_daizi2})
        if (bag) bag->transform().set_localScale(Vec3(1));
}
void baoxiangEffect::EnableTouch() {
    if (BottomButton) BottomButton->SetTouchEnable();
}

// ---- closing hooks ----
void UIFrameEvent::SettingClose() {
    if (auto* w = SettingWindow::Instance) w->Hide();
}
void UIFrameEvent::CloseShop() {
    if (auto* s = ShopController::Instance) s->Hide();
}
void UIFrameEvent::CloseTBWindow() {
    if (auto* t = TBWindowController::Instance) t->Hide();
}

void SetActiveAfterEnd::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    animator.gameObject().SetActive(false);
}

// ---- PopScrip ----
void PopScrip::Button_PopUpWarningPanelClose() {
    PlayUISound("se_105");
    if (auto* l = LightButton::intance)
        for (auto* panel : {l->FJ, l->HuaBan, l->Coin2, l->XiTie}) SetShown(panel, false);
    auto* w = SLGWarningController::instance;
    if (w) {
        SetShown(w->TiShi, false);
        SetShown(w->CoinTishi, false);
    }
    if (auto* t = TaskController::Instance) {
        SetShown(t->Jewels, false);
        SetShown(t->coins, false);
    }
    PlayIfThere(anim, "PopUpWarningPanel_3");
    if (w) {
        if (auto* ad = AdHelper::Instance) {
            if (w->monyeLessType == 2) ad->SendUmengEvent(74, "", "", "");
            else if (w->monyeLessType == 3) ad->SendUmengEvent(76, "", "", "");
        }
        // Reset after the report, whether or not an AdHelper exists, so the next close does not
        // report the same shortage again.
        w->monyeLessType = 0;
    }
}

// The close button above only starts the closing animation; the object itself goes inactive here.
void PopScrip::PopButton() { gameObject().SetActive(false); }

// ---- GoTime ----
void GoTime::Update() {
    TIme_ += engine::Time::deltaTime;
    if (TIme_ <= 5.f) return;
    PlayIfThere(anim, "go1");
    // The count starts from zero and drops the overshoot, so the gap is a little over 5 s, by up
    // to a frame.
    TIme_ = 0;
}

// Each call adds the offset to the present position, so two calls move the object twice as far.
void SpriteOffsetRepair::Move() { transform().set_position(transform().position() + offset); }

// ---- LightButton ----
void LightButton::Awake() { intance = this; }

void LightButton::OnDestroy() {
    if (intance == this) intance = nullptr;
}

void LightButton::ButtonLight() {
    ++count_;
    PlayIfThere(anim, "Image_2");
}

// Shows the panel asked for and hides the other three in one pass, so two explanations are not
// open together.
void LightButton::Explain(engine::GameObject* panel) {
    SetShown(explainBG, true);
    for (auto* p : {FJ, Coin2, HuaBan, XiTie}) SetShown(p, p == panel);
    SetShown(PlayerButton, false);
}
void LightButton::Button_FJ() { Explain(FJ); }
void LightButton::Button_Coin() { Explain(Coin2); }
void LightButton::Button_HuaBan() { Explain(HuaBan); }
void LightButton::Button_XiTie() { Explain(XiTie); }

// ---- BgMaskManager ----
void BgMaskManager::Awake() { Instance = this; }

void BgMaskManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void BgMaskManager::CheckLieWenAndZheZhaoShow() {
    // The group comes from the running TaskController or, without one, from the saved levels.
    // Progress then joins it with a building level: group 3 at level 1 gives 1 + 4 * 3 = 13.
    const int g = TaskController::Instance ? TaskController::Instance->GetUnlockSubject() : TaskController::GroupFromLevels();
    Apply(Progress(g, NewPlayerData::Instance().GetBuildLevelById(g + 1)));
}

void BgMaskManager::Apply(int p) {
    // only what changes is touched: this runs every frame
    auto set = [](engine::GameObject* go, bool on) {
        if (go && go->activeSelf() != on) go->SetActive(on);
    };
    const int thresholds[4] = {0, 12, 24, 35};
    // A crack goes once progress reaches its threshold: at 13 the first two are hidden and the
    // next two shown. The test i < 4 guards the array, and entries past the fourth stay shown.
    for (size_t i = 0; i < lieWenList.size(); ++i) set(lieWenList[i], !(i < 4 && p >= thresholds[i]));
    // Exactly one mask index is chosen, tested from the highest threshold down: 13 gives 1, 24
    // gives 2, and 35 or more gives 3. Masks at other indices are switched off.
    const int k = p >= 35 ? 3 : p >= 24 ? 2 : p >= 12 ? 1 : 0;
    for (size_t i = 0; i < zheZhaoList.size(); ++i) set(zheZhaoList[i], static_cast<int>(i) == k);
}

// ---- TapAnim ----
void TapAnim::OnEnable() {
    sub_ = engine::Gestures::onFingerTap.Add([this](const engine::Finger& f) { Tap(f.screenPosition); });
}

void TapAnim::OnDisable() {
    // Undoes the subscription of OnEnable, so a disabled object gets no taps and enabling it again
    // does not double them.
    engine::Gestures::onFingerTap.Remove(sub_);
    sub_ = 0;
}

void TapAnim::Tap(Vec2 screenPoint) {
    engine::Camera* cam = camera ? camera : engine::Camera::main();
    if (!cam) return;
    const Vec3 w = cam->ScreenToWorldPoint(Vec3(screenPoint, 0));
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(Vec2(w.x, w.y));
    if (!hit || !hit->CompareTag("SLGBuilding")) return;
    // The collider may sit on a child, so the search climbs from it to the nearest object with a
    // building. Only that one is clicked, and a tagged collider without a building above it does
    // nothing.
    for (engine::Transform* t = &hit->transform(); t; t = t->parent())
        if (auto* b = t->gameObject().GetComponent<BaseSLGBuilding>()) {
            b->OnClick();
            return;
        }
}

void Uictr::OnEnable() {
    if (setMoving) setMoving(true);
}

void Uictr::OnDisable() {
    if (setMoving) setMoving(false);
}

} // namespace tavrin
