#pragma once
// Fills the road with item groups from the tables: difficulty tiers, reward and
// transition groups, the tutorial group, placement, removal, coin layouts,
// flight coin rows and the start of moving traffic.
#include <map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/time/routine.h"

namespace engine {
class Pool;
}

namespace tavrin {

class ItemsCreateManager : public engine::Behaviour {
public:
    static inline ItemsCreateManager* Instance = nullptr;

    static constexpr int TutorialGroup = 10000;
    static constexpr int TransGroup1 = 33001, TransGroup2 = 33002;
    static constexpr int RewardGroupFirst = 66001, RewardGroupLast = 66004;

    std::map<int, std::vector<int>> CustomsGroupDic;
    engine::Pool* GameItemPool = nullptr;
    std::vector<engine::Transform*> RoadItemsList;
    std::vector<engine::Transform*> FlyCoinsList;
    engine::Transform* parentT = nullptr;
    float lastPos = 0;
    int nowPartId = 0;
    int roadPartNum = 0;
    int roadPartIndex = 0;
    float nowMaxPosz = 0;
    int pastPartNum = 0;
    bool hasGuided = false;
    bool needTransGroup = false;
    bool needRewardGroup = false;
    bool LastRewardOrTransGroup = false;
    float startPosZ = 0;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Init();
    engine::Pool& GetGameItemPool();

    // road generator
    bool CheckNextIsTransGroup();
    void CreateItemsMaxPos(float maxPos);
    void RemoveItemsInRoad(float maxPos);
    void RemoveAllItmes();
    bool HasPlaneItems() const;
    // obstacles and the flight's fall
    void RemoveItemsLength(float startPos, float len);
    void RemoveDownItems();

    // group and item choice
    static int DifficultyStage(float runDistance);
    void CheckNextIsRewardGroup();
    int GeneratePartId();
    float CreateItemsByPartId(int roadId);
    float GetDeltaSpace(int customsId) const;
    int GetItemIdByCustomID(int cid);
    int GetFixedItemIDByIDAndSubject(int id, int sub) const;
    int GetItemIdByItemType(int type, int fixedId = 0);
    static int GetRandomPops(std::vector<float> weights);
    float GetItemLengthByType(int type) const;
    void SetSpecialPro(engine::Transform& itemT, float sp);

    // coins
    void ResetCoinGroupsLocalPosition(int itemId, engine::Transform& coinParent);
    static std::vector<engine::Vec3> GenerateJumpCoinPosVec();
    // the arc for a forward speed (the rule above takes it from the hero)
    static void JumpCoinPositions(float speed, engine::Vec3 out[9]);
    void CreateStartFlyCoins();
    void FlyCoinDisappear();
    void SetDoubleCoinModelShow(bool doubleCoin);

    // moving traffic
    void CheckStartMove(engine::Transform& firstT);
    void CheckCoinGroupMove(float startPos, float endPos);
    void CheckPropsAndObstracleInCarMove(float startPos, float endPos);

    static bool IsRewardGroup(int id) { return id >= RewardGroupFirst && id <= RewardGroupLast; }
    static bool IsTransGroup(int id) { return id == TransGroup1 || id == TransGroup2; }

private:
    void ReturnToPool(engine::Transform* t);
    engine::Routine FlyRowsRoutine();
    engine::Routine FlyRowsRemoval();
    std::vector<int> candidates_;  // reused by the class pick
    bool removalPending_ = false;
};

} // namespace tavrin
