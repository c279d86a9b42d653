/*
 * Shows one gift pack at a time and passes the player's choice on. GiftButtonsPanel or another
 * caller opens the panel with a type, which m_giftType keeps until the next opening;
 * InitShowByType picks titles, contents and price from it. Buying closes the panel and leaves
 * payment to the shop link, while getting goes straight to BuyGiftCallBack, which grants the pack,
 * refreshes the shop's buttons and closes. Types count from 1, and adding 6 gives the pack's pay
 * id.
 */
#include "rewards/game_gift_ui.h"

#include "foundation/character_data.h"
#include "foundation/language_data.h"
#include "foundation/language_ids.h"
#include "foundation/pay_data.h"
#include "platform/core/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "rewards/reward_links.h"
#include "runflow/run_ui_common.h"

namespace tavrin {

using engine::CallLink;

namespace {

void SetText(engine::ui::Text* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

} // namespace

void GameGiftUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool GameGiftUI::shown() const { return panelObj && panelObj->activeInHierarchy(); }

void GameGiftUI::Show(GiftType type) {
    // A call while the panel is up is dropped, so the pack cannot change under an open panel; the
    // range check also covers the unchecked cast in ClickGiftButton.
    if (shown() || type < GiftType_Coin || type > GiftType_Degula) return;
    m_giftType = type;
    SetShown(panelObj, true);
    InitShowByType();
    RewardTrace("{\"event\":\"giftPanel\",\"frame\":" + std::to_string(engine::Time::frameCount) +
                ",\"type\":" + std::to_string(static_cast<int>(type)) + "}");
}

void GameGiftUI::InitShowByType() {
    const int type = m_giftType;
    for (size_t i = 0; i < titles.size(); ++i) SetShown(titles[i], static_cast<int>(i) + 1 == type);
    for (size_t i = 0; i < contents.size(); ++i) SetShown(contents[i], static_cast<int>(i) + 1 == type);
    auto& lang = LanguageData::Instance();
    // Type 3 reads entry 2; a list too short for the type gives null, which SetText ignores.
    const auto at = [type](const std::vector<engine::ui::Text*>& v) {
        return type >= 1 && static_cast<size_t>(type) <= v.size() ? v[static_cast<size_t>(type) - 1] : nullptr;
    };
    SetText(at(titleTexts), GiftPacks::Name(type));
    if (auto* t = at(catNames)) SetText(t, CharacterData::Instance().GetCharacter(GiftPacks::PackCharacter(type + 6)).name);
    SetText(getLabel, lang.GetLanguageById(kGetItText));
    SetText(contentCaption, lang.GetLanguageById(kInThisPackText));
    // the price the shop charges: daibi for the coin and jewel packs, the discounted pay
    // item while a discount runs
    auto& pay = PayData::Instance();
    const int daibi = GiftPacks::DaibiPrice(type);
    int payId = type + 6;
    // The shop's link is asked only for packs without a daibi price. For type 3 the normal id is
    // 9; a different id from the link means a discount is running, and the normal price is then
    // shown beside the charged one.
    if (auto& charged = RewardLinks::Get().giftPackPayId; !daibi && charged) payId = charged(type);
    SetShown(daibiIcon, daibi > 0);
    SetText(priceLabel, daibi ? std::to_string(daibi) : PayData::EuroPrice(pay.GetPrice(payId)));
    const bool discounted = !daibi && payId != type + 6;
    SetShown(normalPriceObj, discounted);
    if (discounted) SetText(normalPriceLabel, PayData::EuroPrice(pay.GetPrice(type + 6)));
    // A pay policy above 1 swaps the buy button for the get button, which grants without the shop.
    const bool get = NewPlayerData::Instance().GetPayPolicy() > 1;
    SetShown(buyTrans, !get);
    SetShown(getTrans, get);
}

void GameGiftUI::ClickBuyButton() {
    // a pack sold for money or daibi is paid in the shop before it is granted
    const GiftType type = m_giftType;
    // The panel closes before the shop takes over. The link receives the pack's type, not its pay
    // id, and nothing is granted here.
    Hide();
    CallLink(RewardLinks::Get().buyGiftPack, static_cast<int>(type));
}

void GameGiftUI::ClickGetButton() { BuyGiftCallBack(true); }

void GameGiftUI::ClickCloseBtn() {
    // Under pay policy 3, closing this one pack grants it just as the get button does; other packs
    // simply close.
    if (NewPlayerData::Instance().GetPayPolicy() == 3 && m_giftType == GiftType_Mofashi)
        BuyGiftCallBack(true);
    else
        Hide();
}

// Coin and jewel packs can be granted repeatedly, the others only while GiftPacks still lists them
// as candidates. The shop's buttons are refreshed after the grant so that they can reflect it, and
// a failed purchase also refreshes and closes.
void GameGiftUI::BuyGiftCallBack(bool success) {
    if (success) {
        // a character pack is given once: a second time it would only hand out its coins again
        bool onSale = m_giftType == GiftType_Coin || m_giftType == GiftType_Jewel;
        for (int g : GiftPacks::Candidates()) onSale = onSale || g == m_giftType;
        if (onSale) GiftPacks::Grant(m_giftType + 6);
    }
    CallLink(RewardLinks::Get().refreshShopGiftButtons);
    Hide();
}

void GameGiftUI::Hide() { SetShown(panelObj, false); }

void GiftButtonsPanel::Show() {
    SetShown(panelObj, true);
    ReflushButtonsShow();
}

void GiftButtonsPanel::ReflushButtonsShow() {
    for (auto* b : {coinBtn, jewelBtn, noviceBtn, mofashiBtn, degulaBtn}) SetShown(b, false);
}

void GiftButtonsPanel::ClickGiftButton(int bid) {
    if (auto* g = GameGiftUI::Instance) g->Show(static_cast<GiftType>(bid));
}

} // namespace tavrin
