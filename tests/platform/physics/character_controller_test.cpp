/*
 * Moves a capsule controller through small scenes of boxes and checks where it ends up, which
 * collision flags it reports and which hits reach the scripts on its object. Scenes come from the
 * shared box and hero builders, and the expected positions follow from box faces, the 0.5 radius
 * and the 2 m height. Movement is driven directly through Move, through Walker, which adds
 * gravity, or from a script's Update. Grounded state and flags describe the latest Move, so they
 * are read after it and before the next one.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace engine;
using namespace physics_test;

namespace {

class ControllerTest : public tavrin::testing::EngineTest {};

// Walks forward with simple gravity; the downward push while grounded keeps the body on the ground.
struct Walker {
    // Borrowed, so a Walker lasts no longer than its scene: tests that reset the scene make a
    // fresh one per case.
    CharacterController& cc;
    float vy = -0.5f;
    void Step(float forward, float dt = 1.f / 60.f) {
        // Uses the grounded state left by the previous Move. On the ground the speed is pinned to
        // -0.5, a push of about 0.008 m per frame; in the air it grows by 0.5 per frame at the
        // default dt, so the first airborne step runs at -1.
        vy = cc.isGrounded() ? -0.5f : vy - 30.f * dt;
        cc.Move(Vec3(0, vy * dt, forward * dt));
    }
};

TEST_F(ControllerTest, ClimbsALowStepAndFallsOffItsFarEdge) {
    MakeBox("Ground", Vec3(0, -0.5f, 10), Vec3(10, 1, 40), "Road");
    // The top is at 0.25 and the box spans z 5 to 10, which gives the z limits used in the loop.
    MakeBox("Step", Vec3(0, 0.125f, 7.5f), Vec3(4, 0.25f, 5), "HalfHighRoad");
    auto& cc = MakeHero(Vec3(0, 0.05f, 0));
    Walker w{cc};
    auto& t = cc.transform();
    bool airborneBeforeStep = false, airborneAfterStep = false;
    float highest = -1;
    while (t.position().z < 16) {
        w.Step(6.f);
        float z = t.position().z;
        // The hero starts 0.05 above the ground and takes about three frames, 0.3 m forward, to
        // land; the z > 0.5 limit leaves that drop out.
        if (z < 4 && !cc.isGrounded() && z > 0.5f) airborneBeforeStep = true;
        if (z > 6 && z < 9) {
            EXPECT_TRUE(cc.isGrounded()) << "z " << z;
            EXPECT_NEAR(t.position().y, 0.25f, 0.01f) << "on the step at z " << z;
        }
        if (z > 10 && !cc.isGrounded()) airborneAfterStep = true;
        highest = std::max(highest, t.position().y);
    }
    EXPECT_FALSE(airborneBeforeStep);
    EXPECT_TRUE(airborneAfterStep) << "walking off the edge leaves the ground";
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(t.position().y, 0.f, 0.01f);
    // The step top is 0.25, so climbing may not lift the body visibly above it, even for one
    // frame.
    EXPECT_LT(highest, 0.3f);
    EXPECT_TRUE(cc.collisionFlags() & Below);
}

TEST_F(ControllerTest, BoxesAboveTheStepOffsetStopTheBodyFromTheSide) {
    struct Case { float height; bool climbs; };
    // Only the 0.2 box is low enough to step onto. The other two must act as walls, whether the
    // body could see over them or not.
    for (Case c : {Case{0.2f, true}, Case{0.6f, false}, Case{3.f, false}}) {
        app().ResetScene();
        MakeBox("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 40), "Road");
        auto& wall = MakeBox("Block", Vec3(0, c.height / 2, 5), Vec3(2, c.height, 1), "HighRoad");
        auto& cc = MakeHero(Vec3(0, 0.01f, 0));
        auto& rec = cc.gameObject().AddComponent<Recorder>();
        Walker w{cc};
        // 120 steps of 8/60 m ask for 16 m, far past the block's back face at 5.5 yet short of the
        // ground's end at 20.
        for (int i = 0; i < 120; ++i) w.Step(8.f);
        float z = cc.transform().position().z;
        if (c.climbs) {
            EXPECT_GT(z, 6.f) << "height " << c.height;
            continue;
        }
        // front face at 4.5, radius 0.5
        EXPECT_NEAR(z, 4.f, 0.01f) << "height " << c.height;
        EXPECT_NEAR(cc.transform().position().y, 0.f, 0.01f) << "height " << c.height;
        EXPECT_TRUE(cc.collisionFlags() & Sides) << "height " << c.height;
        EXPECT_TRUE(cc.isGrounded());
        ASSERT_FALSE(rec.hits.empty());
        bool wallHit = false;
        // The recorder gathers hits from the whole walk, ground included, so the block is looked
        // up by address.
        for (auto& h : rec.hits) wallHit |= h.collider == &wall;
        EXPECT_TRUE(wallHit);
        EXPECT_NEAR(rec.hits.back().moveDirection.z, 1.f, 0.01f);
    }
}

TEST_F(ControllerTest, SlidesAlongAWall) {
    MakeBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 60), "Road");
    // The near face is at x 2, so a body of radius 0.5 stops with its centre at 1.5. At 0.1 per
    // move it gets there after about 15 of the 60 moves.
    MakeBox("Wall", Vec3(2.5f, 1.5f, 0), Vec3(1, 3, 60));
    auto& cc = MakeHero(Vec3(0, 0.01f, 0));
    // 45 degrees into the wall: the part along the wall survives
    for (int i = 0; i < 60; ++i) cc.Move(Vec3(0.1f, -0.001f, 0.1f));
    Vec3 p = cc.transform().position();
    EXPECT_NEAR(p.x, 1.5f, 0.01f);
    // Sixty moves of 0.1 along z give 6 if the wall takes away only the x part.
    EXPECT_NEAR(p.z, 6.f, 0.25f);
    EXPECT_NEAR(p.y, 0.f, 0.01f);
    EXPECT_TRUE(cc.collisionFlags() & Sides);
    // and a move straight into it goes nowhere
    cc.Move(Vec3(0.3f, 0, 0));
    EXPECT_NEAR(cc.transform().position().x, 1.5f, 0.01f);
}

// The hero script moves in Update, as the game does, and counts hits per frame.
struct PressingMover : Behaviour {
    // Must be set after AddComponent and before the first frame, because Update uses it unchecked.
    CharacterController* cc = nullptr;
    int frames = 0, groundedFrames = 0;
    std::vector<int> hitsPerFrame;
    int hitsThisFrame = 0;
    void Update() override {
        // Hits are delivered while Move runs, so the counter is cleared just before it and stored
        // just after. This also discards hits left over from moves made outside Update.
        hitsThisFrame = 0;
        cc->Move(Vec3(0, -0.01f / 60.f, 0));
        hitsPerFrame.push_back(hitsThisFrame);
        ++frames;
        if (cc->isGrounded()) ++groundedFrames;
    }
    void OnControllerColliderHit(ControllerColliderHit& hit) override {
        ++hitsThisFrame;
        EXPECT_EQ(hit.gameObject().tag(), "Road");
        EXPECT_GT(hit.normal.y, 0.99f);
        EXPECT_EQ(hit.controller, cc);
    }
};

TEST_F(ControllerTest, StandingStillReportsTheGroundEveryFrame) {
    MakeBox("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), "Road");
    auto& cc = MakeHero(Vec3(0, 0.3f, 0));
    auto& mover = cc.gameObject().AddComponent<PressingMover>();
    mover.cc = &cc;
    // drop onto the road first
    for (int i = 0; i < 60 && !cc.isGrounded(); ++i) cc.Move(Vec3(0, -0.05f, 0));
    ASSERT_TRUE(cc.isGrounded());
    Frames(30);
    ASSERT_EQ(mover.frames, 30);
    EXPECT_EQ(mover.groundedFrames, 30);
    // One contact gives one callback per Move: neither a missed frame nor a double report is
    // accepted.
    for (int n : mover.hitsPerFrame) EXPECT_EQ(n, 1);
    EXPECT_NEAR(cc.transform().position().y, 0.f, 0.01f);
}

TEST_F(ControllerTest, RunsAcrossRoadPieceSeamsWithoutSnagging) {
    // pieces laid end to end, as the road is; a 0.2 m frame crosses each seam at some offset
    for (int p = 0; p < 4; ++p) MakeBox("Piece", Vec3(0, -0.5f, p * 64.f + 32.f), Vec3(8, 1, 64), "Road");
    auto& cc = MakeHero(Vec3(0, 0.001f, 60));
    auto& rec = cc.gameObject().AddComponent<Recorder>();
    cc.Move(Vec3(0, -0.01f, 0));
    // 0.275 m per move, so 500 moves run from z 60 to 197.5 and cross the seams at 64, 128 and
    // 192.
    const float step = 16.5f / 60.f;
    for (int i = 0; i < 500; ++i) {
        float z0 = cc.transform().position().z;
        // Cleared before each move so that the check below cannot pass on an older hit.
        rec.hits.clear();
        cc.Move(Vec3(0, -0.01f / 60.f, step));
        ASSERT_NEAR(cc.transform().position().z - z0, step, 1e-4f) << "at z " << z0;
        ASSERT_TRUE(cc.isGrounded()) << "at z " << z0;
        ASSERT_NEAR(cc.transform().position().y, 0.f, 0.005f) << "at z " << z0;
        ASSERT_FALSE(rec.hits.empty()) << "the road is reported every frame, at z " << z0;
        EXPECT_FALSE(cc.collisionFlags() & Sides) << "at z " << z0;
    }
}

TEST_F(ControllerTest, LandsOnTheSurfaceBelowAndReportsWhichOne) {
    struct Case { float top; const char* tag; };
    for (Case c : {Case{0, "Road"}, Case{1.5f, "HalfHighRoad"}, Case{3, "HighRoad"}}) {
        app().ResetScene();
        MakeBox("Surface", Vec3(0, c.top - 0.5f, 0), Vec3(4, 1, 4), c.tag);
        auto& cc = MakeHero(Vec3(0, 6, 0));
        auto& rec = cc.gameObject().AddComponent<Recorder>();
        CollisionFlags f = cc.Move(Vec3(0, -10, 0));  // a quick drop to the ground
        EXPECT_TRUE(f & Below) << c.tag;
        EXPECT_NEAR(cc.transform().position().y, c.top, 0.005f) << c.tag;
        ASSERT_EQ(rec.hits.size(), 1u) << c.tag;
        EXPECT_EQ(rec.hits[0].gameObject().tag(), c.tag);
        EXPECT_NEAR(rec.hits[0].point.y, c.top, 1e-3f);
        // The length is the distance travelled up to the contact, not the 10 m requested: landing
        // on the 1.5 surface gives 4.5.
        EXPECT_NEAR(rec.hits[0].moveLength, 6 - c.top, 0.01f);
    }
}

TEST_F(ControllerTest, WalksUpGentleRampsAndNotSteepOnes) {
    struct Case { float degrees; bool climbs; };
    for (Case c : {Case{20, true}, Case{60, false}}) {
        app().ResetScene();
        MakeBox("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 60), "Road");
        // a tilted plank rising toward +z, its low end buried in the ground
        float th = c.degrees * mathf::Deg2Rad;
        // Half the plank's 10 m length is 5, so this centre puts the middle of the low end at z 8,
        // y -0.25. With the 0.5 thickness the top edge there lies just under the ground, leaving
        // no lip to climb.
        Vec3 mid(0, 5 * std::sin(th) - 0.25f, 8 + 5 * std::cos(th));
        auto& ramp = MakeBox("Ramp", mid, Vec3(4, 0.5f, 10), "LadderRoad");
        // A negative x angle raises the +z end.
        ramp.transform().set_eulerAngles(Vec3(-c.degrees, 0, 0));
        auto& cc = MakeHero(Vec3(0, 0.01f, 4));
        Walker w{cc};
        for (int i = 0; i < 75; ++i) w.Step(6.f);
        Vec3 p = cc.transform().position();
        if (!c.climbs) {
            EXPECT_LT(p.z, 9.f) << c.degrees;
            EXPECT_LT(p.y, 0.6f) << c.degrees;
            continue;
        }
        ASSERT_GT(p.z, 10.f);
        ASSERT_LT(p.z, 12.5f);
        // top face: through mid + up*0.25 with slope tan(th)
        Vec3 up(0, std::cos(th), -std::sin(th));
        Vec3 top = mid + up * 0.25f;
        float surface = top.y + std::tan(th) * (p.z - top.z);
        // The rounded bottom touches the slope beside its lowest point. Its centre is 0.5/cos(th)
        // above the surface, measured vertically, and the feet are 0.5 below that centre: at 20
        // degrees they hover about 0.03 over the surface.
        EXPECT_NEAR(p.y, surface + 0.5f / std::cos(th) - 0.5f, 0.02f);
        EXPECT_TRUE(cc.isGrounded());
    }
}

TEST_F(ControllerTest, JumpingLeavesTheGroundAndTheCeilingStopsIt) {
    MakeBox("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), "Road");
    MakeBox("Ceiling", Vec3(0, 3.5f, 0), Vec3(10, 1, 10));
    auto& cc = MakeHero(Vec3(0, 0.01f, 0));
    cc.Move(Vec3(0, -0.01f, 0));
    ASSERT_TRUE(cc.isGrounded());
    CollisionFlags f = cc.Move(Vec3(0, 0.2f, 0));
    EXPECT_FALSE(cc.isGrounded());
    // Flags are those of this move alone; the ground contact of the move before does not carry
    // over.
    EXPECT_EQ(f, None);
    f = cc.Move(Vec3(0, 5, 0));
    EXPECT_TRUE(f & Above);
    // head at 3 means feet at 1
    EXPECT_NEAR(cc.transform().position().y, 1.f, 0.01f);
}

TEST_F(ControllerTest, PushedOutOfABoxPlacedOnIt) {
    auto& cc = MakeHero(Vec3(0, 0, 0));
    MakeBox("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), "Road");
    // the feet are 0.2 inside the ground
    cc.transform().set_position(Vec3(0, -0.2f, 0));
    cc.Move(Vec3(0, -0.01f, 0));
    // The 0.2 overlap is undone by the Move itself, although the requested motion points down.
    EXPECT_NEAR(cc.transform().position().y, 0.f, 0.01f);
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(ControllerTest, IgnoresTriggersAndItsOwnChildren) {
    MakeBox("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 40), "Road");
    MakeBox("Gate", Vec3(0, 1, 3), Vec3(4, 2, 1), "Item", true);
    auto& cc = MakeHero(Vec3(0, 0.01f, 0));
    // Spans z 0.3 to 1.3, so it overlaps the hero's front and would block the first step if
    // children counted as obstacles.
    MakeBox("Shield", Vec3(0, 1, 0.8f), Vec3(1, 1, 1), "Untagged", false, &cc.transform());
    for (int i = 0; i < 30; ++i) cc.Move(Vec3(0, -0.001f, 0.2f));
    // Thirty moves of 0.2 make exactly 6; the tight tolerance shows that neither the gate nor the
    // shield cost any distance.
    EXPECT_NEAR(cc.transform().position().z, 6.f, 1e-3f);
}

TEST_F(ControllerTest, RotatedBoxesCollideWithTheirRealShape) {
    MakeBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), "Road");
    // a 2x2 pillar turned 45 degrees: its corner points at the body
    auto& pillar = MakeBox("Pillar", Vec3(0, 1, 5), Vec3(2, 2, 2));
    pillar.transform().set_eulerAngles(Vec3(0, 45, 0));
    auto& cc = MakeHero(Vec3(0, 0.01f, 0));
    for (int i = 0; i < 40; ++i) cc.Move(Vec3(0, -0.001f, 0.2f));
    // Half the diagonal of a 2x2 square is 1.414, so the corner is at z 3.586 and the body stops
    // at 3.086. An unturned box would stop it at 3.5.
    EXPECT_NEAR(cc.transform().position().z, 5.f - std::sqrt(2.f) - 0.5f, 0.01f);
}

TEST_F(ControllerTest, DeactivatedControllerDoesNotMove) {
    auto& cc = MakeHero(Vec3(0, 0, 0));
    cc.gameObject().SetActive(false);
    cc.Move(Vec3(1, 0, 0));
    EXPECT_EQ(cc.transform().position().x, 0.f);
    cc.gameObject().SetActive(true);
    cc.Move(Vec3(1, 0, 0));
    // Ends at 1, not 2: the move made while inactive is dropped, not saved for later.
    EXPECT_NEAR(cc.transform().position().x, 1.f, 1e-5f);
}

} // namespace
