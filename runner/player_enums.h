#pragma once

namespace tavrin {

enum PlayerState { PlayerState_Run = 0, PlayerState_Jump = 1, PlayerState_Roll = 2, PlayerState_Fly = 3, PlayerState_Dead = 4 };
enum PlayerLane { PlayerLane_Middle = 0, PlayerLane_Left = 1, PlayerLane_Right = 2 };
enum RoadHeight { RoadHeight_Road = 0, RoadHeight_HalfHighRoad = 1, RoadHeight_HighRoad = 2, RoadHeight_Ladder = 3 };

} // namespace tavrin
