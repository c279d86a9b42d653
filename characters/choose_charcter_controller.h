#pragma once
// The character window: browse the characters, see how each is obtained, buy it
// with coins or money, earn it by construction, equip it as the runner and upgrade
// its four powers with materials. The shown character is the one the town hero's
// suit changer wears (catSuitChange), so it survives closing and reopening.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "foundation/character.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
struct Finger;
struct Sprite;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class SuitChange;

class ChooseCharcterController : public engine::Behaviour {
public:
    static inline ChooseCharcterController* Instance = nullptr;

    // the four power slots: 0 shield, 1 double coins, 2 magnet, 3 aeroplane
    struct Slot {
        engine::Transform* up = nullptr;    // pips of the raised panel
        engine::Transform* down = nullptr;  // pips of the lowered panel
        engine::ui::Text* need = nullptr;   // "held/needed"
        engine::GameObject* control1 = nullptr;  // abilityN_1: the upgrade button
        engine::GameObject* control2 = nullptr;  // abilityN_2: shown while an upgrade plays
        engine::GameObject* control3 = nullptr;  // abilityN_3: the material picture of the button
        engine::GameObject* full = nullptr;      // imageN_4: the full mark of the raised panel
        engine::GameObject* downFull = nullptr;  // downImageN
        engine::Animator* slotAnim = nullptr;    // "AbilityUpSlotN"
    };

    engine::GameObject* coinsImg = nullptr;
    engine::GameObject* showObj = nullptr;
    engine::GameObject *upAbilityUpgratePanel = nullptr, *downAbilityUpgratePanel = nullptr;
    engine::GameObject *Light = nullptr, *Light1 = nullptr;
    engine::GameObject *equippedState = nullptr, *ownedState = nullptr, *lockedState = nullptr, *unBoughtState = nullptr;
    engine::GameObject* upArrow = nullptr;
    engine::GameObject* dontHadCharacterUpgradeMask = nullptr;
    engine::ui::Image* payIcon = nullptr;
    engine::ui::Text* payNum = nullptr;
    engine::ui::Text* characterName = nullptr;
    std::string coinIcon = "Icon/Coin", gemIcon = "Icon/Jewel", bulidcon = "Icon/Hammer", RmbIcon = "Icon/Euro";
    std::array<Slot, 4> slots;
    engine::Transform *stateAndSwitch = nullptr, *catCamera = nullptr, *upPos = nullptr, *downPos = nullptr;
    engine::Color maxColor{0.55f, 0.5f, 0.45f, 0.45f}, upgratedColor{1.f, 0.78f, 0.2f, 1.f};
    engine::GameObject *text1 = nullptr, *text2 = nullptr, *text3 = nullptr;
    engine::GameObject* cats = nullptr;  // the carousel's stage, shown by the town with the window
    engine::Animator* anim = nullptr;
    engine::Animator* loding1 = nullptr;  // the object "loding1": the browse flourish
    std::array<engine::GameObject*, 4> materialHints{};  // HuaBan, Coin2, XiTie, FJ
    engine::GameObject* FuHuo = nullptr;
    engine::ui::Text* FHNum = nullptr;
    engine::ui::Text *lockTips1 = nullptr, *lockTips2 = nullptr, *lockTips3 = nullptr;
    engine::ui::Image *equip1img = nullptr, *equip2img = nullptr, *equip21img = nullptr;
    engine::GameObject* HuiHua = nullptr;
    // the town hero's suit changer (the shown character) and the figure beside the menu
    SuitChange* catSuitChange = nullptr;
    SuitChange* chooseRoleSuitChange = nullptr;
    engine::GameObject* characterCamera = nullptr;
    // the buy button (hidden when the character has no price this window can take)
    engine::GameObject* buyButton = nullptr;
    engine::GameObject* bulidButton = nullptr;
    engine::ui::Text* lockNum = nullptr;  // the construction steps a locked character takes

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    bool shown() const;
    int currentId() const;
    void Show();
    void Hide();
    void Button_CloseChangeCharacterWindow();
    void RefreshCharacter();
    void Button_ShowNextCharacter();
    void Button_ShowPreCharacter();
    void Button_Buy();
    void BuyCharacterBack(int pid, const std::string& res);
    void Button_Bulid();
    void Button_Equip();
    void Button_Ability1Upgrate() { Upgrade(0); }
    void Button_Ability2Upgrate() { Upgrade(1); }
    void Button_Ability3Upgrate() { Upgrade(2); }
    void Button_Ability4Upgrate() { Upgrade(3); }
    void Button_OpenUpAbilityUpgrate();
    void Button_OpenDownAbilityUpgrate();
    void ChooseWindow();
    // The shown character when owned, with its upgrade counts; nothing otherwise.
    std::optional<Character> GetCharacter();
    // 1 equipped, 2 owned, 3 for sale, 4 locked
    int CheckCharacterState();

    // The material price of the next upgrade of a slot at a level (start + upgrades).
    static int MaterialNeed(int level);
    static int GetMaterialHeld(int slot);

private:
    void Upgrade(int slot);
    void SetAbilityUpgrate(Slot& s, int original, int upgrateTime, int max, int had, int need);
    void FingerSwipe(const engine::Finger& finger);
    void Grant(int characterId, const char* how);
    int swipeSub_ = 0;
    std::string needText_;  // reused for the "held/needed" texts
};

} // namespace tavrin
