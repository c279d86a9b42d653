/*
 * Sorts contacts by the tag of the other object and writes the outcome into PlayerController:
 * height level, current road, lane, ladder flag or death. Body hits arrive straight at the handle,
 * while trigger overlaps come through PlayerTriggerRelay. The two paths share inLadder: the ladder
 * trigger raises it, and plain road hits then leave the height level alone until it drops. Trigger
 * events are ignored while the hero is dead; body hits are not.
 */
#include "runner/player_collider_handle.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/controller_collider_hit.h"
#include "runner/camera_follower.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "runner/road_node.h"
#include "runner/run_links.h"
#include "runner/tags.h"

namespace tavrin {

namespace {
// Looks one level up for the road piece, and a second level up when grandparentToo is set and the
// parent has none. Null means that no road piece was found, so callers test the result.
RoadNode* NodeAbove(engine::Collider& c, bool grandparentToo) {
    engine::Transform* p = c.transform().parent();
    if (!p) return nullptr;
    if (auto* n = p->gameObject().GetComponent<RoadNode>()) return n;
    if (grandparentToo && p->parent()) return p->parent()->gameObject().GetComponent<RoadNode>();
    return nullptr;
}
} // namespace

// Looks the controller up once and keeps it. A PlayerController must sit on this object or be
// assigned beforehand, since the result is dereferenced unchecked.
PlayerController& PlayerColliderHandle::pc() {
    if (!controller) controller = gameObject().GetComponent<PlayerController>();
    return *controller;
}

void PlayerColliderHandle::OnControllerColliderHit(engine::ControllerColliderHit& hit) {
    if (!hit.collider) return;
    auto& p = pc();
    const std::string& tag = hit.collider->gameObject().tag();
    auto* cam = CameraFollower::Instance;
    if (tag == tags::kHighRoad) {
        p.EnterHighRoad();
        // Compare before roadHeight is overwritten: the camera is told when the level changes, not
        // on every contact.
        if (p.roadHeight != RoadHeight_HighRoad && cam) cam->ChangeMainCameraVertex(1);
        p.roadHeight = RoadHeight_HighRoad;
        p.curRoadHeight = PlayerController::ROAD_HEIGHT_HIGH;
        p.inLadder = false;
    } else if (tag == tags::kHalfHighRoad) {
        p.roadHeight = RoadHeight_HalfHighRoad;
        p.curRoadHeight = PlayerController::ROAD_HEIGHT_HALF_HIGH;
        p.inLadder = false;
    } else if (tag == tags::kRoad) {
        if (p.roadHeight != RoadHeight_Road && cam) cam->ChangeMainCameraVertex(2);
        // A road contact during a climb must not pull the level back to the road.
        if (!p.inLadder) {
            p.roadHeight = RoadHeight_Road;
            p.curRoadHeight = PlayerController::ROAD_HEIGHT_ROAD;
        }
    } else if (tag == tags::kLadderRoad) {
        p.roadHeight = RoadHeight_Ladder;
        // The level follows the hero's own height here, held within 0 to 3: at y 1.4 it is 1.4, at
        // y 3.2 it is 3.
        p.curRoadHeight = std::clamp(p.HeroPosition().y, 0.f, 3.f);
    }
}

void PlayerColliderHandle::TriggerEnter(engine::Collider& other, engine::Transform& heroTrigger) {
    auto& p = pc();
    if (p.playerState == PlayerState_Dead) return;
    const std::string& tag = other.gameObject().tag();
    if (tag == tags::kRoad) {
        if (auto* n = NodeAbove(other, true)) p.EnterRoad(*n);
    } else if (tag == tags::kRoadTurnCheck) {
        if (auto* n = NodeAbove(other, false)) p.EnterRoad(*n);
    } else if (tag == tags::kDisaster) {
        p.PlayerDead(DeathType_Low, false);
    } else if (tag == tags::kJumpBlock) {
        if (p.playerState == PlayerState_Jump) GameData::Instance()->jumpBlockNum += 1;
    } else if (tag == tags::kLadder) {
        p.inLadder = true;
        p.roadHeight = RoadHeight_Ladder;
        p.curRoadHeight = std::clamp(p.HeroPosition().y, 0.f, 3.f);
    } else if (tag == tags::kItem || tag == tags::kAppearCollider || tag == tags::kDanQi) {
        CallLink(RunLinks::Get().heroTriggerItem, other, heroTrigger);
    }
}

void PlayerColliderHandle::TriggerExit(engine::Collider& other) {
    auto& p = pc();
    if (p.playerState == PlayerState_Dead) return;
    const std::string& tag = other.gameObject().tag();
    if (tag == tags::kRoad) {
        if (auto* n = NodeAbove(other, true)) p.LeaveRoad(*n);
    } else if (tag == tags::kRoadTurnCheck) {
        p.playLane = PlayerLane_Middle;
    } else if (tag == tags::kLadder) {
        p.inLadder = false;
    }
}

void PlayerTriggerRelay::OnTriggerEnter(engine::Collider& other) {
    if (handle) handle->TriggerEnter(other, transform());
}

void PlayerTriggerRelay::OnTriggerExit(engine::Collider& other) {
    if (handle) handle->TriggerExit(other);
}

} // namespace tavrin
