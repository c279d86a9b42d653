#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace engine;
using namespace physics_test;

namespace {

using Lines = std::vector<std::string>;

// A kinematic hero root with a "Player" trigger child, as the run builds it.
class TriggerTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hero = &GameObject::Create("Hero");
        hero->AddComponent<Rigidbody>();
        player = &MakeBox("Player", Vec3(0, 1, 0), Vec3(1, 2, 1), "Player", true, &hero->transform());
        playerRec = &Watch(player->gameObject());
    }
    Recorder& Watch(GameObject& go) {
        auto& r = go.AddComponent<Recorder>();
        r.log = &log;
        return r;
    }
    BoxCollider& Item(const std::string& name, float z, bool trigger = true) {
        auto& b = MakeBox(name, Vec3(0, 1, z), Vec3(1, 1, 1), "Item", trigger);
        Watch(b.gameObject());
        return b;
    }
    void HeroTo(float z) { hero->transform().set_position(Vec3(0, 0, z)); }
    Lines Take() { return std::exchange(log, {}); }

    GameObject* hero = nullptr;
    BoxCollider* player = nullptr;
    Recorder* playerRec = nullptr;
    Lines log;
};

TEST_F(TriggerTest, EnterAndExitReachBothObjectsOnce) {
    Item("Coin", 5);
    Frames(1);
    EXPECT_TRUE(Take().empty());
    HeroTo(5);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player enter Coin", "Coin enter Player"}));
    Frames(3);  // staying inside says nothing more
    EXPECT_TRUE(Take().empty());
    HeroTo(10);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player exit Coin", "Coin exit Player"}));
}

TEST_F(TriggerTest, ABoxTurnedWithinItsStillObjectReachesAsTurned) {
    auto& coin = Item("Coin", 5);
    HeroTo(3.9f);  // faces 0.1 apart while the box is square to the track
    Frames(1);
    EXPECT_TRUE(Take().empty());
    coin.rotation = mathf::EulerToQuat(Vec3(0, 45, 0));  // a corner now points at the hero
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player enter Coin", "Coin enter Player"}));
    EXPECT_EQ(coin.transform().localRotation(), Quat(1, 0, 0, 0));
    coin.rotation = Quat(1, 0, 0, 0);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player exit Coin", "Coin exit Player"}));
}

TEST_F(TriggerTest, ExitsComeBeforeEntersAndFollowCreationOrder) {
    Item("A", 0.5f);
    Item("B", 5);
    Item("C", 5.2f);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player enter A", "A enter Player"}));
    // leaves A and reaches B and C in one frame
    HeroTo(5.1f);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player exit A", "A exit Player", "Player enter B", "B enter Player", "Player enter C",
                             "C enter Player"}));
}

TEST_F(TriggerTest, DeactivatingInsideAHandlerSkipsTheRestAndEndsSilently) {
    auto& b = Item("B", 5);
    auto& c = Item("C", 5.2f);
    // taking B hides C before C's turn, and B hides itself like a picked-up coin
    playerRec->onTrigger = [&](Collider& other, bool enter) {
        if (enter && &other == &b) c.gameObject().SetActive(false);
    };
    b.gameObject().GetComponent<Recorder>()->onTrigger = [&](Collider&, bool enter) {
        if (enter) b.gameObject().SetActive(false);
    };
    HeroTo(5.1f);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player enter B", "B enter Player"}));
    HeroTo(20);
    Frames(2);
    EXPECT_TRUE(Take().empty()) << "no exit for hidden objects";
    // shown again where the hero is: a fresh enter
    HeroTo(5.1f);
    Frames(1);
    c.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player enter C", "C enter Player"}));
}

TEST_F(TriggerTest, DeactivatingTheBodyEndsItsOverlapsWithoutExit) {
    Item("Coin", 0.2f);
    Frames(1);
    Take();
    hero->SetActive(false);
    Frames(1);
    hero->SetActive(true);
    hero->transform().set_position(Vec3(0, 0, 30));
    Frames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, OnlyMovingBodiesMakePairsAndNeverWithTheirOwnParts) {
    // two static triggers that overlap say nothing
    Watch(MakeBox("Road", Vec3(0, 0, 40), Vec3(6, 1, 64), "Road", true).gameObject());
    Item("Static", 40);
    // the magnet volume is part of the hero: no pair with the hero's trigger
    Watch(MakeBox("Magnet", Vec3(0, 1, 0), Vec3(6, 2, 6), "Untagged", true, &hero->transform()).gameObject());
    Frames(2);
    EXPECT_TRUE(Take().empty());
    HeroTo(40);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player enter Road", "Road enter Player", "Player enter Static", "Static enter Player",
                             "Magnet enter Road", "Road enter Magnet", "Magnet enter Static", "Static enter Magnet"}));
}

TEST_F(TriggerTest, APartHungOnTheBodyOrTakenOffCountsFromTheNextStep) {
    Item("Coin", 5);
    Item("Far", 30);
    auto& shield = MakeBox("Shield", Vec3(0, 1, 60), Vec3(1, 1, 1), "Untagged", true);
    Watch(shield.gameObject());
    Frames(1);
    EXPECT_TRUE(Take().empty());
    // hung on the hero between two steps: it moves with the body and meets what the body meets
    shield.transform().SetParent(&hero->transform(), false);
    shield.transform().set_localPosition(Vec3(0, 1, 0));
    HeroTo(5);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player enter Coin", "Coin enter Player", "Shield enter Coin", "Coin enter Shield"}));
    // taken off, it stays where it was left and meets nothing the hero reaches
    shield.transform().SetParent(nullptr, true);
    HeroTo(30);
    Frames(1);
    Lines far;
    for (const auto& l : Take())
        if (l.find("Far") != std::string::npos) far.push_back(l);
    EXPECT_EQ(far, (Lines{"Player enter Far", "Far enter Player"}));
}

// Parts reaching the body deep in its figure: each way must make the body's next step
// see the new part, however far below the body it lands.
TEST_F(TriggerTest, PartsJoiningDeepInTheFigureCountFromTheNextStep) {
    enum class Way { HungOnAGrandchild, BranchGrafted, ColliderAddedBelow, MadeInTheFigureAndReordered };
    Item("Coin", 5);
    for (Way way : {Way::HungOnAGrandchild, Way::BranchGrafted, Way::ColliderAddedBelow, Way::MadeInTheFigureAndReordered}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto& arm = GameObject::Create("Arm", &hero->transform());
        GameObject::Create("Sleeve", &hero->transform());
        auto& hand = GameObject::Create("Hand", &arm.transform());
        auto& branch = GameObject::Create("Branch");
        branch.transform().set_position(Vec3(0, 0, 60));
        Frames(1);  // the body's parts are known from here
        Take();
        switch (way) {
        case Way::HungOnAGrandchild: {
            auto& shield = MakeBox("Shield", Vec3(0, 1, 60), Vec3(1, 1, 1), "Untagged", true);
            Watch(shield.gameObject());
            shield.transform().SetParent(&hand.transform(), false);
            shield.transform().set_localPosition(Vec3(0, 1, 0));
            break;
        }
        case Way::BranchGrafted: {
            auto& shield = MakeBox("Shield", Vec3(0, 1, 60), Vec3(1, 1, 1), "Untagged", true, &branch.transform());
            Watch(shield.gameObject());
            Frames(1);
            branch.transform().SetParent(&hand.transform(), false);
            branch.transform().set_localPosition(Vec3(0));
            break;
        }
        case Way::ColliderAddedBelow: {
            hand.transform().set_localPosition(Vec3(0, 1, 0));
            hand.set_name("Shield");
            auto& shield = hand.AddComponent<BoxCollider>();
            shield.isTrigger = true;
            Watch(hand);
            break;
        }
        case Way::MadeInTheFigureAndReordered: {
            auto& shield = MakeBox("Shield", Vec3(0, 1, 0), Vec3(1, 1, 1), "Untagged", true, &hand.transform());
            Watch(shield.gameObject());
            arm.transform().SetAsLastSibling();
            break;
        }
        }
        HeroTo(5);
        Frames(1);
        Lines shield;
        for (const auto& l : Take())
            if (l.find("Shield") != std::string::npos) shield.push_back(l);
        EXPECT_EQ(shield, (Lines{"Shield enter Coin", "Coin enter Shield"}));
        // back to the start for the next way
        Destroy(arm);
        Destroy(branch);
        HeroTo(0);
        Frames(2);
        Take();
    }
}

TEST_F(TriggerTest, ControllerIsABodyAndSolidsWithoutTriggersAreSilent) {
    auto& cc = MakeHero(Vec3(0, 0, 20), "Capsule");
    Watch(cc.gameObject());
    auto& orb = MakeBox("Orb", Vec3(0, 1, 23), Vec3(1, 1, 1), "Item", false);
    orb.gameObject().SetActive(false);
    auto& sphere = GameObject::Create("Bubble").AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 0.5f;
    sphere.transform().set_position(Vec3(0, 1, 21));
    Watch(sphere.gameObject());
    Frames(1);
    EXPECT_TRUE(Take().empty());
    cc.transform().set_position(Vec3(0, 0, 21.8f));
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Capsule enter Bubble", "Bubble enter Capsule"}));
    // a solid box against the capsule is a collision, not a trigger
    orb.transform().set_position(Vec3(0, 1, 22));
    orb.gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, PooledItemsMovedWhileHiddenAreFoundWhereTheyReappear) {
    auto& coin = Item("Coin", 500);
    Frames(1);
    coin.gameObject().SetActive(false);
    coin.gameObject().SetActive(true);  // the pool shows it, then the spawner places it
    coin.transform().set_position(Vec3(0, 1, 0.3f));
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player enter Coin", "Coin enter Player"}));
    // an active item sliding toward the hero is re-binned as it goes
    auto& mover = Item("Mover", 9);
    Frames(1);
    for (int i = 0; i < 40; ++i) {
        mover.transform().set_position(Vec3(0, 1, 9 - i * 0.25f));
        Frames(1);
    }
    EXPECT_EQ(Take(), (Lines{"Player enter Mover", "Mover enter Player"}));
}

TEST_F(TriggerTest, DisabledBehavioursAndColliderFlagAreRespected) {
    auto& coin = Item("Coin", 5);
    coin.gameObject().GetComponent<Recorder>()->set_enabled(false);
    HeroTo(5);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player enter Coin"}));
    coin.enabled = false;
    Frames(1);
    EXPECT_TRUE(Take().empty()) << "switching the collider off ends the overlap silently";
    coin.enabled = true;
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player enter Coin"}));
}

} // namespace

namespace {

TEST_F(TriggerTest, TeleportedBodiesAndFarMovesAreFound) {
    // the revive puts the hero back at the start in one step
    Item("Start", 2);
    HeroTo(3000);
    Frames(1);
    HeroTo(2);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player enter Start", "Start enter Player"}));
    // the hero's own trigger is then found by a ray where it is now
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 1.8f, -5), Vec3(0, 0, 1), hit, 20, true));
    EXPECT_EQ(hit.collider, player);
}

TEST_F(TriggerTest, ItemsMovedFarByCodeWhileShownAreFoundAtOnce) {
    // scenery enough that no background re-check reaches the moved items in a frame
    for (int i = 0; i < 1000; ++i) MakeBox("Tree", Vec3(60, 1, i * 3.f), Vec3(1, 1, 1));
    auto& coin = Item("Coin", 500);
    auto& block = Item("Block", 502, false);
    Frames(2);
    EXPECT_TRUE(Take().empty());
    // the spawner takes both from far up the road, still shown, and puts them by the hero
    coin.transform().set_position(Vec3(0, 1, 0.3f));
    block.transform().set_position(Vec3(0, 1, 3));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, -5), Vec3(0, 0, 1), hit, 20)) << "a ray at once, before any frame";
    EXPECT_EQ(hit.collider, &block);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player enter Coin", "Coin enter Player"}));
    // moving the parent moves the collider too
    auto& row = GameObject::Create("Row");
    auto& child = MakeBox("Gem", Vec3(0, 1, 800), Vec3(1, 1, 1), "Item", true, &row.transform());
    Watch(child.gameObject());
    Frames(1);
    row.transform().set_position(Vec3(0, 0, -800.2f));
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Player enter Gem", "Gem enter Player"}));
}

} // namespace
