#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tavrin {

// A playable character. The profile keeps only the id and the upgrade counts;
// the rest comes from the character table.
struct Character {
    int characterId = 0;
    std::string name;
    // per power slot (shield, double coin, plane, magnet as the table lists them): x start level, y maximum
    std::vector<engine::Vec2> originalAndMax;
    // upgrades bought: shield, double coin, magnet, aeroplane
    engine::Vec4 upgrateTimes{0.f};
    int coinPrice = 0;
    int gemPrice = 0;
    float RMBPrice = 0.f;
    int BulidID = 0;
    int FuHuoNum = 0;
    std::string fbxList;
    int costEachUpgrade = 0;
};

} // namespace tavrin
