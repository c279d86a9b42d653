/*
 * Fills the shop window, sends purchases to PayManager and turns paid answers into currency or
 * packs in the player's profile. Start writes the prices and settles whether a discount runs;
 * OnShown redoes what the language or earlier purchases can change. Payment answers come back
 * through callbacks that look up Instance again, then credit the profile. Gift packs are known by
 * a type from 1 to 5, while payments use pay ids: type + 6, or type + 18 for a discounted
 * character pack. The tag in m_lastUITag must be set before closing, because it decides which
 * window follows.
 */
#include "characters/shop_controller.h"

#include <charconv>
#include <cstdio>

#include "characters/character_links.h"
#include "foundation/holiday_data.h"
#include "foundation/language_data.h"
#include "foundation/pay_data.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "rewards/daily_mission_manager.h"
#include "rewards/game_gift_ui.h"
#include "rewards/gift_pop_up_manager.h"
#include "runflow/run_flow_links.h"
#include "runflow/run_ui_common.h"
#include "runner/run_trace.h"
#include "services/ad_helper.h"
#include "services/pay_manager.h"

namespace tavrin {

using engine::CallLink;
using engine::LogLevel;
using engine::LogLine;

namespace {

CharacterLinks& links() { return CharacterLinks::Get(); }

void Warn(ShopWarning kind, int textId, const std::string& text = {}) { CallLink(links().openWarning, kind, textId, text); }

std::string Lang(int id) { return LanguageData::Instance().GetLanguageById(id); }

// A null label is skipped. Start relies on this: the two packs paid with daibi leave
// GiftShow::Price null.
void SetText(engine::ui::Text* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

bool Owned(int characterId) { return NewPlayerData::Instance().HasCharacterId(characterId); }

} // namespace

// The result counts the days after today, so 0 still means a running discount and only a negative
// value means none. A first week in progress replaces the holiday table's answer, even a longer
// one. With first day 100, day 100 gives 6, day 103 gives 3, day 106 gives 0, and day 107 falls
// back to the holiday.
int ShopController::DiscountDaysLeft(int firstDayOfYear, const DateTime& today) {
    int left = HolidayData::Instance().GetChineseHoliday(today);
    if (firstDayOfYear >= 1) {
        const int doy = today.DayOfYear();
        // Negative across New Year: first day 364 seen on day 2 gives -362, and adding a 365-day
        // year makes it 3 days since the start.
        int since = doy - firstDayOfYear;
        // a first day later in the year than today was last year (a December start seen in January)
        if (since < 0) since += DateTime::FromCivil(today.Year() - 1, 12, 31).DayOfYear();
        if (since >= 0 && since < 7) left = 6 - since;
    }
    return left;
}

void ShopController::Awake() { Instance = this; }

void ShopController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool ShopController::shown() const { return showObj && showObj->activeInHierarchy(); }

// Runs after BuildShopWindow has filled the widget lists. Amounts and prices come from the pay
// table and are written once here; texts that follow the language are left to OnShown.
void ShopController::Start() {
    SetShown(resumeBuyObj, false);
    auto& pay = PayData::Instance();
    for (size_t i = 0; i < lists.size(); ++i) {
        // Rows are matched by position: lists[0] is pay id 1, so the scene must push its rows in
        // id order.
        const int id = static_cast<int>(i) + 1;
        Commodity c = pay.GetCommodityData(id);
        SetText(lists[i].getNum, "x" + std::to_string(c.getNum));
        SetText(lists[i].RMBNum, PayData::EuroPrice(pay.GetPrice(id)));
        if (lists[i].Icon)
            // the daibi picture for daibi rows: the icon the player sees on their daibi counter
            lists[i].Icon->sprite = engine::SpriteResources::Get(c.type == MoneyType::Jewel   ? "PayType/Jewel"
                                                                 : c.type == MoneyType::Daibi ? "PayType/Daibi"
                                                                                              : "PayType/mb");
    }
    // the five packs: price and the two amounts (coins; jewels or extra coins)
    for (size_t g = 0; g < GiftList.size() && g < 5; ++g) {
        // Cards 0 to 4 are gift types 1 to 5, whose pay ids are 7 to 11.
        const int id = static_cast<int>(g) + 7;
        SetText(GiftList[g].Price, PayData::EuroPrice(pay.GetPrice(id)));
        for (const auto& e : GiftPacks::Content(id)) {
            // Kinds 2 and 4 share the second label. The scene puts a coin icon beside it on the
            // coin pack and a jewel icon on the others.
            if (e.kind == 1) SetText(GiftList[g].CoinNum, std::to_string(e.amount));
            else if (e.kind == 2 || e.kind == 4) SetText(GiftList[g].JewelNum, std::to_string(e.amount));
        }
    }
    // Update, the countdown and the choice of pay id in ClickBuyGiftButton all read this value, so
    // the price shown and the price charged agree.
    holidayLeftDay = DiscountDaysLeft(NewPlayerData::Instance().GetFirstDay(), DateTime::Now());
    SetRateTexts();
    // while a discount runs the packs are charged at their discounted ids, so that price is the one shown
    const bool discount = holidayLeftDay >= 0;
    for (size_t i = 0; i < normalP.size(); ++i) SetShown(normalP[i], !discount);
    for (size_t i = 0; i < disP.size(); ++i) SetShown(disP[i], discount);
    for (auto* b : discountBadges) SetShown(b, discount);
    // Index 0 here is gift type 3, because the scene adds just the character packs to these lists.
    // The ids must match GiftPayId: 9 to 11 normally, 21 to 23 discounted.
    for (size_t i = 0; i < normalPrice.size() && i < 3; ++i) SetText(normalPrice[i], PayData::EuroPrice(pay.GetPrice(9 + static_cast<int>(i))));
    for (size_t i = 0; i < disPrice.size() && i < 3; ++i) SetText(disPrice[i], PayData::EuroPrice(pay.GetPrice(21 + static_cast<int>(i))));
    SetHolidayLeaveTime();
}

void ShopController::SetRateTexts() {
    static constexpr const char* kRates[] = {"1.6", "2", "2.6"};
    for (size_t i = 0; i < disTip.size() && i < 3; ++i) SetText(disTip[i], std::string(kRates[i]) + Lang(12));
}

// Runs when the window goes from hidden to shown, not on a repeated Show. Clearing hasClickedBuy_
// here makes it describe the current opening alone.
void ShopController::OnShown() {
    for (auto* y : YbgList) SetShown(y, false);
    hasClickedBuy_ = false;
    // Must come before SetGiftButtonsShow, whose callback measures these texts to size the
    // discount badges.
    SetRateTexts();  // in the language chosen since
    SetGiftButtonsShow();
    SetText(buySuccessT, Lang(10));
    SetText(shopTitleT, Lang(55));
    for (size_t i = 0; i < packNames.size(); ++i) SetText(packNames[i], GiftPacks::Name(static_cast<int>(i) + 1));
    // The language number ends the sprite's name: the second pack picture in language 3 is
    // "LanImage/gift2_3".
    const std::string lan = std::to_string(NewPlayerData::Instance().GetLanguage());
    for (size_t i = 0; i < gImages.size(); ++i)
        if (gImages[i]) gImages[i]->sprite = engine::SpriteResources::Get("LanImage/gift" + std::to_string(i + 1) + "_" + lan);
    if (okImage) okImage->sprite = engine::SpriteResources::Get("LanImage/OK_" + lan);
}

// The random gift follows a tap on a currency row, whether or not the payment succeeded. Gift pack
// taps do not set the flag.
void ShopController::OnHidden() {
    if (hasClickedBuy_)
        if (auto* g = GiftPopUpManager::Instance) g->GiftPopUpRandomGift(3);
}

void ShopController::Update() {
    // on the discount's last day the countdown shows minutes
    if (holidayLeftDay == 0 && shown()) SetHolidayLeaveTime();
}

void ShopController::Show() {
    CallLink(links().setFrontPanel, std::string("Shop"));
    CallLink(links().showJewelBar, false);
    CallLink(links().showCurrencyBar, true);
    CallLink(RunFlowLinks::Get().checkShowYuLu);
    // Read before SetShown, since afterwards the window counts as shown and OnShown would be
    // skipped.
    const bool was = shown();
    SetShown(showObj, true);
    if (!was) OnShown();  // chooses the gift buttons
    else SetGiftButtonsShow();
    SetHolidayLeaveTime();
}

// OnHidden runs only if the window was really visible, so a second call cannot offer the random
// gift twice.
void ShopController::HideWindow() {
    const bool was = shown();
    SetShown(showObj, false);
    if (was) OnHidden();
}

void ShopController::Hide() {
    CallLink(links().setFrontPanel, std::string("Main"));
    CallLink(links().showJewelBar, true);
    CallLink(links().showCurrencyBar, false);
    HideWindow();
    // Comes last, so the window opened next appears after the shop is gone and the front panel and
    // bars are set.
    BackToLastUI();
}

void ShopController::CloseShopWindow() {
    PlayUISound("se_105");
    // BoxOpen and HeroBuy bypass Hide, so the front panel is not set to "Main". BoxOpen opens
    // nothing here; BackToLastUI does that when Hide is called directly.
    if (m_lastUITag == "BoxOpen") {
        HideWindow();
        CallLink(links().showCurrencyBar, true);
        CallLink(links().showJewelBar, true);
    } else if (m_lastUITag == "HeroBuy") {
        HideWindow();
        CallLink(links().openCharacterWindow);
    } else {
        // the window has no closing animation: its end (Hide) follows at once
        CallLink(links().showCurrencyBar, true);
        m_lasUI.clear();
        Hide();
    }
    if (auto* ad = AdHelper::Instance) ad->ShowInterstitialAd(3);
}

// An empty or unknown tag opens nothing. The tag is kept, so a later closing returns to the same
// place until SetLastUITag changes it.
void ShopController::BackToLastUI() {
    auto& l = links();
    if (m_lastUITag == "MainMenu") CallLink(l.clearConfirmListeners);
    else if (m_lastUITag == "Task") CallLink(l.openDailyTask);
    else if (m_lastUITag == "BoxOpen") CallLink(l.openTBWindow);
    else if (m_lastUITag == "HeroBuy") CallLink(l.openCharacterWindow);
    else if (m_lastUITag == "Build") CallLink(l.openTaskWindow);
}

// Redraws the offer with fresh random picks, so calling it again may change the cards. One of coin
// and jewel appears, joined by up to two character packs.
void ShopController::SetGiftButtonsShow() {
    const bool even = engine::Random::Range(0, 100) % 2 == 0;
    SetShown(coinBtn, even);
    SetShown(jewelBtn, !even);
    SetShown(noviceBtn, false);
    SetShown(mofashiBtn, false);
    SetShown(degulaBtn, false);
    candidates_ = GiftPacks::Candidates();
    auto& c = candidates_;
    // Dropping one of three keeps the total at three cards, which is what fits across the panel.
    // With candidates 3, 4 and 5, a draw of 1 leaves 3 and 5.
    if (c.size() == 3) c.erase(c.begin() + engine::Random::Range(0, 3));
    if (c.empty()) {
        SetShown(coinBtn, true);
        SetShown(jewelBtn, true);
    }
    for (int g : c) SetShown(g == GiftType_Novice ? noviceBtn : g == GiftType_Mofashi ? mofashiBtn : degulaBtn, true);
    // Must follow the last SetShown: the scene's callback counts the active cards to place them.
    if (onGiftButtonsChosen) onGiftButtonsChosen();
}

void ShopController::SetHolidayLeaveTime() {
    if (holidayLeftDay < 0) {
        leaveTime_.clear();
        return;
    }
    const auto left = DailyMissionManager::GetRemainingTimeSpan();
    const long long minutes = std::chrono::duration_cast<std::chrono::minutes>(left).count();
    const int h = static_cast<int>(minutes / 60), m = static_cast<int>(minutes % 60);
    // The key stands for the numbers in the text: 2 days and 5 hours give 200005, while on the
    // last day it is the plain minute count. Update can therefore call this each frame and rebuild
    // the strings only when a number changes.
    const int key = holidayLeftDay > 0 ? holidayLeftDay * 100000 + h : static_cast<int>(minutes);
    if (key == leaveTimeMinute_ && !leaveTime_.empty()) return;  // same text: nothing to rewrite
    leaveTimeMinute_ = key;
    if (holidayLeftDay > 0)
        leaveTime_ = Lang(6) + std::to_string(holidayLeftDay) + Lang(7) + std::to_string(h) + Lang(8);
    else
        leaveTime_ = Lang(6) + std::to_string(h) + Lang(8) + std::to_string(m) + Lang(9);
    for (auto* t : disLeaveTime) SetText(t, leaveTime_);
}

// Highlights the tapped row and starts its payment; nothing is credited until BuySuccess. Ids
// outside 1 to 6 are ignored before any state changes.
void ShopController::Buy(int id) {
    if (id < 1 || id > kCommodityRows) return;
    for (size_t i = 0; i < YbgList.size(); ++i) SetShown(YbgList[i], static_cast<int>(i) + 1 == id);
    currentId_ = id;
    hasClickedBuy_ = true;
    if (auto* pm = PayManager::Instance) pm->Pay(id, [](int pid, const std::string& res) {
        // the shop may be gone when a late answer comes
        if (auto* s = Instance) s->BuySuccess(pid, res);
    });
}

// Credits a currency row after an answer of "1"; other results leave the profile untouched.
void ShopController::BuySuccess(int pid, const std::string& res) {
    if (res != "1") return;
    // the item paid for, not the row tapped last (a tap within the blocking second starts no payment)
    if (pid < 1 || pid > kCommodityRows) {
        LogLine(LogLevel::Warning) << "shop: payment answer for pay item " << pid << " is not a commodity";
        return;
    }
    Commodity c = PayData::Instance().GetCommodityData(pid);
    auto& p = NewPlayerData::Instance();
    if (c.type == MoneyType::Jewel) {
        p.SetJewelNum(p.GetJewelNum() + c.getNum);
        // Both icons stand at the same place in the tip, so one must go off when the other comes
        // on.
        SetShown(JEObj, true);
        SetShown(DBObj, false);
        RunTrace::EmitGrant("jewels", c.getNum, pid);
    } else if (c.type == MoneyType::Daibi) {
        p.SetDaiBiNum(p.GetDaiBiNum() + c.getNum);
        SetShown(DBObj, true);
        SetShown(JEObj, false);
        RunTrace::EmitGrant("daibi", c.getNum, pid);
    } else {
        return;
    }
    SetText(numT, "+" + std::to_string(c.getNum));
    SetShown(successTipObj, true);
    // The new balance is saved after it is set; the branches above change it in memory.
    p.SaveData();
}

void ShopController::BuyFail() { Warn(ShopWarning::Words, 11); }

void ShopController::ClickCloseSuccessTip() { SetShown(successTipObj, false); }

void ShopController::ClickGiftButton(int bid) {
    if (auto* g = GameGiftUI::Instance) g->Show(static_cast<GiftType>(bid));
}

// Types 1 and 2 are paid from the daibi balance and granted at once. Types 3 to 5 go through
// PayManager and are granted in BuyGiftCallBack.
void ShopController::ClickBuyGiftButton(int gid) {
    if (gid == GiftType_Coin || gid == GiftType_Jewel) {
        const int price = GiftPacks::DaibiPrice(gid);
        auto& p = NewPlayerData::Instance();
        // A balance equal to the price is enough and leaves 0.
        if (p.GetDaiBiNum() < price) {
            Warn(ShopWarning::PopUp, -1, "not enough tavrincoins");
            return;
        }
        // the price and the pack go into the one save of the grant
        p.SetDaiBiNum(p.GetDaiBiNum() - price);
        RunTrace::EmitPay(gid + 6, "1");  // paid with daibi: no store answers
        GrantPack(gid + 6);
        SetGiftButtonsShow();
        return;
    }
    if (gid < GiftType_Novice || gid > GiftType_Degula) return;
    const int character = GiftPacks::PackCharacter(gid + 6);
    // Checked again at the tap, because the card may have been drawn before the character was
    // obtained. The novice pack has its own bought flag as well.
    if (Owned(character) || (gid == GiftType_Novice && NewPlayerData::Instance().GetNoviceGiftBuy() != 0)) {
        // never sold for a character already owned
        LogLine(LogLevel::Info) << "shop: pack " << gid << " is no longer on sale";
        SetGiftButtonsShow();
        return;
    }
    // Type 4 is charged as pay id 10, or as 22 during a discount.
    const int payId = GiftPayId(gid, holidayLeftDay >= 0);
    if (auto* pm = PayManager::Instance) pm->Pay(payId, [](int pid, const std::string& res) {
        if (auto* s = Instance) s->BuyGiftCallBack(pid, res);
    });
}

// The gid received here is a pay id such as 10 or 22, not a gift type. The buttons are redrawn
// after a failed payment too.
void ShopController::BuyGiftCallBack(int gid, const std::string& res) {
    if (res == "1") GrantPack(gid);
    SetGiftButtonsShow();
}

// Takes a pay id, with the discounted ids included. The success message appears only if
// GiftPacks::Grant accepts it.
void ShopController::GrantPack(int payId) {
    if (!GiftPacks::Grant(payId)) return;
    Warn(ShopWarning::Words, 10);
}

void ShopController::ClickResumeBuyBtn() {
    if (auto* pm = PayManager::Instance) pm->IosResumePay(9);
}

} // namespace tavrin
