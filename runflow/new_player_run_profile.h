#pragma once
// The run's view of the persistent profile, over NewPlayerData and the tables.
#include "runner/run_profile.h"

namespace tavrin {

class NewPlayerRunProfile : public RunProfile {
public:
    int GetChosenCharacter() const override;
    int GetResurrectionNum(int character) const override;
    int GetGuideState() const override;
    void SetGuideState(int state) override;
    int GetScoreFactor() const override;
    int GetRunLevel() const override;
    void SetRunLevel(int level) override;
    int GetScore() const override;
    void SetScore(int score) override;
    void SaveData() override;
    float GetPowerUpTime(int type) const override;

    // Installs one process-wide instance as the run's profile.
    static void Install();
};

} // namespace tavrin
