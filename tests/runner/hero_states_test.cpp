// Flight, death and revive, re-initialisation and the animation the hero shows.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/render/mesh_renderer.h"
#include "tests/runner/run_world_fixture.h"

using namespace tavrin;
using engine::Vec3;

namespace {

// Covers states that take over from normal running: flight, death, revive, dizziness and the brole
// state. The checks reach past the hero's own fields to the animator, the body parts and the
// renderers, because an action sets parameters that the animation states later clear or act on.
class HeroStatesTest : public tavrin::testing::RunWorldTest {
protected:
    engine::Animator& animator() { return *pc().animationController->anim; }
    bool InState(const char* path) { return animator().GetCurrentAnimatorStateInfo(0).IsName(path); }
    // Angles read back in 0 to 360, so a lean to the right of 5 degrees comes as 355; this turns
    // it into -5 and leaves angles up to 180 as they are.
    float SignedZ(engine::Transform& t) {
        float z = t.localEulerAngles().z;
        return z > 180.f ? z - 360.f : z;
    }
};

TEST_F(HeroStatesTest, FlightClimbsCruisesAndComesDown) {
    // Entry 3 holds the flight time in seconds. 4 s are 240 frames, and the climb is part of them.
    profile.powerUpTimes[3] = 4.f;
    SkipOpening();
    pc().PlayStartFly();
    EXPECT_EQ(pc().playerState, PlayerState_Fly);
    EXPECT_FLOAT_EQ(pc().runSpeed, 30.f);
    EXPECT_FALSE(pc().isFlying()) << "the climb does not count as flying";
    // flyStatus is 1 while cruising and 2 on the way down.
    int climb = FramesUntil([&] { return root().action_fly.flyStatus == 1; }, 200);
    EXPECT_NEAR(climb, 90, 2) << "18 units at 12 per second";
    EXPECT_FLOAT_EQ(hero().y, 18.f);
    EXPECT_TRUE(pc().isFlying());
    EXPECT_TRUE(pc().flyEffectTrans->activeSelf());
    EXPECT_TRUE(pc().animationController->feijiT->gameObject().activeSelf()) << "the aeroplane is shown";
    EXPECT_GT(VirtualPlayer::Instance->transform().position().y, 17.f) << "the camera goes up with a flight";

    // requests that a flight ignores
    pc().PlayerJump();
    pc().PlayStartFly();
    // A refused jump must not replace the flight in the vertical action group, nor may a second
    // start put the flight back into its climb.
    EXPECT_EQ(root().Current(PlayerActionRoot::ACTION_GROUP_Y), &root().action_fly);
    EXPECT_EQ(root().action_fly.flyStatus, 1);
    EXPECT_FALSE(root().action_jump.isCurrent());

    int fall = FramesUntil([&] { return root().action_fly.flyStatus == 2; }, 300);
    EXPECT_NEAR(climb + fall, 240, 2) << "the flight time counts from take-off";
    // Gives the animator a few frames to move from the cruise into the landing state.
    Frames(10);
    EXPECT_TRUE(InState("BaseLayer.fly.landDown"));
    EXPECT_FALSE(pc().animationController->feijiT->gameObject().activeSelf()) << "the aeroplane is gone";
    EXPECT_TRUE(pc().animationController->jiangluosanT->gameObject().activeSelf()) << "down on the parachute";
    int landed = FramesUntil([&] { return pc().playerState == PlayerState_Run; }, 200);
    EXPECT_GT(landed, 30);
    EXPECT_NEAR(hero().y, 0.f, 0.03f);
    EXPECT_FLOAT_EQ(pc().runSpeed, 12.f) << "the end of a flight sets the default speed, not the tier's";
    EXPECT_FALSE(pc().animationController->feijiT->gameObject().activeSelf());
    EXPECT_FALSE(pc().animationController->jiangluosanT->gameObject().activeSelf());
    // About 150 cruising frames at 30 units a second make 75 units, so 50 leaves a margin.
    EXPECT_GT(gd().flyDistance, 50.f);
}

TEST_F(HeroStatesTest, FlightRightAfterAStartFliesAtFlightSpeed) {
    profile.powerUpTimes[3] = 4.f;
    SkipOpening();
    // Restarts the two-second ramp. It would still be running at the check 70 frames later, and
    // would hold the speed near 7.8 if it were applied.
    pc().realStartRun();
    Frames(10);
    pc().PlayStartFly();
    Frames(60);
    EXPECT_FLOAT_EQ(pc().runSpeed, 30.f) << "the start ramp must not slow a flight";
}

TEST_F(HeroStatesTest, LaneChangeInFlightBanksTheBody) {
    profile.powerUpTimes[3] = 10.f;
    SkipOpening();
    pc().PlayStartFly();
    FramesUntil([&] { return pc().isFlying(); }, 200);
    auto& body = *pc().animationController->bodyT;
    pc().ChangeLane(2);
    std::vector<float> z;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        z.push_back(SignedZ(body));
    }
    // The lean starts at 5 degrees and grows by 2 a frame up to 15 while the lane change lasts. It
    // then returns by a third of 10 degrees a frame, and the eighth step goes from -8.33 straight
    // to 0. Negative is a lean to the right.
    const float expected[] = {-5, -7, -9, -11, -13, -15, -11.6667f, -8.3333f, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(z[i], expected[i], 1e-2f) << i;
    // a second change while still banking starts the bank again from 5 degrees
    pc().ChangeLane(1);
    // One frame after the change completes the body still leans about 11.7 degrees, which leaves a
    // bank to interrupt.
    Frames(7);
    EXPECT_FALSE(pc().m_bChangeLane);
    EXPECT_GT(SignedZ(body), 5.f) << "the left bank is still tilting back";
    pc().ChangeLane(2);
    Frames(1);
    // The new bank starts at its own first value and does not ease over from the old lean.
    EXPECT_NEAR(SignedZ(body), -5.f, 1e-2f);
}

TEST_F(HeroStatesTest, DeathFreezesKnocksBackAndOffersARevive) {
    int offers = 0;
    std::vector<std::string> sounds;
    RunLinks::Get().reviveUIShow = [&] { ++offers; };
    RunLinks::Get().playSound = [&](const std::string& n, float) { sounds.push_back(n); };
    SkipOpening();
    pc().PlayerJump();
    Frames(10);
    // Local z is the baseline because the knock-back is measured along it from the moment of the
    // crash.
    float z = pc().transform().localPosition().z;
    pc().PlayerDead(2);
    pc().PlayerDead(1);  // a second death in the same frame is refused
    EXPECT_EQ(pc().playerState, PlayerState_Dead);
    EXPECT_TRUE(gd().pauseRun);
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string("death")), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string("die")), 1);
    // Still the 2 of the first death, so the refused one did not overwrite it; the value then
    // picks the die02 state.
    EXPECT_EQ(pc().animationController->GetInteger("NormalDeadInt"), 2);
    Frames(10);
    // This movement has to take place although pauseRun is already set.
    EXPECT_NEAR(pc().transform().localPosition().z, z - 1.f, 1e-3f) << "knocked one unit back";
    EXPECT_NEAR(hero().y, 0.f, 0.02f) << "put on the ground at once";
    EXPECT_TRUE(InState("BaseLayer.die02"));
    EXPECT_EQ(pc().animationController->GetInteger("NormalDeadInt"), 0) << "cleared on entering the death state";
    EXPECT_EQ(offers, 0);
    // With the 10 before, this makes 92 frames, just past the 90 of the delay.
    Frames(82);
    EXPECT_EQ(offers, 1) << "the revive offer opens 1.5 s after the crash";
}

TEST_F(HeroStatesTest, DeathsRefusedWhileProtected) {
    SkipOpening();
    pc().SetInvincible(0.5f);
    pc().PlayerDead(1);
    EXPECT_EQ(pc().playerState, PlayerState_Run);
    // One frame more than the half second of invincibility, so the next refusal can only come from
    // the shield.
    Frames(31);
    pc().UseProtectShield();
    pc().PlayerDead(1);
    EXPECT_EQ(pc().playerState, PlayerState_Run);
    // 121 frames are just over two seconds, by which time the shield has run out.
    Frames(121);
    EXPECT_FALSE(pc().CheckProtectShield());
    profile.powerUpTimes[3] = 10.f;
    pc().PlayStartFly();
    Frames(10);
    pc().PlayerDead(4);
    EXPECT_EQ(pc().playerState, PlayerState_Dead) << "the climb of a flight can still be killed";
}

TEST_F(HeroStatesTest, ReviveResetsTheHeroAndWaitsForTheStart) {
    SkipOpening();
    // Set before the death so that the check after the revive can tell an untouched value from a
    // cleared one.
    pc().animationController->SetBroleBlendFloat(0.75f);
    // Moves off the middle lane first, otherwise the return to it could not be seen.
    pc().ChangeLane(2);
    Frames(20);
    pc().PlayerDead(3);
    // Past the 1.5 s after which the revive offer opens.
    Frames(100);
    pc().PlayerRevive();
    Frames(13);
    EXPECT_EQ(pc().playerState, PlayerState_Run);
    EXPECT_EQ(pc().playLane, PlayerLane_Middle);
    Vec3 p = pc().transform().localPosition();
    EXPECT_NEAR(p.x, 0.f, 1e-4f);
    EXPECT_NEAR(p.z, 2.f, 0.05f);
    EXPECT_TRUE(pc().m_Invincible);
    EXPECT_TRUE(gd().pauseRun) << "frozen until the overlay's count starts the run";
    EXPECT_FLOAT_EQ(pc().animationController->GetFloat("BroleBlend"), 0.75f) << "a revive leaves the brole blend";
    EXPECT_FALSE(pc().animationController->GetBool("Run"));
    Frames(60);
    // Invincibility runs out by the clock even though the run is still frozen.
    EXPECT_FALSE(pc().m_Invincible);
    EXPECT_NEAR(pc().transform().localPosition().z, 2.f, 0.05f) << "no movement while frozen";
    // A revive alone does not unfreeze the run; this call does, and the distance covered
    // afterwards proves it.
    pc().StartRun();
    Frames(60);
    EXPECT_GT(pc().transform().localPosition().z, 4.f);
    EXPECT_NE(pc().inRoadNode, nullptr) << "the new road pieces were entered";
}

TEST_F(HeroStatesTest, ReInitAndReEnablePlayTheOpeningAgain) {
    SkipOpening();
    Frames(120);
    gd().roadDifficulty = 3;
    // ReInit puts the values back and switching the root off and on plays the opening, so both
    // steps are needed for a new run.
    pc().ReInit();
    world.root->SetActive(false);
    EXPECT_FLOAT_EQ(pc().transform().localPosition().z, -55.f);
    EXPECT_FLOAT_EQ(gd().m_RunDistance, 0.f);
    EXPECT_EQ(gd().roadDifficulty, 1);
    EXPECT_TRUE(world.camera->startCamera->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(world.camera->startCamera->transform().localPosition().z, -42.f);
    gd().pauseRun = true;  // as the town leaves it
    world.root->SetActive(true);
    int f = FramesUntil([&] { return !gd().pauseRun; }, 200);
    // The same two seconds as the first opening, although the run was left frozen before the root
    // was switched on.
    EXPECT_NEAR(f, 120, 3);
    Frames(120);
    EXPECT_EQ(pc().playerState, PlayerState_Run);
    EXPECT_GT(gd().m_RunDistance, 5.f);
}

TEST_F(HeroStatesTest, AnimationStatesFollowTheActions) {
    SkipOpening();
    EXPECT_TRUE(InState("BaseLayer.run"));
    EXPECT_FALSE(pc().animationController->GetBool("Run")) << "cleared on entering the run state";
    EXPECT_TRUE(pc().runDustEffect->activeSelf());
    auto& body = *pc().animationController->bodyT->Find("J_Body/Body");
    pc().PlayerJump();
    Frames(1);
    EXPECT_TRUE(InState("BaseLayer.jump_up"));
    EXPECT_FALSE(pc().animationController->GetBool("Jump"));
    // Two parameters with different lives: Jump is cleared once the state is entered, while
    // JumpFlag is still set in the air.
    EXPECT_TRUE(pc().animationController->GetBool("JumpFlag"));
    EXPECT_FALSE(pc().runDustEffect->activeSelf()) << "no dust off the run state";
    FramesUntil([&] { return pc().playerState == PlayerState_Run; }, 120);
    Frames(12);
    EXPECT_TRUE(InState("BaseLayer.run"));
    pc().PlayerRoll();
    // A third of the way through the one-second roll, so the body is caught while turned and
    // squashed.
    Frames(20);
    EXPECT_TRUE(InState("BaseLayer.roll"));
    EXPECT_GT(std::fabs(body.localEulerAngles().x), 5.f) << "the cat tumbles in a roll";
    EXPECT_LT(body.localScale().y, 1.f);
    Frames(60);
    EXPECT_TRUE(InState("BaseLayer.run"));
    pc().ChangeLane(1);
    // A lane change lasts only about 6 frames, so the state has to be checked right after the
    // request.
    Frames(2);
    EXPECT_TRUE(InState("BaseLayer.Lchangeline"));
    EXPECT_FALSE(pc().animationController->GetBool("SlideLeft"));
}

TEST_F(HeroStatesTest, DizzyBodyBlinksOneFrameInTenForTwoSeconds) {
    SkipOpening();
    auto* torso = pc().animationController->bodyT->Find("J_Body/Body/Torso");
    ASSERT_NE(torso, nullptr);
    auto& renderer = *torso->gameObject().GetComponent<engine::MeshRenderer>();
    // what the cat carries keeps showing: only the body blinks
    std::vector<engine::MeshRenderer*> carried;
    for (const char* part : {"manget", "feiji"}) {
        auto* t = pc().animationController->bodyT->Find(part);
        ASSERT_NE(t, nullptr) << part;
        t->gameObject().SetActive(true);
        t->gameObject().GetComponentsInChildren<engine::MeshRenderer>(carried);
    }
    ASSERT_FALSE(carried.empty());
    pc().PlayerDizze();
    EXPECT_TRUE(pc().inDizze());
    EXPECT_TRUE(pc().dizzTrans->activeSelf());
    int hidden = 0, carriedHidden = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        if (!renderer.enabled) ++hidden;
        for (auto* r : carried) carriedHidden += !r->enabled;
    }
    // One frame in ten over 60 frames.
    EXPECT_EQ(hidden, 6);
    EXPECT_EQ(carriedHidden, 0) << "the magnet and the aeroplane never blink";
    pc().PlayerDizze();  // a new graze restarts the two seconds
    // 160 frames after the first graze, well past its 120, so the hero can only still be dizzy
    // because the second one restarted the clock. 25 more take the second past its own end.
    Frames(100);
    EXPECT_TRUE(pc().inDizze());
    Frames(25);
    EXPECT_FALSE(pc().inDizze());
    // The effect must not stop on a hidden frame and leave the body invisible.
    EXPECT_TRUE(renderer.enabled);
    EXPECT_FALSE(pc().dizzTrans->activeSelf());
}

TEST_F(HeroStatesTest, BroleStateEndsAtAQuarterBlend) {
    SkipOpening();
    pc().PlayerBroleChange(1);
    EXPECT_TRUE(pc().m_broleState);
    pc().PlayerJump();
    EXPECT_FLOAT_EQ(pc().animationController->GetFloat("BroleBlend"), 1.f) << "a jump keeps the brole pose";
    pc().EndBroleState();
    EXPECT_FALSE(pc().m_broleState);
    // Leaving the state sets a quarter of the blend and not 0, so part of the pose stays.
    EXPECT_FLOAT_EQ(pc().animationController->GetFloat("BroleBlend"), 0.25f);
}

TEST_F(HeroStatesTest, GrazeOrCrashDuringALaneChange) {
    SkipOpening();
    struct Case { float width, x; PlayerLane lane; int type; bool graze; };
    // Type 1 moves left and 2 right. A box 3 wide at x = -1 spans -2.5 to 0.5 and covers the left
    // and middle lanes: leaving the middle to the right grazes it, but going left is a crash. The
    // box 5 wide covers all three lanes, so there is no free side.
    const Case cases[] = {
        {1, 2, PlayerLane_Middle, 1, true},    // middle lane going left, obstacle on the right: graze
        {1, -2, PlayerLane_Middle, 1, false},  // ... obstacle on the left: crash
        {1, 0, PlayerLane_Middle, 2, true},    {1, 0, PlayerLane_Left, 2, false},
        {1, 2, PlayerLane_Middle, 2, false},   {1, -2, PlayerLane_Right, 1, true},
        {3, -1, PlayerLane_Middle, 2, true},   {3, -1, PlayerLane_Middle, 1, false},
        {3, 1, PlayerLane_Middle, 1, true},    {3, 1, PlayerLane_Left, 1, false},
        {5, 0, PlayerLane_Middle, 1, false},
    };
    for (auto& c : cases) {
        auto& go = scene().CreateObject("Obstacle");
        // Placed away from the hero, as only the transform passed to the check matters here.
        go.transform().set_position(Vec3(c.x, 0, 50));
        go.AddComponent<engine::BoxCollider>().size = Vec3(c.width, 1, 1);
        // Lane and direction are set by hand, so each row tests the decision alone without a real
        // change running.
        pc().playLane = c.lane;
        pc().m_changeLaneType = c.type;
        EXPECT_EQ(pc().PlayerColliderItemEdge(go.transform()), c.graze) << c.width << " at " << c.x;
    }
    auto& plain = scene().CreateObject("NoBox");
    // Without a box there is no width to judge by, so the answer is false, the same as for a
    // crash.
    EXPECT_FALSE(pc().PlayerColliderItemEdge(plain.transform()));
}

} // namespace
