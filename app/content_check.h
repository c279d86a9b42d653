#pragma once
// The content the game needs, checked once at launch: a missing or broken table
// or template stops the game with one line naming the file and the fault, before
// any scene is half built on it.
#include <string>

namespace tavrin {

class ContentCheck {
public:
    // The first fault found, as "NewData/GameItemData: no column 'AppearScene'"; empty when all is well.
    static std::string FirstFault();
};

} // namespace tavrin
