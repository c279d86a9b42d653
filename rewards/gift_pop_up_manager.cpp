#include "rewards/gift_pop_up_manager.h"

#include <vector>

#include "rewards/gift_packs.h"
#include "rewards/reward_random.h"

namespace tavrin {

int GiftPopUpManager::GetGiftType() const {
    std::vector<int> types{GiftType_Coin, GiftType_Jewel};
    for (int g : GiftPacks::Candidates()) types.push_back(g);
    return types[static_cast<size_t>(RewardRandom::Range(0, static_cast<int>(types.size())))];
}

} // namespace tavrin
