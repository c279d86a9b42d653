#include "rewards/game_gift_ui.h"

#include <charconv>

#include "foundation/pay_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "rewards/reward_links.h"
#include "runflow/run_ui_common.h"

namespace tavrin {

using engine::CallLink;

void GameGiftUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool GameGiftUI::shown() const { return panelObj && panelObj->activeInHierarchy(); }

void GameGiftUI::Show(GiftType type) {
    if (shown() || type < GiftType_Coin || type > GiftType_Degula) return;
    m_giftType = type;
    SetShown(panelObj, true);
    InitShowByType();
}

void GameGiftUI::InitShowByType() {
    for (size_t i = 0; i < titles.size(); ++i) SetShown(titles[i], static_cast<int>(i) + 1 == m_giftType);
    for (size_t i = 0; i < contents.size(); ++i) SetShown(contents[i], static_cast<int>(i) + 1 == m_giftType);
    if (priceLabel) {
        char buf[32];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, PayData::Instance().GetPrice(m_giftType + 6));
        priceLabel->text = std::string(buf, ec == std::errc() ? p : buf);
    }
    const bool get = NewPlayerData::Instance().GetPayPolicy() > 1;
    SetShown(buyTrans, !get);
    SetShown(getTrans, get);
}

void GameGiftUI::ClickBuyButton() {
    // a pack sold for money or daibi is paid in the shop before it is granted
    const GiftType type = m_giftType;
    Hide();
    CallLink(RewardLinks::Get().buyGiftPack, static_cast<int>(type));
}

void GameGiftUI::ClickGetButton() { BuyGiftCallBack(true); }

void GameGiftUI::ClickCloseBtn() {
    if (NewPlayerData::Instance().GetPayPolicy() == 3 && m_giftType == GiftType_Mofashi)
        BuyGiftCallBack(true);
    else
        Hide();
}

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
