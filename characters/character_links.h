#pragma once
// The shop's needs from the town above it (the pattern: runner/run_links.h): the town's
// warning panel, front panel and currency bars, and the windows a closing shop returns
// to. The main scene's wiring file installs them; an empty link is skipped.
#include <string>

#include "platform/core/link.h"

namespace tavrin {

// The kinds of the town's warning panel the shop opens.
enum class ShopWarning { Words, PopUp };

struct CharacterLinks : engine::LinkTable {
    CharacterLinks() : LinkTable("CharacterLinks") {}
    template <class Sig> using Link = engine::Link<Sig>;

    // town: SLGWarningController.OpenWarningPanel; `textId` the language text, or -1 with `text`
    Link<void(ShopWarning kind, int textId, const std::string& text)> openWarning{this, "openWarning"};
    // town: SLGController.showUI ("Shop", "Main")
    Link<void(const std::string& panel)> setFrontPanel{this, "setFrontPanel"};
    // town: the plain currency bar (CommonUp) and the bar with jewels (GemUp)
    Link<void(bool shown)> showCurrencyBar{this, "showCurrencyBar"};
    Link<void(bool shown)> showJewelBar{this, "showJewelBar"};
    // town: SLGController.Button_OpenDailyTask / Button_OpenTBWindow /
    // Button_OpenChangeCharacterWindow / Button_OpenTaskWindow, the windows the shop returns to
    Link<void()> openDailyTask{this, "openDailyTask"};
    Link<void()> openTBWindow{this, "openTBWindow"};
    Link<void()> openCharacterWindow{this, "openCharacterWindow"};
    Link<void()> openTaskWindow{this, "openTaskWindow"};
    // town: SLGWarningController.confirmButton, every listener removed
    Link<void()> clearConfirmListeners{this, "clearConfirmListeners"};

    static CharacterLinks& Get();
    static void Reset();
};

} // namespace tavrin
