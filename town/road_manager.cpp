/*
 * Sends cars along the town's streets, a graph whose waypoints are the children of the RoadManager
 * object and whose edges are marked in mapArray. Start places carNum cars at random waypoints.
 * Car::Move drives one to its target and picks the next; at a dead end the car is switched off,
 * and GenerateNewCar reuses it at an end point. RoadManager::Update tells each car whether it
 * overlaps a slower one. BuildTownRoads fills in the graph and the car kinds that Start needs.
 */
#include "town/road_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"
#include "town/town_art.h"
#include "town/town_map.h"
#include "town/town_map_layout.h"

namespace tavrin {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using glm::vec2;

namespace {

constexpr float kArrive = 0.1f;      // closer than this to a waypoint counts as there
constexpr float kLaneOffset = 0.15f; // right-hand side of the street, world units
constexpr float kLaneEase = 6.f;     // how fast the body changes side after a turn
// a car's footprint in grid steps, along and across its street
constexpr float kHalfLength = 0.34f, kHalfWidth = 0.16f;

// The cars' own draws, so their turns do not shift the game's one random sequence.
uint32_t g_rng = 0x9E3779B9u;
// A xorshift step, then a remainder in 0 to n - 1. The state must never be 0, as it would stay 0
// for good. The sequence advances even when n leaves no choice.
int Pick(int n) {
    g_rng ^= g_rng << 13;
    g_rng ^= g_rng >> 17;
    g_rng ^= g_rng << 5;
    return n <= 1 ? 0 : static_cast<int>(g_rng % static_cast<uint32_t>(n));
}

vec2 XY(const Vec3& v) { return {v.x, v.y}; }

}  // namespace

// ---- Car ----

void Car::Start() {
    speed_ = originalSpeed_;
    // Cars made by GenerateNewCar already have their renderer; this serves a car put together
    // another way.
    if (!sr_) sr_ = body_ ? body_->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
}

void Car::Move() {
    RoadManager* road = RoadManager::instance;
    if (!road || targetIndex < 0 || targetIndex >= road->waypointCount()) return;
    Transform& t = transform();
    const vec2 pos = XY(t.position());
    const vec2 to = XY(road->WaypointPosition(targetIndex)) - pos;
    const float dist = glm::length(to);
    const float dt = engine::Time::deltaTime;
    if (dist > 1e-6f) {
        const vec2 d = to / dist;
        // never past the waypoint: a long frame would otherwise swing the car around it forever
        const float step = std::min(dist, dt * speed_);
        const vec2 at = pos + d * step;
        t.set_position(Vec3(at, t.position().z));
        ChangeSpriteDir(Vec3(d, 0));
        // A quarter turn clockwise from the heading gives the right-hand side: driving along (1,
        // 0) puts the goal at (0, -0.15).
        const vec2 goal = vec2(d.y, -d.x) * kLaneOffset;
        // Covers a share of the remaining way each frame, 30% at 0.05 s. The cap at 1 keeps a long
        // frame from overshooting the goal.
        lane_ += (goal - lane_) * std::min(1.f, dt * kLaneEase);
    }
    if (body_) {
        // Only the body moves sideways. The car itself stays on the line between waypoints, so the
        // lane offset cannot upset the arrival test below.
        body_->set_localPosition(Vec3(lane_, 0));
        if (sr_) sr_->sortingOrder = TownSortingOrder(t.position().y + lane_.y);
    }
    if (glm::length(XY(road->WaypointPosition(targetIndex)) - XY(t.position())) < kArrive) {
        // A list shared by all cars to avoid allocating on each arrival. GenerateNewCar overwrites
        // it, so it must not be read after that call.
        std::vector<int>& next = road->scratch_;
        // Leaving out the waypoint it came from prevents U-turns: arriving at 4 from 2, with
        // neighbours 2, 5 and 7, the car goes on to 5 or 7.
        road->GetNearPoint(targetIndex, currentIndex, next);
        if (!next.empty()) {
            currentIndex = targetIndex;
            targetIndex = next[static_cast<size_t>(Pick(static_cast<int>(next.size())))];
        } else {
            // a dead end: this car leaves, another enters at an end point
            road->Retire(*this);
            // Runs after Retire, so this very car may be the idle one picked and already stand
            // somewhere else on return. Nothing may use its old position afterwards.
            road->GenerateNewCar();
        }
    }
}

// Two pictures and a mirror flip cover the four diagonals: pc1 for driving up, pc2 for driving
// down. A direction straight along x or y changes nothing and keeps the last picture and
// footprint.
void Car::ChangeSpriteDir(Vec3 dir) {
    if (!sr_ || dir.x == 0 || dir.y == 0) return;
    if (dir.x > 0 && dir.y > 0) {
        sr_->sprite = pc1;
        sr_->flipX = false;
    } else if (dir.x > 0) {
        sr_->sprite = pc2;
        sr_->flipX = true;
    } else if (dir.y > 0) {
        sr_->sprite = pc1;
        sr_->flipX = true;
    } else {
        sr_->sprite = pc2;
        sr_->flipX = false;
    }
    sr_->flipY = false;
    // Measured in grid steps, a street follows one axis, and the longer component tells which one
    // gets the car's length.
    const vec2 g = WorldToIso(vec2(dir.x, dir.y));
    footprint_ = std::abs(g.x) >= std::abs(g.y) ? vec2(kHalfLength, kHalfWidth) : vec2(kHalfWidth, kHalfLength);
}

// ---- RoadManager ----

RoadManager::RoadManager() { instance = this; }

RoadManager::~RoadManager() {
    // A manager created later may already have taken over the instance, which must then stay.
    if (instance == this) instance = nullptr;
}

// Each child counts as a waypoint, and its place among the children is the index used in mapArray
// and endPoints.
int RoadManager::waypointCount() const { return transform().childCount(); }

Vec3 RoadManager::WaypointPosition(int index) const { return transform().GetChild(index).position(); }

void RoadManager::SetArray() {
    const size_t n = static_cast<size_t>(waypointCount());
    mapArray.resize(n);
    // Resizing fills only new cells, so streets marked by BuildTownRoads survive the second call
    // from Start.
    for (auto& row : mapArray) row.resize(n, false);
    scratch_.reserve(n);
}

// Pass -1 as lastIndex to leave nothing out. An index outside the graph gives an empty list.
void RoadManager::GetNearPoint(int currentIndex, int lastIndex, std::vector<int>& out) const {
    out.clear();
    if (currentIndex < 0 || static_cast<size_t>(currentIndex) >= mapArray.size()) return;
    const auto& row = mapArray[static_cast<size_t>(currentIndex)];
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] && static_cast<int>(i) != lastIndex) out.push_back(static_cast<int>(i));
}

std::vector<int> RoadManager::GetNearPoint(int currentIndex, int lastIndex) const {
    std::vector<int> out;
    GetNearPoint(currentIndex, lastIndex, out);
    return out;
}

void RoadManager::Start() {
    // The lowest bit is forced on because Pick cannot work from a zero state.
    g_rng = static_cast<uint32_t>(engine::Random::seed() * 2654435761u) | 1u;
    SetArray();
    cars_.reserve(static_cast<size_t>(std::max(carNum, 0)) + 8);
    const int n = waypointCount();
    if (n == 0 || carList.empty()) return;
    for (int k = 0; k < carNum; ++k) GenerateNewCar(Pick(n), Pick(static_cast<int>(carList.size())));
}

Car* RoadManager::GenerateNewCar(int currentIndex, int carId) {
    if (currentIndex < 0 || currentIndex >= waypointCount() || carId < 0 ||
        carId >= static_cast<int>(carList.size())) {
        engine::Log::Warning("RoadManager: no waypoint " + std::to_string(currentIndex) + " or car " +
                          std::to_string(carId));
        return nullptr;
    }
    const CarTemplate& tpl = carList[static_cast<size_t>(carId)];
    Car* car = nullptr;
    // Takes the first idle car before creating one, so cars_ grows only when all of them are
    // driving.
    for (Car* c : cars_)
        if (!c->gameObject().activeSelf()) {
            car = c;
            break;
        }
    if (!car) {
        engine::Scene& scene = gameObject().scene();
        GameObject& go = scene.CreateObject("Car", carParent ? carParent : &transform());
        go.set_tag("Car");
        GameObject& body = scene.CreateObject("Body", &go.transform());
        auto& sr = body.AddComponent<engine::SpriteRenderer>(tpl.pc1);
        car = &go.AddComponent<Car>();
        car->body_ = &body.transform();
        car->sr_ = &sr;
        cars_.push_back(car);
    }
    car->templateId = carId;
    car->pc1 = tpl.pc1;
    car->pc2 = tpl.pc2;
    car->originalSpeed_ = tpl.originalSpeed;
    car->speed_ = tpl.originalSpeed;
    Transform& t = car->transform();
    t.set_position(WaypointPosition(currentIndex));
    car->currentIndex = currentIndex;
    // At a waypoint with no street the target stays the start itself; the next Move then counts as
    // an arrival with nowhere to go and retires the car.
    car->targetIndex = currentIndex;
    GetNearPoint(currentIndex, -1, scratch_);
    if (!scratch_.empty()) car->targetIndex = scratch_[static_cast<size_t>(Pick(static_cast<int>(scratch_.size())))];
    // face the first street at once, already on its side of the road
    const vec2 to = XY(WaypointPosition(car->targetIndex)) - XY(t.position());
    car->lane_ = vec2(0);
    // Two points at the same place give no direction, and normalizing a zero vector would yield
    // invalid numbers.
    if (glm::length(to) > 1e-6f) {
        const vec2 d = glm::normalize(to);
        car->ChangeSpriteDir(Vec3(d, 0));
        car->lane_ = vec2(d.y, -d.x) * kLaneOffset;
    }
    car->body_->set_localPosition(Vec3(car->lane_, 0));
    car->sr_->sortingOrder = TownSortingOrder(t.position().y + car->lane_.y);
    // Switched on last, so a reused car never appears at its old place or with its old picture.
    car->gameObject().SetActive(true);
    return car;
}

Car* RoadManager::GenerateNewCar() {
    // With no end points a retired car is not replaced, and the traffic thins out.
    if (endPoints.empty() || carList.empty()) return nullptr;
    const int at = endPoints[static_cast<size_t>(Pick(static_cast<int>(endPoints.size())))];
    return GenerateNewCar(at, Pick(static_cast<int>(carList.size())));
}

void RoadManager::Retire(Car& car) { car.gameObject().SetActive(false); }

int RoadManager::drivingCount() const {
    int n = 0;
    for (const Car* c : cars_)
        if (c->gameObject().activeSelf()) ++n;
    return n;
}

void RoadManager::Update() {
    // Two cars touch when their footprints overlap. Streets run along the grid axes,
    // so in grid steps a footprint is a box along its street.
    for (Car* a : cars_) {
        if (!a->gameObject().activeSelf()) continue;
        const Vec3 pa = a->body_->position();
        const vec2 ia = WorldToIso(XY(pa));
        const vec2 ha = a->footprint();
        bool slower = false;
        for (Car* b : cars_) {
            // Only a strictly slower car counts, by its original speed, so two equal cars never
            // hold each other up.
            if (b == a || !b->gameObject().activeSelf() || b->originalSpeed_ >= a->originalSpeed_) continue;
            const vec2 ib = WorldToIso(XY(b->body_->position()));
            const vec2 hb = b->footprint();
            // Boxes overlap when both distances are below the summed halves. Two cars in line on
            // one street touch at less than 0.34 + 0.34 = 0.68 steps.
            if (std::abs(ia.x - ib.x) < ha.x + hb.x && std::abs(ia.y - ib.y) < ha.y + hb.y) {
                slower = true;
                break;
            }
        }
        a->SetTouchingSlower(slower);
    }
}

// ---- the town's streets ----

RoadManager& BuildTownRoads(engine::Scene& scene, Transform& parent, const TownStreetGraph& graph) {
    GameObject& go = scene.CreateObject("Streets", &parent);
    for (size_t i = 0; i < graph.points.size(); ++i) {
        GameObject& w = scene.CreateObject("Waypoint" + std::to_string(i), &go.transform());
        w.transform().set_localPosition(Vec3(graph.points[i], 0));
    }
    // beside the waypoints, not among them
    GameObject& cars = scene.CreateObject("StreetCars", &parent);
    auto& road = go.AddComponent<RoadManager>();
    // Has to follow the waypoints, whose number sets the array's size, and precede the edges,
    // which write into it.
    road.SetArray();
    for (auto [a, b] : graph.edges) {
        road.mapArray[static_cast<size_t>(a)][static_cast<size_t>(b)] = true;
        road.mapArray[static_cast<size_t>(b)][static_cast<size_t>(a)] = true;
    }
    road.endPoints = graph.endPoints;
    road.carParent = &cars.transform();
    const TownArt& art = TownArt::Get();
    // a hatchback and a taxi at the normal speed, a van and a lorry slower
    static const float speeds[4] = {1.5f, 1.5f, 1.1f, 0.8f};
    // Speeds repeat after four kinds, so a fifth would drive at 1.5 again.
    for (size_t k = 0; k < art.cars.size(); ++k) road.carList.push_back({art.cars[k][0], art.cars[k][1], speeds[k % 4]});
    return road;
}

}  // namespace tavrin
