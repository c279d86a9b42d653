#include "characters/character_scene.h"

#include "characters/suit_change.h"
#include "platform/core/game_object.h"

namespace tavrin {

SuitChange& AddSuitChange(engine::GameObject& figure, bool interfaceLook) {
    auto& suit = figure.AddComponent<SuitChange>();
    suit.runMaterialList = SuitChange::RunSet();
    suit.uiMaterialList = SuitChange::UISet();
    suit.BuildLists();
    if (interfaceLook)
        suit.SetUITavrinMatirial();
    else
        suit.SetRunTavrinMatirial();
    return suit;
}

} // namespace tavrin
