/*
 * Keeps the totals of one run and passes changes of coins, distance and score on through events
 * and RunLinks. Update counts time while the run is not frozen, and the Add and Set methods change
 * the totals during play. GameSuccessAddData ends the run: after a wait it freezes the run and
 * writes the results to the profile. InitMissionData clears the totals.
 */
#include "runner/game_data.h"

#include <cmath>

#include "platform/time/time.h"
#include "runner/camera_follower.h"
#include "runner/player_controller.h"
#include "runner/run_links.h"
#include "runner/run_profile.h"

namespace tavrin {

void GameData::Update() { GameDataTimeAdder(engine::Time::deltaTime); }

void GameData::GameDataTimeAdder(float dt) {
    if (pauseRun) return;
    m_RunTime += dt;
    m_addTime += dt;
    // one second per frame at most, so a long frame spreads over the next ones
    if (m_addTime >= 1.f) {
        // Taking off 1 keeps the remainder: 0.98 plus 0.05 gives 1.03 and leaves 0.03 for the next
        // second.
        m_addTime -= 1.f;
        CallLink(RunLinks::Get().addDailyNums, "Mission_RunTime", 1);
    }
}

void GameData::AddCoin(float value, const char* kind) {
    CallLink(RunLinks::Get().addDailyNums, "Mission_CoinNums", static_cast<int>(value));
    m_GetCoin += value;
    CoinEvent.Raise(m_GetCoin);
    CallLink(RunLinks::Get().pickupEvent, kind, value);
}

void GameData::ReportPickup(const char* kind) { CallLink(RunLinks::Get().pickupEvent, kind, 0.f); }

void GameData::SetRunDistance(float value) {
    m_RunDistance = value;
    DistanceEvent.Raise(std::trunc(m_RunDistance));
    int whole = static_cast<int>(m_RunDistance);
    // Zero is ruled out because 0 % 150 is 0 as well.
    if (whole > 0 && whole % 150 == 0) CallLink(RunLinks::Get().resetCurverControl);
}

void GameData::AddGameScore(float value) {
    float factor = static_cast<float>(RunProfile::Get().GetScoreFactor());
    // The total keeps its fraction, which is cut only for the listeners. With a factor of 3 and
    // doubleScoreFactor 2, a value of 2.5 adds 15.
    m_GameScore += factor * value * static_cast<float>(doubleScoreFactor);
    ScoreEvent.Raise(std::trunc(m_GameScore));
}

void GameData::DoubleChangeCheck() { StartRoutine("DoubleChangeCheck", DoubleChangeWindow()); }

engine::Routine GameData::DoubleChangeWindow() {
    m_doubleChangeCheck = true;
    co_await engine::WaitSeconds(1.f);
    m_doubleChangeCheck = false;
}

void GameData::InitMissionData() {
    pastDisaster = doubleChangeTimes = m_missionExtendTime = 0;
    // The totals are set directly, without raising CoinEvent or ScoreEvent; the two links below
    // send the zeros instead.
    m_RunDistance = m_GetCoin = m_GameScore = 0;
    flyDistance = flyTimes = rollTimes = bigJumpTimes = jumpBlockNum = magnetGetCoin = 0;
    m_RunTime = m_highRoadTime = m_broleTime = m_flyTime = m_mangetTime = m_doubleCoinTime = 0;
    broleRunDistance = downFormHigh = flyCoins = broleNums = 0;
    roadDifficulty = 1;
    auto& links = RunLinks::Get();
    CallLink(links.mainUISetCoinNum, 0.f);
    CallLink(links.mainUISetScoreNum, 0.f);
}

void GameData::GameSuccessAddData(float waitTime) { StartRoutine(GameSuccessRoutine(waitTime)); }

engine::Routine GameData::GameSuccessRoutine(float waitTime) {
    // The totals are read after the wait, so what is gained during it still counts.
    co_await engine::WaitSeconds(waitTime);
    pauseRun = true;
    if (auto* pc = PlayerController::Instance) {
        pc->PlayerPauseAnimation();
        pc->EndRunEffects();  // a give-up leaves power-ups running: none may go on into the next run
    }
    RunProfile& profile = RunProfile::Get();
    profile.SetRunLevel(profile.GetRunLevel() + 1);
    bool newBest = false;
    // An equal score is not a new best.
    if (m_GameScore > static_cast<float>(profile.GetScore())) {
        profile.SetScore(static_cast<int>(m_GameScore));
        newBest = true;
    }
    lastRunNewBest = newBest;
    // The run's coins are the player's from here on: credited with the run count and the
    // best score in one save, so no way of leaving the results loses or repeats them.
    const int coins = static_cast<int>(m_GetCoin);
    profile.AddCoin(coins);
    CallLink(RunLinks::Get().runEvent, "runCoins", static_cast<float>(coins));
    profile.SaveData();
    CallLink(RunLinks::Get().successUIShow, newBest);
}

void GameData::RealChangeSubject() {
    // Flips between 1 and 2. The sky and the ground material change only when CheckBkgMaterial is
    // called.
    roadSubject = roadSubject == 1 ? 2 : 1;
    CallLink(RunLinks::Get().changeSubjectLight);
}

void GameData::CheckBkgMaterial() {
    if (auto* cf = CameraFollower::Instance) cf->ShowBackground(roadSubject);
}

} // namespace tavrin
