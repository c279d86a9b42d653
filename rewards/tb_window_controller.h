#pragma once
// The treasure-box window: the free box with its countdown to 20:00, the coin box, the
// first hang-on slot (start the wait, open free once it is over or at once for daibi),
// three queued slots, buying a big box, and the payment confirmation panel.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/pay_type.h"
#include "foundation/tb_type.h"
#include "platform/core/behaviour.h"
#include "profile/hangon_tb_data.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class GetObjectsShow;

class TBWindowController : public engine::Behaviour {
public:
    using CallBack = std::function<void()>;
    static inline TBWindowController* Instance = nullptr;

    static constexpr int kCoinBoxPrice = 40;     // daibi
    static constexpr int kBigBoxPrice = 3000;    // coins

    engine::GameObject* showObj = nullptr;
    engine::GameObject* confirmPanel = nullptr;
    engine::ui::Text* tip = nullptr;
    engine::ui::Image* payIcon = nullptr;
    engine::ui::Text* payNum = nullptr;
    engine::ui::Image* tbIcon = nullptr;
    engine::ui::Text* tbName = nullptr;
    engine::ui::Button* confirmButton = nullptr;
    GetObjectsShow* truelyOpenPanel = nullptr;
    engine::GameObject* openFreeTBButton = nullptr;
    engine::GameObject* freeClockcount = nullptr;
    engine::ui::Text* freeTBNumText = nullptr;
    engine::ui::Text* freeClockText = nullptr;
    engine::GameObject* bigHangonTBParent = nullptr;
    engine::ui::Image* chosenHangonTB = nullptr;
    engine::ui::Image* chosenHangonTBBG = nullptr;
    engine::GameObject* BugTB = nullptr;
    engine::GameObject* hangonTB2 = nullptr;
    engine::GameObject* hangonTB3 = nullptr;
    engine::GameObject* hangonTB4 = nullptr;
    engine::GameObject* hangonClockcount = nullptr;
    engine::ui::Text* hangonHangonClockText = nullptr;
    engine::GameObject* beginHangonButton = nullptr;
    engine::GameObject* OpenButton = nullptr;
    engine::GameObject* openHangonFreeButton = nullptr;
    engine::GameObject* openHangonCoinButton = nullptr;
    engine::ui::Text* atOnceNeedNum = nullptr;
    std::shared_ptr<engine::Sprite> smallBG, bigBG, smallTBIcon, bigTBIcon;
    engine::ui::Text* freeT = nullptr;
    engine::ui::Text* miaoT = nullptr;
    engine::ui::Text* needNumText = nullptr;
    // localised pictures of the window
    engine::ui::Image* tiitleImg = nullptr;
    engine::ui::Image* open1Img = nullptr;
    engine::ui::Image* ljdkImg = nullptr;
    engine::ui::Image* openAtOnceImg = nullptr;
    engine::ui::Image* open11Img = nullptr;
    engine::ui::Image* okImg = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void Show();
    void Hide();
    void OpenHide();
    bool shown() const;
    void RefreshHangonTB();
    void RefreshFreeTB();
    void RefreshBigHangonTB();
    void RefreshMiaoBi();

    void Button_OpenFreeTB();
    void Button_OpenCoinTB();
    void Button_BuyTBBox();
    void Button_BeginHangon();
    void SwitchHangonBox(int index);
    void Button_OpenAtOnceFree();
    void Button_OpenAtOnceCoin();
    void CloseTBWindow();
    void OpenConfirmPanel(TBType type, const std::string& tipStr, PayType payType, int payNumInt, CallBack method);
    void TruelyOpen(TBType type);
    int GetNeedNum();
    void GuideOpenBigBox();

    bool isHanging() const { return isHanging_; }
    // the hang-on list as last read (it changes only through this window or a run's pickup)
    const std::vector<HangonTBData>& slots() const { return slots_; }

private:
    void SetLabels();
    void ReadSlots();
    void StoreSlots();
    void ObtainDaibiWarning();
    void ConfirmPressed();
    // The open-now price of the first box now, 0 once its wait is over.
    int CurrentPrice(double elapsed) const;
    double FirstElapsed() const;
    bool FirstDone() const;
    // Saves the profile and then the free box's target preference.
    void Commit(bool freeTarget);

    bool isHanging_ = false;
    bool lastOpenKnown_ = false;
    std::vector<HangonTBData> slots_;
    std::optional<DateTime> firstBegin_;
    int firstNeed_ = 0;  // the first box's wait in seconds
    // what the text labels show now, so a steady frame writes nothing
    int shownFreeSeconds_ = -1, shownHangonSeconds_ = -1, shownPrice_ = -1;
    // the pending confirmation
    bool confirmOpen_ = false;
    TBType confirmType_ = TBType::CoinTB;
    PayType confirmPay_ = PayType::DAIBI;
    int confirmPrice_ = 0;
    CallBack confirmCallback_;
};

} // namespace tavrin
