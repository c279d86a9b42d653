/*
 * Turns one opened box into credited rewards and a reveal paced by taps. GetObject rolls the
 * rewards, credits them to the profile and fills iconNumList; Update then counts openLeft_ down
 * and calls SetTouchEnable, which unlocks taps and shows the first reward. Button_image shows the
 * first item whose hadShow is still false and marks it, so the list itself is the record of
 * progress. The reveal reads balances but changes none. Button_CloseTruelyOpenPanel stops the
 * countdown and goes back to the box window.
 */
#include "rewards/get_objects_show.h"

#include <algorithm>

#include "foundation/character_data.h"
#include "foundation/convert_tool.h"
#include "foundation/errors.h"
#include "foundation/language_data.h"
#include "foundation/reward_data.h"
#include "platform/core/game_object.h"
#include "rewards/reward_random.h"
#include "platform/core/transform.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "rewards/reward_links.h"
#include "rewards/tb_window_controller.h"
#include "runflow/run_ui_common.h"

namespace tavrin {

namespace {

bool NeverDrawn(int row) { return row == 2 || row == 9 || row == 16 || row == 35 || row == 38; }

const char* PropName(int prop) {
    static const char* const k[] = {"none", "coin", "jewel", "daibi", "shield", "doubleCoin", "magnet", "plane"};
    return prop >= 1 && prop <= 7 ? k[prop] : "none";
}

const char* TypeName(TBType t) {
    switch (t) {
    case TBType::BigTB: return "big";
    case TBType::FreeTB: return "free";
    case TBType::CoinTB: return "coin";
    }
    return "none";
}

// Both ends can come up: Range leaves out its upper bound, so Between(1, 3) asks for Range(1, 4)
// and gives 1, 2 or 3.
int Between(int lo, int hi) { return RewardRandom::Range(lo, hi + 1); }

} // namespace

// Starts at 10 and adds the first level - 1 steps: level 1 costs 10, level 4 costs 10 + 2 + 2 + 2
// = 16. After the 14th step the price stays at 74, and a level below 1 costs 10.
int MaterialNeedAtLevel(int level) {
    static const int needValue[14] = {2, 2, 2, 2, 3, 3, 4, 4, 5, 6, 6, 7, 8, 10};
    int n = level - 1;
    int price = 10;
    for (int i = 0; i < n && i < 14; ++i) price += needValue[i];
    return price;
}

int GetObjectsShow::RewardIdFor(TBType type, int guideState) {
    // Below guide state 5 the box type is ignored here, so a big box then draws from 1003, not
    // 1004.
    if (guideState < 5) return kTutorialReward;
    switch (type) {
    case TBType::FreeTB: return kFreeReward;
    case TBType::CoinTB: return kCoinReward;
    case TBType::BigTB: return kBigReward;
    }
    return 0;
}

std::string GetObjectsShow::GetRewardPropsStr(int rewardId) {
    auto& t = RewardData::Instance();
    std::vector<int> candidates;
    for (int id = 1; id <= t.GetDataRow(); ++id)
        if (!NeverDrawn(id) && t.GetRewardId(id) == rewardId) candidates.push_back(id);
    // Checked before the first draw, so a throw uses up no random number and the removals below
    // can't empty the list before the fourth pick.
    if (candidates.size() < 4)
        throw IndexError("reward " + std::to_string(rewardId) + " has " + std::to_string(candidates.size()) +
                         " drawable rows; a box needs four");
    std::string out;
    for (int k = 0; k < 4; ++k) {
        size_t pick = static_cast<size_t>(RewardRandom::Range(0, static_cast<int>(candidates.size())));
        int row = candidates[pick];
        candidates.erase(candidates.begin() + static_cast<long>(pick));
        int spread = t.GetNumFloat(row);
        // GetObject keeps this amount for prop 2 alone among 1..7; it rolls the others again by
        // box type.
        int amount = t.GetNum(row) + (spread > 0 ? RewardRandom::Range(-spread, spread) : 0);
        if (k) out += '#';
        out += std::to_string(t.GetProp(row)) + ";" + std::to_string(amount);
    }
    return out;
}

void GetObjectsShow::GetObject(TBType type, bool needBackToSuccess) {
    auto& p = NewPlayerData::Instance();
    const int rewardId = RewardIdFor(type, p.GetGuideState());
    // roll everything first: a roll that fails credits nothing
    const std::string rolled = GetRewardPropsStr(rewardId);
    std::vector<IconNum> items;
    for (auto& entry : ConvertTool::StringToAnyTypeList<std::string>(rolled, '#').value_or(std::vector<std::string>{})) {
        auto pair = ConvertTool::StringToAnyTypeList<int>(entry, ';');
        // An entry that is not two numbers is dropped, so the display may have fewer than four
        // items; that is why it counts them with unshown().
        if (!pair || pair->size() < 2) continue;
        IconNum item;
        item.prop = (*pair)[0];
        int amount = (*pair)[1];
        const bool big = type == TBType::BigTB, coinBox = type == TBType::CoinTB;
        // The box type sets the range even when the guide state chose the reward id: coins are
        // 1200..1600 in a coin box, 600..1000 in a big one, 200..600 in a free one.
        if (item.prop >= 4 && item.prop <= 7) amount = big ? Between(15, 25) : coinBox ? Between(40, 60) : Between(10, 20);
        else if (item.prop == 1) amount = big ? Between(600, 1000) : coinBox ? Between(1200, 1600) : Between(200, 600);
        else if (item.prop == 3) amount = coinBox ? Between(4, 6) : Between(1, 3);
        item.amount = amount;
        item.text = "x" + std::to_string(amount);
        switch (item.prop) {
        case 1: item.iconSp = coin; break;
        case 2: item.iconSp = gem; break;
        case 3: item.iconSp = daibi; break;
        case 4: item.iconSp = mat1; break;
        case 5: item.iconSp = mat2; break;
        case 6: item.iconSp = mat3; break;
        case 7: item.iconSp = mat4; break;
        default: break;
        }
        items.push_back(std::move(item));
    }

    ShowInterstitialCondition(8);
    SetShown(panel, true);
    m_allRewardCount = 0;
    m_touch = false;
    m_bNeedBackToSuccess = needBackToSuccess;
    PlayUISound("openBox");
    shownType_ = type;
    SetShown(baoxiang1, type == TBType::FreeTB);
    SetShown(baoxiang2, false);
    SetShown(baoxiang3, type == TBType::CoinTB);
    SetShown(baoxiang4, type == TBType::BigTB);
    SetShown(m_showRewardObj, false);
    SetShown(closeButton, false);
    SetShown(ButtonImage, true);
    SetBoxFlag("Boxtrue");

    iconNumList = std::move(items);
    for (auto& item : iconNumList) {
        switch (item.prop) {
        case 1: p.SetCoinNum(p.GetCoinNum() + item.amount); break;
        case 2: p.SetJewelNum(p.GetJewelNum() + item.amount); break;
        case 3: p.SetDaiBiNum(p.GetDaiBiNum() + item.amount); break;
        case 4: p.SetMat_BroleNum(p.GetMat_BroleNum() + item.amount); break;
        case 5: p.SetMat_DoubleNum(p.GetMat_DoubleNum() + item.amount); break;
        case 6: p.SetMat_MagNum(p.GetMat_MagNum() + item.amount); break;
        case 7: p.SetMat_PlaneNum(p.GetMat_PlaneNum() + item.amount); break;
        default: break;
        }
        if (RewardTracing()) RewardTrace(std::string("{\"event\":\"reward\",\"id\":") + std::to_string(rewardId) + ",\"kind\":\"" +
                    PropName(item.prop) + "\",\"amount\":" + std::to_string(item.amount) + ",\"from\":\"" +
                    TypeName(type) + "Box\"}");
    }
    // Taken once the list is filled; Button_image compares it with the count left to recognise the
    // first reward.
    m_allRewardCount = unshown();
    openLeft_ = openSeconds;
}

void GetObjectsShow::Update() {
    // A negative openLeft_ means no opening is running. Unscaled time keeps the countdown going
    // while game time is stopped.
    if (openLeft_ < 0) return;
    openLeft_ -= engine::Time::unscaledDeltaTime;
    if (openLeft_ < 0) SetTouchEnable();
}

int GetObjectsShow::unshown() const {
    return static_cast<int>(std::count_if(iconNumList.begin(), iconNumList.end(), [](auto& i) { return !i.hadShow; }));
}

void GetObjectsShow::SetTouchEnable() {
    openLeft_ = -1;
    // A second call must not reach Button_image, or it would show another reward without a tap.
    if (m_touch) return;
    m_touch = true;
    Button_image();
}

void GetObjectsShow::SetBoxFlag(const char* flag) { boxFlag_ = flag; }

// The pointer leads into iconNumList and lasts until that list is cleared or replaced; null means
// nothing is left to show.
const GetObjectsShow::IconNum* GetObjectsShow::GetCurrentReward() const {
    for (auto& i : iconNumList)
        if (!i.hadShow) return &i;
    return nullptr;
}

void GetObjectsShow::Button_image() {
    if (!m_touch) return;  // the box is still opening
    SetShown(ButtonImage, true);
    auto* cur = const_cast<IconNum*>(GetCurrentReward());
    // Reached when nothing in the list is unseen, as when no entry was usable; the close button
    // then comes up so the player can leave.
    if (!cur) {
        iconNumList.clear();
        SetShown(ButtonImage, false);
        SetShown(closeButton, true);
        return;
    }
    // Counted before cur is marked, so it includes the reward about to show: with four rewards the
    // calls see 4, 3, 2, 1 and set first, second, third, fourth.
    const int n = unshown();
    if (n == 1) {
        SetBoxFlag("fourth");
        SetShown(ButtonImage, false);
        SetShown(closeButton, true);
    } else if (n == 2) SetBoxFlag("third");
    else if (n == 3) SetBoxFlag("second");
    else SetBoxFlag(n == m_allRewardCount ? "first" : "Boxtrue");

    SetShown(m_showRewardObj, false);
    if (showImg) showImg->sprite = cur->iconSp;
    if (showText) showText->text = cur->text;
    if (AddShowText) AddShowText->transform().set_localPosition({181, 0, 0});

    auto& p = NewPlayerData::Instance();
    auto& lang = LanguageData::Instance();
    if (cur->prop >= 4 && cur->prop <= 7) {
        const int slot = cur->prop - 4;  // shield, double coin, magnet, aeroplane
        if (LeveShowImg) LeveShowImg->sprite = slot == 0 ? HuaBan : slot == 1 ? DoubleCoin : slot == 2 ? XiTie : FJ;
        const int balance = slot == 0 ? p.GetMat_BroleNum() : slot == 1 ? p.GetMat_DoubleNum()
                          : slot == 2 ? p.GetMat_MagNum() : p.GetMat_PlaneNum();
        // table entries list shield, double coin, aeroplane, magnet
        const size_t entry = slot == 2 ? 3 : slot == 3 ? 2 : static_cast<size_t>(slot);
        bool canUpgrade = false;
        for (auto& owned : p.GetHadCharacters()) {
            Character c = CharacterData::Instance().GetCharacter(owned.characterId);
            if (entry >= c.originalAndMax.size()) continue;
            // upgrateTimes follows the prop order, so it is picked by slot, while originalAndMax
            // needs the reordered entry.
            const int count = static_cast<int>(slot == 0 ? owned.upgrateTimes.x : slot == 1 ? owned.upgrateTimes.y
                                               : slot == 2 ? owned.upgrateTimes.z : owned.upgrateTimes.w);
            const int start = static_cast<int>(c.originalAndMax[entry].x);
            const int max = static_cast<int>(c.originalAndMax[entry].y);
            // The level is upgrades done plus start level: 2 upgrades from level 1 make level 3,
            // priced 10 + 2 + 2 = 14, and with a max of 8 the test 3 < 7 passes.
            if (balance >= MaterialNeedAtLevel(count + start) && count + start < max - 1) {
                canUpgrade = true;
                break;
            }
        }
        if (AddShowText) AddShowText->text = lang.GetLanguageById(canUpgrade ? 57 : 58);
    } else {
        if (LeveShowImg) LeveShowImg->sprite = cur->iconSp;
        if (AddShowText) {
            int balance = cur->prop == 1 ? p.GetCoinNum() : cur->prop == 2 ? p.GetJewelNum() : p.GetDaiBiNum();
            // GetObject credited the whole box already, so this balance includes the reward on
            // show and any like it still unseen.
            AddShowText->text = std::to_string(balance);
            AddShowText->transform().set_localPosition({90, 0, 0});
        }
    }
    SetShown(m_showRewardObj, true);
    cur->hadShow = true;
}

void GetObjectsShow::Button_CloseTruelyOpenPanel() {
    auto& p = NewPlayerData::Instance();
    PlayUISound("se_105");
    SetShown(ButtonImage, true);
    // Ends a running countdown, so Update can't reveal a reward after the panel is closed.
    openLeft_ = -1;
    m_touch = false;
    SetShown(panel, false);
    SetShown(m_showRewardObj, false);
    if (window) {
        window->RefreshMiaoBi();
        window->Show();
    }
    if (p.GetGuideState() == 3) {
        engine::CallLink(RewardLinks::Get().showGuideStep, 20);
    }
}

} // namespace tavrin
