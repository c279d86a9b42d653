#pragma once
// The pictures of the town map, painted in code once per process (no image
// files): the ground with its streets, river, parks and fields, the five looks
// of each of the twelve buildings, trees and the pictures of badges and effects.
// Looks are sprites whose pivot is the plot's centre; everything shares a few
// atlas pages so the map draws in a handful of batches.
#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace tavrin {

struct TownMapLayout;

struct TownArt {
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    // something small that moves on a finished building (or a building site)
    enum class LifeKind { Smoke, Flag, Glow, Beam, Balloon, Spin, Steam };
    struct Life {
        LifeKind kind;
        glm::vec2 at;        // offset from the plot's centre, world units
        float phase = 0;     // so neighbours do not move in step
        unsigned tint = 0xffffff;
    };
    struct Look {
        SpritePtr body;
        std::vector<Life> life;
    };

    SpritePtr ground;                         // the whole map, pivot at the map's centre
    std::array<std::array<Look, 5>, 12> looks;
    std::array<SpritePtr, 4> trees;           // pivot at the foot of the trunk
    std::array<SpritePtr, 2> bushes;
    SpritePtr fountain, statue, gazebo, flowerBed, bench, lamp, flowerPot, boat;
    SpritePtr smokePuff, flag, glow, beam, balloon, pinwheel, steam;
    SpritePtr dust, sparkle, hammer, plank;   // construction effect
    SpritePtr lockBadge, lockVeil, hintBadge, hintGlow, jifen;
    SpritePtr hand;                           // a clock hand, pivot at its axle
    SpritePtr cloudShadow;
    std::array<SpritePtr, 3> cats;            // decorative cats
    // street cars (hatchback, taxi, van, lorry): [0] heading up-right, [1] heading down-left
    std::array<std::array<SpritePtr, 2>, 4> cars;

    // what stands on the open ground and in the parks, back to front
    struct Prop {
        SpritePtr sprite;
        glm::vec2 at{0};
        bool flip = false;
        float scale = 1;
    };
    std::vector<Prop> props;
    std::vector<glm::vec2> catSpots;
    std::vector<glm::vec2> waterGlints;

    // painted once, on first use
    static const TownArt& Get();
    // a fresh painting (what Get caches); the start-up benchmark times it
    static std::unique_ptr<TownArt> Paint(const TownMapLayout& layout);
    // The same, with the ground's and the buildings' pixels painted on threads after it
    // returns; `background` keeps them (dropping it stops and joins them). Their textures
    // wait for the painting before they are uploaded or read.
    static std::unique_ptr<TownArt> Paint(const TownMapLayout& layout, std::shared_ptr<void>* background);
};

}  // namespace tavrin
