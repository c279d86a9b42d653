#pragma once
#include <string>
// Builds the track into the run world and connects it to the hero: the road
// generator, the item spawner, the world curve, the track templates and pools,
// the hero's magnet and look-ahead behaviours, and the run's road/item hooks.
//
//   TrackWorld::InstallLinks();                       // the scene's wiring does this
//   RunWorld run = RunWorld::Build(scene, o);
//   TrackWorld track = TrackWorld::Build(run.root->transform());
//   if (bot) TrackWorld::AddBot(track);               // the autoplayer
namespace engine {
class Transform;
}

namespace tavrin {

class AutoPlayer;
class CurverControl;
class ItemsCreateManager;
class RoadCreaterManager;

struct TrackWorld {
    RoadCreaterManager* road = nullptr;
    ItemsCreateManager* items = nullptr;
    CurverControl* curve = nullptr;
    AutoPlayer* bot = nullptr;

    // `runRoot` is the run world's root; the hero must already be built under it.
    // `prewarm` fills the pools ahead (the game does; most tests need not).
    static TrackWorld Build(engine::Transform& runRoot, bool prewarm = true);
    // The road, item, curve and item-touch links of the run (runner/run_links.h): the track's
    // offer, installed by the scene's wiring file before the run world is built.
    static void InstallLinks();
    // Adds the magnet and look-ahead behaviours to the hero's volumes.
    static void AttachHeroChecks();
    // Instances made ahead so a run does not grow the pools in play.
    static void PrewarmPools();
    // The first model a track table names that no template builds ("NewData/GameItemData:
    // row 5 names 'J9_1', which no template builds"); empty when every name resolves.
    static std::string UnresolvedTemplate();
    // The autoplayer: plays the run through the same input path as a finger
    // (`tavrin --bot`). Put it anywhere in the run world, e.g. under its root.
    static AutoPlayer& AddBot(TrackWorld& world);
    static AutoPlayer& AddBot(engine::Transform* parent, bool autoRevive = false);
};

} // namespace tavrin
