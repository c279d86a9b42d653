/*
 * Runs the timed offer to go on after a death. Show opens it, Update counts it down, and it ends
 * either in PlayerRevive, which hides the panel and restarts the player, or in GameOverShow, which
 * hands the run over to the results. InCount is true while the offer is undecided, pauseTime holds
 * the clock, and closing_ marks the time when only the dim is left. The click handlers test
 * isShowing and InCount first, so a tap after the decision does nothing.
 */
#include "runflow/game_revive_ui.h"

#include <cmath>

#include "foundation/language_data.h"
#include "foundation/language_ids.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/game_buy_db_ui.h"
#include "runflow/run_ui_common.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "services/ad_helper.h"
#include "services/adv_mgr.h"

namespace tavrin {

// The argument is what is left before paying, so the first revive is asked with 3. The 0 for other
// values is never offered as a price, because Show ends the run when none are left.
int GameReviveUI::RevivePrice(int left) {
    switch (left) {
    case 3: return 10;
    case 2: return 20;
    case 1: return 40;
    default: return 0;
    }
}

void GameReviveUI::OnEnable() { ShowTexts(); }

// OnEnable calls this, so activating the panel in Show also refreshes the price after an earlier
// paid revive has lowered resurgenceNum.
void GameReviveUI::ShowTexts() {
    auto& lang = LanguageData::Instance();
    if (Tips1) Tips1->text = lang.GetLanguageById(47);
    if (Tips2) Tips2->text = lang.GetLanguageById(26);
    if (freeT) freeT->text = lang.GetLanguageById(48);
    if (AddT) AddT->text = lang.GetLanguageById(49);
    if (noThanksT) noThanksT->text = lang.GetLanguageById(kNoThanksText);
    if (titileImg) {
        LanImageInto(titlePath_, "revive");
        titileImg->sprite = engine::SpriteResources::Get(titlePath_);
    }
    if (coinNumTex && resurgenceNum >= 1 && resurgenceNum <= 3)
        coinNumTex->text = std::to_string(RevivePrice(resurgenceNum));
}

void GameReviveUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool GameReviveUI::isShowing() const { return gameObject().activeInHierarchy() && !closing_; }

void GameReviveUI::Show() {
    if (resurgenceNum <= 0) {
        GameOverShow();
        return;
    }
    // GameOverShow leaves closing_ set and the card hidden, so both are undone before the panel
    // opens again.
    closing_ = false;
    if (card) card->SetActive(true);
    gameObject().SetActive(true);
    m_pastTime = 0;
    m_TotalTime = 8;
    pauseTime = false;
    if (countTimeText) countTimeText->text = "8";
    if (progressImg) progressImg->fillAmount = 1;
    InCount = true;
    if (dbNum) dbNum->text = std::to_string(NewPlayerData::Instance().GetDaiBiNum());
    if (freeRevive) {
        freeRevive->gameObject().SetActive(false);
        freeRevive->set_interactable(false);
    }
    if (adRevive) adRevive->gameObject().SetActive(false);
    if (btn2T) {
        auto p = btn2T->localPosition();
        btn2T->set_localPosition({0, p.y, p.z});
    }
}

void GameReviveUI::Update() {
    if (pauseTime || !InCount) return;
    m_pastTime += engine::Time::deltaTime;
    // The seconds passed are rounded down: at 2.6 seconds the text is 8 - 2 = 6. A long last frame
    // can pass the total, so the text stops at 0 and the bar's fraction at 1.
    int shown = static_cast<int>(m_TotalTime) - static_cast<int>(std::floor(m_pastTime));
    if (countTimeText) countTimeText->text = std::to_string(shown < 0 ? 0 : shown);
    if (progressImg) progressImg->fillAmount = engine::mathf::Lerp(1.f, 0.f, std::min(m_pastTime / m_TotalTime, 1.f));
    if (m_pastTime >= m_TotalTime) {
        InCount = false;
        GameOverShow();
    }
}

// closing_ has to be set before the results open: GameSuccessUI::Show takes the dim down only when
// isShowing is already false. If the panel was not active, as when Show finds no revives left,
// there is no dim to keep and Hide is enough.
void GameReviveUI::GameOverShow() {
    InCount = false;
    ShowInterstitialCondition(6);
    if (card && gameObject().activeSelf()) {
        // the card goes; the dim waits for the results, so the run is never seen undimmed between
        card->SetActive(false);
        closing_ = true;
    } else {
        Hide();
    }
    GameData::Instance()->GameSuccessAddData(0.5f);
}

void GameReviveUI::ClickNoThanksBtn() {
    if (!isShowing() || !InCount) return;
    PlayUISound("se_105");
    GameOverShow();
}

void GameReviveUI::ClickCoinRevive() {
    if (!isShowing() || !InCount) return;  // the offer is over
    SendAnalytics(62);
    PlayUISound("se_101");
    int price = RevivePrice(resurgenceNum);
    auto& p = NewPlayerData::Instance();
    if (p.GetDaiBiNum() < price) {
        // The clock stands still while the shop is open, until ResumeTime is called. Nothing is
        // charged here; after buying daibi the player has to press the button again.
        pauseTime = true;
        if (auto* shop = GameBuyDBUI::Instance) {
            shop->InitUIInfo(price);
            shop->Show();
        } else {
            pauseTime = false;  // no shop to wait for
        }
        return;
    }
    // Only the paid way lowers this count, so free and ad revives do not raise the next price.
    --resurgenceNum;
    p.SetDaiBiNum(p.GetDaiBiNum() - price);
    PlayerRevive();
}

void GameReviveUI::ClickFreeReviveBtn() {
    if (!isShowing() || !InCount) return;
    auto* gd = GameData::Instance();
    // Free revives have their own count in GameData, which GameSuccessUI refills from the chosen
    // character on a replay.
    if (gd->reviveNum > 0) {
        --gd->reviveNum;
        PlayUISound("se_101");
        PlayerRevive();
    }
}

void GameReviveUI::ClickAdReviveBtn() {
    if (!isShowing() || !InCount) return;
    if (auto* m = ADVMgr::Instance())
        m->ShowVideoAdvs([this] { ResumeTime(); },
                         [this] {
                             PlayUISound("se_101");
                             PlayerRevive();
                         },
                         {}, {});
    PlayUISound("se_101");
    if (auto* h = AdHelper::Instance) h->ShowVideoAd(2);
}

// Only "1" earns the revive; any other answer lets the countdown go on.
void GameReviveUI::WatchAdCallBack(const std::string& res) {
    if (!isShowing()) return;  // a late answer after the offer ended revives nothing
    if (res == "1")
        PlayerRevive();
    else
        ResumeTime();
}

// The paid, free and ad ways all end here. Hide makes isShowing false, so a second ad answer for
// the same offer returns at the first line.
void GameReviveUI::PlayerRevive() {
    if (!isShowing()) return;  // one revive per offer
    InCount = false;
    Hide();
    if (auto* pc = PlayerController::Instance) pc->PlayerRevive();
}

// The daibi number is written again because the balance may have changed while the clock was held.
void GameReviveUI::ResumeTime() {
    pauseTime = false;
    if (dbNum) dbNum->text = std::to_string(NewPlayerData::Instance().GetDaiBiNum());
}

void GameReviveUI::Hide() {
    closing_ = false;
    gameObject().SetActive(false);
}

} // namespace tavrin
