/*
 * Forwards the run's profile calls to the stored player profile and to two data tables, keeping no
 * state of its own. Resurrection counts come from CharacterData and power-up times from
 * PowerUpgradeData; the other getters and setters go to NewPlayerData. No setter here calls
 * SaveData, which is a separate request.
 */
#include "runner/new_player_data_run_profile.h"

#include "foundation/character_data.h"
#include "foundation/power_upgrade_data.h"
#include "profile/new_player_data.h"

namespace tavrin {

namespace {
NewPlayerData& P() { return NewPlayerData::Instance(); }
} // namespace

int NewPlayerDataRunProfile::GetChosenCharacter() const { return P().GetChosenCharacter(); }
int NewPlayerDataRunProfile::GetResurrectionNum(int character) const {
    return CharacterData::Instance().GetResurrectionNum(character);
}
int NewPlayerDataRunProfile::GetGuideState() const { return P().GetGuideState(); }
void NewPlayerDataRunProfile::SetGuideState(int state) { P().SetGuideState(state); }
int NewPlayerDataRunProfile::GetScoreFactor() const { return P().GetScoreFactor(); }
int NewPlayerDataRunProfile::GetRunLevel() const { return P().GetRunLevel(); }
void NewPlayerDataRunProfile::SetRunLevel(int level) { P().SetRunLevel(level); }
int NewPlayerDataRunProfile::GetScore() const { return P().GetScore(); }
void NewPlayerDataRunProfile::SetScore(int score) { P().SetScore(score); }
void NewPlayerDataRunProfile::AddCoin(int coins) { P().AddCoin(coins); }
void NewPlayerDataRunProfile::SaveData() { P().SaveData(); }
float NewPlayerDataRunProfile::GetPowerUpTime(int index) const { return PowerUpgradeData::Instance().GetTime(index); }
bool NewPlayerDataRunProfile::GetIfUseHightQuality() const { return NewPlayerData::Instance().GetIfUseHightQuality(); }

void NewPlayerDataRunProfile::Install() {
    // RunProfile receives only a pointer, so the object must outlive this call. A function-local
    // static is built on the first call and lasts until program exit; installing again passes the
    // same address.
    static NewPlayerDataRunProfile profile;
    RunProfile::Set(&profile);
}

} // namespace tavrin
