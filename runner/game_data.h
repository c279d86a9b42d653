#pragma once
// State of the current run: coins, distance, score, difficulty tier, road theme,
// the freeze switch of the run world, free revives and run statistics.
#include <functional>
#include <vector>

#include "platform/core/change_event.h"

#include "platform/time/routine.h"
#include "runner/singleton_base.h"

namespace tavrin {

// The run's change notification: one float, raised every frame without allocating.
using GameDataChangeHandler = engine::ChangeEvent<float>;

class GameData : public MonoSingletonBase<GameData> {
public:
    bool pauseRun = false;
    int roadSubject = 1;
    int coinSoundIndex = 1;
    int doubleScoreFactor = 1;
    int reviveNum = 0;
    float m_GetCoin = 0;
    float m_RunDistance = 0;
    int roadDifficulty = 1;
    float m_GameScore = 0;
    float m_RunTime = 0;
    float m_addTime = 0;
    bool m_doubleChangeCheck = false;

    GameDataChangeHandler CoinEvent;
    GameDataChangeHandler DistanceEvent;
    GameDataChangeHandler ScoreEvent;

    // run statistics
    float jumpBlockNum = 0, magnetGetCoin = 0, flyDistance = 0, flyTimes = 0, rollTimes = 0, bigJumpTimes = 0,
          doubleChangeTimes = 0, broleRunDistance = 0, downFormHigh = 0, flyCoins = 0, broleNums = 0,
          pastDisaster = 0;
    float m_highRoadTime = 0, m_broleTime = 0, m_flyTime = 0, m_mangetTime = 0, m_doubleCoinTime = 0,
          m_missionExtendTime = 0;

    void Init() override {}
    void Update() override;

    // Counts unfrozen run time and reports whole seconds to the daily missions.
    void GameDataTimeAdder(float dt);

    // `kind` names what gave the coins in the trace's pickup events
    void AddCoin(float value, const char* kind = "coin");
    // a pickup that gives no coins (power-ups, medals, boxes), for the trace
    void ReportPickup(const char* kind);
    void SetRunDistance(float value);
    void AddGameScore(float value);
    void AddJumpBlockNum(float num) { jumpBlockNum += num; }
    void AddMagnetGetCoin(int num) { magnetGetCoin += static_cast<float>(num); }
    void AddFlyDistance(float dis) { flyDistance += dis; }
    void AddFlyTimes(int nums) { flyTimes += static_cast<float>(nums); }
    void AddRollTimes() { rollTimes += 1; }
    void AddBigJumpTimes() { bigJumpTimes += 1; }
    void DoubleChangeCheck();
    void AddDoubleChangeTimes() { doubleChangeTimes += 1; }
    void AddBroleRunDis(float dis) { broleRunDistance += dis; }
    void AddDownFormHigh() { downFormHigh += 1; }
    void AddFlyCoints(float num) { flyCoins += num; }
    void AddBroleNums() { broleNums += 1; }
    void AddPastDisaster() { pastDisaster += 1; }
    void InitMissionData();
    void GameSuccess() { GameSuccessAddData(0.5f); }
    void GameSuccessAddData(float waitTime);
    void RealChangeSubject();
    void CheckBkgMaterial();

    // the end-of-run routine has set a new best (for the last finished run)
    bool lastRunNewBest = false;

private:
    engine::Routine DoubleChangeWindow();
    engine::Routine GameSuccessRoutine(float waitTime);
};

} // namespace tavrin
