#pragma once
// The track's templates, built from primitives: road pieces for both themes and
// the two transitions, scenery groups (caves among them), every road item of
// the item table and the flight coin row "J1_99".
#include <string>
#include <vector>

namespace tavrin {

// Registers every track template (replacing earlier ones of the same names).
void RegisterTrackTemplates();
// Names of the item templates registered (for prewarming and tests).
const std::vector<std::string>& TrackItemTemplateNames();

// Coins per group template (the layouts rewrite some of them).
struct CoinCounts {
    static constexpr int Row = 8, Arc = 9, Slide = 8, Triple = 12, Diamond = 16, RowLong = 12, Zig = 7, RowShort = 5;
    static constexpr int FlyRow = 24;
};

} // namespace tavrin
