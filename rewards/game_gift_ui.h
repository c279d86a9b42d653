#pragma once
// The gift panel: one pack with its title, content and price, and the strip of gift
// buttons that opens it. A paid pack is bought through the shop (which pays first);
// the plain "get" button, for a price policy above 1, grants it at once.
//
// Buttons (named by operation): `ClickBuyButton`, `ClickGetButton`, `ClickCloseBtn`;
// the strip's `ClickGiftButton` (one per pack, all hidden as the strip offers none).
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "rewards/gift_packs.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

namespace tavrin {

class GameGiftUI : public engine::Behaviour {
public:
    static inline GameGiftUI* Instance = nullptr;

    GiftType m_giftType = GiftType_None;
    engine::GameObject* panelObj = nullptr;
    std::vector<engine::GameObject*> titles, contents;  // one per gift type, type order 1..5
    engine::GameObject *buyTrans = nullptr, *getTrans = nullptr;
    engine::ui::Text* priceLabel = nullptr;
    // the texts that follow the player's language, per gift type 1..5 (a null entry: none)
    std::vector<engine::ui::Text*> titleTexts, catNames;
    // while a discount runs: the normal price, struck through, beside the one charged
    engine::GameObject* normalPriceObj = nullptr;
    engine::ui::Text* normalPriceLabel = nullptr;
    // the daibi picture before the price of a pack paid with daibi
    engine::GameObject* daibiIcon = nullptr;
    engine::ui::Text *getLabel = nullptr, *contentCaption = nullptr;

    void Awake() override { Instance = this; }
    void OnDestroy() override;

    void Show(GiftType type);
    void InitShowByType();
    void ClickBuyButton();
    void ClickGetButton();
    void ClickCloseBtn();
    void BuyGiftCallBack(bool success);
    void Hide();
    bool shown() const;
};

class GiftButtonsPanel : public engine::Behaviour {
public:
    static inline GiftButtonsPanel* Instance = nullptr;
    engine::GameObject* panelObj = nullptr;
    engine::GameObject *coinBtn = nullptr, *jewelBtn = nullptr, *noviceBtn = nullptr, *mofashiBtn = nullptr,
                       *degulaBtn = nullptr;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void Show();
    // the strip offers no button: every one ends hidden
    void ReflushButtonsShow();
    void ClickGiftButton(int bid);

private:
    static constexpr float posList[3] = {150, 0, -150};
};

} // namespace tavrin
