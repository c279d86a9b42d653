/*
 * Offers one of two packs from the pay table, starts its payment and credits the player when the
 * payment reports success. InitUIInfo picks the pack and remembers its id, ClickBuyBtn passes that
 * id to PayManager, and BuySuccess grants the pack, saves the profile and closes the screen.
 * InitUIInfo should run before a purchase, since the id otherwise keeps its earlier value.
 */
#include "runflow/game_buy_db_ui.h"

#include "foundation/language_data.h"
#include "foundation/pay_data.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/game_revive_ui.h"
#include "runflow/run_ui_common.h"
#include "runner/run_trace.h"
#include "services/pay_manager.h"

namespace tavrin {

void GameBuyDBUI::OnEnable() {
    auto& lang = LanguageData::Instance();
    if (tips1) tips1->text = lang.GetLanguageById(52);
    if (tips2) tips2->text = lang.GetLanguageById(53);
}

void GameBuyDBUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool GameBuyDBUI::isShowing() const { return gameObject().activeInHierarchy(); }

void GameBuyDBUI::Show() { gameObject().SetActive(true); }

void GameBuyDBUI::Hide() {
    // Runs on every way out, since the close button and a finished purchase both end in Hide.
    if (auto* r = GameReviveUI::Instance; r && r->isShowing()) r->ResumeTime();
    gameObject().SetActive(false);
}

void GameBuyDBUI::InitUIInfo(int needNum) {
    if (needDb) needDb->text = std::to_string(needNum);
    auto& pay = PayData::Instance();
    // Pack 1 is taken when it covers the need by itself. If it held 100, a need of 100 would still
    // choose it and 101 would choose pack 2.
    myPayId = pay.GetCommodityData(1).getNum >= needNum ? 1 : 2;
    Commodity c = pay.GetCommodityData(myPayId);
    if (buyNum) buyNum->text = std::to_string(c.getNum);
    // the price as the shop shows it
    if (priceNum) priceNum->text = PayData::EuroPrice(c.RMBNum);
}

void GameBuyDBUI::ClickBuyBtn() {
    // the screen may be gone when a late answer comes
    if (auto* pm = PayManager::Instance) pm->Pay(myPayId, [](int pid, const std::string& res) {
        if (auto* s = Instance) s->BuySuccess(pid, res);
    });
}

void GameBuyDBUI::BuySuccess(int pid, const std::string& res) {
    // Any result other than "1" grants nothing and leaves the screen open.
    if (res != "1") return;
    // the pack that was paid for, even if the screen has since been set up for another
    int paid = pid == 1 || pid == 2 ? pid : myPayId;
    SendAnalytics(64);
    Commodity c = PayData::Instance().GetCommodityData(paid);
    auto& p = NewPlayerData::Instance();
    if (c.type == MoneyType::Jewel) {
        p.AddJewel(c.getNum);
        RunTrace::EmitGrant("jewels", c.getNum, paid);
    } else if (c.type == MoneyType::Daibi) {
        p.AddDaiBi(c.getNum);
        RunTrace::EmitGrant("daibi", c.getNum, paid);
    }
    // Saved only after the grant, so the stored profile includes it.
    p.SaveData();
    engine::LogLine(engine::LogLevel::Info) << "daibi pack " << paid << " bought: +" << c.getNum;
    Hide();
}

} // namespace tavrin
