/*
 * Draws the treasure-box window and carries out its purchases: the timed free box, the coin box
 * and a queue of owned boxes of which only the first can wait. The queue lives in the player
 * profile; ReadSlots caches it in slots_, firstBegin_ and firstNeed_, and button handlers that act
 * on the queue re-read it before they change it. While the window is shown, Update recomputes
 * countdown, price and visible buttons from the clock. Paid openings pass through OpenConfirmPanel
 * to ConfirmPressed, which prices again, hands out the reward through TruelyOpen, takes payment,
 * removes the box and saves. Box removal must follow TruelyOpen, because that call reloads slots_
 * from the profile.
 */
#include "rewards/tb_window_controller.h"

#include <algorithm>

#include "foundation/language_data.h"
#include "foundation/treasure_box_data.h"
#include "platform/content/prefs.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "rewards/box_script.h"
#include "rewards/get_objects_show.h"
#include "rewards/reward_links.h"
#include "rewards/time_server.h"
#include "runflow/run_ui_common.h"

namespace tavrin {

namespace {

// profile keys read every frame, made once
const std::string kLastOpenKey = "LastOpenFreeTBTime";
const std::string kPriceKey = "BoxTimeNum";

const char* KindName(TBType t) {
    switch (t) {
    case TBType::BigTB: return "big";
    case TBType::FreeTB: return "free";
    case TBType::CoinTB: return "coin";
    }
    return "none";
}

// The JSON text is built only when tracing is on, so the string work costs nothing otherwise.
void BoxTrace(TBType t, const char* action) {
    if (RewardTracing()) RewardTrace(std::string("{\"event\":\"box\",\"kind\":\"") + KindName(t) + "\",\"action\":\"" + action + "\"}");
}

// With no warning window linked, the text goes to the log and goAndGet is dropped without being
// called, so no caller may depend on it running.
void Warn(RewardWarning kind, int textId, std::function<void()> goAndGet = {}) {
    auto& w = RewardLinks::Get().openWarning;
    if (w) w(kind, textId, std::move(goAndGet));
    else engine::LogLine(engine::LogLevel::Info) << "rewards: " << LanguageData::Instance().GetLanguageById(textId);
}

void SetSprite(engine::ui::Image* img, const std::string& path) {
    if (img) img->sprite = engine::SpriteResources::Get(path);
}

} // namespace

void TBWindowController::Awake() { Instance = this; }

// Instance is cleared only while it still points here, so destroying an old controller after a new
// one has awakened leaves the new one reachable.
void TBWindowController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TBWindowController::Start() { SetLabels(); }

void TBWindowController::SetLabels() {
    auto& lang = LanguageData::Instance();
    if (freeT) freeT->text = lang.GetLanguageById(18);
    if (miaoT) miaoT->text = lang.GetLanguageById(19);
    SetSprite(tiitleImg, LanImage("TbTitle"));
    SetSprite(open1Img, LanImage("Open"));
    SetSprite(ljdkImg, LanImage("ljdk"));
    SetSprite(openAtOnceImg, LanImage("OpenAtOnce"));
    SetSprite(open11Img, LanImage("Open"));
    SetSprite(okImg, LanImage("OK"));
}

bool TBWindowController::shown() const { return IsShown(showObj); }

// Nothing is counted down here. Each frame derives the remaining time from stored times and the
// current time, so a hidden window loses no progress.
void TBWindowController::Update() {
    if (!shown()) return;
    RefreshFreeTB();
    RefreshBigHangonTB();
}

void TBWindowController::Show() {
    SetShown(showObj, true);
    SetLabels();  // the profile's language may have changed since
    lastOpenKnown_ = false;
    // the window's prices are coins and daibi: the plain bar, never both bars at once
    if (auto& bar = RewardLinks::Get().showCurrencyBar) bar(true);
    engine::CallLink(RewardLinks::Get().showJewelBar, false);
    engine::CallLink(RewardLinks::Get().setFrontPanel, std::string("TB"));
    RefreshMiaoBi();
    // Must precede RefreshBigHangonTB: it loads the slots and hides all the first-box controls,
    // and the later call shows again those that fit the current state.
    RefreshHangonTB();
    RefreshFreeTB();
    RefreshBigHangonTB();
}

// Leaving without opening a box: the front panel goes back to "Main" and a pending confirmation is
// cancelled, so a later press of its button does nothing.
void TBWindowController::Hide() {
    if (auto& f = RewardLinks::Get().setFrontPanel) f("Main");
    SetShown(showObj, false);
    SetShown(confirmPanel, false);
    confirmOpen_ = false;
}

// Used after a box has been opened. Unlike Hide it leaves the front panel name and the
// confirmation panel alone, so ConfirmPressed closes that panel itself.
void TBWindowController::OpenHide() {
    SetShown(showObj, false);
    if (auto& bar = RewardLinks::Get().showCurrencyBar) bar(false);
    if (auto& c = RewardLinks::Get().hideCharacterWindow) c();
}

void TBWindowController::RefreshMiaoBi() {
    if (!needNumText) return;
    auto& p = NewPlayerData::Instance();
    needNumText->text = std::to_string(p.GetMiaoBiNum() + p.SetBI());
}

// ---------------------------------------------------------------- reading the slots

void TBWindowController::ReadSlots() {
    slots_ = BoxScript::SaneHangonList();
    firstBegin_.reset();
    firstNeed_ = 0;
    if (!slots_.empty()) {
        if (!slots_[0].beginTime.empty()) firstBegin_ = DateTime::TryParse(slots_[0].beginTime);
        firstNeed_ = TreasureBoxData::Instance().GetTB(slots_[0].type).time;
    }
}

void TBWindowController::StoreSlots() { NewPlayerData::Instance().SetHangonTBList(slots_); }

double TBWindowController::FirstElapsed() const {
    if (!firstBegin_) return 0;
    return std::chrono::duration<double>(TimeServer::Now() - *firstBegin_).count();
}

// Testing firstBegin_ first matters: an unstarted box reports 0 seconds elapsed, which would
// already satisfy a wait of 0.
bool TBWindowController::FirstDone() const { return firstBegin_ && FirstElapsed() >= firstNeed_; }

// Open-now price: 10, less one for each full 120 seconds waited, never below 0. At 119 s it is 10;
// at 250 s, 250 / 120 gives 2, so 8; from 1200 s on it is 0. A finished wait costs 0 whatever its
// length, and a start time in the future counts as 0 seconds elapsed.
int TBWindowController::CurrentPrice(double elapsed) const {
    if (elapsed >= firstNeed_) return 0;
    int e = static_cast<int>(elapsed);
    if (e < 0) e = 0;
    return std::max(0, 10 - e / 120);
}

// ---------------------------------------------------------------- drawing

void TBWindowController::RefreshHangonTB() {
    ReadSlots();
    if (auto* icons = BoxScript::Instance) icons->RefreshIcons();
    // No real countdown or price is -1, so the next RefreshBigHangonTB rewrites both texts even if
    // their values have not changed.
    shownHangonSeconds_ = shownPrice_ = -1;
    SetShown(bigHangonTBParent, false);
    SetShown(hangonTB2, false);
    SetShown(hangonTB3, false);
    SetShown(hangonTB4, false);
    SetShown(hangonClockcount, false);
    SetShown(beginHangonButton, false);
    SetShown(openHangonCoinButton, false);
    SetShown(openHangonFreeButton, false);
    engine::GameObject* small[3] = {hangonTB2, hangonTB3, hangonTB4};
    // Slot 0 is the large box, so slots 1 to 3 map to small[0] to small[2]. Boxes beyond the
    // fourth are not drawn.
    for (size_t i = 1; i < slots_.size() && i < 4; ++i) {
        SetShown(small[i - 1], true);
        if (slots_[i].type == TBType::BigTB && small[i - 1] && small[i - 1]->transform().childCount() > 0)
            if (auto* img = small[i - 1]->transform().GetChild(0).gameObject().GetComponent<engine::ui::Image>())
                img->sprite = bigTBIcon;
    }
}

void TBWindowController::RefreshFreeTB() {
    auto& p = NewPlayerData::Instance();
    // set once, the first time the window draws (read once per showing, not every frame)
    if (!lastOpenKnown_) {
        if (p.GetText(kLastOpenKey).empty()) p.SetLastOpenFreeTBTime(TimeServer::Now());
        lastOpenKnown_ = true;
    }
    const int need = BoxScript::NeedTime();
    SetShown(openFreeTBButton, need < 1);
    SetShown(freeClockcount, need >= 1);
    if (freeTBNumText && !freeTBNumText->text.empty()) freeTBNumText->text.clear();
    // The clock text is rebuilt only when the whole second changes, not on each frame.
    if (need != shownFreeSeconds_) {
        shownFreeSeconds_ = need;
        if (freeClockText) freeClockText->text = TimeServer::SecondToHour(static_cast<float>(need));
    }
}

// Picks one of four states: no box, box not started, wait finished, or wait running. It works from
// the cached slots without reading the profile's list, so whatever changes the list must call
// RefreshHangonTB or ReadSlots for the change to be seen.
void TBWindowController::RefreshBigHangonTB() {
    if (slots_.empty()) {
        SetShown(BugTB, true);
        SetShown(bigHangonTBParent, false);
        isHanging_ = false;
        return;
    }
    SetShown(BugTB, false);
    SetShown(bigHangonTBParent, true);
    if (slots_[0].type == TBType::BigTB) {
        if (chosenHangonTBBG && chosenHangonTBBG->sprite != bigBG) chosenHangonTBBG->sprite = bigBG;
        if (chosenHangonTB && chosenHangonTB->sprite != bigTBIcon) chosenHangonTB->sprite = bigTBIcon;
    }
    if (!firstBegin_) {
        SetShown(beginHangonButton, true);
        SetShown(OpenButton, false);
        isHanging_ = false;
        return;
    }
    isHanging_ = true;
    SetShown(beginHangonButton, false);
    const double elapsed = FirstElapsed();
    auto& p = NewPlayerData::Instance();
    if (elapsed >= firstNeed_) {
        SetShown(openHangonFreeButton, true);
        SetShown(hangonClockcount, false);
        SetShown(OpenButton, false);
        SetShown(openHangonCoinButton, false);
        if (p.GetInt(kPriceKey) != 40) p.SetInt(kPriceKey, 40);
        return;
    }
    const int price = CurrentPrice(elapsed);
    // Stored before GetNeedNum is called below, since that method reads the price back from the
    // profile. Comparing first avoids a profile write on every frame.
    if (p.GetInt(kPriceKey) != price) p.SetInt(kPriceKey, price);
    SetShown(openHangonFreeButton, false);
    SetShown(hangonClockcount, true);
    SetShown(OpenButton, true);
    SetShown(openHangonCoinButton, true);
    // The rounded value only decides when to redraw: 600 s needed and 10.4 s elapsed leave 589.6,
    // so left is 590 and the text changes once per second.
    const int left = static_cast<int>(std::nearbyint(firstNeed_ - elapsed));
    if (left != shownHangonSeconds_) {
        shownHangonSeconds_ = left;
        if (hangonHangonClockText)
            hangonHangonClockText->text = TimeServer::SecondToHour(static_cast<float>(firstNeed_ - elapsed));
    }
    if (price != shownPrice_) {
        shownPrice_ = price;
        int need = GetNeedNum();
        if (atOnceNeedNum) atOnceNeedNum->text = std::to_string(need);
    }
}

// Returns the price last stored under kPriceKey and calculates nothing, so callers must store a
// fresh one first. It also writes payNum as a side effect when a big box is first and no
// confirmation is open.
int TBWindowController::GetNeedNum() {
    auto& p = NewPlayerData::Instance();
    int price = p.GetInt(kPriceKey);
    // the confirmation panel keeps the price it asks (the coin box's is not this one)
    if (!slots_.empty() && slots_[0].type == TBType::BigTB && payNum && !confirmOpen_) payNum->text = std::to_string(price);
    return price;
}

// ---------------------------------------------------------------- commits

void TBWindowController::Commit(bool freeTarget) {
    auto& p = NewPlayerData::Instance();
    // the profile first: it holds the rewards and the box's removal together; the
    // preference only mirrors the free box's target (the later of the two is used)
    p.SaveData();
    if (freeTarget) {
        engine::Prefs::SetString(BoxScript::kTargetKey, BoxScript::DateToString(BoxScript::TargetTime()));
        engine::Prefs::Save();
    }
}

// Hands out the contents only. Payment, removal of the box and saving are left to the caller, and
// because RefreshHangonTB reloads slots_, any unsaved edit to slots_ made before this call is
// lost.
void TBWindowController::TruelyOpen(TBType type) {
    if (truelyOpenPanel) truelyOpenPanel->GetObject(type, false);
    SendAnalytics(10);
    BoxTrace(type, "open");
    RefreshHangonTB();
}

// ---------------------------------------------------------------- buttons

void TBWindowController::Button_OpenFreeTB() {
    // the button shows only when the box is ready; a late or repeated tap changes nothing
    if (BoxScript::NeedTime() >= 1) return;
    SendAnalytics(9);
    TruelyOpen(TBType::FreeTB);
    // The next target must be set before Commit, which copies TargetTime into the preferences and
    // saves the profile after the reward.
    BoxScript::SetTargetTime(BoxScript::NextBoundary(TimeServer::Now(), true));
    Commit(true);
    OpenHide();
}

void TBWindowController::ObtainDaibiWarning() {
    Warn(RewardWarning::Obtain, 20, [] {
        SendAnalytics(75);
        engine::CallLink(RewardLinks::Get().openTreasureShop);
    });
}

void TBWindowController::Button_OpenCoinTB() {
    SendAnalytics(11);
    if (NewPlayerData::Instance().GetDaiBiNum() < kCoinBoxPrice) {
        ObtainDaibiWarning();
        return;
    }
    // Nothing is charged yet. The empty callback marks a purchase tied to no waiting slot, so
    // ConfirmPressed keeps this fixed price instead of recalculating it.
    OpenConfirmPanel(TBType::CoinTB, LanguageData::Instance().GetLanguageById(21), PayType::JEWEL, kCoinBoxPrice, {});
}

void TBWindowController::Button_BuyTBBox() {
    ReadSlots();
    if (!slots_.empty()) return;  // offered only while every slot is free
    SendAnalytics(13);
    auto& p = NewPlayerData::Instance();
    if (p.GetCoinNum() >= kBigBoxPrice) {
        p.SetCoinNum(p.GetCoinNum() - kBigBoxPrice);
        p.GetTB(TBType::BigTB);  // appends and saves, with the coins
        SendAnalytics(14);
        BoxTrace(TBType::BigTB, "buy");
        Warn(RewardWarning::CallBack, 77);
    } else {
        Warn(RewardWarning::Words, 25);
    }
    RefreshHangonTB();
}

void TBWindowController::Button_BeginHangon() {
    ReadSlots();
    if (slots_.empty() || !slots_[0].beginTime.empty()) return;  // nothing to start, or already waiting
    PlayUISound("se_107");
    if (slots_[0].type == TBType::BigTB && payNum) payNum->text = std::to_string(NewPlayerData::Instance().GetInt(kPriceKey));
    // The start is stored as text; the RefreshHangonTB at the end parses it back into firstBegin_,
    // which is what starts the countdown.
    slots_[0].beginTime = TimeServer::Now().ToString();
    StoreSlots();
    SetShown(OpenButton, true);
    BoxTrace(slots_[0].type, "wait");
    RefreshHangonTB();
}

void TBWindowController::SwitchHangonBox(int index) {
    ReadSlots();
    // Only the first box can wait, so moving another ahead of it is refused once it has started.
    // The text is checked as well, so a start time that does not parse still blocks the swap.
    if (firstBegin_ || (!slots_.empty() && !slots_[0].beginTime.empty())) {
        Warn(RewardWarning::Words, 24);
        return;
    }
    if (index <= 0 || index >= static_cast<int>(slots_.size())) return;
    // Copied before the erase, which would invalidate a reference. The other boxes keep their
    // order: with A, B, C and index 2 the result is C, A, B.
    HangonTBData moved = slots_[static_cast<size_t>(index)];
    slots_.erase(slots_.begin() + index);
    slots_.insert(slots_.begin(), moved);
    StoreSlots();
    RefreshHangonTB();
}

void TBWindowController::Button_OpenAtOnceFree() {
    ReadSlots();
    if (slots_.empty() || !FirstDone()) return;  // only a box whose wait is over opens free
    SendAnalytics(9);
    // The type is copied before TruelyOpen reloads slots_, and the erase comes after it; erased
    // earlier, the box would return with the reload and the next box would be removed as well or
    // instead.
    TBType type = slots_[0].type;
    TruelyOpen(type);
    slots_.erase(slots_.begin());
    StoreSlots();  // saves the rewards and the removal together
    RefreshHangonTB();
    OpenHide();
}

void TBWindowController::Button_OpenAtOnceCoin() {
    ReadSlots();
    if (slots_.empty() || !firstBegin_) return;
    if (FirstDone()) {  // the wait ended meanwhile: it opens free
        Button_OpenAtOnceFree();
        return;
    }
    SendAnalytics(9);
    const int price = CurrentPrice(FirstElapsed());
    auto& p = NewPlayerData::Instance();
    // Refreshes the stored price at the moment of the tap, so both GetNeedNum calls below see the
    // current value, not the one from the last drawn frame.
    if (p.GetInt(kPriceKey) != price) p.SetInt(kPriceKey, price);
    if (p.GetDaiBiNum() < GetNeedNum()) {
        ObtainDaibiWarning();
    } else {
        OpenConfirmPanel(slots_[0].type, LanguageData::Instance().GetLanguageById(21), PayType::DAIBI, GetNeedNum(),
                         [this] {
                             // Runs from ConfirmPressed after payment. It reads the list again
                             // because the panel may have been open for a while, then removes the
                             // first box and stores the result.
                             ReadSlots();
                             if (!slots_.empty()) slots_.erase(slots_.begin());
                             StoreSlots();
                         });
    }
    RefreshHangonTB();
}

void TBWindowController::OpenConfirmPanel(TBType type, const std::string& tipStr, PayType payType, int payNumInt,
                                          CallBack method) {
    SetShown(confirmPanel, true);
    PlayUISound("se_103");
    if (tip) tip->text = tipStr;
    if (payType == PayType::JEWEL) SendAnalytics(11);
    else if (payType == PayType::COIN) SendAnalytics(13);
    // the icon of the currency actually taken (the coin box's price is paid in daibi)
    SetSprite(payIcon, payType == PayType::COIN ? "PayType/Coin" : "PayType/Daibi");
    if (payNum) payNum->text = std::to_string(payNumInt);
    TB tb = TreasureBoxData::Instance().GetTB(type);
    SetSprite(tbIcon, tb.path);
    if (tbName) tbName->text = tb.name;
    // Set before the RefreshHangonTB below. That call forces the price to be redrawn, and without
    // this flag GetNeedNum would overwrite the amount being asked with the open-now price.
    confirmOpen_ = true;
    confirmType_ = type;
    confirmPay_ = payType;
    confirmPrice_ = payNumInt;
    confirmCallback_ = std::move(method);
    if (confirmButton) {
        // Old listeners go first; otherwise they would pile up with each opening of the panel and
        // one press would call ConfirmPressed several times.
        confirmButton->onClick.RemoveAllListeners();
        confirmButton->onClick.AddListener([this] { ConfirmPressed(); });
    }
    RefreshHangonTB();
}

void TBWindowController::ConfirmPressed() {
    // one press opens one box: a second press finds nothing pending
    if (!confirmOpen_) return;
    confirmOpen_ = false;
    if (confirmButton) confirmButton->onClick.RemoveAllListeners();
    auto& p = NewPlayerData::Instance();
    int price = confirmPrice_;
    // A callback means a waiting box is being opened early. If that box is gone or no longer
    // started, the panel closes without charge.
    if (confirmCallback_) {
        // an open-now price only falls while the panel waits; the box may even be free now
        ReadSlots();
        if (slots_.empty() || !firstBegin_) {
            SetShown(confirmPanel, false);
            RefreshHangonTB();
            return;
        }
        // Takes the lower of the price asked and the price now. Asked 8 at 250 s and pressed at
        // 490 s, 490 / 120 gives 4, so 6 is charged; once the wait has ended it is 0.
        price = std::min(price, CurrentPrice(FirstElapsed()));
    }
    const bool coins = confirmPay_ == PayType::COIN;
    if ((coins ? p.GetCoinNum() : p.GetDaiBiNum()) < price) {
        SetShown(confirmPanel, false);
        ObtainDaibiWarning();
        RefreshHangonTB();
        return;
    }
    TruelyOpen(confirmType_);  // rolls and credits; a failed roll stops here, nothing paid
    int sum = p.GetMiaoBiNum() + p.SetBI();
    // A total below 200 is stored as it is, and 200 or more becomes 180: 199 stays 199, while 205
    // is stored as 180.
    p.SetMiaoBiNum(sum < 200 ? sum : 180);
    if (coins) {
        p.SetCoinNum(p.GetCoinNum() - price);
        SendAnalytics(14);
    } else {
        p.SetDaiBiNum(p.GetDaiBiNum() - price);
        SendAnalytics(12);
    }
    // Moved to a local and the member cleared before the call, so the callback cannot run twice.
    // The explicit nullptr is needed because a moved-from std::function has an unspecified state.
    CallBack cb = std::move(confirmCallback_);
    confirmCallback_ = nullptr;
    // Runs after the payment above because its StoreSlots saves the profile; called earlier, it
    // could save the box's removal without the price being taken. The coin box has no callback and
    // relies on Commit to save.
    if (cb) cb();
    Commit(false);
    RefreshHangonTB();
    SetShown(confirmPanel, false);
    OpenHide();
}

// Gives a big box with no price and no check of the wait, even when the queue is empty. If there
// is a first slot it is removed, whatever its type.
void TBWindowController::GuideOpenBigBox() {
    ReadSlots();
    TruelyOpen(TBType::BigTB);
    if (!slots_.empty()) slots_.erase(slots_.begin());
    StoreSlots();
    RefreshHangonTB();
    OpenHide();
}

// Returns the player to the window they came from. With no shopLastUI link the name defaults to
// "BoxOpen", which takes the last branch back to the town; only that branch clears the remembered
// name and restores the town's currency bar.
void TBWindowController::CloseTBWindow() {
    ShowInterstitialCondition(3);
    auto& l = RewardLinks::Get();
    std::string last = l.shopLastUI ? l.shopLastUI() : std::string("BoxOpen");
    if (last == "HeroBuy") {
        Hide();
        if (l.openCharacterWindow) l.openCharacterWindow();
    } else if (last == "Build") {
        Hide();
        if (l.openTaskWindow) l.openTaskWindow();
    } else {
        // "BoxOpen", and a window opened from the town's own box button
        PlayUISound("se_105");
        if (l.clearShopLastUI) l.clearShopLastUI();
        Hide();
        if (l.showCurrencyBar) l.showCurrencyBar(false);
        engine::CallLink(l.showJewelBar, true);  // the town's own bar again
    }
}

} // namespace tavrin
