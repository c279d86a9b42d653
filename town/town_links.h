#pragma once
// The town's needs from folders beside it (the pattern: runner/run_links.h): the
// windows that characters/, rewards/ and services/ build.
// Each window is one small interface, shown by its `...Show` link; until that link is
// installed the town hides the button that opens the window. The main scene's wiring
// file installs them.
#include <string>

#include "platform/core/link.h"
#include "platform/core/math.h"

namespace tavrin {

struct TownLinks : engine::LinkTable {
    TownLinks() : LinkTable("TownLinks") {}
    template <class Sig> using Link = engine::Link<Sig>;

    // characters: ChooseCharcterController Show / Hide / showObj active, RolePreAndNext.Init
    Link<void()> characterWindowShow{this, "characterWindowShow"};
    Link<void()> characterWindowHide{this, "characterWindowHide"};
    Link<bool()> characterWindowShown{this, "characterWindowShown"};
    Link<void()> characterWindowInitRoles{this, "characterWindowInitRoles"};
    // characters: ChooseCharcterController.Button_Ability1Upgrate (the guide's last lesson)
    Link<void()> characterAbility1Upgrate{this, "characterAbility1Upgrate"};
    // rewards: TBWindowController Show / Hide / showObj active, its needNumText
    Link<void()> treasureBoxWindowShow{this, "treasureBoxWindowShow"};
    Link<void()> treasureBoxWindowHide{this, "treasureBoxWindowHide"};
    Link<bool()> treasureBoxWindowShown{this, "treasureBoxWindowShown"};
    Link<void(const std::string&)> treasureBoxWindowSetNeedNum{this, "treasureBoxWindowSetNeedNum"};
    // rewards: TBWindowController.GuideOpenBigBox (the guide's free box) and CloseTBWindow
    Link<void()> treasureBoxGuideOpenBigBox{this, "treasureBoxGuideOpenBigBox"};
    Link<void()> treasureBoxWindowClose{this, "treasureBoxWindowClose"};
    // characters: ShopController Show, SetLastUITag, SetLastUI
    Link<void()> shopShow{this, "shopShow"};
    Link<void(const std::string&)> shopSetLastUITag{this, "shopSetLastUITag"};
    Link<void(const std::string&)> shopSetLastUI{this, "shopSetLastUI"};
    // services: SettingWindow Init, Show
    Link<void()> settingWindowInit{this, "settingWindowInit"};
    Link<void()> settingWindowShow{this, "settingWindowShow"};
    // rewards: DailyMissionUI Show / Hide / its first child active
    Link<void()> dailyMissionWindowShow{this, "dailyMissionWindowShow"};
    Link<void()> dailyMissionWindowHide{this, "dailyMissionWindowHide"};
    Link<bool()> dailyMissionWindowShown{this, "dailyMissionWindowShown"};
    // rewards: GiftPopUpManager.GiftPopUpRandomGift, when the manager exists
    Link<void(int kind)> giftPopUpRandomGift{this, "giftPopUpRandomGift"};
    // characters: SuitChange.SetSuit of the town figure
    Link<void(int characterId)> setSuit{this, "setSuit"};

    bool characterWindowExists() const { return static_cast<bool>(characterWindowShow); }
    bool treasureBoxWindowExists() const { return static_cast<bool>(treasureBoxWindowShow); }
    bool shopExists() const { return static_cast<bool>(shopShow); }
    bool settingWindowExists() const { return static_cast<bool>(settingWindowShow); }
    bool dailyMissionWindowExists() const { return static_cast<bool>(dailyMissionWindowShow); }
    // a window's "shown" question, false when the window does not exist
    static bool Asks(const Link<bool()>& shown) { return shown && shown(); }

    static TownLinks& Get();
    static void Reset();
};

} // namespace tavrin
