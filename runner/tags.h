#pragma once
// The object tags the run tells colliders apart by. The road pieces, the items and
// the hero set them in their templates; the hero's trigger and the track read them.
namespace tavrin::tags {

inline constexpr const char* kUntagged = "Untagged";
inline constexpr const char* kPlayer = "Player";  // the hero's trigger (and the hero itself)
inline constexpr const char* kMainCamera = "MainCamera";
// road surfaces and the triggers of road pieces
inline constexpr const char* kRoad = "Road";
inline constexpr const char* kHalfHighRoad = "HalfHighRoad";
inline constexpr const char* kHighRoad = "HighRoad";
inline constexpr const char* kLadderRoad = "LadderRoad";
inline constexpr const char* kRoadTurnCheck = "RoadTurnCheck";
inline constexpr const char* kLadder = "Ladder";
inline constexpr const char* kDisaster = "Disaster";
inline constexpr const char* kJumpBlock = "jumpblock";
// the track's: road items, a collapsing obstacle's trigger, the theme gate
inline constexpr const char* kItem = "Item";
inline constexpr const char* kAppearCollider = "AppearCollider";
inline constexpr const char* kDanQi = "DanQi";

} // namespace tavrin::tags
