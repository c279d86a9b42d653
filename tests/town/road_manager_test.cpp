// Street cars: the waypoint graph, the sprite direction rule, dead ends, queueing
// behind slower cars, and the cars driving on the real town's streets.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"
#include "tests/support/engine_fixture.h"
#include "tests/town/town_fixture.h"
#include "town/road_manager.h"
#include "town/town_art.h"
#include "town/town_map_layout.h"

namespace tavrin {
namespace {

using engine::Vec3;
using glm::vec2;

// Drives street cars over small hand-made waypoint graphs, then over the real town's. A graph is a
// matrix of one-way streets indexed [from][to]; a car holds the waypoint it left and the one it
// heads for, and picks the next on arrival. Tests spawn cars at chosen waypoints, step frames, and
// read back indices, positions and speeds. Waypoints must exist before SetArray sizes the matrix,
// and streets can be marked only after that.
vec2 XY(const Vec3& v) { return {v.x, v.y}; }

// A RoadManager over hand-made waypoints and one-way streets, no cars at start.
class RoadTest : public testing::EngineTest {
protected:
    RoadManager* road = nullptr;
    // Waypoints become children of the manager's own object, and their order in points gives the
    // indices used by oneWay and ends. A two-way street needs both pairs.
    void Make(const std::vector<vec2>& points, const std::vector<std::pair<int, int>>& oneWay, std::vector<int> ends = {}) {
        auto& go = scene().CreateObject("Streets");
        for (size_t i = 0; i < points.size(); ++i) {
            auto& w = scene().CreateObject("Waypoint" + std::to_string(i), &go.transform());
            w.transform().set_localPosition(Vec3(points[i], 0));
        }
        auto& cars = scene().CreateObject("StreetCars");
        road = &go.AddComponent<RoadManager>();
        // Zero keeps the manager from putting its own cars on the road, so a test meets only those
        // it spawns.
        road->carNum = 0;
        road->carParent = &cars.transform();
        road->SetArray();
        for (auto [a, b] : oneWay) road->mapArray[a][b] = true;
        road->endPoints = std::move(ends);
        const auto& art = TownArt::Get();
        // The index into this list is the second argument of GenerateNewCar: 0 is the fast car at
        // 1.5 units a second, 1 the slow one at 0.8.
        road->carList = {{art.cars[0][0], art.cars[0][1], 1.5f}, {art.cars[3][0], art.cars[3][1], 0.8f}};
        Frames(1);
    }
};

TEST_F(RoadTest, NearPointsAreTheStreetsOutInOrderWithoutTheWayBack) {
    // The points all lie at the origin because the lookup goes by the matrix alone. Streets out of
    // 3 are entered as 7, 1, 5 and must come back as 1, 5, 7.
    Make(std::vector<vec2>(8, vec2(0)), {{3, 7}, {3, 1}, {3, 5}, {1, 3}, {6, 2}});
    struct Case { int current, last; std::vector<int> want; };
    const Case cases[] = {
        {3, 5, {1, 7}},     // the way back is left out
        {3, -1, {1, 5, 7}}, // no way back at all
        {3, 1, {5, 7}},
        {1, 3, {}},         // the only street leads back
        {0, -1, {}},        // no street
        {2, -1, {}},        // streets are one-way: 6 -> 2 gives 2 nothing
        {8, -1, {}},        // no such waypoint
        {-1, -1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(road->GetNearPoint(c.current, c.last), c.want) << c.current << " from " << c.last;
}

TEST_F(RoadTest, SetArrayKeepsTheOverlapWhenWaypointsChange) {
    Make({vec2(0), vec2(1), vec2(2)}, {{0, 2}, {2, 1}});
    auto& extra = scene().CreateObject("Waypoint3", &road->transform());
    (void)extra;
    // The fourth waypoint makes the 3 by 3 matrix 4 by 4. Streets already marked must stay at
    // their own [from][to], and the new row and column start out false.
    road->SetArray();
    ASSERT_EQ(road->mapArray.size(), 4u);
    for (const auto& row : road->mapArray) ASSERT_EQ(row.size(), 4u);
    EXPECT_TRUE(road->mapArray[0][2]);
    EXPECT_TRUE(road->mapArray[2][1]);
    EXPECT_FALSE(road->mapArray[3][0]);
    EXPECT_FALSE(road->mapArray[0][3]);
}

TEST_F(RoadTest, SpriteFollowsTheDirectionOfTravel) {
    Make({vec2(0), vec2(1, 1)}, {{0, 1}});
    Car* car = road->GenerateNewCar(0, 0);
    ASSERT_NE(car, nullptr);
    auto* sr = car->renderer();
    ASSERT_NE(sr, nullptr);
    struct Case { Vec3 dir; bool pc1, flip; };
    // The sign of y picks the picture, pc1 going up and pc2 going down; the picture is mirrored
    // when x and y differ in sign. So (1, -1) gives pc2 mirrored and (-1, -1) gives pc2 plain.
    const Case cases[] = {
        {{1, 1, 0}, true, false},
        {{1, -1, 0}, false, true},
        {{-1, 1, 0}, true, true},
        {{-1, -1, 0}, false, false},
    };
    for (const Case& c : cases) {
        // Set wrongly on purpose, so the check below proves that a diagonal direction clears it.
        sr->flipY = true;
        car->ChangeSpriteDir(c.dir);
        EXPECT_EQ(sr->sprite, c.pc1 ? car->pc1 : car->pc2) << c.dir.x << "," << c.dir.y;
        EXPECT_EQ(sr->flipX, c.flip) << c.dir.x << "," << c.dir.y;
        EXPECT_FALSE(sr->flipY);
    }
    // along an axis nothing changes
    car->ChangeSpriteDir({-1, -1, 0});
    for (Vec3 d : {Vec3(0, 1, 0), Vec3(-1, 0, 0), Vec3(0, 0, 0)}) {
        // Here the same preset must survive, which shows that the call left the renderer alone
        // rather than setting the same values again.
        sr->flipY = true;
        car->ChangeSpriteDir(d);
        EXPECT_EQ(sr->sprite, car->pc2);
        EXPECT_FALSE(sr->flipX);
        EXPECT_TRUE(sr->flipY);
    }
}

TEST_F(RoadTest, CarDrivesToItsTargetAndOnWithoutTurningBack) {
    // 0 -> 1 -> {0, 2}: at 1 the only way on is 2
    Make({IsoToWorld(0, 0), IsoToWorld(2, 0), IsoToWorld(2, 2)}, {{0, 1}, {1, 0}, {1, 2}, {2, 1}});
    Car* car = road->GenerateNewCar(0, 0);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->currentIndex, 0);
    EXPECT_EQ(car->targetIndex, 1);
    const vec2 start = XY(car->transform().position());
    Frames(1);
    const float moved = glm::length(XY(car->transform().position()) - start);
    // At 60 frames a second that is 0.025 units.
    EXPECT_NEAR(moved, 1.5f / 60.f, 1e-4f) << "one frame at the normal speed";
    Frames(120);
    EXPECT_EQ(car->currentIndex, 1);
    EXPECT_EQ(car->targetIndex, 2);
}

TEST_F(RoadTest, LongFramesDoNotSwingTheCarPastItsWaypoint) {
    // a step longer than the street stops at its end, so the car arrives and turns
    Make({IsoToWorld(0, 0), IsoToWorld(0.5f, 0), IsoToWorld(0.5f, 0.5f)}, {{0, 1}, {1, 2}, {2, 0}});
    Car* car = road->GenerateNewCar(0, 0);
    ASSERT_NE(car, nullptr);
    // The fast car could cover 0.5 units in this frame but stops at the waypoint after 0.34. The
    // remaining 0.16 is dropped, not carried into the next street, which is why the car is checked
    // to be exactly on waypoint 1 although its target is already 2.
    Frames(1, engine::Time::maximumDeltaTime);  // 0.5 world units at most, the street is 0.34 long
    EXPECT_EQ(car->currentIndex, 1);
    EXPECT_EQ(car->targetIndex, 2);
    EXPECT_LT(glm::length(XY(car->transform().position()) - IsoToWorld(0.5f, 0)), 1e-4f);
    Frames(1, engine::Time::maximumDeltaTime);
    EXPECT_EQ(car->currentIndex, 2);
    EXPECT_EQ(car->targetIndex, 0);
}

// On reaching 1 from 0 the only street leads back, so there is no next waypoint and the car is
// taken off the road. Its replacement starts at the sole end point, 2, whose only street goes to
// 3.
TEST_F(RoadTest, DeadEndReplacesTheCarAtAnEndPoint) {
    // 0 -> 1 leads nowhere but back; 2 is the entry, driving on to 3
    Make({IsoToWorld(0, 0), IsoToWorld(1, 0), IsoToWorld(8, 8), IsoToWorld(8, 10)}, {{0, 1}, {1, 0}, {2, 3}, {3, 2}}, {2});
    Car* car = road->GenerateNewCar(0, 1);
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(road->drivingCount(), 1);
    int frames = 0;
    // Ends when the car is switched off or when its index changes, so it also works if the same
    // Car object is put back on the road at the end point.
    while (car->gameObject().activeSelf() && car->currentIndex == 0 && frames < 200) {
        Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 200) << "the car never reached the dead end";
    EXPECT_EQ(road->drivingCount(), 1) << "one car left, one entered";
    const Car* now = nullptr;
    // The replacement is looked up by its active flag, as it may or may not be the object spawned
    // above.
    for (const Car* c : road->cars())
        if (c->gameObject().activeSelf()) now = c;
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->currentIndex, 2);
    EXPECT_EQ(now->targetIndex, 3);
    EXPECT_LT(glm::length(XY(now->transform().position()) - IsoToWorld(8, 8)), 0.05f);
    EXPECT_EQ(now->speed(), now->originalSpeed());
    // it keeps driving from there
    const vec2 at = XY(now->transform().position());
    Frames(10);
    // Either car type passes this: ten frames take the slow one about 0.13 units and the fast one
    // 0.25.
    EXPECT_GT(glm::length(XY(now->transform().position()) - at), 0.1f);
}

TEST_F(RoadTest, FastCarQueuesBehindASlowerOneUntilTheyPart) {
    // one-way 0 -> 1 -> 2 along a street; the fast car starts behind the slow one
    Make({IsoToWorld(0, 0), IsoToWorld(1.5f, 0), IsoToWorld(30, 0)}, {{0, 1}, {1, 2}});
    Car* fast = road->GenerateNewCar(0, 0);
    Car* slow = road->GenerateNewCar(1, 1);
    ASSERT_TRUE(fast && slow);
    Frames(1);
    EXPECT_FLOAT_EQ(fast->speed(), 1.5f) << "not touching yet";
    int frames = 0;
    // The limit of 300 frames, five seconds, turns a car that never queues into a failure instead
    // of an endless loop.
    while (fast->speed() > 1.f && frames < 300) {
        Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 300) << "the fast car never caught up";
    EXPECT_FLOAT_EQ(fast->speed(), Car::kQueueSpeed);
    EXPECT_FLOAT_EQ(slow->speed(), 0.8f) << "the slower car never slows for the faster";
    EXPECT_GT(glm::length(XY(fast->body()->position()) - XY(slow->body()->position())), 0.2f) << "queued, not driven through";
    // the slow car leaves the street: they part and the fast car drives on
    road->Retire(*slow);
    // One frame is enough for the fast car to notice that nothing is ahead and return to its own
    // speed.
    Frames(1);
    EXPECT_FLOAT_EQ(fast->speed(), 1.5f);
}

TEST_F(RoadTest, OncomingCarsPassOnTheirOwnSides) {
    Make({IsoToWorld(0, 0), IsoToWorld(6, 0)}, {{0, 1}, {1, 0}});
    Car* fast = road->GenerateNewCar(0, 0);
    Car* slow = road->GenerateNewCar(1, 1);
    ASSERT_TRUE(fast && slow);
    // Starts above both car speeds, and the minimum is taken after every frame, so even a brief
    // slowdown during the meeting is caught.
    float lowest = 10;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        lowest = std::min(lowest, fast->speed());
    }
    EXPECT_FLOAT_EQ(lowest, 1.5f);
    // they met and passed each other
    EXPECT_GT(WorldToIso(XY(fast->transform().position())).x, 4.f);
    // The cars began at 0 and 6 on this axis. In 150 frames, 2.5 seconds, the fast one drives 3.75
    // units and the slow one 2, so being on opposite sides of 4 means that they have passed.
    EXPECT_LT(WorldToIso(XY(slow->transform().position())).x, 4.f);
}

// The real town: its street graph as the road's waypoints, cars driving on it.
class TownRoadTest : public testing::TownTest {};

TEST_F(TownRoadTest, CarsDriveOnTheTownStreets) {
    LoadTown();
    RoadManager* road = RoadManager::instance;
    ASSERT_NE(road, nullptr);
    const TownStreetGraph& g = TownMapLayout::Get().streets;
    ASSERT_EQ(road->waypointCount(), static_cast<int>(g.points.size()));
    for (size_t i = 0; i < g.points.size(); ++i)
        EXPECT_LT(glm::length(XY(road->WaypointPosition(static_cast<int>(i))) - g.points[i]), 1e-4f);
    // The town lists a street once, but cars may use it both ways, so both directions must be
    // marked.
    for (auto [a, b] : g.edges) {
        EXPECT_TRUE(road->mapArray[a][b]);
        EXPECT_TRUE(road->mapArray[b][a]);
    }
    EXPECT_EQ(road->endPoints, g.endPoints);
    EXPECT_EQ(road->drivingCount(), road->carNum);
    std::set<float> speeds;
    for (const auto& t : road->carList) speeds.insert(t.originalSpeed);
    EXPECT_GE(speeds.size(), 2u) << "cars of different speeds, so some queue";

    // distance from a point to the nearest street of the graph
    auto offStreet = [&](vec2 p) {
        // Projects p onto each street and clamps t to 0..1, so a point beyond an end is measured
        // to that end. For a street from (0, 0) to (2, 0) and p = (3, 1), t is 6 / 4 = 1.5,
        // clamped to 1, and the distance is about 1.41. A street of zero length would divide by
        // zero.
        float best = 1e9f;
        for (auto [a, b] : g.edges) {
            vec2 u = g.points[b] - g.points[a];
            float t = std::clamp(glm::dot(p - g.points[a], u) / glm::dot(u, u), 0.f, 1.f);
            best = std::min(best, glm::length(p - (g.points[a] + u * t)));
        }
        return best;
    };
    std::vector<vec2> before;
    // Stored in the order of cars(), since the final comparison matches cars by index.
    for (const Car* c : road->cars()) before.push_back(XY(c->transform().position()));
    for (int s = 0; s < 40; ++s) {
        Seconds(1);
        for (const Car* c : road->cars()) {
            // Cars taken off the road stay in the list switched off, and their positions mean
            // nothing here.
            if (!c->gameObject().activeSelf()) continue;
            ASSERT_LT(offStreet(XY(c->transform().position())), 0.1f) << "within the turning distance of a street";
            // The body gets a wider limit than the transform because it rides to one side of the
            // street's line, which is what lets oncoming cars pass.
            ASSERT_LT(offStreet(XY(c->body()->position())), 0.26f) << "the body keeps to the roadway";
        }
    }
    EXPECT_EQ(road->drivingCount(), road->carNum) << "dead ends replace cars one for one";
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i)
        if (glm::length(XY(road->cars()[i]->transform().position()) - before[i]) > 0.5f) ++moved;
    // Only half must have moved, since a car may be back near where it started when the 40 seconds
    // are up.
    EXPECT_GE(moved, road->carNum / 2);
}

}  // namespace
}  // namespace tavrin
