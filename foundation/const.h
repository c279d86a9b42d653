#pragma once

namespace tavrin {

// Timing constants of the character screen's animations.
struct Const {
    static constexpr float Time_XingXingFeiRu = 0.f;
    static constexpr float Time_ChooseCharacterMove = 1.f;
    static constexpr float Time_ChooseCharacter = 0.f;
};

} // namespace tavrin
