/*
 * Keeps a straight road going by laying pieces of fixed length end to end along z and reusing the
 * ones taken up again. Install puts four handlers into the shared run links, and the road is
 * driven through those. A piece of the road is either in pieces_, laid and active, or in free_,
 * switched off and waiting; nextZ_ is where the next one starts.
 */
#include "runner/straight_road.h"

#include "platform/physics/box_collider.h"
#include "platform/render/primitives.h"
#include "runner/road_node.h"
#include "runner/run_links.h"
#include "runner/tags.h"

namespace tavrin {

using engine::Color;
using engine::Vec3;

RoadNode& BuildStraightPiece(engine::Transform* parent, float length) {
    auto& root = engine::GameObject::Create("StraightRoad", parent);
    auto& node = root.AddComponent<RoadNode>();
    node.RoadNodeDirection = Vec3(0, 0, 1);
    // floor the body stands on; its top is the ground road level
    auto& floor = engine::GameObject::Create("Floor", &root.transform());
    floor.set_tag(tags::kRoad);
    auto& fb = floor.AddComponent<engine::BoxCollider>();
    // With height 1 and centre -0.5 the top lies at y 0. Half the length in z makes the piece
    // start at its own origin, so pieces set one length apart meet without a gap.
    fb.center = Vec3(0, -0.5f, length * 0.5f);
    fb.size = Vec3(7.f, 1.f, length);
    // the trigger that tells the hero which piece it is on
    auto& trig = engine::GameObject::Create("RoadTrigger", &root.transform());
    trig.set_tag(tags::kRoad);
    auto& tb = trig.AddComponent<engine::BoxCollider>();
    tb.isTrigger = true;
    // tall enough to hold a flying hero too
    tb.center = Vec3(0, 14.f, length * 0.5f);
    tb.size = Vec3(7.f, 30.f, length);
    auto& look = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Surface", &root.transform(),
                                         Color::FromHex(0xC9A66B));
    look.transform().set_localPosition(Vec3(0, -0.25f, length * 0.5f));
    look.transform().set_localScale(Vec3(7.f, 0.5f, length));
    // sand on both sides out to the horizon
    auto& sand = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Sand", &root.transform(),
                                         Color::FromHex(0xE2B77A));
    sand.transform().set_localPosition(Vec3(0, -0.6f, length * 0.5f));
    sand.transform().set_localScale(Vec3(300.f, 0.1f, length));
    // x -1 and 1 lie halfway between the lane centres -2, 0 and 2.
    for (float x : {-1.f, 1.f}) {
        auto& line = engine::CreatePrimitive(engine::PrimitiveType::Cube, "LaneMark", &root.transform(),
                                             Color::FromHex(0xF6E7C1));
        line.transform().set_localPosition(Vec3(x, 0.005f, length * 0.5f));
        line.transform().set_localScale(Vec3(0.08f, 0.01f, length));
    }
    return node;
}

void StraightRoad::Install() {
    auto& links = RunLinks::Get();
    links.roadInit = [this] { Init(); };
    links.createRandomRoad = [this] { CreateRandomRoad(); };
    links.delayRemoveRoad = [this](RoadNode& n) { DelayRemoveRoad(n); };
    links.removeAllRoads = [this] { RemoveAllRoads(); };
    installed_ = true;
}

void StraightRoad::OnDestroy() {
    // A road that was not installed must leave the hooks of another alone.
    if (!installed_) return;
    auto& links = RunLinks::Get();
    links.roadInit = nullptr;
    links.createRandomRoad = nullptr;
    links.delayRemoveRoad = nullptr;
    links.removeAllRoads = nullptr;
}

void StraightRoad::Init() {
    // Clearing first resets nextZ_, so the two pieces cover z 0 to 128.
    RemoveAllRoads();
    CreateRandomRoad();
    CreateRandomRoad();
}

RoadNode& StraightRoad::TakePiece() {
    if (!free_.empty()) {
        RoadNode* n = free_.back();
        free_.pop_back();
        return *n;
    }
    return BuildStraightPiece(&transform(), PIECE_LENGTH);
}

void StraightRoad::CreateRandomRoad() {
    RoadNode& n = TakePiece();
    // Moved before it is switched on, so a reused trigger does not wake at its old place.
    n.transform().set_localPosition(Vec3(0, 0, nextZ_));
    n.gameObject().SetActive(true);
    nextZ_ += PIECE_LENGTH;
    pieces_.push_back(&n);
}

void StraightRoad::DelayRemoveRoad(RoadNode&) {
    if (gameObject().activeInHierarchy()) StartRoutine(RemoveLater());
}

engine::Routine StraightRoad::RemoveLater() {
    co_await engine::WaitSeconds(2.f);
    // Counted after the wait, as the road may have been cleared meanwhile. With 5 pieces laid the
    // oldest goes and 4 stay; with 4 nothing happens.
    if (pieces_.size() > MAX_PIECES) {
        RoadNode* oldest = pieces_.front();
        pieces_.erase(pieces_.begin());
        oldest->gameObject().SetActive(false);
        free_.push_back(oldest);
    }
}

void StraightRoad::RemoveAllRoads() {
    for (auto* p : pieces_) {
        p->gameObject().SetActive(false);
        free_.push_back(p);
    }
    pieces_.clear();
    nextZ_ = 0;
}

} // namespace tavrin
