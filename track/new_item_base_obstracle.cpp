/*
 * Decides what happens when the hero touches an obstacle and how obstacles move. GetItem tries the
 * harmless outcomes first and reaches PlayerDead only if none applies. The spawner sets
 * isMovingObstacle and speed beforehand; PlayItemAnimation then starts the motion, and Update or
 * the roll routine advances it through Drive. Since the objects are pooled, the activation hooks
 * clear motion and tweens left from the previous use.
 */
#include "track/new_item_base_obstracle.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "runner/tags.h"
#include "track/items_create_manager.h"
#include "track/track_links.h"

namespace tavrin {

using engine::Vec3;

namespace {
bool IsPlayer(engine::Transform& t) { return t.gameObject().CompareTag(tags::kPlayer); }
} // namespace

// The first match wins, so a moving ladder counts as a wall. A standing common obstacle hit
// head-on is tall from a box height of 2 upwards; 1.9, or no box, counts as low.
int NewItemBaseObstracle::DeathType(bool changingLane) const {
    if (itemType == NewItem_LadderObstacle || itemType == NewItem_HighWallObstacle) return DeathType_Wall;
    if (isMovingObstacle) return DeathType_Moving;
    if (changingLane) return DeathType_Side;
    if (dynamic_cast<const CollapseObstracle*>(this)) return DeathType_Low;
    auto* box = gameObject().GetComponent<engine::BoxCollider>();
    return box && box->size.y >= 2.f ? DeathType_Tall : DeathType_Low;
}

void NewItemBaseObstracle::GetItem(engine::Transform& colTrans) {
    auto* pc = PlayerController::Instance;
    if (!pc) return;
    auto& gd = *GameData::Instance();
    const bool player = IsPlayer(colTrans);
    // A dodge counts only for the collider tagged as player; the hero's other colliders fall
    // through to the tests below.
    if ((itemType == NewItem_RollObstacle || itemType == NewItem_RollAndJumpObstacle) && player &&
        pc->playerState == PlayerState_Roll) {
        gd.rollTimes += 1;
        return;
    }
    if ((itemType == NewItem_JumpObstacle || itemType == NewItem_RollAndJumpObstacle) && player &&
        pc->playerState == PlayerState_Jump && gameObject().name().find("A1") == std::string::npos &&
        pc->transform().localPosition().y > 1.2f) {
        gd.AddJumpBlockNum(1);
        return;
    }
    // Clipping an edge during a lane change only dazes the hero, so this must come before the
    // shield and death.
    if (pc->m_bChangeLane && pc->PlayerColliderItemEdge(transform())) {
        engine::LogLine(engine::LogLevel::Info) << "PlayerColliderItemEdge hero dizze transform: " << gameObject().name();
        pc->PlayerDizze();
        return;
    }
    // Tested before the shield so that a flying hero does not spend it.
    if (pc->playerState == PlayerState_Fly) return;
    if (pc->m_broleState) {
        UseShield();
        return;
    }
    if (player && gameObject().GetComponent<engine::BoxCollider>()) pc->PlayerDead(DeathType(pc->m_bChangeLane), false);
}

// The callers have already checked that the hero exists.
void NewItemBaseObstracle::UseShield() {
    auto* pc = PlayerController::Instance;
    pc->PlayerBroleChange(0);
    if (auto& flash = TrackLinks::Get().showBaiPing) flash();
    if (auto* items = ItemsCreateManager::Instance) items->RemoveItemsLength(pc->transform().localPosition().z, 32.f);
    // The clearing covers only pivots from the hero's z to 32 ahead, so this obstacle is hidden
    // separately in case its pivot lies behind him.
    HideObj();
}

void NewItemBaseObstracle::PlayItemAnimation() {
    if (!isMovingObstacle || inMoving) return;
    runDirect = Vec3(0, 0, 1);
    inMoving = true;
    if (chedeng) chedeng->SetActive(true);
}

void NewItemBaseObstracle::Drive() {
    auto& t = transform();
    // The step follows the obstacle's own rotation: at speed 6 and a frame of 0.02 it moves 0.12,
    // towards lower z if turned by 180.
    t.set_localPosition(t.localPosition() + t.localRotation() * (runDirect * (speed * engine::Time::smoothDeltaTime)));
}

void NewItemBaseObstracle::Update() {
    // A pause leaves inMoving set, so the motion resumes by itself.
    if (!inMoving || GameData::Instance()->pauseRun) return;
    Drive();
}

void NewItemBaseObstracle::OnItemDeactivate() {
    // Otherwise a reused obstacle would drive off as soon as it is active again.
    inMoving = false;
    if (chedeng) chedeng->SetActive(false);
}

void NewItemBaseObstracle::Init() {
    for (auto* c : transform().children()) c->gameObject().SetActive(true);
}

void NewItemBaseObstracle::Reset() {
    IsHertPlayer = false;
    gameObject().SetActive(true);
}

void NewItemBaseObstracle::HideObj() { gameObject().SetActive(false); }

// ---- rolling ----

void RollingObstracle::PlayItemAnimation() {
    if (!isMovingObstacle) return;
    runDirect = Vec3(0, 0, 1);
    // inMoving stays unset, so Update does not drive the ball a second time; restarting the
    // routine keeps a single one running.
    StopRoutine("Roll");
    StartRoutine("Roll", RollRoutine());
}

engine::Routine RollingObstracle::RollRoutine() {
    for (;;) {
        if (!GameData::Instance()->pauseRun) {
            Drive();
            // the ball turns as it goes
            if (transform().childCount() > 0) {
                auto& ball = transform().GetChild(0);
                ball.Rotate(Vec3(speed * engine::Time::smoothDeltaTime * 60.f, 0, 0));
            }
        }
        // Waits during a pause too, since the loop would otherwise never give control back.
        co_await engine::NextFrame();
    }
}

// ---- collapsing ----

void CollapseObstracle::OnItemActivate() {
    NewItemBaseObstracle::OnItemActivate();
    // A tween still running would overwrite the reset rotation.
    engine::Tweens::Kill(&transform());
    transform().set_localEulerAngles(Vec3(0));
}

void CollapseObstracle::PlayItemAnimationRotate() {
    engine::Tweens::LocalRotate(transform(), Vec3(0, 0, CollapseAngel), 0.2f);
}

// ---- growing ----

void GrowObstracle::OnItemActivate() {
    NewItemBaseObstracle::OnItemActivate();
    engine::Tweens::Kill(&transform());
    // This also sets x and z to 0, so an activation after placement would lose the item's place on
    // the road.
    transform().set_localPosition(Vec3(0, -2.f, 0));
}

// Rises 2.8 in a quarter of a second, and needs no isMovingObstacle, unlike the base version.
void GrowObstracle::PlayItemAnimation() { engine::Tweens::LocalMoveY(transform(), 0.8f, 0.25f); }

// Rolling, jumping, edge contact and flight give no escape here; only the shield does.
void GrowObstracle::GetItem(engine::Transform&) {
    auto* pc = PlayerController::Instance;
    if (!pc) return;
    if (pc->m_broleState)
        UseShield();
    else
        pc->PlayerDead(DeathType_Tall, false);
}

} // namespace tavrin
