#pragma once
// The shop's and the character window's needs from the town above it (the pattern: runner/run_links.h): the town's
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
    // town: SLGController.PlayerButton shown or hidden (the character window's own bar)
    Link<void(bool shown)> showPlayerButton{this, "showPlayerButton"};
    // town: SLGWarningController's obtain panel with `text`; its ObtainButton then goes to the
    // treasure box window (SLGController.Button_OpenShopWindowInMain) once
    Link<void(const std::string& text)> openObtain{this, "openObtain"};
    // town: its score bar, bottom row and right-edge buttons, hidden while the character
    // window's carousel stands over the town
    Link<void(bool shown)> showTownMenus{this, "showTownMenus"};
    // town: SLGRoleController.PlayRandomShow, the town hero's greeting
    Link<void()> rolePlayRandomShow{this, "rolePlayRandomShow"};

    static CharacterLinks& Get();
    static void Reset();
};

} // namespace tavrin
