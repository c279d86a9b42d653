#pragma once
// The daibi purchase screen a run screen opens when the player lacks daibi:
// one of the two daibi packs of the pay table, paid through PayManager.
#include <string>

#include "platform/core/behaviour.h"

namespace engine::ui {
class Text;
}

namespace tavrin {

class GameBuyDBUI : public engine::Behaviour {
public:
    static inline GameBuyDBUI* Instance = nullptr;

    engine::ui::Text *needDb = nullptr, *buyNum = nullptr, *priceNum = nullptr, *tips1 = nullptr, *tips2 = nullptr;

    void Init() { Instance = this; }
    void OnEnable() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    void InitUIInfo(int needNum);
    void ClickBuyBtn();
    void BuySuccess(int pid, const std::string& res);
    void ClickCloseBtn() { Hide(); }

    bool isShowing() const;
    int payId() const { return myPayId; }

private:
    int myPayId = 1;
};

} // namespace tavrin
