#pragma once
// Pictures by path, made in code and cached. Every path the game names
// resolves: panels and buttons ("UI/..."), icons ("Icon/..."), treasure boxes,
// character icons ("CharacterIcon/<id>"), mission pictures ("Picture/<n>"),
// box pictures ("Picture/TB_Big|TB_Free|TB_Coin"), construction steps
// ("Picture/Task_<building>_<step>"), pay icons ("PayType/..."), and localised labels "LanImage/<prefix>_<language>"
// rendered from content/NewData/LanImageLabels.csv (Id,Prefix,L1..L5), with
// English built in for prefixes the table lacks. An unknown path gives a
// magenta-and-black checker (Sprite::placeholder set) and one log line.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace engine {

class SpriteResources {
public:
    // Never null.
    static std::shared_ptr<Sprite> Get(const std::string& path);
    // Made in code without falling back to the placeholder.
    static bool Has(const std::string& path);
    // The label text for a LanImage prefix in a language (1..5; others read L1); empty when unknown.
    static std::string LabelText(const std::string& prefix, int language);
    // Forgets every cached picture and the label table (tests change content).
    static void Clear();
    // The fixed names the factory knows (without the numbered families).
    static std::vector<std::string> KnownPaths();
};

} // namespace engine
