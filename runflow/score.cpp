/*
 * Keeps the panel current each frame: the stored score, the character hint and a hint that a
 * building step can be paid for. The picture is chosen by language whenever the panel is enabled.
 */
#include "runflow/score.h"

#include "foundation/task_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/game_success_ui.h"
#include "runflow/run_flow_links.h"
#include "runflow/run_ui_common.h"

namespace tavrin {

void Score::OnEnable() {
    if (dffbImg) dffbImg->sprite = engine::SpriteResources::Get(LanImage("dffb"));
}

void Score::Update() {
    auto& l = RunFlowLinks::Get();
    // An empty optional leaves TiShi as it is.
    if (l.scoreUpgradeHint)
        if (auto hint = l.scoreUpgradeHint()) SetShown(TiShi, *hint);
    auto& p = NewPlayerData::Instance();
    if (ScoreT) ScoreT->text = std::to_string(p.GetScore());
    int a = CurrentConstructionGroup();
    for (int k = 0; k < 3; ++k) {
        // With a = 0 the loop looks at buildings 1, 2 and 3.
        int b = a + 1 + k;
        if (p.GetScoreFactor() > 48) {
            if (l.setTaskHint) l.setTaskHint(false);
            return;
        }
        int level = p.GetBuildLevelById(b);
        if (level < 4) {
            // Each building has four tasks in a row: building 2 at level 3 gives (2 - 1) * 4 + 1 +
            // 3 = 8, the last of 5 to 8.
            int task = (b - 1) * 4 + 1 + level;
            auto& td = TaskData::Instance();
            bool affordable = p.GetCoinNum() >= td.GetCoinNum(task) && p.GetJewelNum() >= td.GetJewelNum(task);
            if (l.setTaskHint) l.setTaskHint(affordable);
            // Stops at the first building within reach; going on could let a dearer one switch the
            // hint off.
            if (affordable) return;
        }
    }
}

} // namespace tavrin
