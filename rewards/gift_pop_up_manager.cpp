/*
 * Traces the moments at which a gift could be offered and picks a pack type at random.
 */
#include "rewards/gift_pop_up_manager.h"

#include <vector>

#include "platform/time/time.h"
#include "rewards/gift_packs.h"
#include "rewards/reward_links.h"
#include "rewards/reward_random.h"

namespace tavrin {

void GiftPopUpManager::GiftPopUpRandomGift(int eventId) {
    RewardTrace("{\"event\":\"giftPopUp\",\"frame\":" + std::to_string(engine::Time::frameCount) +
                ",\"condition\":" + std::to_string(eventId) + "}");
}

int GiftPopUpManager::GetGiftType() const {
    // Two types are there from the start, so Range has a choice even when Candidates returns an
    // empty list.
    std::vector<int> types{GiftType_Coin, GiftType_Jewel};
    for (int g : GiftPacks::Candidates()) types.push_back(g);
    return types[static_cast<size_t>(RewardRandom::Range(0, static_cast<int>(types.size())))];
}

} // namespace tavrin
