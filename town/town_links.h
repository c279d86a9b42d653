#pragma once
// The town's calls into windows and figures that other folders build. Each window is
// one small interface; until its provider installs it, the town hides the button that
// opens it. Installed by the wiring of the main scene.
#include <functional>
#include <string>

#include "platform/core/math.h"

namespace tavrin {

struct TownLinks {
    // ChooseCharcterController and RolePreAndNext (characters)
    struct CharacterWindow {
        std::function<void()> show, hide, initRoles;
        std::function<bool()> shown;  // showObj active
        bool exists() const { return static_cast<bool>(show); }
    } characters;
    // TBWindowController (rewards)
    struct TreasureBoxWindow {
        std::function<void()> show, hide;
        std::function<bool()> shown;
        std::function<void(const std::string&)> setNeedNum;  // needNumText
        bool exists() const { return static_cast<bool>(show); }
    } treasureBoxes;
    // ShopController (characters)
    struct ShopWindow {
        std::function<void()> show;
        std::function<void(const std::string&)> setLastUITag, setLastUI;
        bool exists() const { return static_cast<bool>(show); }
    } shop;
    // SettingWindow (services)
    struct SettingsWindow {
        std::function<void()> init, show;
        bool exists() const { return static_cast<bool>(show); }
    } settings;
    // DailyMissionUI (rewards)
    struct DailyMissionWindow {
        std::function<void()> show, hide;
        std::function<bool()> shown;  // its first child active
        bool exists() const { return static_cast<bool>(show); }
    } dailyMissions;
    // GiftPopUpManager.GiftPopUpRandomGift (rewards); empty when no manager exists
    std::function<void(int kind)> giftPopUpRandomGift;
    // SLGRoleController, the walking town hero: SetToIdle, isMoving, SetTo
    std::function<void()> roleSetToIdle;
    std::function<bool()> roleIsMoving;
    std::function<void(engine::Vec3)> roleSetTo;
    // SuitChange of the town figure (characters)
    std::function<void(int characterId)> setSuit;

    static TownLinks& Get();
    static void Reset();
};

} // namespace tavrin
