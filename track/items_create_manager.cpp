/*
 * Lays items along the road, from the data tables to pooled objects, and takes them off again.
 * CreateItemsMaxPos is the driver: it picks a group through GeneratePartId, then
 * CreateItemsByPartId walks that group's units until the requested z is reached. The cursor
 * (nowPartId, roadPartIndex, lastPos) lives between calls, so a group can be cut at one call's
 * limit and resumed by the next. Init must run first to build the group index. Road objects are
 * held in RoadItemsList and flight coins in FlyCoinsList; removal, coin look and traffic scan
 * those lists.
 */
#include "track/items_create_manager.h"

#include <algorithm>
#include <cstdio>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/content/pool.h"
#include "platform/content/pools.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "track/customs_group_data.h"
#include "track/game_item_data.h"
#include "track/item_ids.h"
#include "track/new_item_base_obstracle.h"
#include "track/new_item_base_props.h"
#include "track/road_creater_manager.h"
#include "track/track_links.h"

namespace tavrin {

using engine::Transform;
using engine::Vec3;

namespace {
// Run distances at which the difficulty stage goes up. Seven entries give seven stages, and the
// top tier of 7 in CheckNextIsRewardGroup relies on that count.
constexpr int kStageThresholds[] = {0, 200, 500, 900, 1400, 2000, 2700};

NewItemBaseObstracle* ObstacleOf(Transform& t) { return t.gameObject().GetComponent<NewItemBaseObstracle>(); }
NewItemBaseProps* PropOf(Transform& t) { return t.gameObject().GetComponent<NewItemBaseProps>(); }

// The first obstacle component among the descendants (not the object itself).
NewItemBaseObstracle* FirstObstacleBelow(Transform& t) {
    // Depth first: a child is tested before its own descendants, and both before the next sibling.
    for (auto* c : t.children()) {
        if (auto* o = c->gameObject().GetComponent<NewItemBaseObstracle>()) return o;
        if (auto* o = FirstObstacleBelow(*c)) return o;
    }
    return nullptr;
}

engine::Animator* FirstAnimatorBelow(Transform& t) {
    if (auto* a = t.gameObject().GetComponent<engine::Animator>()) return a;
    for (auto* c : t.children())
        if (auto* a = FirstAnimatorBelow(*c)) return a;
    return nullptr;
}

// A coin child's look: "double" or "single" on the animator of its first child.
void ApplyCoinLook(Transform& group, bool doubleCoin) {
    for (auto* c : group.children()) {
        auto& go = c->gameObject();
        // Coins that are switched off are passed over, so a caller has to activate them first. The
        // child count is tested because GetChild(0) needs a child to return.
        if (!go.activeInHierarchy() || !go.GetComponent<CoinProps>() || c->childCount() == 0) continue;
        if (auto* a = c->GetChild(0).gameObject().GetComponent<engine::Animator>())
            a->Play(doubleCoin ? "double" : "single");
    }
}
} // namespace

void ItemsCreateManager::Awake() {
    Instance = this;
    Init();
}

// Without this, a disable during the half-second wait would leave the flag set, and
// FlyCoinDisappear would then refuse to start another removal.
void ItemsCreateManager::OnDisable() { removalPending_ = false; }  // its routines end with it

void ItemsCreateManager::OnDestroy() {
    // Another manager may have taken Instance over in its Awake; that one must not be cleared.
    if (Instance == this) Instance = nullptr;
}

void ItemsCreateManager::Init() {
    CustomsGroupDic.clear();
    auto& groups = CustomsGroupData::Instance();
    // Row ids start at 1. A group's units are stored in table order, which is the order
    // CreateItemsByPartId lays them in.
    for (int id = 1; id <= groups.GetDataRow(); ++id) CustomsGroupDic[groups.GetPartId(id)].push_back(id);
    GetGameItemPool();
    RoadItemsList.clear();
    FlyCoinsList.clear();
    parentT = &transform();
    lastPos = 0;
    RoadItemsList.reserve(256);
    FlyCoinsList.reserve(16);
    candidates_.reserve(64);
}

engine::Pool& ItemsCreateManager::GetGameItemPool() {
    // Looked up on first use and kept, so the pool can be asked for before Init has run.
    if (!GameItemPool) GameItemPool = &engine::Pools::Get("GameItemPool");
    return *GameItemPool;
}

// Counts the thresholds at or below the distance, cut to a whole number: 0 gives 1, 650 has
// reached 0, 200 and 500 and gives 3, and from 2700 on the result stays at 7.
int ItemsCreateManager::DifficultyStage(float runDistance) {
    const int d = static_cast<int>(runDistance);
    int s = 0;
    for (int t : kStageThresholds)
        if (t <= d) ++s;
    return s;
}

// Asks for a transition group when the road id is a multiple of 8, unless the current group is a
// reward or the last pick was a reward or transition. It just sets the flag; the next
// CreateItemsMaxPos chooses the group and gives up whatever is left of the current one for it.
bool ItemsCreateManager::CheckNextIsTransGroup() {
    auto* road = RoadCreaterManager::Instance;
    const int id = road ? road->StrightRoadID : 0;
    if (id <= 0 || id % 8 != 0) return false;
    if (IsRewardGroup(nowPartId)) {
        engine::Log::Info("CheckNextIsTransGroup last is reward");
        return false;
    }
    if (!LastRewardOrTransGroup) {
        needTransGroup = true;
        return true;
    }
    return false;
}

// Raises roadDifficulty by at most one step per call, so a hero at stage 4 with difficulty 2 needs
// two group picks to catch up. The rise is also what asks for a reward group.
void ItemsCreateManager::CheckNextIsRewardGroup() {
    auto& gd = *GameData::Instance();
    const int s = DifficultyStage(gd.m_RunDistance);
    if (gd.roadDifficulty >= s) return;
    gd.roadDifficulty += 1;
    if (gd.roadDifficulty > 6) {
        gd.roadDifficulty = 7;
        // On reaching the top tier a reward is also due when the count of groups begun divides by
        // three, even straight after another reward or transition.
        if (pastPartNum % 3 == 0) needRewardGroup = true;
    }
    if (!LastRewardOrTransGroup) needRewardGroup = true;
    // the climb counts as flight too: a rise then must not drop the flight to running speed
    if (auto* pc = PlayerController::Instance) {
        if (pc->inFlight()) pc->TierRoseInFlight();
        else pc->runSpeed = pc->GetPlayerTargetSpeed();
    }
}

// Chooses the next group: the tutorial once if the guide link asks for it, else a reward, else a
// transition, else a random group of the current difficulty other than the present one. The
// tutorial returns before the flags are touched, so a transition that was wanted is still wanted
// afterwards.
int ItemsCreateManager::GeneratePartId() {
    auto& guide = TrackLinks::Get().inRunGuide;
    if (guide && guide() && !hasGuided) {
        hasGuided = true;
        return TutorialGroup;
    }
    // No reward check while a transition is waiting: a reward is tested first below and would take
    // its place.
    if (!needTransGroup) CheckNextIsRewardGroup();
    // Cleared after the reward check, which still reads it as the kind of the previous pick. The
    // two lines must keep this order.
    LastRewardOrTransGroup = false;
    int picked = 0;
    if (needRewardGroup) {
        needRewardGroup = false;
        LastRewardOrTransGroup = true;
        // The upper bound of the whole-number Range is exclusive, as the index picks below also
        // rely on, so this gives 66001 to 66004.
        picked = RewardGroupFirst + engine::Random::Range(0, 4);
    } else if (needTransGroup) {
        needTransGroup = false;
        LastRewardOrTransGroup = true;
        picked = engine::Random::Range(0, 2) == 0 ? TransGroup1 : TransGroup2;
        if (engine::Log::Wants(engine::LogLevel::Info)) {
            char line[48];  // formatted on the stack: the line costs no allocation mid-run
            std::snprintf(line, sizeof line, "Trans ID  transId : %d", picked);
            engine::Log::Info(line);
        }
    } else {
        int h = GameData::Instance()->roadDifficulty;
        // Difficulty 7 draws from groups of hardness 6 or 7 with equal chance; lower values are
        // used as they are.
        if (h > 6) h = engine::Random::Range(0, 2) == 0 ? 6 : 7;
        auto& groups = CustomsGroupData::Instance();
        // candidates_ is scratch space shared with the item picks, so it is cleared before use and
        // must not be relied on after the pick. A group's hardness is read from its first unit
        // alone.
        candidates_.clear();
        for (auto& [gid, units] : CustomsGroupDic)
            if (!units.empty() && groups.GetPartHard(units.front()) == h && gid != nowPartId) candidates_.push_back(gid);
        if (candidates_.empty()) return groups.GetPartId(1);
        return candidates_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates_.size())))];
    }
    if (CustomsGroupDic.count(picked)) return picked;
    return CustomsGroupData::Instance().GetPartId(1);
}

// Fills the road up to maxPos. A group is begun when there is none yet, when the cursor has passed
// the last unit, or when a transition is wanted.
void ItemsCreateManager::CreateItemsMaxPos(float maxPos) {
    if (nowPartId == 0 || roadPartIndex > roadPartNum - 1 || needTransGroup) {
        nowPartId = GeneratePartId();
        auto it = CustomsGroupDic.find(nowPartId);
        if (it != CustomsGroupDic.end()) {
            roadPartNum = static_cast<int>(it->second.size());
            roadPartIndex = 0;
            pastPartNum += 1;
            // The gap before the group; the first unit's own spacing from the table comes on top
            // of it.
            lastPos += IsTransGroup(nowPartId) ? 8.f : 5.f;
        }
    }
    nowMaxPosz = maxPos;
    float p = CreateItemsByPartId(nowPartId);
    // CreateItemsByPartId returns the limit itself to say stop, and a smaller value when a group
    // ended with room left. With limit 200, a last item starting at 150 with length 10 gives 160,
    // so the nested call begins another group.
    while (p < nowMaxPosz) {
        CreateItemsMaxPos(nowMaxPosz);
        p = CreateItemsByPartId(nowPartId);
    }
}

float ItemsCreateManager::GetDeltaSpace(int customsId) const {
    auto& g = CustomsGroupData::Instance();
    return engine::Random::Range(g.GetSpaceLeast(customsId), g.GetSpaceMost(customsId));
}

float ItemsCreateManager::CreateItemsByPartId(int roadId) {
    auto it = CustomsGroupDic.find(roadId);
    if (it == CustomsGroupDic.end()) return nowMaxPosz;
    const std::vector<int>& units = it->second;
    auto& groups = CustomsGroupData::Instance();
    auto& items = GameItemData::Instance();
    auto& pool = GetGameItemPool();
    while (roadPartIndex < static_cast<int>(units.size())) {
        const int u = units[static_cast<size_t>(roadPartIndex)];
        const float start = lastPos + GetDeltaSpace(u);
        // The cursor and lastPos are not moved, so the next call tries the same unit again with a
        // freshly drawn spacing.
        if (start > nowMaxPosz) return nowMaxPosz;
        const int i = GetItemIdByCustomID(u);
        const float L = items.GetItemLength(i), P = items.GetPivot(i);
        engine::GameObject* go = pool.TrySpawn(items.GetItemPrefabName(i), parentT);
        if (!go) {
            // no template: the unit is skipped and the cursor stays
            roadPartIndex += 1;
            continue;
        }
        Transform& t = go->transform();
        // CheckStartMove ignores obstacles whose id is 0, and it needs the id to look up their
        // length.
        if (auto* o = go->GetComponent<NewItemBaseObstracle>()) o->m_ItemId = i;
        float y;
        if (i >= item_id::kFirstSunken && i <= item_id::kLastSunken)
            y = -2.f;
        else if (i == item_id::kWagon || i == item_id::kTruck)
            y = 0.f;
        else
            y = groups.GetLevitate(u) >= 1 ? 3.8f : 0.8f;
        float x = static_cast<float>(groups.GetUnitWay(u));
        // The pivot is the fraction of the length that lies before the object's origin: start 100,
        // length 10 and pivot 0.5 put the origin at 105.
        const float z = start + L * P;
        t.set_localPosition(Vec3(x, y, z));
        ResetCoinGroupsLocalPosition(i, t);
        const Vec3 rot = items.GetLocalRotation(i);
        // Written on every spawn, because a reused wagon or truck may still carry the half turn
        // given below.
        t.set_localEulerAngles(rot);
        const int roadNum = items.GetRoadNum(i);
        // An item two roads wide sits at -1 or 1, and a way of 0 goes to -1. One three roads wide
        // is centred whatever its way.
        if (roadNum == 2) {
            x = groups.GetUnitWay(u) < 1 ? -1.f : 1.f;
            t.set_localPosition(Vec3(x, y, z));
        } else if (roadNum == 3) {
            t.set_localPosition(Vec3(0, y, z));
        }
        const float s = groups.GetUnitSpecial(u);
        SetSpecialPro(t, s);
        if (s != 0 && (i == item_id::kWagon || i == item_id::kTruck)) {
            t.set_localEulerAngles(rot + Vec3(0, 180, 0));
            for (auto* c : t.children()) c->gameObject().SetActive(true);
        }
        // Comes last, so that if this call is what enables the object, OnItemActivate finds it
        // already placed and its special settings made.
        go->SetActive(true);
        // The next spacing is measured from this item's start, not its end, so the table's spacing
        // has to cover the item's length too.
        lastPos = start;
        RoadItemsList.push_back(&t);
        roadPartIndex += 1;
        if (roadPartIndex >= static_cast<int>(units.size())) return lastPos + L;
    }
    return nowMaxPosz;
}

int ItemsCreateManager::GetFixedItemIDByIDAndSubject(int id, int sub) const {
    auto& s = GameItemSubjectData::Instance();
    return sub == 1 ? s.GetSubject1Id(id) : s.GetSubject2Id(id);
}

// A fixed id in the table wins and is mapped to the current theme. Otherwise the rows are gathered
// whose difficulty is not above the group's, whose type matches and whose scene is this theme or
// 0. Rewards and power-ups then go by fixed odds; for them the list only shows whether some row
// fits.
int ItemsCreateManager::GetItemIdByCustomID(int cid) {
    auto& groups = CustomsGroupData::Instance();
    const int theme = GameData::Instance()->roadSubject;
    if (int f = groups.GetFixedItemId(cid); f != 0) return GetFixedItemIDByIDAndSubject(f, theme);
    auto& items = GameItemData::Instance();
    const int hard = groups.GetPartHard(cid), type = groups.GetUnitType(cid);
    candidates_.clear();
    for (int id = 1; id <= items.GetDataRow(); ++id) {
        const int scene = items.GetAppearScene(id);
        if (items.GetDifficulty(id) <= hard && items.GetItemType(id) == type && (scene == theme || scene == 0))
            candidates_.push_back(id);
    }
    if (candidates_.empty()) return item_id::kFallback;
    // The draw is 0 to 99, so 0 to 10 gives the big box 11 chances in 100.
    if (type == item_id::kUnitReward) return engine::Random::Range(0, 100) <= 10 ? item_id::kBigBox : item_id::kCoinHeap;
    if (type == item_id::kUnitPowerUp) {
        // 17 chances in 100 for the aeroplane (0 to 16); the other four share the remaining 83
        // evenly, 20.75 each.
        if (engine::Random::Range(0, 100) <= 16) return item_id::kAirplaneProp;
        static constexpr int kOthers[] = {item_id::kDoubleCoinProp, item_id::kMagnetProp, item_id::kBroleProp,
                                          item_id::kDoubleScoreProp};
        return kOthers[engine::Random::Range(0, 4)];
    }
    int pick = candidates_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates_.size())))];
    // no aeroplane under a cave roof
    if (pick == item_id::kAirplaneProp && RoadCreaterManager::Instance && RoadCreaterManager::Instance->HasCaveBuilding())
        pick = item_id::kDoubleScoreProp;
    return pick;
}

int ItemsCreateManager::GetRandomPops(std::vector<float> weights) {
    if (weights.empty()) return -1;
    std::sort(weights.begin(), weights.end(), std::greater<float>());
    float sum = 0;
    for (float w : weights) sum += w;
    // Walks the sorted weights, taking each off r until one exceeds what is left; the index
    // returned counts in sorted order. Weights 3 and 1 with a draw of 0.8 give r = 3.2: 3 is not
    // above it, r drops to 0.2, and index 1 is returned.
    float r = sum * engine::Random::value();
    for (size_t k = 0; k < weights.size(); ++k) {
        if (weights[k] > r) return static_cast<int>(k);
        r -= weights[k];
    }
    // Reached when no weight exceeded r, as with weights that are all zero; the last index is
    // still a valid one.
    return static_cast<int>(weights.size()) - 1;
}

int ItemsCreateManager::GetItemIdByItemType(int type, int fixedId) {
    if (fixedId != 0) return GetFixedItemIDByIDAndSubject(fixedId, GameData::Instance()->roadSubject);
    if (type == item_id::kUnitPowerUp) return GetRandomPops({20, 19, 11, 21, 23, 4, 2, 0}) + item_id::kMagnetProp;
    auto& items = GameItemData::Instance();
    candidates_.clear();
    for (int id = 1; id <= items.GetDataRow(); ++id)
        if (items.GetItemType(id) == type) candidates_.push_back(id);
    if (candidates_.empty()) return item_id::kFallback;
    return candidates_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates_.size())))];
}

// The length from the origin to the far end, taken from the first row of the type: length 8 with
// pivot 0.25 gives 6. A result of 0 can mean that no row has the type.
float ItemsCreateManager::GetItemLengthByType(int type) const {
    auto& items = GameItemData::Instance();
    for (int id = 1; id <= items.GetDataRow(); ++id)
        if (items.GetItemType(id) == type) return (1.f - items.GetPivot(id)) * items.GetItemLength(id);
    return 0;
}

// Applies a unit's special value. A reused object may still have its moving flags set, so 0 has to
// switch them off; for the moving kinds any other value is also the speed.
void ItemsCreateManager::SetSpecialPro(Transform& itemT, float sp) {
    auto& go = itemT.gameObject();
    auto* own = go.GetComponent<NewItemBaseObstracle>();
    auto* coins = go.GetComponent<CoinGroup>();
    auto* prop = go.GetComponent<NewItemBaseProps>();
    if (sp == 0) {
        if (own) own->isMovingObstacle = false;
        if (auto* below = FirstObstacleBelow(itemT)) below->isMovingObstacle = false;
        if (coins) coins->isMovingCoin = false;
        if (prop) prop->isMovingObstacle = false;
        return;
    }
    if (own && (own->itemType == NewItem_CommonObstacle || own->itemType == NewItem_LadderObstacle ||
                own->itemType == NewItem_HighWallObstacle)) {
        own->isMovingObstacle = true;
        own->speed = sp;
    }
    // Here the value picks the side of the fall, not a speed: 1 gives -90 degrees, other nonzero
    // values 90.
    if (auto* c = go.GetComponent<CollapseObstracle>()) c->CollapseAngel = sp == 1 ? -90.f : 90.f;
    if (coins) {
        coins->isMovingCoin = true;
        coins->coinSpeed = sp;
    }
    if (prop) {
        prop->isMovingObstacle = true;
        prop->speed = sp;
    }
}

void ItemsCreateManager::ReturnToPool(Transform* t) {
    auto& pool = GetGameItemPool();
    // An object may be back in the pool while a list still holds it; the test keeps it from being
    // despawned twice.
    if (pool.IsSpawned(t->gameObject())) pool.Despawn(t->gameObject());
}

void ItemsCreateManager::RemoveItemsInRoad(float maxPos) {
    // Compacts the list in place: keep never passes the element being read, so survivors move down
    // in order without a second list. Nothing that Despawn sets off may change RoadItemsList
    // during the pass.
    auto keep = RoadItemsList.begin();
    for (auto* t : RoadItemsList) {
        if (t->localPosition().z < maxPos)
            ReturnToPool(t);
        else
            *keep++ = t;
    }
    RoadItemsList.erase(keep, RoadItemsList.end());
}

// Clears obstacles from a stretch, both ends included. Other items there stay but are set to
// height 0.8, so one laid at the raised 3.8 comes down.
void ItemsCreateManager::RemoveItemsLength(float startPos, float len) {
    auto keep = RoadItemsList.begin();
    for (auto* t : RoadItemsList) {
        const Vec3 p = t->localPosition();
        if (p.z >= startPos && p.z <= startPos + len) {
            if (ObstacleOf(*t)) {
                ReturnToPool(t);
                continue;
            }
            t->set_localPosition(Vec3(p.x, 0.8f, p.z));
        }
        *keep++ = t;
    }
    RoadItemsList.erase(keep, RoadItemsList.end());
}

void ItemsCreateManager::RemoveDownItems() {
    if (auto* pc = PlayerController::Instance) RemoveItemsLength(pc->transform().localPosition().z, 256);
}

void ItemsCreateManager::RemoveAllItmes() {
    for (auto* t : RoadItemsList) ReturnToPool(t);
    RoadItemsList.clear();
    lastPos = 16;
    // A nowPartId of 0 makes the next CreateItemsMaxPos pick a group at once. With lastPos at 16,
    // an ordinary group's first unit starts at 21 plus its spacing.
    roadPartNum = roadPartIndex = nowPartId = 0;
}

bool ItemsCreateManager::HasPlaneItems() const {
    for (auto* t : RoadItemsList)
        if (auto* p = PropOf(*t); p && p->itemType == Airplane) return true;
    return false;
}

// ---- coins ----

void ItemsCreateManager::JumpCoinPositions(float speed, Vec3 out[9]) {
    const float G1 = PlayerController::ACCELERATION_Y_GRAVITY, G2 = PlayerController::ACCELERATION_Y_GRAVITY2;
    const float k = PlayerController::HEIGHT_SCALE_CHANGE_GRAVITY, H = 1.2f;
    // The floor of 12 keeps the coins from bunching up at one z when the speed is 0, as it is
    // without a hero.
    const float v = std::max(speed, 12.f);
    // G1 acts over the first h2 of the rise and G2 over the top h1. The speeds are worked back
    // from the peak: vK just climbs h1 under G2, and vL is the launch speed that still leaves vK
    // after h2 under G1.
    const float h1 = k * H, h2 = H - h1;
    const float t2 = std::sqrt(2 * h1 / G2);
    const float vK = std::sqrt(2 * G2 * h1);
    const float vL = std::sqrt(vK * vK + 2 * G1 * h2);
    const float t1 = (vL - vK) / G1;
    // tA is the time to the peak, so steps of a quarter put coin 4 at the top (y = 1.2 + 1.2 =
    // 2.4) and coin 8 back at y 1.2.
    const float tA = t1 + t2;
    for (int i = 0; i < 9; ++i) {
        const float t = tA * static_cast<float>(i) / 4.f;
        float h;
        if (t <= t1) {
            h = vL * t - G1 * t * t / 2;
        } else if (t < t1 + 2 * t2) {
            const float u = t - t1;
            h = h2 + vK * u - G2 * u * u / 2;
        } else {
            // The fall mirrors the rise: s is the time left until landing, put into the rising
            // formula.
            const float s = 2 * tA - t;
            h = vL * s - G1 * s * s / 2;
        }
        out[i] = Vec3(0, 1.2f + h, v * t);
    }
}

std::vector<Vec3> ItemsCreateManager::GenerateJumpCoinPosVec() {
    float v = 0;
    if (auto* pc = PlayerController::Instance) v = pc->isFlying() ? pc->GetPlayerTargetSpeed() : pc->runSpeed;
    std::vector<Vec3> out(9);
    JumpCoinPositions(v, out.data());
    return out;
}

void ItemsCreateManager::ResetCoinGroupsLocalPosition(int itemId, Transform& coinParent) {
    const int n = coinParent.childCount();
    auto place = [&](int i, Vec3 p) {
        Transform& c = coinParent.GetChild(i);
        c.set_localPosition(p);
        // A group from the pool can come back with children switched off, so placing a coin also
        // shows it.
        c.gameObject().SetActive(true);
    };
    switch (itemId) {
    case item_id::kCoinRow:
        for (int i = 0; i < n; ++i) place(i, Vec3(0, 0.4f, 1.5f * static_cast<float>(i)));
        break;
    case item_id::kCoinArc: {
        // The arc has exactly nine points; a group with another count keeps the positions it has.
        if (n != 9) break;
        Vec3 arc[9];
        float v = 0;
        if (auto* pc = PlayerController::Instance) v = pc->isFlying() ? pc->GetPlayerTargetSpeed() : pc->runSpeed;
        JumpCoinPositions(v, arc);
        for (int i = 0; i < 9; ++i) place(i, arc[i]);
        break;
    }
    case item_id::kCoinSlideLeft:
    case item_id::kCoinSlideRight: {
        const float sign = itemId == item_id::kCoinSlideLeft ? -1.f : 1.f;
        for (int i = 0; i < n; ++i) {
            float x = i == 1 ? 0.95f : i == 2 ? 2.f : 0.f;
            place(i, Vec3(sign * x, 0.4f, 1.5f * static_cast<float>(i)));
        }
        break;
    }
    case item_id::kCoinTriple: {
        static constexpr float xs[3] = {0.46f, -0.46f, 0.f}, ys[3] = {0.42f, 0.42f, 0.85f};
        // i / 4 picks the column and i % 4 the place along it: child 5 goes to (-0.46, 0.42, 1.5).
        // The bound of 12 keeps the column index inside the three entries.
        for (int i = 0; i < n && i < 12; ++i)
            place(i, Vec3(xs[i / 4], ys[i / 4], 1.5f * static_cast<float>(i % 4)));
        break;
    }
    case item_id::kCoinDiamond: {
        static constexpr float xs[4] = {0.f, 0.46f, -0.46f, 0.f}, ys[4] = {0.35f, 0.72f, 0.72f, 1.08f};
        for (int i = 0; i < n && i < 16; ++i)
            place(i, Vec3(xs[i / 4], ys[i / 4], 1.5f * static_cast<float>(i % 4)));
        break;
    }
    default: break;
    }
}

void ItemsCreateManager::CreateStartFlyCoins() {
    for (auto* t : FlyCoinsList) ReturnToPool(t);
    FlyCoinsList.clear();
    // The hero's position is taken once, so the rows stay evenly spaced while the hero moves on.
    // With the hero at z 100 this is 36, and the rows stand at 4, 100, 196 and so on.
    startPosZ = PlayerController::Instance ? PlayerController::Instance->transform().localPosition().z - 64.f : -64.f;
    StopRoutine("FlyCoins");
    StartRoutine("FlyCoins", FlyRowsRoutine());
}

engine::Routine ItemsCreateManager::FlyRowsRoutine() {
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* row = GetGameItemPool().TrySpawn("J1_99", &transform());
        if (row) {
            Transform& t = row->transform();
            t.set_localPosition(Vec3(0, 0, startPosZ - 32.f + 96.f * static_cast<float>(i)));
            FlyCoinsList.push_back(&t);
            row->SetActive(true);
            for (auto* c : t.children()) {
                c->gameObject().SetActive(true);
                for (auto* cc : c->children()) cc->gameObject().SetActive(true);
            }
            // Read again for each row, because the bonus can change while the rows are still
            // appearing; SetDoubleCoinModelShow handles the rows already out.
            const bool dbl = PlayerController::Instance && PlayerController::Instance->doubleCoin;
            ApplyCoinLook(t, dbl);
        }
        co_await engine::WaitSeconds(1.f);
    }
}

void ItemsCreateManager::FlyCoinDisappear() {
    // Rows still to come are cancelled at once; those already out stay for another half second.
    StopRoutine("FlyCoins");
    // called on every frame of the flight's last second: the first removal is the one
    // that counts (later ones would find the rows gone), so one is kept waiting
    if (removalPending_) return;
    removalPending_ = true;
    StartRoutine("FlyCoinsRemoval", FlyRowsRemoval());
}

engine::Routine ItemsCreateManager::FlyRowsRemoval() {
    co_await engine::WaitSeconds(0.5f);
    removalPending_ = false;
    for (auto* t : FlyCoinsList) ReturnToPool(t);
    FlyCoinsList.clear();
}

void ItemsCreateManager::SetDoubleCoinModelShow(bool doubleCoin) {
    for (auto* t : RoadItemsList) ApplyCoinLook(*t, doubleCoin);
    for (auto* t : FlyCoinsList) ApplyCoinLook(*t, doubleCoin);
}

// ---- moving traffic ----

void ItemsCreateManager::CheckStartMove(Transform& firstT) {
    auto* o = ObstacleOf(firstT);
    if (!o || o->m_ItemId == 0 || !o->isMovingObstacle) return;
    auto& items = GameItemData::Instance();
    const float a = items.GetItemLength(o->m_ItemId) * items.GetPivot(o->m_ItemId);
    const Vec3 p = firstT.position();
    const float start = p.z - a, end = p.z + a;
    CheckCoinGroupMove(start, end);
    CheckPropsAndObstracleInCarMove(start, end);
    for (size_t k = 0; k < RoadItemsList.size(); ++k) {
        Transform* t = RoadItemsList[k];
        if (t == &firstT) continue;
        auto* other = ObstacleOf(*t);
        if (!other || other->m_ItemId == 0 || !other->isMovingObstacle || other->inMoving) continue;
        const float a2 = items.GetItemLength(other->m_ItemId) * items.GetPivot(other->m_ItemId);
        const Vec3 q = t->position();
        // The ends and the lane must match exactly. After a span ending at 105, a vehicle of
        // length 6 and pivot 0.5 at z 108 begins at 105 and joins; any gap ends the chain.
        if (q.z - a2 == end && q.x == p.x) {
            other->PlayItemAnimation();
            CheckStartMove(*t);
        }
    }
}

void ItemsCreateManager::CheckCoinGroupMove(float startPos, float endPos) {
    for (auto* t : RoadItemsList) {
        auto* g = t->gameObject().GetComponent<CoinGroup>();
        if (!g || !g->isMovingCoin) continue;
        // The group's own origin is tested, not its coins, so a group starts as a whole or not at
        // all.
        const float z = t->position().z;
        if (z >= startPos && z <= endPos) g->CoinStartMove();
    }
}

// The span is centred on the vehicle given to CheckStartMove, so that vehicle is started here too
// if it is in RoadItemsList.
void ItemsCreateManager::CheckPropsAndObstracleInCarMove(float startPos, float endPos) {
    for (auto* t : RoadItemsList) {
        const float z = t->position().z;
        if (z < startPos || z > endPos) continue;
        if (auto* p = PropOf(*t); p && p->isMovingObstacle) p->PlayItemAnimation();
        if (auto* o = ObstacleOf(*t); o && o->isMovingObstacle) o->PlayItemAnimation();
    }
}

} // namespace tavrin
