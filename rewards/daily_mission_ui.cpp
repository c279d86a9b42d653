/*
 * Fills the daily-mission window from the profile and the mission manager, and handles the streak
 * claim. Show opens the window and calls InitMissionInfoUI, which writes all its labels, pictures
 * and colours in one pass; Update then keeps the countdown going. A claim credits the reward
 * through the manager, moves the step on and raises the reward panel, whose timer panelLeft_ also
 * blocks further claims. When that timer runs out, Update hides the panel and fills the window
 * again. Calls to the rest of the town go through RewardLinks.
 */
#include "rewards/daily_mission_ui.h"

#include "foundation/daily_mission_data.h"
#include "foundation/language_data.h"
#include "foundation/time_tool.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "rewards/daily_mission_manager.h"
#include "rewards/reward_links.h"
#include "runflow/run_ui_common.h"

namespace tavrin {

// Clears the pointer only when it is still this object, so a window that woke later keeps its
// place.
void DailyMissionUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool DailyMissionUI::shown() const { return IsShown(window); }

void DailyMissionUI::Show() {
    engine::LogLine(engine::LogLevel::Info) << "Show daily";
    auto& l = RewardLinks::Get();
    engine::CallLink(l.setFrontPanel, std::string("Mission"));
    SetShown(window, true);
    engine::CallLink(l.showCurrencyBar, true);
    engine::CallLink(l.showJewelBar, false);
    InitMissionInfoUI();
}

void DailyMissionUI::Hide() {
    engine::LogLine(engine::LogLevel::Info) << "Hide daily";
    auto& l = RewardLinks::Get();
    engine::CallLink(l.setFrontPanel, std::string("Main"));
    SetShown(window, false);
    SetShown(LianRewardPanel, false);
    // Stops the reward panel's timer as well, so Update does not finish a panel that is already
    // hidden and a claim is possible on the next opening.
    panelLeft_ = -1;
    engine::CallLink(l.showJewelBar, true);
    engine::CallLink(l.showCurrencyBar, false);
    engine::CallLink(l.clearShopLastUI);
    ShowInterstitialCondition(3);
}

void DailyMissionUI::InitMissionInfoUI() {
    auto& p = NewPlayerData::Instance();
    auto& lang = LanguageData::Instance();
    auto* m = DailyMissionManager::Instance;
    // Without a manager the id is 0, so the branch below may use m unchecked.
    const int id = m ? m->CurrentMissionId() : 0;
    if (id > 0) {
        auto& t = DailyMissionData::Instance();
        SetShown(noMision, false);
        SetShown(hasMisson, true);
        if (missionIcon) missionIcon->sprite = engine::SpriteResources::Get("Picture/" + std::to_string(t.GetPictureId(id)));
        if (missionName) missionName->text = t.GetExplain(id);
        if (missionNum) missionNum->text = std::to_string(t.GetMissonNeedNum(id));
        if (missionName2) missionName2->text = t.GetExplain2(id);
        const int star = t.GetMissionStar(id);
        // The marks stand for one difficulty each, so a two-star mission shows the second entry
        // alone rather than two of them.
        for (size_t i = 0; i < statList.size(); ++i) SetShown(statList[i], static_cast<int>(i) + 1 == star);
        const int have = m->GetDailyNumsByType(t.GetDailyMissionType(id));
        const int need = t.GetMissonNeedNum(id);
        if (missionHint) missionHint->text = "(" + std::to_string(have) + "/" + std::to_string(need) + ")";
        // 7 of 20 fills 0.35 of the bar; a count past the target stays at 1, and a target of 0
        // leaves it empty instead of dividing by zero.
        if (progressFill) progressFill->fillAmount = need > 0 ? std::min(1.f, static_cast<float>(have) / need) : 0.f;
        auto info = p.GetDailyMissoinInfo();
        // The amount is the last entry of the mission text, so "5;32;1;1000" shows as "X1000".
        auto last = info.rfind(';');
        if (rewardCoinNum) rewardCoinNum->text = "X" + (last == std::string::npos ? std::string() : info.substr(last + 1));
    } else {
        SetShown(noMision, true);
        SetShown(hasMisson, false);
    }
    const int threshold = DailyMissionManager::CurrentThreshold();
    if (LianjiDay) LianjiDay->text = std::to_string(threshold) + lang.GetLanguageById(7);
    if (LianjiHint) LianjiHint->text = lang.GetLanguageById(14) + std::to_string(p.GetLianji()) + " " + lang.GetLanguageById(7) + ")";
    if (hintT) hintT->text = lang.GetLanguageById(13);
    if (hint2T) hint2T->text = lang.GetLanguageById(15);
    if (hint3T) hint3T->text = lang.GetLanguageById(16);
    if (titleImg) titleImg->sprite = engine::SpriteResources::Get(LanImage("mrrw"));
    if (getImg) getImg->sprite = engine::SpriteResources::Get(LanImage("lq"));
    const int next = p.GetLianjiReward();
    // Steps before the next claim are green, later ones gold once the streak reaches their
    // threshold and grey until then. With two steps claimed and a streak of 9, steps 0 and 1 are
    // green, step 2 (threshold 8) is gold and step 3 (12) is grey. The list may hold at most five
    // images, since its index goes straight into kStreakThresholds.
    for (size_t i = 0; i < streakSteps.size(); ++i)
        if (streakSteps[i])
            streakSteps[i]->color = p.GetLianji() >= DailyMissionManager::kStreakThresholds[i] && static_cast<int>(i) >= next
                                        ? engine::Color{1.f, 0.82f, 0.25f, 1.f}
                                        : static_cast<int>(i) < next ? engine::Color{0.55f, 0.8f, 0.45f, 1.f}
                                                                     : engine::Color{0.8f, 0.78f, 0.74f, 1.f};
    // No real countdown is negative, so the next Update writes the time into both labels again.
    shownSeconds_ = -1;
}

void DailyMissionUI::Update() {
    // A negative value means no reward panel is up. Unscaled time lets the panel close even when
    // the game's time scale is 0, and the refill afterwards shows the new step and threshold.
    if (panelLeft_ >= 0) {
        panelLeft_ -= engine::Time::unscaledDeltaTime;
        if (panelLeft_ < 0) {
            SetShown(LianRewardPanel, false);
            InitMissionInfoUI();
        }
    }
    if (!shown() || !DailyMissionManager::Instance) return;
    TimeSpan left = DailyMissionManager::GetRemainingTimeSpan();
    int secs = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(left).count());
    // The labels change once a second, not once a frame.
    if (secs == shownSeconds_) return;
    shownSeconds_ = secs;
    std::string t = TimeTool::GetTimeStrByTimeSpan(left);
    if (hasTime) hasTime->text = t;
    if (noTime) noTime->text = t;
}

void DailyMissionUI::ShowLianjiReward() {
    SetShown(LianRewardPanel, true);
    panelLeft_ = rewardPanelSeconds;
}

void DailyMissionUI::ClickGetLianjiReward() {
    SendAnalytics(70);
    auto& p = NewPlayerData::Instance();
    auto* m = DailyMissionManager::Instance;
    if (!m) return;
    // one claim per step: while the reward panel is up a second press does nothing
    if (panelLeft_ >= 0) return;
    // A streak that is too short opens the warning and leaves profile and step untouched.
    if (p.GetLianji() < DailyMissionManager::CurrentThreshold()) {
        engine::CallLink(RewardLinks::Get().openWarning, RewardWarning::PopUp, 17, std::function<void()>{});
        return;
    }
    int index = p.GetLianjiReward();
    if (index < 0 || index > 4) index = 0;
    // Steps 0 to 4 map to reward ids 10001 to 10005.
    auto granted = m->GetLianjiReward(index + DailyMissionManager::kFirstStreakRewardId);
    for (auto& g : granted) {
        engine::ui::Text* label = g.prop == 3 ? LianjiTailT : g.prop == 2 ? LianjiJewelT : LianjiCoinT;
        if (label) label->text = "X" + std::to_string(g.amount);
    }
    // The fifth claim, index 4, leads back to step 0.
    p.SetLianjiReward((index + 1) % 5);
    p.SaveData();  // the credit and the step move on together
    ShowLianjiReward();
}

} // namespace tavrin
