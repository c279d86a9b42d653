#pragma once
// The shop window: jewels and daibi for money, two gift packs paid with daibi and three
// character packs for money (cheaper while a holiday or the player's first week lasts).
// It also keeps the two strings by which the town's windows find their way back after a
// detour through the shop or the treasure box window.
#include <functional>
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "platform/core/behaviour.h"
#include "rewards/gift_packs.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {



struct CommmodityShow {
    engine::ui::Image* Icon = nullptr;
    engine::ui::Text *getNum = nullptr, *RMBNum = nullptr;
};

struct GiftShow {
    engine::ui::Text *Price = nullptr, *CoinNum = nullptr, *JewelNum = nullptr;
};

class ShopController : public engine::Behaviour {
public:
    static inline ShopController* Instance = nullptr;

    static constexpr int kCommodityRows = 6;  // pay ids 1..6

    engine::GameObject* showObj = nullptr;
    engine::GameObject* resumeBuyObj = nullptr;
    std::vector<CommmodityShow> lists;
    std::vector<engine::GameObject*> YbgList;
    engine::GameObject *coinBtn = nullptr, *jewelBtn = nullptr, *noviceBtn = nullptr, *mofashiBtn = nullptr,
                       *degulaBtn = nullptr;
    std::vector<GiftShow> GiftList;  // the five packs, gift type order
    std::vector<engine::ui::Text*> packNames;  // their names, in the player's language
    std::vector<engine::GameObject*> normalP, disP;
    std::vector<engine::ui::Text*> normalPrice, disPrice, disLeaveTime, disTip;
    int holidayLeftDay = -1;
    engine::GameObject *successTipObj = nullptr, *DBObj = nullptr, *JEObj = nullptr;
    engine::ui::Text* numT = nullptr;
    engine::ui::Text *buySuccessT = nullptr, *shopTitleT = nullptr;
    std::vector<engine::ui::Image*> gImages;  // g1Image .. g5Image
    engine::ui::Image* okImage = nullptr;
    std::vector<engine::GameObject*> discountBadges;  // shown while a discount runs
    // the window lays out the gift buttons shown
    std::function<void()> onGiftButtonsChosen;
    std::string m_lastUITag;
    std::string m_lasUI;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    void CloseShopWindow();
    void BackToLastUI();
    void SetLastUITag(const std::string& tag) { m_lastUITag = tag; }
    void SetLastUI(const std::string& ui) { m_lasUI = ui; }
    void Buy(int id);
    void BuySuccess(int pid, const std::string& res);
    void BuyFail();
    void ClickCloseSuccessTip();
    void ClickGiftButton(int bid);
    void ClickBuyGiftButton(int gid);
    void BuyGiftCallBack(int gid, const std::string& res);
    void ClickResumeBuyBtn();
    void SetGiftButtonsShow();
    void SetHolidayLeaveTime();

    bool shown() const;
    int currentId() const { return currentId_; }
    bool hasClickedBuy() const { return hasClickedBuy_; }
    const std::string& leaveTimeText() const { return leaveTime_; }

    // Days left of the discount for `today`: the first week (first day = day of the
    // year of the first launch) or the holiday table; -1 when none runs.
    static int DiscountDaysLeft(int firstDayOfYear, const DateTime& today);
    // The pay item charged for gift pack 3..5 (discounted ids 21..23 while a discount runs)
    static int GiftPayId(int gid, bool discount) { return gid + (discount ? 18 : 6); }

private:
    // the window's own showing and hiding (the behaviour itself stays enabled)
    void OnShown();
    void OnHidden();
    void HideWindow();
    void SetRateTexts();
    void GrantPack(int payId);
    std::vector<int> candidates_;
    int currentId_ = -1;
    bool hasClickedBuy_ = false;
    std::string leaveTime_;
    int leaveTimeMinute_ = -1;
};

} // namespace tavrin
