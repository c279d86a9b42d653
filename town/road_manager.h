#pragma once
// Small cars driving on the town's streets. RoadManager holds the street graph
// (its children are the waypoints, mapArray says which are joined) and the car
// templates; Car drives from waypoint to waypoint and never turns straight back.
// A car that reaches a dead end leaves and a new one enters at an end point.
// Cars are kept in a pool, so a town full of driving cars allocates nothing per frame.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {
class Scene;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace tavrin {

struct TownStreetGraph;
class RoadManager;

// What a car template carries: its two looks and its normal speed.
struct CarTemplate {
    std::shared_ptr<engine::Sprite> pc1;  // driving up the screen, heading up-right
    std::shared_ptr<engine::Sprite> pc2;  // driving down the screen, heading down-left
    float originalSpeed = 1.5f;
};

class Car : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> pc1, pc2;
    int currentIndex = 0;  // waypoint the car comes from
    int targetIndex = 0;   // waypoint the car drives to
    glm::vec2 speedRange{0};
    int templateId = 0;

    void Start() override;
    void Update() override { Move(); }

    // one driving step of the frame time
    void Move();
    void ChangeSpriteDir(engine::Vec3 dir);

    float originalSpeed() const { return originalSpeed_; }
    float speed() const { return speed_; }
    engine::SpriteRenderer* renderer() const { return sr_; }
    // the drawn body: offset to the right-hand side of the street
    engine::Transform* body() const { return body_; }
    // half length and width of the car in grid steps, along u and v
    glm::vec2 footprint() const { return footprint_; }

    // Queueing: while touching a slower car this one creeps at 0.1.
    static constexpr float kQueueSpeed = 0.1f;
    void SetTouchingSlower(bool slower) { speed_ = slower ? kQueueSpeed : originalSpeed_; }

private:
    friend class RoadManager;
    float originalSpeed_ = 1.5f;
    float speed_ = 1.5f;
    engine::SpriteRenderer* sr_ = nullptr;
    engine::Transform* body_ = nullptr;
    glm::vec2 lane_{0};  // the body's current offset from the centre line
    glm::vec2 footprint_{0.34f, 0.16f};
};

class RoadManager : public engine::Behaviour {
public:
    static inline RoadManager* instance = nullptr;

    // [a][b]: a street leads from waypoint a to waypoint b (n x n, n = the waypoints)
    std::vector<std::vector<bool>> mapArray;
    std::vector<int> endPoints;  // where replacement cars enter
    std::vector<CarTemplate> carList;
    engine::Transform* carParent = nullptr;
    int carNum = 12;

    RoadManager();
    ~RoadManager() override;

    void Start() override;
    // the touches between cars (queueing), once a frame
    void Update() override;

    // Creates car template `carId` at waypoint `currentIndex`, driving to one of its neighbours.
    Car* GenerateNewCar(int currentIndex, int carId);
    // A random template at a random end point.
    Car* GenerateNewCar();
    // Waypoints joined to `currentIndex`, ascending, without `lastIndex`.
    std::vector<int> GetNearPoint(int currentIndex, int lastIndex) const;
    // The same into `out` (cleared first); allocates nothing once `out` has room for every waypoint.
    void GetNearPoint(int currentIndex, int lastIndex, std::vector<int>& out) const;
    // Resizes mapArray to the number of waypoints, keeping the overlapping entries.
    void SetArray();

    int waypointCount() const;
    engine::Vec3 WaypointPosition(int index) const;
    // a car that reached a dead end leaves the street (back into the pool)
    void Retire(Car& car);
    // the cars on the street now
    const std::vector<Car*>& cars() const { return cars_; }
    int drivingCount() const;

private:
    friend class Car;
    std::vector<Car*> cars_;  // every car made, driving or waiting in the pool
    std::vector<int> scratch_;
};

// Builds "Streets" under `parent`: the RoadManager with one waypoint child per
// point of the graph, its flags and end points, and the painted car templates.
// Cars are created when it starts.
RoadManager& BuildTownRoads(engine::Scene& scene, engine::Transform& parent, const TownStreetGraph& graph);

}  // namespace tavrin
