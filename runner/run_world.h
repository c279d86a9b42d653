#pragma once
// Assembles the run world: run state, hero, camera target and rig, start camera,
// sky background and, while no track is wired, a straight test road.
#include "platform/core/scene.h"

namespace tavrin {

class CameraFollower;
class GameData;
class PlayerController;
class StraightRoad;

struct RunWorldOptions {
    bool developerKeys = false;  // the developer keyboard (A D W S F Q R T)
    // lay the straight test road when no track has installed the road hooks
    bool testRoadIfNoTrack = true;
};

struct RunWorld {
    engine::GameObject* root = nullptr;
    GameData* gameData = nullptr;
    PlayerController* player = nullptr;
    CameraFollower* camera = nullptr;
    StraightRoad* road = nullptr;  // null when the track lays the road

    static RunWorld Build(engine::Scene& scene, const RunWorldOptions& options = {});
    // The town's start button: a player in the town has finished the run tutorial.
    static void PrepareProfileForRun();
};

} // namespace tavrin
