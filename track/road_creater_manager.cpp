/*
 * Lays the road as a chain of pooled pieces along +z and takes the oldest away after the hero has
 * moved on. CreateRandomRoad chooses the kind and spawns the piece; RoadPiece::Init then joins it
 * to the last one, asks for items up to its far end and, for ordinary pieces, calls back into
 * CreateBuild for scenery. RoadList and BuildGroupList hold what is laid, oldest first. The pools
 * are fetched by the first call that lays something, and the removals rely on that.
 */
#include "track/road_creater_manager.h"

#include <algorithm>

#include "platform/content/pool.h"
#include "platform/content/pools.h"
#include "platform/core/game_object.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "track/items_create_manager.h"
#include "track/road_build_name_data.h"

namespace tavrin {

using engine::Vec3;

void RoadCreaterManager::Awake() {
    Instance = this;
    // a handful of pieces lie ahead and behind at once (a piece leaves two seconds after the
    // next is laid, sooner at no speed): room for far more, so laying one never grows a list
    RoadList.reserve(64);
    BuildGroupList.reserve(64);
}

void RoadCreaterManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

RoadPiece* RoadCreaterManager::PieceOf(engine::Transform* t) {
    return t ? t->gameObject().GetComponent<RoadPiece>() : nullptr;
}

RoadPiece* RoadCreaterManager::LastPiece() const { return RoadList.empty() ? nullptr : PieceOf(RoadList.back()); }

void RoadCreaterManager::Init() {
    RoadList.clear();
    BuildGroupList.clear();
    RoadParent = &transform();
    if (!RoadPool) RoadPool = &engine::Pools::Get("RoadPool");
    if (!BuildGroupPool) BuildGroupPool = &engine::Pools::Get("BuildGroupPool");
    CreateRandomRoad();
    CreateRandomRoad();
}

void RoadCreaterManager::CreateRandomRoad() {
    if (!RoadPool) RoadPool = &engine::Pools::Get("RoadPool");
    if (!RoadParent) RoadParent = &transform();
    auto& gd = *GameData::Instance();
    RoadType kind = RoadType_Straight;
    // The theme changes before the template is looked up, so a transition is spawned and recorded
    // under the theme it leads into. The old value only decides the direction: leaving 1 gives
    // Straight1to2, otherwise Straight2to1.
    if (auto* items = ItemsCreateManager::Instance; items && items->CheckNextIsTransGroup()) {
        const int was = gd.roadSubject;
        gd.RealChangeSubject();
        kind = was == 1 ? RoadType_Straight1to2 : RoadType_Straight2to1;
    }
    const std::string name = RoadBuildNameData::Instance().GetRoadPrefabName(gd.roadSubject, kind);
    engine::GameObject* go = RoadPool->TrySpawn(name, RoadParent);
    if (!go) return;  // no template for that theme: nothing to lay
    RoadTran = &go->transform();
    RoadNums += 1;
    StrightRoadID += 1;
    // Init must run before the push below, because it joins the piece to LastPiece; already
    // listed, the piece would be placed after itself.
    if (auto* piece = go->GetComponent<RoadPiece>()) piece->Init(kind, gd.roadSubject, StrightRoadID);
    RoadList.push_back(RoadTran);
}

void RoadCreaterManager::DelayRemoveRoad() {
    if (gameObject().activeInHierarchy()) StartRoutine(DelayRemoveRoutine());
}

engine::Routine RoadCreaterManager::DelayRemoveRoutine() {
    co_await engine::WaitSeconds(2.f);
    if (auto* pc = PlayerController::Instance; pc && pc->playerState == PlayerState_Dead) co_await engine::NextFrame();
    // The oldest piece goes only while more than four are laid. Scenery and items are cleared
    // before the despawn because both are found through the piece: the group by its pointer, the
    // items by the far end in roadMaxPosZ.
    if (RoadList.size() > 4) {
        engine::Transform* first = RoadList.front();
        if (auto* n = PieceOf(first)) {
            RemoveBuildsInNode(*n);
            if (auto* items = ItemsCreateManager::Instance) items->RemoveItemsInRoad(n->roadMaxPosZ);
        }
        RoadPool->Despawn(first->gameObject());
        RoadList.erase(RoadList.begin());
    }
}

void RoadCreaterManager::RemoveAllRoads() {
    // With both lists empty neither pool is touched, so a call before anything is laid does no
    // harm to them. Afterwards LastPiece finds nothing, and the next piece starts again at the
    // origin.
    for (auto* t : RoadList) RoadPool->Despawn(t->gameObject());
    for (auto* t : BuildGroupList) BuildGroupPool->Despawn(t->gameObject());
    RoadList.clear();
    BuildGroupList.clear();
    if (auto* items = ItemsCreateManager::Instance) items->RemoveAllItmes();
    RoadNums = 0;
    StrightRoadID = 0;
    RoadTran = nullptr;
}

void RoadCreaterManager::CreateBuild(RoadPiece& rNode) {
    if (!BuildGroupPool) BuildGroupPool = &engine::Pools::Get("BuildGroupPool");
    if (!RoadParent) RoadParent = &transform();
    const std::string name = RoadBuildNameData::Instance().GetBuildPrefabName(rNode.subjectId, rNode.roadType);
    engine::GameObject* go = BuildGroupPool->TrySpawn(name, RoadParent);
    if (!go) return;
    // RemoveBuildsInNode finds the group by this pointer alone.
    if (auto* g = go->GetComponent<BuildGroup>()) g->inNode = &rNode;
    go->transform().set_localEulerAngles(rNode.transform().localEulerAngles());
    go->transform().set_localPosition(rNode.transform().localPosition());
    BuildGroupList.push_back(&go->transform());
}

void RoadCreaterManager::RemoveBuildsInNode(RoadPiece& rd) {
    // One group is enough, since Init asks for at most one per piece. The return right after the
    // erase matters: the iterator is invalid from then on.
    for (auto it = BuildGroupList.begin(); it != BuildGroupList.end(); ++it) {
        auto* g = (*it)->gameObject().GetComponent<BuildGroup>();
        if (g && g->inNode == &rd) {
            g->inNode = nullptr;
            BuildGroupPool->Despawn((*it)->gameObject());
            BuildGroupList.erase(it);
            return;
        }
    }
}

bool RoadCreaterManager::HasCaveBuilding() const {
    for (auto* t : BuildGroupList)
        if (auto* g = t->gameObject().GetComponent<BuildGroup>(); g && !g->canFly) return true;
    return false;
}

// ---- RoadPiece ----

Vec3 RoadPiece::GetJointPos(const RoadPiece& LastNode, int) {
    // A straight piece at z 64 is left at 64 + 64 = 128, a transition at 128 is left at 160. Any
    // other kind gives the origin.
    float len = 0;
    if (LastNode.roadType == RoadType_Straight)
        len = RoadConst::StraightRoadLength;
    else if (LastNode.roadType == RoadType_Straight1to2 || LastNode.roadType == RoadType_Straight2to1)
        len = RoadConst::StraightTransRoadLength;
    else
        return Vec3(0);
    return LastNode.transform().localPosition() + LastNode.RoadNodeDirection * len;
}

void RoadPiece::Init(RoadType type, int subjectID, int sid) {
    subjectId = subjectID;
    roadType = type;
    straightId = sid;
    auto* mgr = RoadCreaterManager::Instance;
    RoadPiece* last = mgr ? mgr->LastPiece() : nullptr;
    if (!last) {
        transform().set_localEulerAngles(Vec3(0));
        transform().set_localPosition(Vec3(0));
        RoadNodeDirection = Vec3(0, 0, 1);
    } else {
        const Vec3 j = GetJointPos(*last);
        switch (type) {
        case RoadType_Straight:
        case RoadType_StraightUD:
        case RoadType_Disaster1:
        case RoadType_Disaster2:
        case RoadType_Straight1to2:
        case RoadType_Straight2to1: {
            Vec3 p = j;
            // Exact comparison works here because Init itself stores exactly 0 and 1 as the
            // direction.
            if (last->RoadNodeDirection.x == 0 && last->RoadNodeDirection.z == 1) {
                if (type == RoadType_StraightUD) p.z += RoadConst::StraightUDRoadLength * 0.5f;
                transform().set_localEulerAngles(Vec3(0));
                RoadNodeDirection = Vec3(0, 0, 1);
            }
            transform().set_localPosition(p);
            break;
        }
        default: break;
        }
    }
    const float z = transform().localPosition().z;
    auto* items = ItemsCreateManager::Instance;
    // Two straight pieces at 0 and 64 end at 128, and a transition laid there ends at 160. Items
    // are requested up to that end each time. Transitions return early and so get no scenery.
    if (type == RoadType_Straight) {
        roadMaxPosZ = z + RoadConst::StraightRoadLength;
        if (items) items->CreateItemsMaxPos(roadMaxPosZ);
    } else {
        roadMaxPosZ = z + RoadConst::StraightTransRoadLength;
        if (items) items->CreateItemsMaxPos(roadMaxPosZ);
        if (type == RoadType_Straight1to2 || type == RoadType_Straight2to1) return;
    }
    if (mgr) mgr->CreateBuild(*this);
}

} // namespace tavrin
