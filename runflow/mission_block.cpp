#include "runflow/mission_block.h"

#include "foundation/convert_tool.h"
#include "foundation/daily_mission_data.h"
#include "foundation/language_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/run_flow_links.h"

namespace tavrin {

bool MissionBlock::HasCurrentMission() {
    auto& l = RunFlowLinks::Get();
    if (!l.dailyMissionExists || !l.dailyMissionExists()) return false;
    return !NewPlayerData::Instance().GetDailyMissoinInfo().empty();
}

std::vector<int> MissionBlock::MissionInfo() {
    auto list = ConvertTool::StringToAnyTypeList<int>(NewPlayerData::Instance().GetDailyMissoinInfo(), ';');
    return list ? *list : std::vector<int>{};
}

bool MissionBlock::Fill() const {
    if (!HasCurrentMission()) return false;
    auto info = MissionInfo();
    if (info.empty()) return false;
    int id = info[0];
    auto& dm = DailyMissionData::Instance();
    if (iconImg) iconImg->sprite = engine::SpriteResources::Get("Picture/" + std::to_string(dm.GetPictureId(id)));
    int need = dm.GetMissonNeedNum(id);
    if (nameText)
        nameText->text = LanguageData::Instance().GetLanguageById(50) + dm.GetExplain(id) + " " + std::to_string(need) +
                         " " + dm.GetExplain2(id);
    if (missionTip) {
        auto& l = RunFlowLinks::Get();
        int have = l.dailyNumsByType ? l.dailyNumsByType(dm.GetDailyMissionType(id)) : 0;
        missionTip->text = std::to_string(have) + "/" + std::to_string(need);
    }
    int star = dm.GetMissionStar(id);
    for (size_t i = 0; i < starList.size(); ++i)
        if (starList[i]) starList[i]->SetActive(static_cast<int>(i) + 1 == star);
    return true;
}

} // namespace tavrin
