#pragma once
// The run's view of the real player profile and tables.
#include "runner/run_profile.h"

namespace tavrin {

class NewPlayerDataRunProfile : public RunProfile {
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
    void AddCoin(int coins) override;
    void SaveData() override;
    float GetPowerUpTime(int index) const override;
    bool GetIfUseHightQuality() const override;

    // Makes the real profile the one the run uses.
    static void Install();
};

} // namespace tavrin
