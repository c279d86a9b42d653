#pragma once
// The game's pictures, drawn in code and registered with the engine's picture
// registry: panels and buttons ("UI/..."), icons ("Icon/..."), treasure boxes,
// character icons ("CharacterIcon/<id>") and standing figures ("CharacterFigure/<id>")
// drawn from the hero figure, mission pictures ("Picture/<n>"), box
// pictures ("Picture/TB_Big|TB_Free|TB_Coin"), construction steps
// ("Picture/Task_<building>_<step>"), pay icons ("PayType/..."), and localised
// labels "LanImage/<prefix>_<language>" rendered from
// content/NewData/LanImageLabels.csv (Id,Prefix,L1..L5), with English built in
// for prefixes the table lacks.
#include <string>
#include <vector>

namespace tavrin {

struct GamePictures {
    // Registers every picture once; every scene builder calls it first.
    static void Install();
    // The fixed paths the game registers (without the numbered families).
    static std::vector<std::string> FixedPaths();
    // The label text for a LanImage prefix in a language (1..5; others read L1); empty when unknown.
    static std::string LabelText(const std::string& prefix, int language);
};

} // namespace tavrin
