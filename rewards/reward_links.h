#pragma once
// The reward windows' upward needs (the pattern: runner/run_links.h): the town's warning
// panel, front panel and currency bars, the shop and the windows a closing box window
// returns to, and the town guide. The scene's wiring file installs them; an empty link
// is skipped (the windows work on their own).
#include <functional>
#include <string>

#include "platform/core/link.h"

namespace tavrin {

// The kinds of the town's warning panel the reward windows open.
enum class RewardWarning { Words, CallBack, Obtain, PopUp };

struct RewardLinks : engine::LinkTable {
    RewardLinks() : LinkTable("RewardLinks") {}
    template <class Sig> using Link = engine::Link<Sig>;

    // town: SLGWarningController.OpenWarningPanel with a language text; `goAndGet` is the
    // obtain panel's button (a daibi shortage), empty for the other kinds
    Link<void(RewardWarning kind, int textId, std::function<void()> goAndGet)> openWarning{this, "openWarning"};
    // town: SLGController.showUI, the name of the front panel ("TB", "Mission", "Main")
    Link<void(const std::string& panel)> setFrontPanel{this, "setFrontPanel"};
    // town: the plain currency bar, and the bar with jewels
    Link<void(bool shown)> showCurrencyBar{this, "showCurrencyBar"};
    Link<void(bool shown)> showJewelBar{this, "showJewelBar"};
    // town: SLGController.Button_TBShop, the treasure shop
    Link<void()> openTreasureShop{this, "openTreasureShop"};
    // shop: ShopController.m_lasUI, which window opened the box window ("HeroBuy",
    // "Build", "BoxOpen"), and its clearing
    Link<std::string()> shopLastUI{this, "shopLastUI"};
    Link<void()> clearShopLastUI{this, "clearShopLastUI"};
    // characters and town: the windows a closing box window returns to
    Link<void()> openCharacterWindow{this, "openCharacterWindow"};
    Link<void()> hideCharacterWindow{this, "hideCharacterWindow"};
    Link<void()> openTaskWindow{this, "openTaskWindow"};
    // characters: ShopController.SetGiftButtonsShow, after the gift panel granted a pack
    Link<void()> refreshShopGiftButtons{this, "refreshShopGiftButtons"};
    // characters: ShopController.ClickBuyGiftButton, the gift panel's buy button pays through the shop
    Link<void(int giftType)> buyGiftPack{this, "buyGiftPack"};
    // characters: the pay item the shop charges for gift pack 3..5 now (9..11, or 21..23
    // while a discount runs)
    Link<int(int giftType)> giftPackPayId{this, "giftPackPayId"};
    // town guide: a step of the guide
    Link<void(int step)> showGuideStep{this, "showGuideStep"};

    static RewardLinks& Get();
    static void Reset() { Get().LinkTable::Reset(); }
};

// One event object in the program's trace, when a trace is written.
void RewardTrace(const std::string& json);
bool RewardTracing();

} // namespace tavrin
