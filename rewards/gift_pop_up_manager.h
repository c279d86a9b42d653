#pragma once
// The hooks for automatic gift offers (after the run guide, after the town guide, at a
// random moment). They offer nothing: when and whether to offer a pack is not settled.
#include "platform/core/behaviour.h"

namespace tavrin {

class GiftPopUpManager : public engine::Behaviour {
public:
    static inline GiftPopUpManager* Instance = nullptr;
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void GiftPopUpAfterRunGuide() {}
    void GiftPopUpAfterGuide() {}
    // the town's character button (2) and a shop closed after a purchase was started (3);
    // traced as {"event":"giftPopUp","condition":N}, nothing is offered
    void GiftPopUpRandomGift(int eventId);
    // a random pack type among 1 and 2, and 3..5 while they can still be bought
    int GetGiftType() const;
};

} // namespace tavrin
