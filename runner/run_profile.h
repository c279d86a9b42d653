#pragma once
// What the run reads from and writes to the player profile. The profile side
// implements it and installs itself with RunProfile::Set; until then (and in
// tests) a small in-memory profile answers.
#include <array>
#include <cstddef>

namespace tavrin {

class RunProfile {
public:
    virtual ~RunProfile() = default;

    virtual int GetChosenCharacter() const = 0;
    // free revives of a character (its resurrection count)
    virtual int GetResurrectionNum(int character) const = 0;
    // 0: the run tutorial is not finished
    virtual int GetGuideState() const = 0;
    virtual void SetGuideState(int state) = 0;
    // town score: 1 + the sum of the building levels
    virtual int GetScoreFactor() const = 0;
    virtual int GetRunLevel() const = 0;
    virtual void SetRunLevel(int level) = 0;
    virtual int GetScore() const = 0;
    virtual void SetScore(int score) = 0;
    // credits the coins of a finished run
    virtual void AddCoin(int coins) = 0;
    virtual void SaveData() = 0;
    // seconds a power-up lasts for the chosen character, indexed as the power-up table:
    // 0 brole, 1 double coin, 2 magnet, 3 aeroplane
    virtual float GetPowerUpTime(int index) const = 0;
    // the settings' high-quality switch (smoother edges where they are affordable)
    virtual bool GetIfUseHightQuality() const { return true; }

    // the installed profile, else the built-in one
    static RunProfile& Get();
    static void Set(RunProfile* profile);
};

// In-memory profile: the built-in answer before the real profile is wired, and a test double.
class MemoryRunProfile : public RunProfile {
public:
    int chosenCharacter = 1;
    int resurrectionNum = 0;
    int guideState = 1;
    int scoreFactor = 1;
    int runLevel = 0;
    int score = 0;
    int saves = 0;
    int coins = 0;
    std::array<float, 4> powerUpTimes{10, 10, 10, 10};

    int GetChosenCharacter() const override { return chosenCharacter; }
    int GetResurrectionNum(int) const override { return resurrectionNum; }
    int GetGuideState() const override { return guideState; }
    void SetGuideState(int s) override { guideState = s; }
    int GetScoreFactor() const override { return scoreFactor; }
    int GetRunLevel() const override { return runLevel; }
    void SetRunLevel(int l) override { runLevel = l; }
    int GetScore() const override { return score; }
    void SetScore(int s) override { score = s; }
    void AddCoin(int c) override { coins += c; }
    void SaveData() override { ++saves; }
    float GetPowerUpTime(int index) const override {
        return index >= 0 && index <= 3 ? powerUpTimes[static_cast<std::size_t>(index)] : 0.f;
    }
};

} // namespace tavrin
