#pragma once
#include <string>

namespace tavrin {

// A treasure box's contents and wait.
struct TB {
    std::string name;
    int time = 0;
    int gemNum = 0;
    int matNum = 0;
    int coinNumMax = 0;
    int coinNumMin = 0;
    std::string path;
    float getPropChance = 0.f;
    int OpenCoin = 0;
};

} // namespace tavrin
