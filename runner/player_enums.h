#pragma once

namespace tavrin {

enum PlayerState { PlayerState_Run = 0, PlayerState_Jump = 1, PlayerState_Roll = 2, PlayerState_Fly = 3, PlayerState_Dead = 4 };
enum PlayerLane { PlayerLane_Middle = 0, PlayerLane_Left = 1, PlayerLane_Right = 2 };
enum RoadHeight { RoadHeight_Road = 0, RoadHeight_HalfHighRoad = 1, RoadHeight_HighRoad = 2, RoadHeight_Ladder = 3 };

// How the hero died: PlayerController::PlayerDead's type, the trace's "death" value and,
// but for a wall (played as a side hit), the animator's NormalDeadInt.
enum DeathType {
    DeathType_Tall = 1,    // ran into a tall obstacle
    DeathType_Low = 2,     // tripped on a low or collapsing obstacle, or fell into a disaster
    DeathType_Side = 3,    // hit while changing lane
    DeathType_Moving = 4,  // hit by a moving obstacle
    DeathType_Wall = 5,    // a ladder or a high wall
};

// The power-ups as the in-run display numbers its timers (GameMainUI.StartUsePropTime).
enum PropType {
    PropType_Brole = 1,  // the shield
    PropType_Magnet = 2,
    PropType_Plane = 3,
    PropType_DoubleCoin = 4,
    PropType_DoubleScore = 5,
};

} // namespace tavrin
