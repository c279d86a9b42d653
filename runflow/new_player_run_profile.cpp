/*
 * Forwards the run's profile calls to the NewPlayerData singleton, while resurrection counts and
 * power-up times come from the character and upgrade tables. Nothing is cached here, so each read
 * asks the owner again.
 */
#include "runflow/new_player_run_profile.h"

#include "foundation/character_data.h"
#include "foundation/power_upgrade_data.h"
#include "profile/new_player_data.h"

namespace tavrin {

namespace {
NewPlayerData& P() { return NewPlayerData::Instance(); }
} // namespace

int NewPlayerRunProfile::GetChosenCharacter() const { return P().GetChosenCharacter(); }
int NewPlayerRunProfile::GetResurrectionNum(int character) const {
    return CharacterData::Instance().GetResurrectionNum(character);
}
int NewPlayerRunProfile::GetGuideState() const { return P().GetGuideState(); }
void NewPlayerRunProfile::SetGuideState(int state) { P().SetGuideState(state); }
int NewPlayerRunProfile::GetScoreFactor() const { return P().GetScoreFactor(); }
int NewPlayerRunProfile::GetRunLevel() const { return P().GetRunLevel(); }
void NewPlayerRunProfile::SetRunLevel(int level) { P().SetRunLevel(level); }
int NewPlayerRunProfile::GetScore() const { return P().GetScore(); }
void NewPlayerRunProfile::SetScore(int score) { P().SetScore(score); }
void NewPlayerRunProfile::SaveData() { P().SaveData(); }

// Types 1 to 4 pick a duration from the upgrade table; any other type gives 0 rather than an
// error.
float NewPlayerRunProfile::GetPowerUpTime(int type) const {
    auto& pu = PowerUpgradeData::Instance();
    switch (type) {
    case 1: return pu.GetBroleTime();
    case 2: return pu.GetMagTime();
    case 3: return pu.GetPlaneTime();
    case 4: return pu.GetDoubleCoinTime();
    default: return 0;
    }
}

void NewPlayerRunProfile::Install() {
    // Static because RunProfile is given a bare pointer: an ordinary local would be gone when
    // Install returns. A second Install sets the same object again.
    static NewPlayerRunProfile profile;
    RunProfile::Set(&profile);
}

} // namespace tavrin
