#pragma once
// Assembly of the characters' scene objects: the suit changer on a hero figure, and
// the character window with its carousel under a parent the town gives it:
//
//   CharacterWindow w = BuildCharacterWindow(townRoot.transform(), obtainPanel);
//   w.controller->Show();
//
// Buttons are named by their operation: Button_ShowNextCharacter, Button_ShowPreCharacter,
// Button_Buy, Button_Bulid, Button_Equip, Button_Ability1Upgrate .. Button_Ability4Upgrate,
// Button_OpenUpAbilityUpgrate, Button_OpenDownAbilityUpgrate, Button_CloseChangeCharacterWindow.
namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace tavrin {

class ChooseCharcterController;
class RolePreAndNext;
class SuitChange;

// Puts a suit changer on a figure (runner/hero_figure.h) with the game's material
// sets, dressed as the equipped character from its start on.
SuitChange& AddSuitChange(engine::GameObject& figure, bool interfaceLook);

struct CharacterWindow {
    ChooseCharcterController* controller = nullptr;
    RolePreAndNext* carousel = nullptr;
    // the 3D stage of the carousel (figures, lights, backdrop) and its camera
    engine::GameObject* stage = nullptr;
    engine::GameObject* camera = nullptr;
    // the town hero's suit changer: the character the window shows
    SuitChange* catSuitChange = nullptr;
};

// `obtainPanel`: the town's obtain panel, which gets the window's four material hints.
CharacterWindow BuildCharacterWindow(engine::Transform& parent, engine::Transform* obtainPanel);

} // namespace tavrin
